// Position 20, zomConstantGetValues, on each target: how it is declared, how
// a class implements it and how the module calls it. Its result is the
// one-word union _zommemptr, returned by value.
//
// Microsoft's compiler returns any class, struct or union from a member
// function through a hidden result pointer: it comes on the stack after
// `this`, the callee fills it, answers it in EAX and pops it with the other
// arguments. MinGW's g++ returns a one-word union in EAX instead, so on
// Windows the position takes that pointer explicitly; a host built with
// Microsoft's compiler calls `_zommemptr zomConstantGetValues()` and meets
// exactly this. Elsewhere the result is returned as the compiler returns it.
#pragma once

#include "interface/value.h"

#if defined(_WIN32)

#define ZOM_CONSTANT_VALUES_RESULT _zommemptr*
#define ZOM_CONSTANT_VALUES_PARAMS (_zommemptr * values)
// The body of an implementation whose cell array is `cell_array`.
#define ZOM_CONSTANT_VALUES_BODY(cell_array) \
  {                                          \
    values->cells = (cell_array);            \
    return values;                           \
  }

// Calls position 20 of `object`: the cells it answers. The callee fills the
// record passed; what it answers in EAX is not trusted.
template <class Object>
_zommemptr zomConstantValuesOf(Object* object) {
  _zommemptr values;
  values.cells = nullptr;
  object->zomConstantGetValues(&values);
  return values;
}

#else

#define ZOM_CONSTANT_VALUES_RESULT _zommemptr
#define ZOM_CONSTANT_VALUES_PARAMS ()
#define ZOM_CONSTANT_VALUES_BODY(cell_array) \
  {                                          \
    _zommemptr values;                       \
    values.cells = (cell_array);             \
    return values;                           \
  }

template <class Object>
_zommemptr zomConstantValuesOf(Object* object) {
  return object->zomConstantGetValues();
}

#endif
