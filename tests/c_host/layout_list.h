/* The records of ravlo.h whose sizes and offsets must be those of the
 * interface headers: the same names in C (include/ravlo.h) and in C++
 * (interface/). S(type): its size; F(type, field): the field's offset;
 * T(table type, positions): a table of that many function pointers. */
#pragma once

#define RAVLO_C_LAYOUT(S, F, T)                                                             \
  S(ZOM_Word) S(ZOM_Cell) S(_zommemptr) S(ZOM_Value) S(ZOM_Object) S(ZOM_String) S(ZOM_Host) \
  F(ZOM_Value, type) F(ZOM_Value, extra) F(ZOM_Value, value) F(ZOM_Value, deleteFlag)       \
  F(ZOM_Object, classID) F(ZOM_Object, validity)                                            \
  F(ZOM_String, sizeFlags) F(ZOM_String, length) F(ZOM_String, key) F(ZOM_String, buffer)  \
  F(ZOM_String, reserved) F(ZOM_Host, isA)                                                  \
  T(ZOM_ObjectTable, ZOM_OBJECT_TABLE_SIZE) T(ZOM_HostTable, ZOM_HOST_TABLE_SIZE)
