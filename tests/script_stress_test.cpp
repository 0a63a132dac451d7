// Long random scripts against the loaded plug-in: whatever a script does
// with the three number classes, the process survives, nothing leaks, and
// the rules the driver checks after every step hold (a BigRat denominator
// above 0, comparisons writing an int with delete flag 0, other codes
// leaving the record alone, BigFloat limbs and exponents in range). The
// driver is shared with the fuzz target in tests/fuzz/.
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/plugin_fixture.h"
#include "tests/support/rational_fixture.h"
#include "tests/support/script_driver.h"

namespace {

void reportFailure(const std::string& message, void*) { ADD_FAILURE() << message; }

class ScriptStressTest : public PluginTest {};

TEST_F(ScriptStressTest, RandomScriptsBreakNoRule) {
  const uint64_t seed = testSeed(20261222);
  SCOPED_TRACE("RAVLO_SEED=" + std::to_string(seed));
  const uint32_t module_objects = moduleObjectCount();
  const uint32_t host_objects = ZOM_Object::object_counter;
  constexpr int rounds = 32;
  constexpr size_t steps = 800;
  for (int round = 0; round < rounds; ++round) {
    Choices choices(seed + static_cast<uint64_t>(round));
    ScriptDriver driver(host, plugin, choices, reportFailure, nullptr);
    driver.run(steps);
    if (driver.failed()) {
      ADD_FAILURE() << "round " << round << " (seed " << seed + static_cast<uint64_t>(round) << ")";
      break;
    }
  }
  EXPECT_EQ(moduleObjectCount(), module_objects);
  EXPECT_EQ(ZOM_Object::object_counter, host_objects);
}

// A host string whose buffer holds digits up to its very end, with no zero:
// a parser that reads to a zero would run past it. Every text door of every
// class refuses it and leaves the value as it was.
TEST_F(ScriptStressTest, TextWithoutZeroInsideItsBufferIsNotRead) {
  for (const char* name : {"BigInt", "BigRat", "BigFloat"}) {
    SCOPED_TRACE(name);
    ZOM_Object* o = make(name);
    ASSERT_NE(o, nullptr);
    callAt<void>(o, 53, 7);
    const std::string before = textOf(o);
    HostString s;
    s.buffer = static_cast<char*>(std::malloc(5));
    std::memcpy(s.buffer, "12345", 5);
    s.sizeFlags = 5 | ZOM_STRFLAG_OWNED;
    s.length = 5;

    EXPECT_EQ(callObjectArg(o, "setString", &s), 0);
    EXPECT_EQ(textOf(o), before);
    ZOM_Value record = poisonedRecord();
    callAt<void>(o, 36, 0, static_cast<ZOM_Object*>(&s), &record);
    EXPECT_TRUE(isPoisoned(record));
    EXPECT_EQ(textOf(o), before);
    if (std::strcmp(name, "BigRat") == 0) {
      // A String that does not parse counts as success here, and changes nothing.
      EXPECT_EQ(callObjectArg(o, "setNumerator", &s), 1);
      EXPECT_EQ(callObjectArg(o, "setDenumerator", &s), 1);
      EXPECT_EQ(textOf(o), before);
    }
    callAt<void>(o, 0, 1u);
  }
}

}  // namespace
