// BigFloat through the loaded plug-in: its method table and methods, its
// conversions, and its text form.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/support/bigfloat_fixture.h"

namespace {

// A string that copies another on zomCopy, as a host's string does (on
// Windows a text form reaches a host's string through it), and appends
// nothing for an appended integer.
class CopyingString : public ZOM_String {
 public:
  void zomDestroy(uint32_t flags) override ZOM_DESTROY_BODY(CopyingString)
  uint32_t zomCopy(ZOM_Object* other) override {
    // The null test has to come first, since classID is read through the pointer. Only the exact
    // String id is copied; for an object with another id the answer is 0 and this string stays as
    // it was.
    return other && other->classID == ZOM_CLID_STRING ? copy(static_cast<ZOM_String*>(other)) : 0;
  }
};

// A string that appends "<n>" for an appended integer and remembers the call,
// so the exponent is seen to come through the string's own operation.
class RecordingString : public CopyingString {
 public:
  void zomDestroy(uint32_t flags) override ZOM_DESTROY_BODY(RecordingString)
  void zomOperatorI(int32_t code, int32_t operand, ZOM_Value* result) override {
    ++calls;
    last_code = code;
    last_operand = operand;
    last_result = result;
    // The angle brackets mark text that came through this operator: an operand of -4 becomes
    // "<-4>", which a number formatted elsewhere would not look like.
    std::string text = "<" + std::to_string(operand) + ">";
    // `text` is declared before `piece` and so outlives it, which keeps the pointer given to visit
    // valid until the append is done.
    ZOM_String piece;
    piece.visit(text.c_str());
    append(&piece);
  }
  int calls = 0;
  int32_t last_code = -1;
  int32_t last_operand = 0;
  // Starts as a non-null marker that is compared but not dereferenced, so a null found here later
  // proves that a call passed null, not that no call was made.
  ZOM_Value* last_result = reinterpret_cast<ZOM_Value*>(1);
};

}  // namespace

using BigFloatMethods = BigFloatTest;
using BigFloatConversions = BigFloatTest;
using BigFloatText = BigFloatTest;

TEST_F(BigFloatMethods, TableRowsInOrder) {
  ZOM_Object* f = newFloat();
  // `type` and `object_type` describe the first parameter only; the second one of "operator" is
  // checked apart. Rows without parameters still need a readable first entry, holding 0 and null.
  struct Row {
    const char* name;
    uint32_t parameters;
    uint32_t type;
    const char* object_type;
    uint32_t returns;
  } expected[] = {
      {"operator", 2, ZOM_TYPE_INT, nullptr, ZOM_TYPE_STRING},  {"setBase", 1, ZOM_TYPE_INT, nullptr, ZOM_TYPE_VOID},
      {"getBase", 0, 0, nullptr, ZOM_TYPE_INT},                 {"setDigits", 1, ZOM_TYPE_INT, nullptr, ZOM_TYPE_VOID},
      {"getDigits", 0, 0, nullptr, ZOM_TYPE_INT},               {"setPrecision", 1, ZOM_TYPE_INT, nullptr, ZOM_TYPE_VOID},
      {"getPrecision", 0, 0, nullptr, ZOM_TYPE_INT},            {"setString", 1, ZOM_TYPE_OBJECT, "String", ZOM_TYPE_INT},
      {"getString", 0, 0, nullptr, ZOM_TYPE_STRING},
  };
  // Slots 10 to 16 return parallel arrays with one element per method. A wrong count must end the
  // test here, because the loop would otherwise index past their ends.
  ASSERT_EQ(callAt<uint32_t>(f, 9), 9u);
  const char** names = callAt<const char**>(f, 10);
  uint32_t* counts = callAt<uint32_t*>(f, 11);
  uint32_t** types = callAt<uint32_t**>(f, 12);
  const char*** object_types = callAt<const char***>(f, 13);
  uint32_t* returns = callAt<uint32_t*>(f, 14);
  const char** return_objects = callAt<const char**>(f, 15);
  void** entries = callAt<void**>(f, 16);
  for (uint32_t i = 0; i < 9; ++i) {
    const Row& row = expected[i];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(names[i], row.name);
    EXPECT_EQ(counts[i], row.parameters);
    EXPECT_EQ(types[i][0], row.type);
    if (row.object_type) {
      EXPECT_STREQ(object_types[i][0], row.object_type);
    } else {
      EXPECT_EQ(object_types[i][0], nullptr);
    }
    EXPECT_EQ(returns[i], row.returns);
    EXPECT_NE(entries[i], nullptr);
    // Row 0 alone has a second parameter and a return object name. Both names are expected to be
    // empty strings, not null, and its entry point must be the very symbol the plug-in exports.
    if (i == 0) {
      EXPECT_EQ(types[0][1], ZOM_TYPE_OBJECT);
      EXPECT_STREQ(object_types[0][1], "");
      EXPECT_STREQ(return_objects[0], "");
      EXPECT_EQ(entries[0], plugin.symbol("Object__operator"));
    } else {
      EXPECT_EQ(return_objects[i], nullptr);
    }
  }
}

