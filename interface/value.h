// The tagged value record that host and module exchange, the argument cells
// of method entries, and the two plain exported records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interface/codes.h"
#include "interface/export.h"

class ZOM_Object;
class ZOM_String;

// One machine word: an int, a float, an object or a string, by the type tag.
union ZOM_Word {
  int32_t i;
  float f;
  ZOM_Object* object;
  ZOM_String* string;
  intptr_t word;
};

// One argument or constant cell: an int parameter is `i`, a float `f`, an
// object `object`.
union ZOM_Cell {
  int32_t i;
  float f;
  ZOM_Object* object;
  intptr_t word;
};

// A one-word pointer to an array of cells, passed by value to method entries.
union _zommemptr {
  ZOM_Cell* cells;
  void* pointer;
};

class ZOM_EXPORT ZOM_Value {
 public:
  uint32_t type;        // one of ZOM_TYPE_*
  uint32_t extra;       // never read or written by the module; a plain copy carries it
  ZOM_Word value;
  uint32_t deleteFlag;  // non-zero: the record owns the object or string in `value`

  ZOM_Value();
  ~ZOM_Value();

  // Overwrite without releasing what the record held.
  void initVoid();
  void initInt(int32_t n);
  void initFloat(float f);
  void initString(ZOM_String* s, uint32_t owned);
  void initObject(ZOM_Object* o, uint32_t owned);

  // Release an owned object and keep all four words as they were.
  void unsetFast();
  // Release an owned object, then become void.
  void unset();
  // Release an owned object, then become a null object that owns nothing.
  void initNull();
  // Release an owned object, then own a new host string holding a copy of `source`.
  void initNewString(ZOM_String* source);

  // Take over `source`: its delete flag moves here. What this record held is
  // not released and the second word is not copied. A null source or the
  // record itself changes nothing.
  ZOM_Value& operator=(ZOM_Value* source);
  // Plain copy of all four words, the delete flag included.
  ZOM_Value& operator=(const ZOM_Value& other);
  ZOM_Value(const ZOM_Value& other);

  // True when the record owns what it holds: an object-like tag, a delete
  // flag and a non-null value.
  bool owns() const { return type > ZOM_TYPE_FLOAT && deleteFlag != 0 && value.object != nullptr; }
};

// What initInt writes, in line for the module's own hot paths (the answers
// of comparisons). One store per field, the value word whole: the int with
// its upper bytes zero, as a host may read either the int or the word, and
// a host that reads the word right after pays no stall for a narrower store.
inline void writeIntRecord(ZOM_Value* record, int32_t n) {
  record->deleteFlag = 0;
  record->type = ZOM_TYPE_INT;
  record->value.word = static_cast<intptr_t>(static_cast<uintptr_t>(static_cast<uint32_t>(n)));
}

struct ZOM_EXPORT ZOM_TypeS {
  uint32_t word1;
  uint32_t word2;
  ZOM_TypeS& operator=(const ZOM_TypeS& other);
};

struct ZOM_EXPORT ZOM_ValueS {
  uint32_t type;
  uint32_t extra;
  ZOM_Word value;
  uint32_t deleteFlag;
  ZOM_ValueS& operator=(const ZOM_ValueS& other);
};

// Layouts shared with the host: 32-bit figures first, then 64-bit. The int of
// a value word is its low bytes (writeIntRecord relies on it).
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "every target is little-endian");
static_assert(sizeof(ZOM_Word) == (sizeof(void*) == 4 ? 4 : 8), "a value word is one machine word");
static_assert(sizeof(ZOM_Cell) == (sizeof(void*) == 4 ? 4 : 8), "a cell is one machine word");
static_assert(sizeof(_zommemptr) == (sizeof(void*) == 4 ? 4 : 8), "_zommemptr is one machine word");
static_assert(offsetof(ZOM_Value, type) == 0, "ZOM_Value.type");
static_assert(offsetof(ZOM_Value, extra) == 4, "ZOM_Value.extra");
static_assert(offsetof(ZOM_Value, value) == (sizeof(void*) == 4 ? 8 : 8), "ZOM_Value.value");
static_assert(offsetof(ZOM_Value, deleteFlag) == (sizeof(void*) == 4 ? 12 : 16), "ZOM_Value.deleteFlag");
static_assert(sizeof(ZOM_Value) == (sizeof(void*) == 4 ? 16 : 24), "ZOM_Value size");
static_assert(offsetof(ZOM_ValueS, type) == 0, "ZOM_ValueS.type");
static_assert(offsetof(ZOM_ValueS, extra) == 4, "ZOM_ValueS.extra");
static_assert(offsetof(ZOM_ValueS, value) == (sizeof(void*) == 4 ? 8 : 8), "ZOM_ValueS.value");
static_assert(offsetof(ZOM_ValueS, deleteFlag) == (sizeof(void*) == 4 ? 12 : 16), "ZOM_ValueS.deleteFlag");
static_assert(sizeof(ZOM_ValueS) == (sizeof(void*) == 4 ? 16 : 24), "ZOM_ValueS size");
static_assert(offsetof(ZOM_TypeS, word1) == 0, "ZOM_TypeS.word1");
static_assert(offsetof(ZOM_TypeS, word2) == 4, "ZOM_TypeS.word2");
static_assert(sizeof(ZOM_TypeS) == (sizeof(void*) == 4 ? 8 : 8), "ZOM_TypeS is two words");
