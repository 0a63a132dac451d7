// Table positions of ZOM_Object by operation name (pos_zomOperator is 36).
// Tests call by these; they are the interface's own list of positions.
#pragma once

#include "interface/object_positions.h"
