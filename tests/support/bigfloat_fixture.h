// What the BigFloat tests share: number objects of the loaded plug-in that
// are released after each test, their values set and read with GMP through
// the field layout, and exact comparisons of those values.
#pragma once

#include <gmp.h>

#include <string>
#include <vector>

#include "tests/support/number_layout.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/positions.h"

// Table positions of the operations under test.
enum : int {
  pos_operator = pos_zomOperator,
  pos_operator_init = pos_zomOperatorInit,
  pos_operator_assign = pos_zomOperatorAssign,
  pos_scan_i = pos_zomScanI,
  pos_scan_f32 = pos_zomScanF32,
  pos_scan_f64 = pos_zomScanF64,
  pos_to_string = pos_zomToString,
  pos_scan_i64 = pos_zomScanI64,
  pos_operator_i = pos_zomOperatorI,
  pos_operator_f32 = pos_zomOperatorF32,
  pos_operator_f64 = pos_zomOperatorF64,
  pos_value_of_i = pos_zomValueOfI,
  pos_value_of_f32 = pos_zomValueOfF32,
  pos_value_of_f64 = pos_zomValueOfF64,
  pos_value_of_i64 = pos_zomValueOfI64,
};

class BigFloatTest : public PluginTest {
 protected:
  void TearDown() override {
    for (ZOM_Object* o : owned_) callAt<void>(o, 0, 1u);
    owned_.clear();
    PluginTest::TearDown();
  }

  // A new object of the class, released after the test.
  ZOM_Object* own(const char* class_name) {
    ZOM_Object* o = make(class_name);
    EXPECT_NE(o, nullptr) << class_name;
    if (o) owned_.push_back(o);
    return o;
  }
  // A BigFloat holding the decimal `text` at its default precision, or at
  // `precision` bits.
  ZOM_Object* newFloat(const char* text = "0", unsigned long precision = 0) {
    ZOM_Object* o = own("BigFloat");
    if (precision) mpf_set_prec(bigFloatValue(o), precision);
    EXPECT_EQ(mpf_set_str(bigFloatValue(o), text, 10), 0) << text;
    return o;
  }
  ZOM_Object* newInt(const char* text) {
    ZOM_Object* o = own("BigInt");
    EXPECT_EQ(mpz_set_str(bigIntValue(o), text, 10), 0) << text;
    return o;
  }
  // Numerator and denominator as written, not brought to canonical form.
  ZOM_Object* newRat(const char* text) {
    ZOM_Object* o = own("BigRat");
    EXPECT_EQ(mpq_set_str(bigRatValue(o), text, 10), 0) << text;
    return o;
  }

  // Exact: the object's value equals the decimal `text` read at 4096 bits.
  static ::testing::AssertionResult holds(ZOM_Object* o, const char* text) {
    mpf_t expected;
    mpf_init2(expected, 4096);
    mpf_set_str(expected, text, 10);
    bool same = mpf_cmp(bigFloatValue(o), expected) == 0;
    mpf_clear(expected);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "holds " << describe(bigFloatValue(o)) << ", expected " << text;
  }
  static std::string describe(mpf_srcptr x) {
    char* text = nullptr;
    gmp_asprintf(&text, "%.40Fg", x);
    std::string s = text ? text : "?";
    void (*release)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    if (text) release(text, s.size() + 1);
    return s;
  }

  // "getString" through the method table; the string it hands over is released.
  std::string getString(ZOM_Object* o) {
    ZOM_Value record = poisonedRecord();
    callRecord(o, "getString", &record);
    EXPECT_EQ(record.type, ZOM_TYPE_STRING);
    EXPECT_EQ(record.deleteFlag, 1u);
    std::string text;
    if (record.value.string) {
      if (record.value.string->buffer) text = record.value.string->buffer;
      record.value.string->zomDestroy(1);
    }
    return text;
  }

 private:
  std::vector<ZOM_Object*> owned_;
};
