// What the BigRat tests share: number objects made by the plug-in's
// factories and set or read with GMP directly, host strings, the results of
// the getters, and an object of a class no number class knows, which
// answers the float scans as it is told.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/number_layout.h"
#include "tests/support/positions.h"
#include "tests/support/plugin_fixture.h"

class ScanBox : public ZOM_Object {
 public:
  static constexpr uint32_t class_id = 90;

  explicit ScanBox(double reading, uint32_t answers = 1) : x(reading), answer(answers) { classID = class_id; }
  void zomDestroy(uint32_t flags) override ZOM_DESTROY_BODY(ScanBox)

  uint32_t zomScanF32(float* target) override {
    *target = static_cast<float>(x);
    return answer;
  }
  uint32_t zomScanF64(double* target) override {
    *target = x;
    return answer;
  }

  double x;
  uint32_t answer;
};

class RationalTest : public PluginTest {
 protected:
  void SetUp() override;
  // Destroys every object the helpers made, before the plug-in goes.
  void TearDown() override;

  // A BigRat set by "setString" to `text` in radix 10, not canonicalised.
  ZOM_Object* rat(const char* text);
  ZOM_Object* bigInt(const char* text);
  ZOM_Object* bigFloat(double x);
  // A host string holding `text`; one without any text for null.
  HostString* text(const char* text);
  // Takes an object over, to be destroyed at the end of the test.
  ZOM_Object* own(ZOM_Object* object);

  // A BigRat's value as it is stored: "num/den", "num" when den is 1.
  static std::string stored(ZOM_Object* rat);
  static std::string decimal(mpz_srcptr z);

  // "getString", "getNumerator", "getDenumerator", checking the record.
  std::string getString(ZOM_Object* rat);
  std::string getPart(ZOM_Object* rat, const char* method);

  uint32_t clidBigInt = 0;
  uint32_t clidBigRat = 0;
  uint32_t clidBigFloat = 0;

 private:
  std::vector<ZOM_Object*> owned_;
};

// The seed of a randomised test: RAVLO_SEED when set, else `fallback`.
uint64_t testSeed(uint64_t fallback);
