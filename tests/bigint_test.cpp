// BigInt's script methods, conversions and text form, called by table
// position and through the method table of the loaded plug-in.
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/support/bigint_fixture.h"

namespace {

// A null name matches only another null, so a row that holds an empty string and a row that holds
// no name stay apart; strcmp is reached with two real strings.
bool sameName(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

}  // namespace

// The template answers the row count at position 9 and seven parallel arrays at positions 10 to
// 16. Index i means the same method in each of them, so the order of the rows is checked as well
// as their content.
TEST_F(BigIntTest, MethodTableHasTheEightRows) {
  struct Row {
    const char* name;
    uint32_t parameters;
    uint32_t types[2];
    const char* objectTypes[2];
    uint32_t returnType;
    const char* returnObjectType;
  };
  // A parameterless row keeps one placeholder element: type 0, null name.
  const Row rows[] = {
      {"operator", 2, {1, 3}, {nullptr, ""}, 4, ""},
      {"setInt", 1, {1, 0}, {nullptr, nullptr}, 0, nullptr},
      {"getInt", 0, {0, 0}, {nullptr, nullptr}, 1, nullptr},
      {"setBase", 1, {1, 0}, {nullptr, nullptr}, 0, nullptr},
      {"getBase", 0, {0, 0}, {nullptr, nullptr}, 1, nullptr},
      {"setString", 1, {3, 0}, {"String", nullptr}, 1, nullptr},
      {"getString", 0, {0, 0}, {nullptr, nullptr}, 4, nullptr},
      {"swap", 1, {3, 0}, {nullptr, nullptr}, 0, nullptr},
  };
  ZOM_Object* t = templateOf("BigInt");
  // The loop below indexes all arrays up to 7, so a different count has to end the test here and
  // not just be recorded.
  ASSERT_EQ(callAt<uint32_t>(t, 9), 8u);
  const char** names = callAt<const char**>(t, 10);
  uint32_t* counts = callAt<uint32_t*>(t, 11);
  uint32_t** types = callAt<uint32_t**>(t, 12);
  const char*** objectTypes = callAt<const char***>(t, 13);
  uint32_t* returnTypes = callAt<uint32_t*>(t, 14);
  const char** returnObjectTypes = callAt<const char**>(t, 15);
  void** entries = callAt<void**>(t, 16);
  for (uint32_t i = 0; i < 8; ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(names[i], row.name);
    EXPECT_EQ(counts[i], row.parameters);
    // A row without parameters is still compared once, at index 0, so for "getInt" the placeholder
    // type 0 and null name must really be there to be read.
    for (uint32_t j = 0; j < (row.parameters ? row.parameters : 1); ++j) {
      EXPECT_EQ(types[i][j], row.types[j]) << j;
      EXPECT_TRUE(sameName(objectTypes[i][j], row.objectTypes[j])) << j;
    }
    EXPECT_EQ(returnTypes[i], row.returnType);
    EXPECT_TRUE(sameName(returnObjectTypes[i], row.returnObjectType));
    EXPECT_NE(entries[i], nullptr);
  }
  EXPECT_EQ(entries[0], plugin.symbol("Object__operator"));
}

TEST_F(BigIntTest, GetStringHandsTheCallerANewHostString) {
  ZOM_Object* x = made("BigInt");
  // Taking the count just before the call makes the later check a difference of one, whatever
  // strings were created earlier.
  uint32_t asked = host->newCalls(ZOM_CLID_STRING);
  ZOM_Value r = poisonedRecord();
  callRecord(x, "getString", &r);
  EXPECT_EQ(host->newCalls(ZOM_CLID_STRING), asked + 1);
  ASSERT_EQ(r.type, ZOM_TYPE_STRING);
  EXPECT_EQ(r.deleteFlag, 1u);
  ASSERT_NE(r.value.string, nullptr);
  EXPECT_EQ(r.value.string->classID, ZOM_CLID_STRING);
  EXPECT_STREQ(r.value.string->buffer, "0");
  // The length includes the closing zero: one digit and the terminator give 2.
  EXPECT_EQ(r.value.string->length, 2u);
  // A delete flag of 1 hands ownership to the caller, so the test has to destroy the string
  // itself.
  r.value.string->zomDestroy(1);
}

TEST_F(BigIntTest, GetStringWithoutAHostStringDeliversNull) {
  ZOM_Object* x = bigint("5");
  // The refusal is set up after the BigInt exists, so it applies to the string that "getString"
  // asks for. The record must still be filled in: type string, a null pointer, and a flag of 0
  // because there is nothing to delete.
  host->refuseNew(ZOM_CLID_STRING, 1);
  ZOM_Value r = poisonedRecord();
  callRecord(x, "getString", &r);
  EXPECT_EQ(r.type, ZOM_TYPE_STRING);
  EXPECT_EQ(r.value.string, nullptr);
  EXPECT_EQ(r.deleteFlag, 0u);
}

TEST_F(BigIntTest, TextFormInARadix) {
  // Up to radix 36 the digits past 9 are lower-case letters; from 37 on the upper-case ones come
  // first. So 36 in radix 37 is "a", since A to Z take 10 to 35, and 3843 in radix 62 is 61 * 62 +
  // 61, "zz". The sign stands before the digits and is not part of them.
  struct Case {
    int32_t base;
    const char* decimal;
    const char* text;
  } cases[] = {
      {16, "-255", "-ff"},   {2, "-255", "-11111111"}, {10, "0", "0"},
      {36, "71", "1z"},      {3, "-8", "-22"},          {10, "-1000000000000000000000", "-1000000000000000000000"},
      {37, "10", "A"},       {37, "36", "a"},           {62, "-3843", "-zz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZOM_Object* x = bigint(c.decimal);
    callIntArg(x, "setBase", c.base);
    EXPECT_EQ(textOf(x), c.text);
    // Back through "setString" in the same radix.
    ZOM_Object* y = bigint();
    // Creating y put the class-wide radix back to 10, so it must be set again before the text is
    // parsed. For the same reason the text of x is taken before y is made.
    callIntArg(y, "setBase", c.base);
    EXPECT_EQ(callObjectArg(y, "setString", text(c.text)), 1);
    EXPECT_EQ(dec(y), c.decimal);
  }
}

TEST_F(BigIntTest, EveryRadixWithATextFormRoundTrips) {
  // Both numbers are made before the loop, because a BigInt created inside it would reset the
  // shared radix. Setting the base through x therefore also governs the parse into y.
  ZOM_Object* x = bigint("-1606938044258990275541962092341162602522202993782792835301375");  // -(2^200 - 1)
  ZOM_Object* y = bigint();
  for (int32_t base = 2; base <= 62; ++base) {
    SCOPED_TRACE(base);
    callIntArg(x, "setBase", base);
    HostString s;
    ASSERT_EQ(callAt<uint32_t>(x, POS_TO_STRING, static_cast<ZOM_String*>(&s)), 1u);
    // The estimate may leave a spare byte; the length counts the text only.
    EXPECT_EQ(s.length, std::strlen(s.buffer) + 1);
    EXPECT_GE(s.size(), s.length);
    EXPECT_EQ(callObjectArg(y, "setString", &s), 1);
    // Comparing the numbers and not their texts keeps the radix out of the verdict.
    EXPECT_EQ(mpz_cmp(bigIntValue(x), bigIntValue(y)), 0);
  }
}

TEST_F(BigIntTest, RadixBeyondTheTextFormConvertsNothing) {
  ZOM_Object* x = bigint("42");
  for (int32_t base : {63, 1000, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(base);
    callIntArg(x, "setBase", base);
    // The radix itself is accepted and reported back; it is the conversions that refuse it. GMP's
    // digits end at 62.
    EXPECT_EQ(callInt(x, "getBase"), base);

    // A failed conversion must leave the destination as it was, both text and length: four
    // characters and the zero make 5.
    HostString* kept = text("keep");
    EXPECT_EQ(callAt<uint32_t>(x, POS_TO_STRING, static_cast<ZOM_String*>(kept)), 0u);
    EXPECT_STREQ(kept->buffer, "keep");
    EXPECT_EQ(kept->length, 5u);

    // "1" is a valid digit in any radix, so the refusal can come only from the radix. Assigning a
    // String by operator has to refuse in the same way, which the unchanged 42 shows.
    EXPECT_EQ(callObjectArg(x, "setString", text("1")), 0);
    ZOM_Value r = poisonedRecord();
    callAt<void>(x, POS_OPERATOR, ZOM_OP_ASSIGN, static_cast<ZOM_Object*>(text("1")), &r);
    EXPECT_EQ(dec(x), "42");

    // "getString" still hands over the host's string, without text.
    callRecord(x, "getString", &r);
    ASSERT_EQ(r.type, ZOM_TYPE_STRING);
    ASSERT_NE(r.value.string, nullptr);
    EXPECT_EQ(r.deleteFlag, 1u);
    // A length of 0 differs from that of an empty text, which would count its terminator and give
    // 1.
    EXPECT_EQ(r.value.string->length, 0u);
    r.value.string->zomDestroy(1);
  }
}

TEST_F(BigIntTest, TextLongerThanAStringCanHoldIsRefused) {
  ZOM_Object* x = bigint("1");
  // Shifting 1 left by 2^24 gives a single set bit followed by 2^24 zeros, the shortest way to a
  // number with 2^24 + 1 binary digits.
  mpz_mul_2exp(bigIntValue(x), bigIntValue(x), 1u << 24);
  HostString* kept = text("keep");
  callIntArg(x, "setBase", 2);  // 2^24 + 1 digits: beyond the 24-bit size field
  EXPECT_EQ(callAt<uint32_t>(x, POS_TO_STRING, static_cast<ZOM_String*>(kept)), 0u);
  EXPECT_STREQ(kept->buffer, "keep");
  callIntArg(x, "setBase", 16);  // 2^22 + 1 digits fit
  ASSERT_EQ(callAt<uint32_t>(x, POS_TO_STRING, static_cast<ZOM_String*>(kept)), 1u);
  // One hexadecimal digit covers four bits, so the 2^24 zeros become 2^22, plus the leading 1 and
  // the terminator. The same string object that was refused before must now take the text.
  EXPECT_EQ(kept->length, (1u << 22) + 2);
  EXPECT_EQ(kept->buffer[0], '1');
  EXPECT_EQ(callAt<uint32_t>(x, POS_TO_STRING, static_cast<ZOM_String*>(nullptr)), 0u);
}

TEST_F(BigIntTest, TextIntoABorrowedConstantGetsABufferOfItsOwn) {
  // A host string that borrows a constant of exactly the size the text
  // needs (5 digits, a sign, the zero): the constant is never written.
  static const char constant[] = "abcdef";
  ZOM_Object* x = bigint("12345");
  HostString s;
  // With its terminator the constant takes 7 bytes, as many as the conversion asks for, so a test
  // of size alone would find the buffer large enough and write into it.
  s.visit(constant);
  ASSERT_EQ(callAt<uint32_t>(x, POS_TO_STRING, static_cast<ZOM_String*>(&s)), 1u);
  EXPECT_STREQ(s.buffer, "12345");
  EXPECT_STREQ(constant, "abcdef");
}

TEST_F(BigIntTest, SetBaseStoresAtLeastTwoUntilTheNextBigInt) {
  ZOM_Object* x = made("BigInt");
  // Anything below 2 is raised to 2, down to the smallest int. The last row matters beyond the
  // loop: it leaves 16 in place for the checks that follow.
  struct Case {
    int32_t given, stored;
  } cases[] = {{1, 2}, {0, 2}, {-7, 2}, {std::numeric_limits<int32_t>::min(), 2}, {2, 2}, {3, 3}, {16, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    callIntArg(x, "setBase", c.given);
    EXPECT_EQ(callInt(x, "getBase"), c.stored);
  }
  // One radix for the class: a BigRat leaves it, any new BigInt resets it.
  made("BigRat");
  EXPECT_EQ(callInt(x, "getBase"), 16);
  // The new object is destroyed at once, yet the older x then reports 10: creation resets the
  // radix and destruction does not bring the former one back.
  host->zomNewByID(classIdOf("BigInt"))->zomDestroy(1);
  EXPECT_EQ(callInt(x, "getBase"), 10);
}

TEST_F(BigIntTest, SetStringTakesOnlyAStringThatParses) {
  ZOM_Object* x = bigint("42");
  ZOM_Object* derived = host->zomNewByID(Host::derived_string_id);
  // The text "5" would parse, so only the class of the object can be the cause of the refusal:
  // "setString" wants a String itself, not a class derived from it.
  static_cast<HostString*>(derived)->copy("5");
  HostString* no_buffer = text("");
  // Freeing the buffer leaves a real String with nothing to parse, a different case from text that
  // is malformed.
  no_buffer->free();
  ZOM_Object* refused[] = {nullptr, derived, made("BigRat"), bigint("5"), no_buffer};
  for (ZOM_Object* argument : refused) {
    SCOPED_TRACE(argument ? argument->classID : 0);
    EXPECT_EQ(callObjectArg(x, "setString", argument), 0);
    EXPECT_EQ(dec(x), "42");
  }
  // This object came straight from the host and not through a fixture helper, so the test destroys
  // it by hand.
  derived->zomDestroy(1);

  // The radix is changed only now that the last BigInt of the test exists; the one in the list
  // above would have reset it.
  callIntArg(x, "setBase", 16);
  EXPECT_EQ(callObjectArg(x, "setString", text("ff")), 1);
  EXPECT_EQ(dec(x), "255");
  callIntArg(x, "setBase", 10);
  EXPECT_EQ(callObjectArg(x, "setString", text("ff")), 0);
  EXPECT_EQ(callObjectArg(x, "setString", text("-123456789012345678901234567890")), 1);
  EXPECT_EQ(dec(x), "-123456789012345678901234567890");
}

// "getInt" answers what mpz_get_si gives with a 32-bit long, on every build.
TEST_F(BigIntTest, GetIntKeepsTheLowBitsAsA32BitBuildDoes) {
  // Zero and positive numbers keep the low 31 bits of the magnitude m; negative ones give -1 - ((m
  // - 1) mod 2^31). So 2^31 gives 0, while for -(2^31 + 1) m - 1 is 2^31, whose low 31 bits are 0,
  // and the answer is -1.
  struct Case {
    const char* decimal;
    int32_t n;
  } cases[] = {
      {"0", 0},
      {"-5", -5},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 0},
      {"-2147483649", -1},
      {"4294967296", 0},
      {"-4294967296", -2147483647 - 1},
      {"1099511627781", 5},                 // 2^40 + 5
      {"-1099511627781", -5},
      {"9223372036854775817", 9},           // 2^63 + 9
      {"-18446744073709551621", -5},        // -(2^64 + 5)
  };
  ZOM_Object* x = made("BigInt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decimal);
    set(x, c.decimal);
    EXPECT_EQ(callInt(x, "getInt"), c.n);
  }
  // The smallest int has a magnitude of 2^31, which no 32-bit int can hold, so it must be stored
  // without negating it as an int.
  callIntArg(x, "setInt", -2147483647 - 1);
  EXPECT_EQ(dec(x), "-2147483648");
}

TEST_F(BigIntTest, IntegerScansAcceptOnlyThe32BitRange) {
  struct Case {
    const char* decimal;
    uint32_t ok;
    int32_t n;
  } cases[] = {
      {"0", 1, 0},
      {"-2147483648", 1, -2147483647 - 1},
      {"2147483647", 1, 2147483647},
      {"2147483648", 0, 0},
      {"-2147483649", 0, 0},
      {"4294967303", 0, 0},  // fits 64 bits, still refused
  };
  ZOM_Object* x = made("BigInt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decimal);
    set(x, c.decimal);
    // The outputs start with a pattern that no row expects, so a refused scan that writes anyway
    // is noticed. The 64-bit scan has to refuse at the same limits as the 32-bit one.
    int32_t out = 0x5A5A5A5A;
    int64_t out64 = 0x5A5A5A5A5A5A5A5ALL;
    EXPECT_EQ(callAt<uint32_t>(x, POS_SCAN_I, &out), c.ok);
    EXPECT_EQ(callAt<uint32_t>(x, POS_SCAN_I64, &out64), c.ok);
    EXPECT_EQ(out, c.ok ? c.n : 0x5A5A5A5A);
    EXPECT_EQ(out64, c.ok ? int64_t{c.n} : 0x5A5A5A5A5A5A5A5ALL);
  }
}

TEST_F(BigIntTest, FloatScansAlwaysAnswer) {
  ZOM_Object* x = bigint("1099511627781");  // 2^40 + 5
  double d = 0;
  float f = 0;
  EXPECT_EQ(callAt<uint32_t>(x, POS_SCAN_F64, &d), 1u);
  EXPECT_EQ(d, 1099511627781.0);
  EXPECT_EQ(callAt<uint32_t>(x, POS_SCAN_F32, &f), 1u);
  // A float has 24 significant bits, so near 2^40 its neighbours lie 2^17 apart and the 5 is lost;
  // the double above holds all 41 bits.
  EXPECT_EQ(f, 1099511627776.0f);
  set(x, "-3");
  EXPECT_EQ(callAt<uint32_t>(x, POS_SCAN_F32, &f), 1u);
  EXPECT_EQ(f, -3.0f);
  // Beyond the range of a double: an infinity, still answered.
  mpz_mul_2exp(bigIntValue(x), bigIntValue(x), 5000);
  EXPECT_EQ(callAt<uint32_t>(x, POS_SCAN_F64, &d), 1u);
  EXPECT_EQ(d, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(callAt<uint32_t>(x, POS_SCAN_F32, &f), 1u);
  EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
}

TEST_F(BigIntTest, ValueSetters) {
  ZOM_Object* x = made("BigInt");
  callAt<void>(x, POS_VALUE_OF_I, int32_t{-5});
  EXPECT_EQ(dec(x), "-5");
  struct I64 {
    int64_t n;
    const char* decimal;
  } wide[] = {{4294967303LL, "7"}, {-1, "-1"}, {0x80000000LL, "-2147483648"}, {std::numeric_limits<int64_t>::min(), "0"}};
  // The 64-bit setter keeps the low 32 bits and reads them as signed, where the scan would refuse:
  // 2^32 + 7 gives 7, 0x80000000 gives -2^31, and the smallest 64-bit number, whose low half is
  // zero, gives 0.
  for (const I64& c : wide) {
    SCOPED_TRACE(c.n);
    callAt<void>(x, POS_VALUE_OF_I64, c.n);
    EXPECT_EQ(dec(x), c.decimal);
  }
  struct F64 {
    double x;
    const char* decimal;
  } doubles[] = {{-2.7, "-2"}, {0.9, "0"}, {1e20, "100000000000000000000"}, {-0x1p70, "-1180591620717411303424"}};
  // Fractions are cut towards zero, so -2.7 becomes -2 and not -3. Large doubles are taken whole:
  // 1e20 and -2^70 lie beyond 64 bits and would be wrong if they passed through an integer type.
  for (const F64& c : doubles) {
    SCOPED_TRACE(c.x);
    callAt<void>(x, POS_VALUE_OF_F64, c.x);
    EXPECT_EQ(dec(x), c.decimal);
  }
  callAt<void>(x, POS_VALUE_OF_F32, 3.9f);
  EXPECT_EQ(dec(x), "3");
  callAt<void>(x, POS_VALUE_OF_F32, -2.5f);
  EXPECT_EQ(dec(x), "-2");
}

TEST_F(BigIntTest, NonFiniteFloatsLeaveTheValue) {
  ZOM_Object* x = bigint("42");
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double v : {inf, -inf, nan}) {
    SCOPED_TRACE(v);
    // GMP has no integer for an infinity or a NaN, so these have to be caught before any
    // conversion, in the setters and in both float assignments alike.
    callAt<void>(x, POS_VALUE_OF_F64, v);
    callAt<void>(x, POS_VALUE_OF_F32, static_cast<float>(v));
    ZOM_Value r = poisonedRecord();
    callAt<void>(x, POS_OPERATOR_F64, ZOM_OP_ASSIGN, v, &r);
    callAt<void>(x, POS_OPERATOR_F32, ZOM_OP_ASSIGN, static_cast<float>(v), &r);
    EXPECT_EQ(dec(x), "42");
    EXPECT_TRUE(isPoisoned(r));
  }
}

TEST_F(BigIntTest, SwapExchangesOnlyWithABigInt) {
  ZOM_Object* x = bigint("1");
  ZOM_Object* y = bigint("-123456789012345678901234567890");
  callObjectArg(x, "swap", y);
  EXPECT_EQ(dec(x), "-123456789012345678901234567890");
  EXPECT_EQ(dec(y), "1");
  ZOM_Object* rat = made("BigRat");
  // The fraction 7/3 serves as a witness: a swap that took the BigRat for a BigInt would disturb
  // it, which the last check would show.
  mpq_set_si(bigRatValue(rat), 7, 3);
  for (ZOM_Object* other : {rat, static_cast<ZOM_Object*>(nullptr), x}) {
    callObjectArg(x, "swap", other);
    EXPECT_EQ(dec(x), "-123456789012345678901234567890");
  }
  EXPECT_EQ(mpq_cmp_si(bigRatValue(rat), 7, 3), 0);
}

namespace {

// A stream whose every position, but the stream test, counts a call.
int stream_calls = 0;
void countCall() { ++stream_calls; }
uint32_t answerStream() { return 1; }

// The object is handed over through a cast, so its first fields must keep the order of a host
// object's header: table, class, validity. Since `table` points into the object's own array, a
// copy would still use the table of the original.
struct CountingStream {
  void** table;
  uint32_t classID = 31;
  uint32_t validity = ZOM_VALID_TAG;
  void* positions[ZOM_OBJECT_TABLE_SIZE];
  CountingStream() : table(positions) {
    for (void*& p : positions) p = reinterpret_cast<void*>(&countCall);
    // This has to follow the loop, which fills every position. The stream test answers 1 without
    // counting, so asking whether the object is a stream does not count as using it.
    positions[65] = reinterpret_cast<void*>(&answerStream);
  }
  ZOM_Object* object() { return reinterpret_cast<ZOM_Object*>(this); }
};

}  // namespace

TEST_F(BigIntTest, StreamsWriteAndReadNothing) {
  ZOM_Object* x = bigint("42");
  CountingStream stream;
  // The counter is shared by the whole file and needs a fresh start before the first call. It is
  // read only after all three calls, so one zero covers writing, reading and the shift operator.
  stream_calls = 0;
  callAt<void>(x, POS_SERIALIZE, stream.object(), 1u);
  EXPECT_EQ(callAt<uint32_t>(x, POS_DESERIALIZE, stream.object(), 1u), 0u);
  // Reading through the shift operator reaches the same deserialization.
  ZOM_Value r = poisonedRecord();
  callAt<void>(x, POS_OPERATOR, ZOM_OP_SHL, stream.object(), &r);
  EXPECT_EQ(stream_calls, 0);
  EXPECT_EQ(dec(x), "42");
  EXPECT_TRUE(isPoisoned(r));
}