TEST_F(BigFloatMethods, NewObjectDefaults) {
  ZOM_Object* f = newFloat();
  EXPECT_EQ(callInt(f, "getDigits"), 20);
  EXPECT_EQ(callInt(f, "getBase"), 10);
  EXPECT_EQ(callInt(f, "getPrecision"), 64);
  EXPECT_EQ(mpf_get_prec(bigFloatScratch(f)), 64u);
  // The default precision is global to GMP, not part of the object, so it is asked for separately
  // from the value and the scratch number.
  EXPECT_EQ(mpf_get_default_prec(), 64u);
  EXPECT_EQ(mpf_sgn(bigFloatValue(f)), 0);
}

// Only -1, 0 and 1 are changed, all to 2. Bases that no conversion can use, such as -40 or 1000,
// are kept as given; they are refused later, when text is read or written.
TEST_F(BigFloatMethods, SetBaseClampsOnlyMinusOneToOne) {
  ZOM_Object* f = newFloat();
  struct {
    int32_t given, kept;
  } cases[] = {{-1, 2}, {0, 2}, {1, 2}, {2, 2}, {-2, -2}, {-40, -40}, {36, 36}, {1000, 1000}, {INT32_MIN, INT32_MIN}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.given);
    callIntArg(f, "setBase", c.given);
    EXPECT_EQ(callInt(f, "getBase"), c.kept);
  }
}

// The base is one setting shared by all BigFloats: -16 set through g is what f reports, and making
// another object puts it back to 10 for those that already exist. A test must therefore set the
// base after its last newFloat.
TEST_F(BigFloatMethods, EveryConstructionResetsTheBaseOfAll) {
  ZOM_Object* f = newFloat();
  callIntArg(f, "setBase", 16);
  ZOM_Object* g = newFloat();
  EXPECT_EQ(callInt(f, "getBase"), 10);
  callIntArg(g, "setBase", -16);
  EXPECT_EQ(callInt(f, "getBase"), -16);
  // Slot 3 of the class template makes an object and slot 0 releases it at once. Its short life is
  // enough to change the base that g reports from -16 to 10.
  callAt<void>(callAt<ZOM_Object*>(templateOf("BigFloat"), 3), 0, 1u);
  EXPECT_EQ(callInt(g, "getBase"), 10);
}

TEST_F(BigFloatMethods, SetDigitsKeepsAtLeastOne) {
  ZOM_Object* f = newFloat();
  struct {
    int32_t given, kept;
  } cases[] = {{7, 7}, {0, 1}, {-5, 1}, {INT32_MIN, 1}, {INT32_MAX, INT32_MAX}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.given);
    callIntArg(f, "setDigits", c.given);
    EXPECT_EQ(callInt(f, "getDigits"), c.kept);
  }
}

TEST_F(BigFloatMethods, SetPrecisionChangesValueOnlyWithinBounds) {
  ZOM_Object* f = newFloat("2.5");
  callIntArg(f, "setPrecision", 100);
  // GMP rounds a precision up to whole limbs, so 100 bits become 128 with 32-bit and with 64-bit
  // limbs alike. The scratch number does not follow and stays at 64.
  EXPECT_EQ(callInt(f, "getPrecision"), 128);
  EXPECT_EQ(mpf_get_prec(bigFloatScratch(f)), 64u);
  EXPECT_TRUE(holds(f, "2.5"));
  // Requests below 1 or above 2^29 are ignored, not clamped: the precision stays at the 128 set
  // before. 2^29 itself is the last one accepted.
  for (int32_t ignored : {0, -1, INT32_MIN, (1 << 29) + 1, INT32_MAX}) {
    SCOPED_TRACE(ignored);
    callIntArg(f, "setPrecision", ignored);
    EXPECT_EQ(callInt(f, "getPrecision"), 128);
  }
  callIntArg(f, "setPrecision", 1 << 29);
  EXPECT_GE(callInt(f, "getPrecision"), 1 << 29);
  EXPECT_TRUE(holds(f, "2.5"));
  EXPECT_EQ(mpf_get_default_prec(), 64u);
}

