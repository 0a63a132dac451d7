// Start-up and shut-down of the loaded plug-in.
#include "tests/support/plugin_fixture.h"

#include <cstring>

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
  }
  EXPECT_EQ(host->output, "[ravlo] Initialised.\n");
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
