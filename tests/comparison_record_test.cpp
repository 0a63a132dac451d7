// What a comparison leaves in the host's record: an int tag, delete flag 0
// and the whole value word holding 0 or 1 (its upper bytes zero, as a host
// may read the word), the second word untouched. A host that passes no
// record gets no answer and no crash.
#include <cstring>

#include "tests/support/member_call.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/positions.h"

namespace {

using ComparisonRecordTest = PluginTest;

// The poisoned record after a comparison that answered `expected`.
void expectAnswer(const ZOM_Value& record, int32_t expected) {
  EXPECT_EQ(record.type, ZOM_TYPE_INT);
  EXPECT_EQ(record.deleteFlag, 0u);
  EXPECT_EQ(record.extra, 0xDEADBEEFu);
  EXPECT_EQ(record.value.word, intptr_t{expected});
}

struct Comparison {
  int32_t code;
  bool below, equal, above;  // the answer when the value is below, equal to, above the operand
};

const Comparison comparisons[] = {
    {ZOM_OP_CEQ, false, true, false}, {ZOM_OP_CNE, true, false, true},  {ZOM_OP_CLE, true, true, false},
    {ZOM_OP_CLT, true, false, false}, {ZOM_OP_CGE, false, true, true}, {ZOM_OP_CGT, false, false, true},
};

TEST_F(ComparisonRecordTest, AnswersFillTheWholeWord) {
  for (const char* name : {"BigInt", "BigRat", "BigFloat"}) {
    ZOM_Object* value = make(name);
    ZOM_Object* operand = make(name);
    callAt<void>(value, pos_zomValueOfI, int32_t{-5});
    for (int32_t against : {-7, -5, 3}) {
      callAt<void>(operand, pos_zomValueOfI, against);
      for (const Comparison& c : comparisons) {
        SCOPED_TRACE(std::string(name) + " -5 against " + std::to_string(against) + " code " +
                     std::to_string(c.code));
        const bool want = -5 < against ? c.below : -5 == against ? c.equal : c.above;
        ZOM_Value by_int = poisonedRecord();
        callAt<void>(value, pos_zomOperatorI, c.code, against, &by_int);
        expectAnswer(by_int, want);
        ZOM_Value by_object = poisonedRecord();
        callAt<void>(value, pos_zomOperator, c.code, operand, &by_object);
        expectAnswer(by_object, want);
        // No record: nothing to answer into, and the value stays.
        callAt<void>(value, pos_zomOperatorI, c.code, against, static_cast<ZOM_Value*>(nullptr));
        callAt<void>(value, pos_zomOperator, c.code, operand, static_cast<ZOM_Value*>(nullptr));
        int32_t now = 0;
        callAt<uint32_t>(value, pos_zomScanI, &now);
        EXPECT_EQ(now, -5);
      }
    }
    callAt<void>(value, pos_zomDestroy, 1u);
    callAt<void>(operand, pos_zomDestroy, 1u);
  }
}

// The exported ZOM_Value::initInt, as another module calls it.
TEST_F(ComparisonRecordTest, ExportedInitIntFillsTheWholeWord) {
  auto init = reinterpret_cast<MemberFunction<void, ZOM_Value*, int32_t>>(plugin.symbol("_ZN9ZOM_Value7initIntEi"));
  ASSERT_NE(init, nullptr);
  for (int32_t n : {0, 1, -1, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(n);
    ZOM_Value record = poisonedRecord();
    init(&record, n);
    EXPECT_EQ(record.type, ZOM_TYPE_INT);
    EXPECT_EQ(record.deleteFlag, 0u);
    EXPECT_EQ(record.extra, 0xDEADBEEFu);
    EXPECT_EQ(record.value.i, n);
    EXPECT_EQ(static_cast<uintptr_t>(record.value.word), uintptr_t{static_cast<uint32_t>(n)});
  }
}

}  // namespace