TEST_F(BigFloatMethods, SetStringTakesOnlyAStringThatParses) {
  ZOM_Object* f = newFloat();
  ZOM_Object* not_a_string = newInt("7");
  HostString* derived = hostString("4.5");
  // Only the id differs from an ordinary host string, so the refusal shows that setString compares
  // the id exactly and does not take derived classes.
  derived->classID = Host::derived_string_id;
  HostString* empty = new HostString();  // no buffer at all
  struct {
    const char* what;
    ZOM_Object* argument;  // null: a host string holding `text`
    const char* text;
    int32_t base;
    int32_t answer;
    const char* value;  // afterwards; null: as it was (1.25)
  } cases[] = {
      {"null", nullptr, nullptr, 10, 0, nullptr},
      {"not a string", not_a_string, nullptr, 10, 0, nullptr},
      {"derived string", derived, nullptr, 10, 0, nullptr},
      {"no buffer", empty, nullptr, 10, 0, nullptr},
      {"decimal", nullptr, "2.5", 10, 1, "2.5"},
      {"decimal exponent", nullptr, "-1.5e3", 10, 1, "-1500"},
      {"not a number", nullptr, "2.5x", 10, 0, nullptr},
      {"hex", nullptr, "ff.8", 16, 1, "255.5"},
      {"hex, exponent in decimal", nullptr, "F.F@1", -16, 1, "255"},
      {"binary", nullptr, "-101.1", 2, 1, "-5.5"},
      {"base 62", nullptr, "z", 62, 1, "61"},
      {"base 63", nullptr, "1", 63, 0, nullptr},
      {"base -63", nullptr, "1", -63, 0, nullptr},
      {"most negative base", nullptr, "1", INT32_MIN, 0, nullptr},
      {"exponent that would wrap", nullptr, "1e9000000000000000000", 10, 0, nullptr},
      {"hex exponent beyond range", nullptr, "1@7fffffff", 16, 0, nullptr},
      {"mantissa beyond range", nullptr, "1e200000000", 10, 0, nullptr},
      {"valid text beyond the kept range", nullptr, "1e161614300", 10, 0, nullptr},
  };
  // Each case runs twice, through setString and through assignment, with the same outcome
  // expected. Worked values: "ff.8" in base 16 is 255 + 8/16 = 255.5, "F.F@1" is 15.9375 * 16 =
  // 255, and "z" in base 62 is the highest digit, 61.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // 1.25 is exact in binary and is not the result of any case, so finding it afterwards means
    // that nothing was stored.
    mpf_set_d(bigFloatValue(f), 1.25);
    callIntArg(f, "setBase", c.base);
    HostString* text = c.text ? hostString(c.text) : nullptr;
    ZOM_Object* argument = text ? text : c.argument;
    EXPECT_EQ(callObjectArg(f, "setString", argument), c.answer);
    EXPECT_TRUE(holds(f, c.value ? c.value : "1.25"));
    if (text) {
      // Assigning the String is the same parse, unreported.
      mpf_set_d(bigFloatValue(f), 1.25);
      // A poisoned record shows whether the assignment wrote a result; it must leave the record
      // alone even when the text does not parse.
      ZOM_Value record = poisonedRecord();
      callAt<void>(f, pos_operator, int32_t{ZOM_OP_ASSIGN}, static_cast<ZOM_Object*>(text), &record);
      EXPECT_TRUE(holds(f, c.value ? c.value : "1.25")) << "assigned";
      EXPECT_TRUE(isPoisoned(record));
      text->zomDestroy(1);
    }
  }
  // A large exponent within the range is the number it says.
  mpf_set_d(bigFloatValue(f), 0);
  // 10^100000000 needs about 3.3 * 10^8 bits, below 2^29 (about 5.37 * 10^8), while the refused
  // 10^161614300 lies just above 2^29 bits.
  HostString* big = hostString("1e100000000");
  callIntArg(f, "setBase", 10);
  EXPECT_EQ(callObjectArg(f, "setString", big), 1);
  // The number is far beyond a double, so it is only compared with a large one and not converted.
  EXPECT_GT(mpf_cmp_d(bigFloatValue(f), 1e300), 0);
  // The text is read at the value's own precision, which it keeps.
  callIntArg(f, "setPrecision", 1000);
  // This decimal has no finite binary form, so reading it at 1024 bits and at 64 bits must give
  // different numbers. Equal ones would mean the text went through a narrower value first.
  HostString* third = hostString("0.333333333333333333333333333333333333333333333333333");
  EXPECT_EQ(callObjectArg(f, "setString", third), 1);
  EXPECT_EQ(callInt(f, "getPrecision"), 1024);
  mpf_t at_64_bits;
  mpf_init2(at_64_bits, 64);
  mpf_set_str(at_64_bits, third->buffer, 10);
  EXPECT_NE(mpf_cmp(bigFloatValue(f), at_64_bits), 0);
  mpf_clear(at_64_bits);
  third->zomDestroy(1);
  big->zomDestroy(1);
  derived->zomDestroy(1);
  empty->zomDestroy(1);
}

