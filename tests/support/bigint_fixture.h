// BigInt objects of the loaded plug-in, set and read with GMP through the
// field layout, and released when the test ends.
#pragma once

#include <gmp.h>

#include <string>
#include <vector>

#include "tests/support/number_layout.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/positions.h"

// Table positions the BigInt tests call.
enum : int {
  POS_DESTROY = pos_zomDestroy,
  POS_OPERATOR = pos_zomOperator,
  POS_OPERATOR_INIT = pos_zomOperatorInit,
  POS_SCAN_I = pos_zomScanI,
  POS_SCAN_F32 = pos_zomScanF32,
  POS_SCAN_F64 = pos_zomScanF64,
  POS_TO_STRING = pos_zomToString,
  POS_SCAN_I64 = pos_zomScanI64,
  POS_OPERATOR_I = pos_zomOperatorI,
  POS_OPERATOR_F32 = pos_zomOperatorF32,
  POS_OPERATOR_F64 = pos_zomOperatorF64,
  POS_VALUE_OF_I = pos_zomValueOfI,
  POS_VALUE_OF_F32 = pos_zomValueOfF32,
  POS_VALUE_OF_F64 = pos_zomValueOfF64,
  POS_VALUE_OF_I64 = pos_zomValueOfI64,
  POS_SERIALIZE = pos_zomSerialize,
  POS_DESERIALIZE = pos_zomDeserialize,
};

class BigIntTest : public PluginTest {
 protected:
  void TearDown() override {
    for (ZOM_Object* o : owned_) callAt<void>(o, POS_DESTROY, 1u);
    for (HostString* s : strings_) s->zomDestroy(1);
    owned_.clear();
    strings_.clear();
    PluginTest::TearDown();
  }

  // A new object of the class, released at the end of the test. Making one
  // resets its class's radix to 10.
  ZOM_Object* made(const char* class_name) {
    ZOM_Object* o = make(class_name);
    EXPECT_NE(o, nullptr) << class_name;
    if (o) owned_.push_back(o);
    return o;
  }

  // A new BigInt holding the decimal text.
  ZOM_Object* bigint(const std::string& decimal = "0") {
    ZOM_Object* o = made("BigInt");
    if (o) set(o, decimal);
    return o;
  }

  // A host string the test releases at its end.
  HostString* text(const char* s) {
    HostString* h = hostString(s);
    strings_.push_back(h);
    return h;
  }

  static void set(ZOM_Object* o, const std::string& decimal) {
    EXPECT_EQ(mpz_set_str(bigIntValue(o), decimal.c_str(), 10), 0) << decimal;
  }

  static std::string dec(ZOM_Object* o) {
    char* s = mpz_get_str(nullptr, 10, bigIntValue(o));
    std::string out(s);
    void (*release)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(s, out.size() + 1);
    return out;
  }

  // Method cells: a host passes one word per parameter.
  static ZOM_Cell intCell(int32_t n) {
    ZOM_Cell c;
    c.word = 0;
    c.i = n;
    return c;
  }
  static ZOM_Cell objectCell(ZOM_Object* o) {
    ZOM_Cell c;
    c.object = o;
    return c;
  }

 private:
  std::vector<ZOM_Object*> owned_;
  std::vector<HostString*> strings_;
};
