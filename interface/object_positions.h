// Table positions of ZOM_Object by operation name (pos_zomOperator is 36),
// and the name at a position, made from the one list of the table. Callers
// by position (our host's shell, the tests) name positions through these.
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

// The operation's name at a position ("zomOperatorI" for 50), or "?".
inline const char* objectOperationName(int position) {
  static const char* const names[] = {
      "zomDestroy",
#define ZOM_NAME_X(pos, ret, name, params, body) #name,
#define ZOM_NAME_C(pos, ret, name, params) #name,
#define ZOM_NAME_R(pos, name) #name,
      ZOM_OBJECT_OPERATIONS(ZOM_NAME_X, ZOM_NAME_C, ZOM_NAME_R)
#undef ZOM_NAME_X
#undef ZOM_NAME_C
#undef ZOM_NAME_R
  };
  constexpr int count = sizeof names / sizeof names[0];
  return position >= 0 && position < count ? names[position] : "?";
}