TEST_F(BigFloatMethods, GetStringHandsOverAnOwnedHostString) {
  ZOM_Object* f = newFloat("-2.5");
  EXPECT_EQ(getString(f), "-2.5");
  EXPECT_EQ(host->newCalls(ZOM_CLID_STRING), 1u);
}

TEST_F(BigFloatMethods, GetStringWithoutAHostStringLeavesANullString) {
  ZOM_Object* f = newFloat("2.5");
  host->refuseNew(ZOM_CLID_STRING, 1);
  // The record starts poisoned, so the type, the null pointer and the zero deleteFlag must all
  // have been written by getString, even though it had no string to return.
  ZOM_Value record = poisonedRecord();
  callRecord(f, "getString", &record);
  EXPECT_EQ(record.type, ZOM_TYPE_STRING);
  EXPECT_EQ(record.value.string, nullptr);
  EXPECT_EQ(record.deleteFlag, 0u);
}

// Integer scans drop the fraction before the range check, so 2147483647.9 fits. The 64-bit scan
// has the same 32-bit limits: 3000000000 is refused there too. A refused scan leaves its output
// alone, while the floating-point scans answer 1 for every case.
TEST_F(BigFloatConversions, Scans) {
  struct {
    const char* value;
    uint32_t fits;
    int32_t i;
    double d;
  } cases[] = {
      {"2.7", 1, 2, 2.7},
      {"-2.7", 1, -2, -2.7},
      {"2147483647.9", 1, INT32_MAX, 2147483647.9},
      {"-2147483648", 1, INT32_MIN, -2147483648.0},
      {"2147483648", 0, 0, 2147483648.0},
      {"3000000000", 0, 0, 3e9},
      {"-3000000000", 0, 0, -3e9},
      {"0", 1, 0, 0.0},
      {"-1e300", 0, 0, -1e300},  // beyond a float: its infinity
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.value);
    ZOM_Object* f = newFloat(c.value);
    int32_t i = 12345;
    EXPECT_EQ(callAt<uint32_t>(f, pos_scan_i, &i), c.fits);
    EXPECT_EQ(i, c.fits ? c.i : 12345);
    int64_t wide = INT64_C(0x5555555555555555);
    EXPECT_EQ(callAt<uint32_t>(f, pos_scan_i64, &wide), c.fits);
    EXPECT_EQ(wide, c.fits ? static_cast<int64_t>(c.i) : INT64_C(0x5555555555555555));
    double d = -1;
    EXPECT_EQ(callAt<uint32_t>(f, pos_scan_f64, &d), 1u);
    EXPECT_DOUBLE_EQ(d, c.d);
    float x = -1;
    EXPECT_EQ(callAt<uint32_t>(f, pos_scan_f32, &x), 1u);
    // mpf_get_d truncates, so its double can lie one step below the nearest one to the decimal
    // text. The float is therefore expected from that double and not from c.d.
    EXPECT_EQ(x, static_cast<float>(mpf_get_d(bigFloatValue(f))));
  }
}

