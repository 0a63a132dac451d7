// The defaults of the operator and conversion group: most forward, through
// the table, to another operation of the same object.
#include "interface/conversions.h"
#include "interface/object.h"

void ZOM_Object::zomOperator(int32_t code, ZOM_Object* operand, ZOM_Value* result) {
  switch (code) {
    case ZOM_OP_SHL:
      if (operand && operand->zomIsStream()) zomDeserialize(operand, 1);
      return;
    case ZOM_OP_CEQ:
    case ZOM_OP_CNE: {
      bool equal;
      if (!operand)
        equal = classID == 0;
      else if (classID == 0)
        equal = operand->classID == 0;
      else
        equal = operand == this;
      // Records may be null on the interface (the integer append of a host
      // string gets one); then there is nowhere to answer.
      if (result) result->initInt(code == ZOM_OP_CEQ ? equal : !equal);
      return;
    }
    case ZOM_OP_CLE:
    case ZOM_OP_CLT:
    case ZOM_OP_CGE:
    case ZOM_OP_CGT:
      if (result) result->initInt(0);
      return;
    default:
      return;
  }
}

namespace {

// Runs a fixed-code operator and drops its result, deleting an owned one.
void applyFixed(ZOM_Object* self, int32_t code, ZOM_Object* operand) {
  ZOM_Value local;
  local.value.word = 0;
  local.deleteFlag = 0;
  self->zomOperator(code, operand, &local);
  local.unsetFast();
}

}  // namespace

void ZOM_Object::zomOperatorInit(void*, ZOM_Object* operand) { applyFixed(this, ZOM_OP_INIT, operand); }
void ZOM_Object::zomOperatorAssign(ZOM_Object* operand) { applyFixed(this, ZOM_OP_ASSIGN, operand); }
void ZOM_Object::zomOperatorAdd(ZOM_Object* operand) { applyFixed(this, ZOM_OP_ADD, operand); }
void ZOM_Object::zomOperatorSub(ZOM_Object* operand) { applyFixed(this, ZOM_OP_SUB, operand); }
void ZOM_Object::zomOperatorMul(ZOM_Object* operand) { applyFixed(this, ZOM_OP_MUL, operand); }
void ZOM_Object::zomOperatorDiv(ZOM_Object* operand) { applyFixed(this, ZOM_OP_DIV, operand); }

// The scans write their 0 only where there is a target.
uint32_t ZOM_Object::zomScanI(int32_t* target) {
  if (target) *target = 0;
  return 0;
}

uint32_t ZOM_Object::zomScanF32(float* target) {
  if (target) *target = 0.0f;
  return 0;
}

uint32_t ZOM_Object::zomScanF64(double* target) {
  if (target) *target = 0.0;
  return 0;
}

void ZOM_Object::zomOperatorI(int32_t code, int32_t operand, ZOM_Value*) {
  if (code == ZOM_OP_ASSIGN) zomValueOfI(operand);
}

void ZOM_Object::zomOperatorF32(int32_t code, float operand, ZOM_Value* result) {
  if (code == ZOM_OP_ASSIGN)
    zomValueOfF32(operand);
  else
    zomOperatorI(code, zomTruncateToInt(operand), result);
}

void ZOM_Object::zomOperatorF64(int32_t code, double operand, ZOM_Value* result) {
  if (code == ZOM_OP_ASSIGN)
    zomValueOfF64(operand);
  else
    zomOperatorF32(code, static_cast<float>(operand), result);
}

void ZOM_Object::zomValueOfF32(float value) { zomValueOfI(zomTruncateToInt(value)); }
void ZOM_Object::zomValueOfF64(double value) { zomValueOfF32(static_cast<float>(value)); }
void ZOM_Object::zomValueOfI64(int64_t value) { zomValueOfI(zomLow32(value)); }
