// The BigFloat stream record.
#include "numbers/bigfloat.h"

void BigFloat::zomSerialize(ZOM_Object*, uint32_t) {}

uint32_t BigFloat::zomDeserialize(ZOM_Object*, uint32_t) { return 0; }