TEST_F(BigFloatConversions, ValueSettersKeepThePrecision) {
  ZOM_Object* f = newFloat("0", 200);
  // 200 bits round up to 224 with 32-bit limbs and to 256 with 64-bit ones, so the precision is
  // read here instead of written as a number.
  int32_t precision = callInt(f, "getPrecision");
  callAt<void>(f, pos_value_of_i, int32_t{-7});
  EXPECT_TRUE(holds(f, "-7"));
  callAt<void>(f, pos_value_of_f32, 2.75f);
  EXPECT_TRUE(holds(f, "2.75"));
  callAt<void>(f, pos_value_of_f64, 0.1);
  EXPECT_EQ(mpf_cmp_d(bigFloatValue(f), 0.1), 0);
  // 2^53 + 1 is expected to arrive as 2^53: the integer passes through a double, which loses the
  // last bit although the value has room for it.
  callAt<void>(f, pos_value_of_i64, (INT64_C(1) << 53) + 1);
  EXPECT_TRUE(holds(f, "9007199254740992"));
  callAt<void>(f, pos_value_of_i64, -(INT64_C(1) << 40));
  EXPECT_TRUE(holds(f, "-1099511627776"));
  EXPECT_EQ(callInt(f, "getPrecision"), precision);
}

// An mpf number has no form for infinity or NaN, so both setters and the assignment operator must
// drop such input before it reaches GMP.
TEST_F(BigFloatConversions, NonFiniteFloatsLeaveTheValue) {
  ZOM_Object* f = newFloat("1.5");
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double d : {inf, -inf, nan}) {
    SCOPED_TRACE(d);
    callAt<void>(f, pos_value_of_f64, d);
    callAt<void>(f, pos_value_of_f32, static_cast<float>(d));
    callAt<void>(f, pos_operator_f64, ZOM_OP_ASSIGN, d, static_cast<ZOM_Value*>(nullptr));
    EXPECT_TRUE(holds(f, "1.5"));
  }
}

// One digit stands before the point, and the exponent appears only when it is not zero. Digits are
// rounded, so 2.5 with one digit is "3.". A negative base gives capital letters: 255 is 15.9375 *
// 16, hence "f.fE1" for 16 and "F.FE1" for -16.
TEST_F(BigFloatText, Forms) {
  struct {
    const char* value;
    int32_t base;
    int32_t digits;
    const char* text;
  } cases[] = {
      {"2.5", 10, 20, "2.5"},
      {"-2.5", 10, 20, "-2.5"},
      {"1", 10, 20, "1."},
      {"1000", 10, 20, "1.E3"},
      {"0.5", 10, 20, "5.E-1"},
      {"-1000", 10, 20, "-1.E3"},
      {"123456", 10, 3, "1.23E5"},
      {"2.5", 10, 1, "3."},
      {"0", 10, 20, "0."},
      {"255", 16, 20, "f.fE1"},
      {"255", -16, 20, "F.FE1"},
      {"-0.0625", 16, 20, "-1.E-1"},
      {"0", 16, 20, "0."},
      {"5", 2, 20, "1.01E2"},
      {"-0.375", 2, 20, "-1.1E-2"},
      {"1", 2, 20, "1."},
      {"35", 36, 20, "z."},
      {"1296", 36, 20, "1.E2"},
      {"-1295", -36, 20, "-Z.ZE1"},
      {"61", 62, 20, "z."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " base " + std::to_string(c.base) + " digits " + std::to_string(c.digits));
    ZOM_Object* f = newFloat(c.value);
    // The base has to be set after newFloat, which resets it to 10.
    callIntArg(f, "setBase", c.base);
    callIntArg(f, "setDigits", c.digits);
    EXPECT_EQ(textOf(f), c.text);
  }
}

TEST_F(BigFloatText, ZeroReadsBackInEveryBase) {
  for (int32_t base : {2, 10, 16, -16, 36, 62, -36}) {
    SCOPED_TRACE(base);
    ZOM_Object* f = newFloat("1.5");
    callIntArg(f, "setBase", base);
    mpf_set_ui(bigFloatValue(f), 0);
    HostString* text = hostString(getString(f).c_str());
    // The 3 replaces the zero before the text is read, so a zero afterwards can only come from the
    // parse.
    mpf_set_ui(bigFloatValue(f), 3);
    EXPECT_EQ(callObjectArg(f, "setString", text), 1) << text->buffer;
    EXPECT_TRUE(holds(f, "0"));
    text->zomDestroy(1);
  }
}

