// Start-up and shut-down of the loaded plug-in.
#include "tests/support/plugin_fixture.h"
#include "tests/support/positions.h"

#include <gmp.h>

#include <cstring>
#include <vector>

#include "tests/support/number_layout.h"
#include "tests/support/plugin_binding.h"
#if RAVLO_PLUGIN_SHARES_FREE
#include "tests/support/heap_watch.h"
#endif

using RegistrationTest = PluginTest;

TEST_F(RegistrationTest, RegistersThreeClassesInOrderThenPrints) {
  ASSERT_EQ(host->registration_count, 3u);
  const char* names[] = {"BigInt", "BigRat", "BigFloat"};
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    ZOM_Object* templ = host->registrations[i].templ;
    EXPECT_EQ(host->registrations[i].flags, 1u);
    EXPECT_STREQ(callAt<const char*>(templ, 2), names[i]);
    EXPECT_EQ(templ->classID, Host::first_registered_id + i);
    EXPECT_EQ(templ->validity, ZOM_VALID_TAG);
    EXPECT_EQ(host->registrations[i].printed_before, 0u) << "nothing is printed before the last registration";
  }
  EXPECT_EQ(host->output, "[ravlo] Initialised.\n");
}

// Our host answers a registration with something other than the ID it
// writes into the template: the module keeps the template's ID. Each use of
// a stored ID shows it: the exact class test of "swap", the BigInt that a
// BigRat getter asks the host for, the is-a tests of the operators.
TEST_F(RegistrationTest, TheStoredIdsAreTheTemplatesNotTheAnswers) {
  for (uint32_t i = 0; i < 3; ++i) EXPECT_NE(host->registrations[i].answer, host->registrations[i].templ->classID);
  ZOM_Object* a = make("BigInt");
  ZOM_Object* b = make("BigInt");
  ZOM_Object* r = make("BigRat");
  ZOM_Object* f = make("BigFloat");
  callAt<void>(a, pos_zomValueOfI, int32_t{7});
  ZOM_Cell cell;
  cell.object = a;
  callVoidWith(b, "swap", &cell);
  int32_t n = 0;
  EXPECT_EQ(callAt<uint32_t>(b, pos_zomScanI, &n), 1u);
  EXPECT_EQ(n, 7) << "swap took the BigInt for a BigInt";

  uint32_t calls = host->newCalls(classIdOf("BigInt"));
  ZOM_Value record = poisonedRecord();
  callRecord(r, "getNumerator", &record);
  EXPECT_EQ(host->newCalls(classIdOf("BigInt")), calls + 1);
  ASSERT_NE(record.value.object, nullptr);
  EXPECT_EQ(record.value.object->classID, classIdOf("BigInt"));
  callAt<void>(record.value.object, 0, 1u);

  for (ZOM_Object* target : {r, f}) {
    callAt<void>(target, pos_zomOperator, int32_t{ZOM_OP_ASSIGN}, b, static_cast<ZOM_Value*>(nullptr));
    double x = 0;
    callAt<uint32_t>(target, pos_zomScanF64, &x);
    EXPECT_EQ(x, 7.0) << callAt<const char*>(target, 2) << " took the BigInt for a BigInt";
  }
  for (ZOM_Object* o : {a, b, r, f}) callAt<void>(o, 0, 1u);
}

TEST_F(RegistrationTest, FactoryCopiesClassIdAndCounts) {
  const char* names[] = {"BigInt", "BigRat", "BigFloat"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    uint32_t before = moduleObjectCount();
    ZOM_Object* templ = templateOf(name);
    ZOM_Object* made = callAt<ZOM_Object*>(templ, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->classID, templ->classID);
    EXPECT_EQ(made->validity, ZOM_VALID_TAG);
    EXPECT_EQ(moduleObjectCount(), before + 1);
    callAt<void>(made, 0, 1u);
    EXPECT_EQ(moduleObjectCount(), before);
  }
}

