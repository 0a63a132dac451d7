// When the numbers would take more memory than there is, what does not fit
// is refused and the rest goes on: 80 BigInts of 2^28 bits (2.5 GiB) are
// made, then a small computation still gives its right answer, and
// everything is released. Each run is a child process of its own:
// - within the memory budget's reach (a 32-bit build, 1 GiB): the budget
//   refuses what would pass it;
// - with only 600 MiB of address space left to the process (`ulimit -v` on
//   Linux; on Windows the test host takes the rest of its 2 GiB first): the
//   C heap refuses before the budget, and the module returns from GMP to
//   its guard.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/address_space.h"
#include "tests/support/child_process.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/positions.h"
#include "tests/support/sanitizer.h"

namespace {

constexpr int numbers = 80;
constexpr int32_t shift = (1 << 28) - 1;  // 1 << shift has 2^28 bits

// Exit codes of the child, one per way to fail.
enum Outcome { done = 0, no_limit = 2, none_refused, all_refused, wrong_answer, not_released, no_object };

class AddressSpace : public PluginTest {
 protected:
  // Makes the numbers, checks the small computation, releases everything.
  int fill() {
    uint32_t objects = moduleObjectCount();
    ZOM_Object* made[numbers];
    int refused = 0;
    for (ZOM_Object*& o : made) {
      o = make("BigInt");
      if (!o) return no_object;
      callAt<void>(o, pos_zomOperatorI, ZOM_OP_ASSIGN, 1, nullptr);
      callAt<void>(o, pos_zomOperatorI, ZOM_OP_SHL, shift, nullptr);
      // A refused shift leaves 1, which fits an int.
      int32_t small = 0;
      if (callAt<uint32_t>(o, pos_zomScanI, &small) && small == 1) ++refused;
    }
    ZOM_Object* product = make("BigInt");
    if (!product) return no_object;
    callAt<void>(product, pos_zomOperatorI, ZOM_OP_ASSIGN, 12345, nullptr);
    callAt<void>(product, pos_zomOperatorI, ZOM_OP_MUL, 6789, nullptr);
    callAt<void>(product, pos_zomOperator, ZOM_OP_ADD, made[0], nullptr);
    callAt<void>(product, pos_zomOperator, ZOM_OP_SUB, made[0], nullptr);
    int32_t answer = 0;
    bool right = callAt<uint32_t>(product, pos_zomScanI, &answer) && answer == 83810205;
    callAt<void>(product, pos_zomDestroy, 1u);
    for (ZOM_Object* o : made) callAt<void>(o, pos_zomDestroy, 1u);
    if (refused == 0) return none_refused;
    if (refused == numbers) return all_refused;
    if (!right) return wrong_answer;
    if (moduleObjectCount() != objects) return not_released;
    // Released: the memory is there again for the same numbers.
    ZOM_Object* again = make("BigInt");
    if (!again) return no_object;
    callAt<void>(again, pos_zomOperatorI, ZOM_OP_ASSIGN, 1, nullptr);
    callAt<void>(again, pos_zomOperatorI, ZOM_OP_SHL, shift, nullptr);
    int32_t small = 0;
    bool grew = !callAt<uint32_t>(again, pos_zomScanI, &small);
    callAt<void>(again, pos_zomDestroy, 1u);
    return grew ? done : not_released;
  }

  static int child(const std::string& room, void* fixture) {
    if (!room.empty() && !leaveAddressSpace(std::stoull(room) << 20)) return no_limit;
    return static_cast<AddressSpace*>(fixture)->fill();
  }
};

TEST_F(AddressSpace, TheBudgetRefusesWhatWouldPassIt) {
  if (sizeof(void*) != 4) GTEST_SKIP() << "the 64-bit budget (16 GiB) is beyond this test";
  EXPECT_EQ(runInChildProcess(&AddressSpace::child, this, ""), done);
}

TEST_F(AddressSpace, TheHeapRefusesBeforeTheBudget) {
  if (RAVLO_ASAN) GTEST_SKIP() << "AddressSanitizer maps its shadow beyond any such limit";
  EXPECT_EQ(runInChildProcess(&AddressSpace::child, this, "600"), done);
}

}  // namespace