TEST_F(BigFloatText, ExponentComesFromTheStringItself) {
  ZOM_Object* f = newFloat("-0.0005");
  RecordingString recording;
  EXPECT_EQ(callAt<uint32_t>(f, pos_to_string, static_cast<ZOM_String*>(&recording)), 1u);
  // -0.0005 is -5 * 10^-4: the digits and the "E" are there already when the string is asked, once
  // and with a null result, to add the integer -4.
  EXPECT_STREQ(recording.buffer, "-5.E<-4>");
  EXPECT_EQ(recording.calls, 1);
  EXPECT_EQ(recording.last_code, ZOM_OP_ADD);
  EXPECT_EQ(recording.last_result, nullptr);

  // No exponent part, no call.
  RecordingString plain_text;
  mpf_set_d(bigFloatValue(f), 2.5);
  callAt<uint32_t>(f, pos_to_string, static_cast<ZOM_String*>(&plain_text));
  EXPECT_STREQ(plain_text.buffer, "2.5");
  EXPECT_EQ(plain_text.calls, 0);

  // A string that appends nothing keeps the bare "E".
  CopyingString bare;
  mpf_set_d(bigFloatValue(f), 1000);
  callAt<uint32_t>(f, pos_to_string, static_cast<ZOM_String*>(&bare));
  EXPECT_STREQ(bare.buffer, "1.E");
}

TEST_F(BigFloatText, DigitCountsBeyondThePrecisionGiveTheSameText) {
  ZOM_Object* f = newFloat("1");
  // 7 divides none of these bases, so 1/7 has no finite form in them and the digits run on until
  // the precision ends them. Even in base 2 that is well before 1000 digits.
  mpf_div_ui(bigFloatValue(f), bigFloatValue(f), 7);
  for (int32_t base : {2, 10, 62, -36}) {
    SCOPED_TRACE(base);
    callIntArg(f, "setBase", base);
    callIntArg(f, "setDigits", 1000);
    std::string all = textOf(f);
    // Rules out that both texts are equal merely because both are empty.
    EXPECT_GT(all.size(), 10u);
    callIntArg(f, "setDigits", INT32_MAX);
    EXPECT_EQ(textOf(f), all);
  }
}

TEST_F(BigFloatText, WhatCannotBeWrittenAnswersZeroAndLeavesTheString) {
  ZOM_Object* f = newFloat("2.5");
  // setBase keeps these bases, but GMP writes only 2 to 62 and -2 to -36. So -62 is refused
  // although 62 works.
  for (int32_t base : {63, -37, -62, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(base);
    callIntArg(f, "setBase", base);
    HostString s;
    s.copy("kept");
    EXPECT_EQ(callAt<uint32_t>(f, pos_to_string, static_cast<ZOM_String*>(&s)), 0u);
    EXPECT_STREQ(s.buffer, "kept");
    EXPECT_EQ(getString(f), "");
  }
  // A text longer than a string can hold: 2^24 binary digits.
  callIntArg(f, "setBase", 2);
  callIntArg(f, "setDigits", INT32_MAX);
  // 2.5 is only "1.01E1" in base 2, so the refusal follows from the digits this precision allows,
  // not from the length of the real text. The digit count is at its maximum so that it sets no
  // lower limit.
  callIntArg(f, "setPrecision", 1 << 24);
  HostString s;
  EXPECT_EQ(callAt<uint32_t>(f, pos_to_string, static_cast<ZOM_String*>(&s)), 0u);
  EXPECT_EQ(s.buffer, nullptr);
  EXPECT_EQ(callAt<uint32_t>(f, pos_to_string, static_cast<ZOM_String*>(nullptr)), 0u);
  // A value from elsewhere (a stream record) whose exponent GMP could not write.
  callIntArg(f, "setPrecision", 64);
  // Precision and base are ordinary again, which leaves the exponent, written straight into the
  // GMP field, as the only reason to refuse.
  callIntArg(f, "setBase", 10);
  bigFloatValue(f)->_mp_exp = LONG_MAX / 2;
  EXPECT_EQ(callAt<uint32_t>(f, pos_to_string, static_cast<ZOM_String*>(&s)), 0u);
  // Puts a normal number back so that the impossible exponent does not outlive the check.
  mpf_set_ui(bigFloatValue(f), 1);
}
