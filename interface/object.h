// ZOM_Object: the header and the table of operations of every object that
// crosses the boundary between host and module, and ZOM_Iterator.
//
// Position 0 of every table is the deleting destructor `zomDestroy(flags)`:
// it runs the class's destructor chain and frees the storage when bit 0 of
// the flags is set. Interface classes therefore declare no virtual C++
// destructor (it would take two positions); their destructors are public and
// non-virtual, and the module deletes objects only through zomDestroy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "interface/codes.h"
#include "interface/export.h"
#include "interface/object_operations.h"
#include "interface/value.h"

class ZOM_String;
class ZOM_Buffer;
class ZOM_Iterator;

// Position 0 for a class derived from an interface class: destroy, then free.
#define ZOM_DESTROY_BODY(Class)                                   \
  {                                                               \
    this->Class::~Class();                                        \
    if (flags & 1u) ::operator delete(static_cast<void*>(this));  \
  }

class ZOM_EXPORT ZOM_Object {
 public:
  virtual void zomDestroy(uint32_t flags);

#define ZOM_DECLARE_X(pos, ret, name, params, body) virtual ret name params;
#define ZOM_DECLARE_C(pos, ret, name, params) virtual ret name params;
#define ZOM_DECLARE_R(pos, name) virtual void name();
  ZOM_OBJECT_OPERATIONS(ZOM_DECLARE_X, ZOM_DECLARE_C, ZOM_DECLARE_R)
#undef ZOM_DECLARE_X
#undef ZOM_DECLARE_C
#undef ZOM_DECLARE_R

  ZOM_Object();
  ZOM_Object(const ZOM_Object& other);
  ZOM_Object& operator=(const ZOM_Object& other);
  ~ZOM_Object();

  // A new object of this class from zomNewObject, initialised by its
  // zomOperatorInit with the context and this object. The caller owns it.
  ZOM_Object* zomNew(void* context);
  // 0 for null; else the is-a entry [this class][other's class].
  uint32_t zomInstanceOf(ZOM_Object* other);
  // Reads a class-name header from the stream: 1 when it names this class.
  uint32_t zomCanDeserializeClass(ZOM_Object* stream);

  // --- script-callable wrappers (the _zom* members) ---
  // _<operation> behaves as zom_object_<operation> (flat_entry.h) called with
  // this object, with 32-bit ints for every integer. Two answer only the low
  // 32 bits: _zomStreamReadI64 of the value, _zomArrayGetPointer of the
  // address (exact on 32-bit targets; on 64-bit ones the contract's 32-bit
  // field keeps the low half).
#include "interface/flat_operations.h"
#define ZOM_DECLARE_WRAPPER(family, result, name, params, wrapper_result) \
  wrapper_result _##name ZOM_WRAPPER_PARAMS_##params;
  ZOM_FLAT_OPERATIONS(ZOM_DECLARE_WRAPPER)
#undef ZOM_DECLARE_WRAPPER
  // --- end of script-callable wrappers ---

  uint32_t classID;   // below 256; 0 after destruction
  uint32_t validity;  // ZOM_VALID_TAG while alive, ZOM_DEAD_TAG after

  // Number of live objects: every constructor adds one, every destructor takes one.
  static uint32_t object_counter;

  bool isLive() const { return validity == ZOM_VALID_TAG; }
};

static_assert(offsetof(ZOM_Object, classID) == (sizeof(void*) == 4 ? 4 : 8), "ZOM_Object.classID");
static_assert(offsetof(ZOM_Object, validity) == (sizeof(void*) == 4 ? 8 : 12), "ZOM_Object.validity");
static_assert(sizeof(ZOM_Object) == (sizeof(void*) == 4 ? 12 : 16), "ZOM_Object header");

class ZOM_EXPORT ZOM_Iterator {
 public:
  virtual void zomDestroy(uint32_t flags);
  // Turns the record into void, without releasing what it held (a null
  // record is left alone).
  virtual void getNext(ZOM_Value* result);
  virtual void begin();
  virtual void end();

  ZOM_Iterator();
  ZOM_Iterator(const ZOM_Iterator& other);
  ZOM_Iterator& operator=(const ZOM_Iterator& other);
  ~ZOM_Iterator();

  uint32_t data;  // touched only by the copy operations
};

static_assert(offsetof(ZOM_Iterator, data) == (sizeof(void*) == 4 ? 4 : 8), "ZOM_Iterator.data");
static_assert(sizeof(ZOM_Iterator) == (sizeof(void*) == 4 ? 8 : 16), "ZOM_Iterator");

// Number of positions in the table of a ZOM_Object.
constexpr int ZOM_OBJECT_TABLE_SIZE = 201;
