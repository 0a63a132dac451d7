/*
 * Forwards the operator method's two cells to the receiver's zomOperator and holds the one-element
 * arrays behind empty constant tables.
 */
#include "numbers/method_table.h"

#include "interface/object.h"

void Object__operator(void* object, _zommemptr cells, ZOM_Value* result) {
  static_cast<ZOM_Object*>(object)->zomOperator(cells.cells[0].i, cells.cells[1].object, result);
}

const char* no_constant_names[1] = {""};
uint32_t no_constant_types[1] = {ZOM_TYPE_VOID};
ZOM_Cell no_constant_values[1] = {{0}};
