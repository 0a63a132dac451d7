/*
 * Makes number objects through the plug-in's factories and reads their values back with GMP. What
 * the helpers create goes through own() into one list, and TearDown destroys that list before the
 * base fixture closes the plug-in. Getter results are read from a poisoned record, so a getter
 * that wrote nothing fails the type check.
 */
#include "tests/support/rational_fixture.h"

#include <cstdlib>

void RationalTest::SetUp() {
  PluginTest::SetUp();
  clidBigInt = classIdOf("BigInt");
  clidBigRat = classIdOf("BigRat");
  clidBigFloat = classIdOf("BigFloat");
  // The host's class relation gets an entry that makes ScanBox's class a kind of itself.
  host->isA[ScanBox::class_id][ScanBox::class_id] = 1;
}

void RationalTest::TearDown() {
  // The objects' tables lead into the plug-in, so they must be destroyed while it is still loaded.
  for (ZOM_Object* o : owned_) callAt<void>(o, 0, 1u);
  owned_.clear();
  PluginTest::TearDown();
}

ZOM_Object* RationalTest::own(ZOM_Object* object) {
  // Null is passed on but not listed, so a failed factory call does not break TearDown.
  if (object) owned_.push_back(object);
  return object;
}

ZOM_Object* RationalTest::rat(const char* t) {
  // Through "setString", as a host stores a fraction: the object then knows
  // that its value may not be in lowest terms.
  ZOM_Object* o = own(make("BigRat"));
  EXPECT_EQ(callObjectArg(o, "setString", text(t)), 1) << t;
  return o;
}

ZOM_Object* RationalTest::bigInt(const char* text) {
  ZOM_Object* o = own(make("BigInt"));
  EXPECT_EQ(mpz_set_str(bigIntValue(o), text, 10), 0) << text;
  return o;
}

ZOM_Object* RationalTest::bigFloat(double x) {
  ZOM_Object* o = own(make("BigFloat"));
  mpf_set_d(bigFloatValue(o), x);
  return o;
}

HostString* RationalTest::text(const char* t) {
  HostString* s = new HostString();
  // With null text the string keeps the state its constructor gave it.
  if (t) s->copy(t);
  own(s);
  return s;
}

std::string RationalTest::decimal(mpz_srcptr z) {
  // The size counts digits alone; the two extra bytes hold a minus sign and the closing zero.
  std::vector<char> digits(mpz_sizeinbase(z, 10) + 2);
  mpz_get_str(digits.data(), 10, z);
  return digits.data();
}

std::string RationalTest::stored(ZOM_Object* rat) {
  mpq_srcptr q = bigRatValue(rat);
  std::string text = decimal(mpq_numref(q));
  if (mpz_cmp_ui(mpq_denref(q), 1) != 0) text += "/" + decimal(mpq_denref(q));
  return text;
}

std::string RationalTest::getString(ZOM_Object* rat) {
  ZOM_Value record = poisonedRecord();
  callRecord(rat, "getString", &record);
  EXPECT_EQ(record.type, ZOM_TYPE_STRING);
  EXPECT_EQ(record.deleteFlag, 1u);
  ZOM_String* s = record.value.string;
  if (record.type != ZOM_TYPE_STRING || !s) return "<no string>";
  // The delete flag of 1 hands the string to the caller, so the fixture takes it over.
  own(s);
  return s->buffer ? std::string(s->buffer) : "<no text>";
}

std::string RationalTest::getPart(ZOM_Object* rat, const char* method) {
  ZOM_Value record = poisonedRecord();
  callRecord(rat, method, &record);
  EXPECT_EQ(record.type, ZOM_TYPE_OBJECT);
  EXPECT_EQ(record.deleteFlag, 1u);
  ZOM_Object* part = record.value.object;
  if (record.type != ZOM_TYPE_OBJECT || !part) return "<no object>";
  own(part);
  EXPECT_EQ(part->classID, clidBigInt);
  return decimal(bigIntValue(part));
}

uint64_t testSeed(uint64_t fallback) {
  const char* text = std::getenv("RAVLO_SEED");
  // An empty variable counts as unset. Radix 0 lets the seed be written as 255 or 0xff.
  return text && *text ? std::strtoull(text, nullptr, 0) : fallback;
}
