// Positions in the table of every object, by operation name, made from the
// one list of the table (pos_zomOperator is 36). The bridge calls by these.
#pragma once

#include "interface/object_operations.h"

namespace shell {

enum Position : int {
  pos_zomDestroy = 0,
#define SHELL_POSITION_X(pos, ret, name, params, body) pos_##name = pos,
#define SHELL_POSITION_C(pos, ret, name, params) pos_##name = pos,
#define SHELL_POSITION_R(pos, name) pos_##name = pos,
  ZOM_OBJECT_OPERATIONS(SHELL_POSITION_X, SHELL_POSITION_C, SHELL_POSITION_R)
#undef SHELL_POSITION_X
#undef SHELL_POSITION_C
#undef SHELL_POSITION_R
};

// The operation's name at a position ("zomOperatorI" for 50), or "?".
const char* operationName(int position);

}  // namespace shell
