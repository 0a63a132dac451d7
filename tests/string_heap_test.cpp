// Where string buffers come from and which this binary releases
// (interface/string_heap.h), against each target's rule as
// tests/support/string_flags.h states it: on Linux the owner flag decides;
// on Windows only buffers this binary allocated are its own, whatever the
// flags say, and it must keep knowing every one of them however many come
// and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "interface/string_heap.h"
#include "interface/zom_string.h"
#include "tests/support/string_flags.h"

namespace {

constexpr bool kOwnFlagDecides = kAllocatedBufferFlags != 0;

TEST(StringHeapTest, NewBuffersCarryTheTargetsFlagAndAreZeroedOnRequest) {
  EXPECT_EQ(zomStringNewBufferFlags(), kAllocatedBufferFlags);
  char* b = zomStringBufferNew(64, true);
  ASSERT_NE(b, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_TRUE(zomStringBufferIsHeld(b, kAllocatedBufferFlags));
  zomStringBufferRelease(b, kAllocatedBufferFlags);
}

TEST(StringHeapTest, ABufferOfAnotherBinaryIsHeldOnlyByItsFlag) {
  // As a host hands one over: its own block, marked owned or not.
  char* foreign = static_cast<char*>(std::calloc(16, 1));
  ASSERT_NE(foreign, nullptr);
  EXPECT_TRUE(zomStringBufferIsHeld(foreign, ZOM_STRFLAG_OWNED));
  EXPECT_FALSE(zomStringBufferIsHeld(foreign, 0));
  static const char borrowed[] = "text";
  EXPECT_FALSE(zomStringBufferIsHeld(borrowed, 0));
  if (!kOwnFlagDecides) {
    // Not released here, owner flag or not: it is still ours to free.
    zomStringBufferRelease(foreign, ZOM_STRFLAG_OWNED);
    zomStringBufferRelease(foreign, 0);
  }
  std::free(foreign);
}

// Many buffers, released in a shuffled order: every one still held is still
// known, and each released one is forgotten at once.
TEST(StringHeapTest, EveryBufferStaysKnownUntilReleased) {
  if (kOwnFlagDecides) GTEST_SKIP() << "the owner flag decides on this target";
  uint32_t seed = 20261222;
  if (const char* s = std::getenv("RAVLO_SEED")) seed = static_cast<uint32_t>(std::strtoul(s, nullptr, 10));
  SCOPED_TRACE(testing::Message() << "RAVLO_SEED=" << seed);
  std::mt19937 random(seed);
  std::vector<char*> live;
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 3000; ++i) {
      char* b = zomStringBufferNew(1 + random() % 40, false);
      ASSERT_NE(b, nullptr);
      live.push_back(b);
    }
    std::shuffle(live.begin(), live.end(), random);
    size_t keep = live.size() / 3;
    while (live.size() > keep) {
      char* b = live.back();
      live.pop_back();
      ASSERT_TRUE(zomStringBufferIsHeld(b, 0));
      zomStringBufferRelease(b, 0);
      ASSERT_FALSE(zomStringBufferIsHeld(b, 0)) << "released, yet still taken for this binary's";
      if (live.size() % 97 == 0) {
        for (char* held : live) ASSERT_TRUE(zomStringBufferIsHeld(held, 0)) << "lost track of a buffer";
      }
    }
  }
  for (char* b : live) {
    ASSERT_TRUE(zomStringBufferIsHeld(b, 0));
    zomStringBufferRelease(b, 0);
  }
}

}  // namespace
