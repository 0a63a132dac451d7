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

// A comparison with nowhere to answer is skipped on every path that reaches
// the operators: the object operand, the int, both float forms and the
// "operator" method; the value stays as it was.
TEST_F(NullTargetTest, ComparisonsWithoutARecordAnswerNowhere) {
  using OperatorEntry = void (*)(void*, _zommemptr, ZOM_Value*);
  for (const char* name : {"BigInt", "BigRat", "BigFloat"}) {
    SCOPED_TRACE(name);
    ZOM_Object* o = make(name);
    ZOM_Object* operand = make(name);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(operand, nullptr);
    callAt<void>(o, pos_zomValueOfI, int32_t{3});
    callAt<void>(operand, pos_zomValueOfI, int32_t{5});
    auto op = reinterpret_cast<OperatorEntry>(entry(o, "operator"));
    ASSERT_NE(op, nullptr);
    for (int32_t code = ZOM_OP_CEQ; code <= ZOM_OP_CGT; ++code) {
      SCOPED_TRACE(code);
      ZOM_Value* none = nullptr;
      callAt<void>(o, pos_zomOperator, code, operand, none);
      callAt<void>(o, pos_zomOperatorI, code, int32_t{5}, none);
      callAt<void>(o, pos_zomOperatorF32, code, 5.0f, none);
      callAt<void>(o, pos_zomOperatorF64, code, 5.0, none);
      ZOM_Cell cells[2];
      cells[0].word = 0;
      cells[0].i = code;
      cells[1].object = operand;
      _zommemptr m;
      m.cells = cells;
      op(o, m, none);
      int32_t i = 0;
      EXPECT_EQ(callAt<uint32_t>(o, pos_zomScanI, &i), 1u);
      EXPECT_EQ(i, 3);
    }
    callAt<void>(operand, pos_zomDestroy, 1u);
    callAt<void>(o, pos_zomDestroy, 1u);
  }
}
