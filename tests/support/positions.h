// Table positions of ZOM_Object by operation name, made from the one list of
// the table (pos_zomOperator is 36). Tests call by these.
#pragma once

#include "interface/object_operations.h"

enum ObjectPosition : int {
  pos_zomDestroy = 0,
#define ZOM_POSITION_X(pos, ret, name, params, body) pos_##name = pos,
#define ZOM_POSITION_C(pos, ret, name, params) pos_##name = pos,
#define ZOM_POSITION_R(pos, name) pos_##name = pos,
  ZOM_OBJECT_OPERATIONS(ZOM_POSITION_X, ZOM_POSITION_C, ZOM_POSITION_R)
#undef ZOM_POSITION_X
#undef ZOM_POSITION_C
#undef ZOM_POSITION_R
};
