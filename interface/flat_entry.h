// The 110 flat entry points: plain exported functions, zom_object_ followed
// by the operation's name, that call an operation of any ZOM_Object given as
// the first argument. The list and the families are in flat_operations.h.
//
// Common rules:
// - The object is used as it is: not tested for null, validity or class.
// - An argument that must be of a class passes when the host's is-a matrix
//   says its class is that class or derives from it; null never passes. A
//   failed test calls nothing and answers 0 (0xFFFFFFFF for
//   zomMetaClassMemberGetAccessKeyByName), or does nothing.
// - Array and hash operations get a null context.
// - A result record gets its type tag, value and delete flag; its second
//   word is not written, and what it held is overwritten without release.
//   A host that yields no object leaves a null value with delete flag 0.
// - zom_object_zomMethodGetAdr stores each entry address in a 32-bit
//   element of an integer array. On 64-bit builds that is the address's low
//   32 bits (as ZOM_Object::_zomArrayGetPointer answers); it is exact on
//   32-bit targets.
// - The names of the parameter-object-type lists are traced through
//   ZOM_Host::printf, one line per name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interface/export.h"
#include "interface/flat_operations.h"
#include "interface/object.h"
#include "interface/value.h"
#include "interface/zom_string.h"

#define ZOM_DECLARE_FLAT(family, result, name, params, wrapper_result) \
  ZOM_EXTERN_C result zom_object_##name ZOM_FLAT_PARAMS_##params;
ZOM_FLAT_OPERATIONS(ZOM_DECLARE_FLAT)
#undef ZOM_DECLARE_FLAT

// Host arrays as the metadata functions fill them: the module asks the host
// for one by class ID, lets its zomArrayAlloc size it, copies the capacity
// into the element count and writes the elements in place. These classes
// only describe the fields; the module never constructs one.

// ZOM_CLID_INTARRAY: 32-bit integers.
class ZOM_IntArrayLayout : public ZOM_Object {
 public:
  uint32_t word1;  // not touched by the module
  uint32_t capacity;
  uint32_t count;
  uint32_t* elements;
};

// ZOM_CLID_STRINGARRAY: ZOM_String objects one after another.
class ZOM_StringArrayLayout : public ZOM_Object {
 public:
  uint32_t capacity;
  uint32_t count;
  ZOM_String* elements;
};

// ZOM_CLID_VALUEARRAY: ZOM_Value records one after another.
class ZOM_ValueArrayLayout : public ZOM_Object {
 public:
  uint32_t capacity;
  uint32_t count;
  ZOM_Value* elements;
};

// 32-bit figures first, then 64-bit.
static_assert(offsetof(ZOM_IntArrayLayout, word1) == (sizeof(void*) == 4 ? 12 : 16), "int array word1");
static_assert(offsetof(ZOM_IntArrayLayout, capacity) == (sizeof(void*) == 4 ? 16 : 20), "int array capacity");
static_assert(offsetof(ZOM_IntArrayLayout, count) == (sizeof(void*) == 4 ? 20 : 24), "int array count");
static_assert(offsetof(ZOM_IntArrayLayout, elements) == (sizeof(void*) == 4 ? 24 : 32), "int array elements");
static_assert(offsetof(ZOM_StringArrayLayout, capacity) == (sizeof(void*) == 4 ? 12 : 16), "string array capacity");
static_assert(offsetof(ZOM_StringArrayLayout, count) == (sizeof(void*) == 4 ? 16 : 20), "string array count");
static_assert(offsetof(ZOM_StringArrayLayout, elements) == (sizeof(void*) == 4 ? 20 : 24), "string array elements");
static_assert(offsetof(ZOM_ValueArrayLayout, capacity) == (sizeof(void*) == 4 ? 12 : 16), "value array capacity");
static_assert(offsetof(ZOM_ValueArrayLayout, count) == (sizeof(void*) == 4 ? 16 : 20), "value array count");
static_assert(offsetof(ZOM_ValueArrayLayout, elements) == (sizeof(void*) == 4 ? 20 : 24), "value array elements");
