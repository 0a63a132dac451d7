// BigRat through the loaded plug-in: the method table, the setters and
// getters, the text form and the conversions.
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/support/rational_fixture.h"

namespace {

using BigRatTest = RationalTest;

// Positions in an object's function table, as callAt takes them. Each answers an array with one
// element per method, so index i means the same method in all of them; position 9 answers how many
// there are.
const int table_names = 10, table_num_params = 11, table_param_types = 12, table_param_object_types = 13,
          table_return_types = 14, table_return_object_types = 15, table_entries = 16;

// Null and the empty string count as different here. The row for "operator" expects "" as its
// object type, and a null there fails; two nulls match through the pointer comparison, before
// strcmp could see them.
bool sameName(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

TEST_F(BigRatTest, MethodTableHasTheTenRows) {
  struct Row {
    const char* name;
    uint32_t params;
    // Elements past the parameter count are filler, except the first: it is compared even for a
    // method without parameters, so its 0 and the null object type beside it are expectations too.
    uint32_t types[2];
    const char* object_types[2];
    uint32_t returns;
    const char* return_object;
  } rows[] = {
      {"operator", 2, {1, 3}, {nullptr, ""}, 4, ""},
      {"setBase", 1, {1, 0}, {nullptr, nullptr}, 0, nullptr},
      {"getBase", 0, {0, 0}, {nullptr, nullptr}, 1, nullptr},
      {"setString", 1, {3, 0}, {"String", nullptr}, 1, nullptr},
      {"getString", 0, {0, 0}, {nullptr, nullptr}, 4, nullptr},
      {"setNumerator", 1, {3, 0}, {nullptr, nullptr}, 1, nullptr},
      {"getNumerator", 0, {0, 0}, {nullptr, nullptr}, 4, nullptr},
      {"setDenumerator", 1, {3, 0}, {nullptr, nullptr}, 1, nullptr},
      {"getDenumerator", 0, {0, 0}, {nullptr, nullptr}, 4, nullptr},
      {"canonicalize", 0, {0, 0}, {nullptr, nullptr}, 0, nullptr},
  };
  ZOM_Object* templ = templateOf("BigRat");
  // An assertion that stops the test, because the loop below reads ten elements from each array
  // and would run past the end of a shorter table.
  ASSERT_EQ(callAt<uint32_t>(templ, 9), 10u);
  auto names = callAt<const char**>(templ, table_names);
  auto params = callAt<uint32_t*>(templ, table_num_params);
  auto types = callAt<uint32_t**>(templ, table_param_types);
  auto object_types = callAt<const char***>(templ, table_param_object_types);
  auto returns = callAt<uint32_t*>(templ, table_return_types);
  auto return_objects = callAt<const char**>(templ, table_return_object_types);
  auto entries = callAt<void**>(templ, table_entries);
  for (int i = 0; i < 10; ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(names[i], row.name);
    EXPECT_EQ(params[i], row.params);
    // A parameterless method still has its placeholder element.
    uint32_t shown = row.params ? row.params : 1;
    for (uint32_t j = 0; j < shown; ++j) {
      EXPECT_EQ(types[i][j], row.types[j]) << j;
      EXPECT_TRUE(sameName(object_types[i][j], row.object_types[j])) << j;
    }
    EXPECT_EQ(returns[i], row.returns);
    EXPECT_TRUE(sameName(return_objects[i], row.return_object));
    // The address depends on where the plug-in is loaded, so only its presence can be checked.
    EXPECT_NE(entries[i], nullptr);
  }
}

// The text of a whole number leaves out the denominator, which is why "0" alone cannot show that
// the denominator is 1 and the parts are read as well.
TEST_F(BigRatTest, NewObjectIsZeroOverOne) {
  ZOM_Object* r = own(make("BigRat"));
  EXPECT_EQ(getString(r), "0");
  EXPECT_EQ(getPart(r, "getNumerator"), "0");
  EXPECT_EQ(getPart(r, "getDenumerator"), "1");
}

// Both parts are read in the class radix, while the expected values are decimal. Up to radix 36
// the case of a letter does not matter; above it, capitals are 10 to 35 and small letters 36 to
// 61, so "zZ/10" in radix 62 is 61 * 62 + 35 = 3817 over 62.
TEST_F(BigRatTest, SetStringStoresWithoutCanonicalising) {
  struct {
    int32_t base;
    const char* text;
    int32_t answer;
    const char* after;  // stored; the value starts as 5/7
  } cases[] = {
      {10, "6/4", 1, "6/4"},
      {10, "7", 1, "7"},
      {10, "-1/3", 1, "-1/3"},
      {10, " 12 / 18 ", 1, "12/18"},
      {16, "ff/A", 1, "255/10"},
      {36, "z", 1, "35"},
      {62, "zZ/10", 1, "3817/62"},
      {10, "18446744073709551617/3", 1, "18446744073709551617/3"},
      // A minus sign on the denominator moves to the numerator.
      {10, "6/-4", 1, "-6/4"},
      {10, "-6/-4", 1, "6/4"},
      // Refused: the value stays as it was.
      {10, "ff", 0, "5/7"},
      {10, "1/0", 0, "5/7"},
      {10, "0/0", 0, "5/7"},
      {10, "0/-0", 0, "5/7"},
      {10, "", 0, "5/7"},
      {10, "1/", 0, "5/7"},
      {10, "/3", 0, "5/7"},
      {10, "1/2/3", 0, "5/7"},
      {63, "1", 0, "5/7"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in radix " + std::to_string(c.base));
    // The BigRat has to exist before the radix is set, since constructing one puts the class radix
    // back to 10.
    ZOM_Object* r = rat("5/7");
    callIntArg(r, "setBase", c.base);
    EXPECT_EQ(callObjectArg(r, "setString", text(c.text)), c.answer);
    EXPECT_EQ(stored(r), c.after);
  }
}

// The class must be String itself: a derived class is refused even with readable text. The
// numerator and denominator setters differ, as they accept a derived String and answer 1 for one
// without text.
TEST_F(BigRatTest, SetStringTakesExactlyAString) {
  ZOM_Object* r = rat("5/7");
  HostString* derived = text("3");
  derived->classID = Host::derived_string_id;
  ZOM_Object* not_strings[] = {nullptr, bigInt("3"), derived, text(nullptr)};
  for (ZOM_Object* o : not_strings) {
    EXPECT_EQ(callObjectArg(r, "setString", o), 0);
    EXPECT_EQ(stored(r), "5/7");
  }
}

// The order of calls is the point. The numerator reads 6 before the text is asked for and 3 after
// it, because getString reduces the object's own value and not a copy.
TEST_F(BigRatTest, GetStringCanonicalisesTheValueInPlace) {
  ZOM_Object* r = own(make("BigRat"));
  ASSERT_EQ(callObjectArg(r, "setString", text("6/4")), 1);
  EXPECT_EQ(getPart(r, "getNumerator"), "6");
  EXPECT_EQ(getString(r), "3/2");
  EXPECT_EQ(getPart(r, "getNumerator"), "3");
  EXPECT_EQ(getPart(r, "getDenumerator"), "2");
}

// Each part is converted separately after reduction: 71/36 in radix 36 gives 1 * 36 + 35, so "1z",
// over "10". Digits above 9 are small letters up to radix 36, and both cases are used in radix 62.
TEST_F(BigRatTest, TextFormInTheClassRadix) {
  struct {
    const char* value;
    int32_t base;
    const char* text;
  } cases[] = {
      {"-1/3", 3, "-1/10"},    {"7", 10, "7"},          {"-12/8", 10, "-3/2"},
      {"255/16", 16, "ff/10"}, {"-255", 2, "-11111111"}, {"71/36", 36, "1z/10"},
      {"0/5", 10, "0"},        {"3817/62", 62, "zZ/10"},        {"18446744073709551617/18446744073709551616", 16, "10000000000000001/10000000000000000"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.value);
    ZOM_Object* r = rat(c.value);
    callIntArg(r, "setBase", c.base);
    EXPECT_EQ(getString(r), c.text);
    // By now getString has reduced the value in place, so this second reading starts from the
    // canonical form and must give the same text.
    EXPECT_EQ(textOf(r), c.text);
  }
}

// A refused radix must leave everything alone: the target string keeps its text and the value
// stays 6/4, not reduced to 3/2 as a successful conversion would leave it.
TEST_F(BigRatTest, RadixAbove62WritesNoText) {
  ZOM_Object* r = rat("6/4");
  callIntArg(r, "setBase", 63);
  HostString* s = text("keep");
  EXPECT_EQ(callAt<uint32_t>(r, 48, static_cast<ZOM_String*>(s)), 0u);
  EXPECT_STREQ(s->buffer, "keep");
  EXPECT_EQ(stored(r), "6/4");
  // "getString" still hands over a string, without text.
  EXPECT_EQ(getString(r), "<no text>");
}

TEST_F(BigRatTest, TextLongerThanAStringCanHoldIsNotWritten) {
  ZOM_Object* r = own(make("BigRat"));
  // Setting this one bit makes the numerator 2 to the power of the mask. In radix 2 that takes
  // mask + 1 digits, one more than the largest length the mask can express. Writing to the GMP
  // value directly avoids needing such a text as input.
  mpz_setbit(mpq_numref(bigRatValue(r)), ZOM_STRING_SIZE_MASK);
  callIntArg(r, "setBase", 2);
  HostString* s = text("keep");
  EXPECT_EQ(callAt<uint32_t>(r, 48, static_cast<ZOM_String*>(s)), 0u);
  EXPECT_STREQ(s->buffer, "keep");
}

// Only the lower end is clamped: anything below 2 becomes 2, while 1000 is kept even though text
// conversion fails above 62. The radix belongs to the class, so creating another BigRat also
// changes what r answers.
TEST_F(BigRatTest, SetBaseClampsAndConstructionResets) {
  struct {
    int32_t given, kept;
  } cases[] = {{16, 16}, {3, 3}, {2, 2}, {1, 2}, {0, 2}, {-7, 2}, {1000, 1000}};
  ZOM_Object* r = own(make("BigRat"));
  for (auto& c : cases) {
    callIntArg(r, "setBase", c.given);
    EXPECT_EQ(callInt(r, "getBase"), c.kept) << c.given;
  }
  callIntArg(r, "setBase", 16);
  // A new BigInt (as "getNumerator" makes) does not touch BigRat's radix;
  // a new BigRat resets it.
  getPart(r, "getNumerator");
  EXPECT_EQ(callInt(r, "getBase"), 16);
  own(make("BigRat"));
  EXPECT_EQ(callInt(r, "getBase"), 10);
}

// The sets are interleaved so that a shared radix would show in either direction: 16 must not
// replace BigInt's 7, nor the later 5 replace BigRat's 16. Both objects are made first, because
// construction resets the radix.
TEST_F(BigRatTest, BigRatRadixIsNotBigInts) {
  ZOM_Object* i = own(make("BigInt"));
  if (methodIndex(i, "getBase") < 0) GTEST_SKIP() << "BigInt has no \"getBase\" yet";
  ZOM_Object* r = own(make("BigRat"));
  callIntArg(i, "setBase", 7);
  callIntArg(r, "setBase", 16);
  EXPECT_EQ(callInt(i, "getBase"), 7);
  callIntArg(i, "setBase", 5);
  EXPECT_EQ(callInt(r, "getBase"), 16);
}

// The integer "setNumerator" and "setDenumerator" take from each kind of
// argument, into a BigRat that holds 5/7.
TEST_F(BigRatTest, SettersTakeAnIntegerFromEachKindOfArgument) {
  ZOM_Object* derived_int = bigInt("-9");
  // The host is told that class 91 descends from BigInt, so the setter has to recognise the
  // argument by ancestry and not by an equal class id.
  host->derive(91, clidBigInt);
  derived_int->classID = 91;
  HostString* derived_text = text("11");
  derived_text->classID = Host::derived_string_id;
  ScanBox dead(3.0);
  // The box still holds 3.0, so a refusal can only come from the validity tag.
  dead.validity = ZOM_DEAD_TAG;
  // Scanned numbers are truncated toward zero: 5.7 gives 5, -5.7 gives -5 and 0.9 gives 0. The
  // second argument of "refuses" is what its scan answers, so its number must go unused.
  ScanBox five_seven(5.7), minus(-5.7), refuses(5.7, 0), infinite(HUGE_VAL), nan(std::nan("")), small(0.9);

  // The same argument goes to both setters. A zero is a valid numerator but is refused as
  // denominator, and a negative denominator passes its sign on, so -4 turns 5/7 into -5/4. Nothing
  // is reduced: 5/5 stays. Where 5.7 is the numerator the value looks untouched, since it
  // truncates to the 5 already there.
  struct {
    const char* what;
    ZOM_Object* argument;
    int32_t num_answer;
    const char* num_after;
    int32_t den_answer;
    const char* den_after;
  } cases[] = {
      {"null", nullptr, 0, "5/7", 0, "5/7"},
      {"dead object", &dead, 0, "5/7", 0, "5/7"},
      {"BigInt", bigInt("18446744073709551617"), 1, "18446744073709551617/7", 1, "5/18446744073709551617"},
      {"BigInt -4", bigInt("-4"), 1, "-4/7", 1, "-5/4"},
      {"BigInt 0", bigInt("0"), 1, "0/7", 0, "5/7"},
      {"derived BigInt", derived_int, 1, "-9/7", 1, "-5/9"},
      {"BigRat -7/2", rat("-7/2"), 1, "-3/7", 1, "-5/3"},
      {"BigRat 1/2", rat("1/2"), 1, "0/7", 0, "5/7"},
      {"BigFloat 2.9", bigFloat(2.9), 1, "2/7", 1, "5/2"},
      {"BigFloat -2.9", bigFloat(-2.9), 1, "-2/7", 1, "-5/2"},
      {"BigFloat 0.5", bigFloat(0.5), 1, "0/7", 0, "5/7"},
      {"String 123", text("123"), 1, "123/7", 1, "5/123"},
      {"String -3", text("-3"), 1, "-3/7", 1, "-5/3"},
      {"derived String", derived_text, 1, "11/7", 1, "5/11"},
      // A String counts as success even when nothing could be read from it.
      {"String that does not parse", text("1/2"), 1, "5/7", 1, "5/7"},
      {"String without text", text(nullptr), 1, "5/7", 1, "5/7"},
      {"String 0", text("0"), 1, "0/7", 0, "5/7"},
      {"scans 5.7", &five_seven, 1, "5/7", 1, "5/5"},
      {"scans -5.7", &minus, 1, "-5/7", 1, "-5/5"},
      {"scans 0.9", &small, 1, "0/7", 0, "5/7"},
      {"scan answers 0", &refuses, 0, "5/7", 0, "5/7"},
      {"scans infinity", &infinite, 0, "5/7", 0, "5/7"},
      {"scans NaN", &nan, 0, "5/7", 0, "5/7"},
      // The BigRat itself: 5/7 truncates to 0.
      {"itself", nullptr, 1, "0/7", 0, "5/7"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool numerator : {true, false}) {
      // A fresh 5/7 for each setter keeps one result out of the next.
      ZOM_Object* r = rat("5/7");
      // The row "itself" cannot name its object in the table, because r is only made here; its
      // null is a placeholder and the name selects r.
      ZOM_Object* argument = std::strcmp(c.what, "itself") == 0 ? r : c.argument;
      EXPECT_EQ(callObjectArg(r, numerator ? "setNumerator" : "setDenumerator", argument),
                numerator ? c.num_answer : c.den_answer)
          << (numerator ? "numerator" : "denominator");
      EXPECT_EQ(stored(r), numerator ? c.num_after : c.den_after) << (numerator ? "numerator" : "denominator");
    }
  }
}

// "ff" in radix 16 is 255 and "z" in radix 62 is 61. Radix 63 cannot be read, yet the setter still
// answers 1 for a String, so only the stored value shows that nothing changed.
TEST_F(BigRatTest, SettersTakeStringsInTheClassRadix) {
  ZOM_Object* r = rat("5/7");
  callIntArg(r, "setBase", 16);
  EXPECT_EQ(callObjectArg(r, "setDenumerator", text("ff")), 1);
  EXPECT_EQ(stored(r), "5/255");
  callIntArg(r, "setBase", 62);
  EXPECT_EQ(callObjectArg(r, "setNumerator", text("z")), 1);
  EXPECT_EQ(stored(r), "61/255");
  callIntArg(r, "setBase", 63);
  EXPECT_EQ(callObjectArg(r, "setNumerator", text("1")), 1);
  EXPECT_EQ(stored(r), "61/255");
}

TEST_F(BigRatTest, CanonicalizeAfterTheSetters) {
  ZOM_Object* r = own(make("BigRat"));
  EXPECT_EQ(callObjectArg(r, "setNumerator", bigInt("6")), 1);
  // The numerator has to be set first. The minus sign moves to whatever numerator is there, giving
  // -6/4; with the denominator set first it would fall on 0 and be lost, and the result would be
  // 6/4.
  EXPECT_EQ(callObjectArg(r, "setDenumerator", bigInt("-4")), 1);
  EXPECT_EQ(getPart(r, "getDenumerator"), "4");
  EXPECT_EQ(getPart(r, "getNumerator"), "-6");
  callVoid(r, "canonicalize");
  EXPECT_EQ(stored(r), "-3/2");
}

TEST_F(BigRatTest, GettersAnswerNullWhenTheHostHasNothing) {
  ZOM_Object* r = rat("6/4");
  uint32_t before = moduleObjectCount();
  host->refuseNew(ZOM_CLID_STRING);
  host->refuseNew(clidBigInt);
  // The record starts with junk so that a field the getter fails to write shows up. Even without
  // an object the type must be set, the pointer null and the delete flag 0, so that the caller has
  // nothing to release.
  ZOM_Value record = poisonedRecord();
  callRecord(r, "getString", &record);
  EXPECT_EQ(record.type, ZOM_TYPE_STRING);
  EXPECT_EQ(record.value.string, nullptr);
  EXPECT_EQ(record.deleteFlag, 0u);
  for (const char* getter : {"getNumerator", "getDenumerator"}) {
    SCOPED_TRACE(getter);
    record = poisonedRecord();
    callRecord(r, getter, &record);
    EXPECT_EQ(record.type, ZOM_TYPE_OBJECT);
    EXPECT_EQ(record.value.object, nullptr);
    EXPECT_EQ(record.deleteFlag, 0u);
  }
  // Without a string to fill, getString does not reduce the value either.
  EXPECT_EQ(stored(r), "6/4");
  EXPECT_EQ(moduleObjectCount(), before);
}

// The integer scans truncate toward zero and need an integer part that fits 64 bits. The 32-bit
// scan then keeps the low half: 4294967301 is 2^32 + 5 and gives 5, and the smallest 64-bit number
// gives 0.
TEST_F(BigRatTest, Scans) {
  struct {
    const char* value;
    uint32_t int_answer;
    int32_t as_int;
    int64_t as_int64;
    double as_double;
  } cases[] = {
      {"7/2", 1, 3, 3, 3.5},
      {"-7/2", 1, -3, -3, -3.5},
      {"12/8", 1, 1, 1, 1.5},
      {"4294967301", 1, 5, 4294967301LL, 4294967301.0},
      {"-9223372036854775808", 1, 0, std::numeric_limits<int64_t>::min(), -9223372036854775808.0},
      // No 64-bit integer part: the integer scans answer 0.
      {"9223372036854775808", 0, 0, 0, 9223372036854775808.0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.value);
    ZOM_Object* r = rat(c.value);
    // 77 is no expected result, so finding it afterwards proves that a refused scan left the
    // output alone.
    int32_t i = 77;
    int64_t l = 77;
    float f = 0;
    double d = 0;
    EXPECT_EQ(callAt<uint32_t>(r, 45, &i), c.int_answer);
    EXPECT_EQ(callAt<uint32_t>(r, 49, &l), c.int_answer);
    EXPECT_EQ(i, c.int_answer ? c.as_int : 77);
    EXPECT_EQ(l, c.int_answer ? c.as_int64 : 77);
    EXPECT_EQ(callAt<uint32_t>(r, 46, &f), 1u);
    EXPECT_EQ(callAt<uint32_t>(r, 47, &d), 1u);
    EXPECT_EQ(f, static_cast<float>(c.as_double));
    EXPECT_EQ(d, c.as_double);
  }
  // Beyond the double range the float scans give an infinity.
  ZOM_Object* huge = rat(("1" + std::string(400, '0')).c_str());
  double d = 0;
  EXPECT_EQ(callAt<uint32_t>(huge, 47, &d), 1u);
  EXPECT_EQ(d, HUGE_VAL);
}

// Floating-point input is taken exactly, not as its decimal spelling: 0.1f is 13421773 / 2^27. In
// the 64-bit case 2^53 + 1 lies halfway between two doubles and becomes 2^53.
TEST_F(BigRatTest, ValueSetters) {
  enum { I = 53, F32 = 54, F64 = 55, I64 = 57 };
  struct {
    int pos;
    double x;   // F32, F64
    int64_t n;  // I, I64
    const char* after;  // the value starts as 5/7
  } cases[] = {
      {I, 0, -5, "-5"},
      {F32, 0.1f, 0, "13421773/134217728"},
      {F32, -2.5, 0, "-5/2"},
      {F64, 0.75, 0, "3/4"},
      {F64, -0.0, 0, "0"},
      // Through the nearest double.
      {I64, 0, 9007199254740993LL, "9007199254740992"},
      {I64, 0, -4294967301LL, "-4294967301"},
      // GMP cannot take these: the value stays.
      {F32, HUGE_VAL, 0, "5/7"},
      {F32, std::nan(""), 0, "5/7"},
      {F64, -HUGE_VAL, 0, "5/7"},
      {F64, std::nan(""), 0, "5/7"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pos) + ": " + std::to_string(c.x) + " " + std::to_string(c.n));
    ZOM_Object* r = rat("5/7");
    // The casts matter because the argument's type decides how it is passed, and each position
    // expects its own. Going through the double field loses nothing, as every float is exactly a
    // double.
    if (c.pos == I) callAt<void>(r, I, static_cast<int32_t>(c.n));
    if (c.pos == F32) callAt<void>(r, F32, static_cast<float>(c.x));
    if (c.pos == F64) callAt<void>(r, F64, c.x);
    if (c.pos == I64) callAt<void>(r, I64, c.n);
    EXPECT_EQ(stored(r), c.after);
  }
}

}  // namespace
