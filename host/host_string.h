// The host's string class: a ZOM_String that also appends an integer's
// decimal text on zomOperatorI with ZOM_OP_ADD and copies another string on
// zomCopy.
#pragma once

#include "interface/zom_string.h"

class HostString : public ZOM_String {
 public:
  HostString();
  ~HostString();
  void zomDestroy(uint32_t flags) override;
  uint32_t zomCopy(ZOM_Object* other) override;
  void zomOperatorI(int32_t code, int32_t operand, ZOM_Value* result) override;
};
