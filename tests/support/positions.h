// Table positions by operation name, made from the one list of the table:
// pos_zomOperator is 36, host_pos_zomNewByID is 4. Tests call by these.
#pragma once

#include "interface/host_operations.h"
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

// The host's table names zomStringScan twice; its float form comes first.
enum HostPosition : int {
  host_pos_zomDestroy = 0,
  host_pos_zomQueryInterfaces = 1,
  host_pos_zomRegisterClass = 2,
  host_pos_zomNew = 3,
  host_pos_zomNewByID = 4,
  host_pos_zomPrint = 18,
};
