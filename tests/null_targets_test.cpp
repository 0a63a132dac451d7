// A host that hands a number object no target for a scan gets 0, and
// nothing is written anywhere.
#include "tests/support/plugin_fixture.h"
#include "tests/support/positions.h"

using NullTargetTest = PluginTest;

TEST_F(NullTargetTest, ScansWithoutATargetAnswerZero) {
  for (const char* name : {"BigInt", "BigRat", "BigFloat"}) {
    SCOPED_TRACE(name);
    ZOM_Object* o = make(name);
    ASSERT_NE(o, nullptr);
    callAt<void>(o, pos_zomValueOfI, int32_t{7});
    EXPECT_EQ(callAt<uint32_t>(o, pos_zomScanI, static_cast<int32_t*>(nullptr)), 0u);
    EXPECT_EQ(callAt<uint32_t>(o, pos_zomScanF32, static_cast<float*>(nullptr)), 0u);
    EXPECT_EQ(callAt<uint32_t>(o, pos_zomScanF64, static_cast<double*>(nullptr)), 0u);
    EXPECT_EQ(callAt<uint32_t>(o, pos_zomScanI64, static_cast<int64_t*>(nullptr)), 0u);
    int32_t i = 0;
    EXPECT_EQ(callAt<uint32_t>(o, pos_zomScanI, &i), 1u);
    EXPECT_EQ(i, 7);
    callAt<void>(o, pos_zomDestroy, 1u);
  }
}