TEST_F(RegistrationTest, PrioritiesConstantsAndMembers) {
  struct {
    const char* name;
    uint32_t priority;
  } cases[] = {{"BigInt", 0x7001}, {"BigRat", 0x7002}, {"BigFloat", 0x7003}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZOM_Object* templ = templateOf(c.name);
    EXPECT_EQ(callAt<uint32_t>(templ, 56), c.priority);
    EXPECT_EQ(callAt<uint32_t>(templ, 17), 0u);
    const char** names = callAt<const char**>(templ, 18);
    ASSERT_NE(names, nullptr);
    EXPECT_STREQ(names[0], "");
    uint32_t* types = callAt<uint32_t*>(templ, 19);
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types[0], 0u);
    _zommemptr values = constantValuesAt(templ);
    ASSERT_NE(values.cells, nullptr);
    EXPECT_EQ(values.cells[0].word, 0);
    EXPECT_EQ(callAt<uint32_t>(templ, 4), 0u);
    for (int pos = 5; pos <= 8; ++pos) EXPECT_EQ(callAt<void*>(templ, pos), nullptr) << pos;
  }
}

TEST_F(RegistrationTest, ExitFreesTheThreeTemplates) {
  uint32_t before = moduleObjectCount();
  ZOM_Object* made = make("BigInt");
  plugin.exit();
  EXPECT_EQ(moduleObjectCount(), before + 1 - 3);
  // An object the host made lives on after the templates are gone.
  EXPECT_EQ(made->validity, ZOM_VALID_TAG);
  callAt<void>(made, 0, 1u);
}

namespace {

// The blocks the plug-in gives back to the C heap, in order
// (tests/support/heap_watch.h watches its calls of free).
void* released[64];
size_t released_count = 0;
[[maybe_unused]] void recordRelease(void* block) {
  if (released_count < 64) released[released_count++] = block;
}

}  // namespace

// The templates go in the reverse order of registration, BigFloat, BigRat,
// BigInt, each releasing its own GMP values. The values are given limbs
// first (a GMP integer holding 0 may have none to release).
TEST_F(RegistrationTest, ExitFreesTheTemplatesInReverseOrder) {
  if (!RAVLO_PLUGIN_SHARES_FREE) GTEST_SKIP() << "the DLL's calls of free are not seen here";
  ZOM_Object* int_template = templateOf("BigInt");
  ZOM_Object* rat_template = templateOf("BigRat");
  ZOM_Object* float_template = templateOf("BigFloat");
  mpz_set_ui(bigIntValue(int_template), 12345);
  mpq_set_ui(bigRatValue(rat_template), 1, 3);
  mpq_set_ui(bigRatScratch(rat_template), 2, 3);
  struct {
    const char* what;
    void* limbs;
  } expected[] = {
      {"BigFloat scratch", bigFloatScratch(float_template)->_mp_d},
      {"BigFloat value", bigFloatValue(float_template)->_mp_d},
      {"BigRat scratch", mpq_numref(bigRatScratch(rat_template))->_mp_d},
      {"BigRat value", mpq_numref(bigRatValue(rat_template))->_mp_d},
      {"BigInt value", bigIntValue(int_template)->_mp_d},
  };
  released_count = 0;
#if RAVLO_PLUGIN_SHARES_FREE
  heap_watch::start();
  heap_watch::state().on_free = recordRelease;
#endif
  plugin.exit();
#if RAVLO_PLUGIN_SHARES_FREE
  heap_watch::state().on_free = nullptr;
  heap_watch::stop();
#endif
  std::vector<void*> order(released, released + released_count);
  size_t last = 0;
  for (auto& e : expected) {
    SCOPED_TRACE(e.what);
    size_t at = 0;
    while (at < order.size() && order[at] != e.limbs) ++at;
    ASSERT_LT(at, order.size()) << "not released";
    EXPECT_GE(at, last) << "released too early";
    last = at;
  }
}
