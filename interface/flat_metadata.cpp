// The metadata lists of an object delivered as host arrays: integer lists,
// name lists, the per-method parameter lists and the constant values. The
// names in the arrays borrow the object's constant texts.
#include "interface/flat_entry.h"
#include "interface/host_interface.h"

namespace {

template <class Array>
Array* newHostArray(uint32_t clid) {
  return module_host ? static_cast<Array*>(module_host->zomNewByID(clid)) : nullptr;
}

// Lets the array allocate `n` elements and makes all it allocated count.
// Answers how many may be written: none when nothing was allocated, and
// never more than the array holds, whatever its host did.
template <class Array>
uint32_t allocateAll(Array* a, uint32_t n) {
  if (n == 0 || !a->zomArrayAlloc(n, 0, 0, 0)) return 0;
  a->count = a->capacity;
  if (!a->elements) return 0;
  return n < a->capacity ? n : a->capacity;
}

inline uint32_t asElement(uint32_t word) { return word; }
// An entry address in a 32-bit element: its low 32 bits on 64-bit builds.
inline uint32_t asElement(void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }

using Count = uint32_t (ZOM_Object::*)();

// The table is asked for only when there is room for it; a null table
// copies nothing.
template <class Word>
void fillInts(ZOM_IntArrayLayout* a, uint32_t n, Word* table) {
  if (!table) return;
  for (uint32_t i = 0; i < n; ++i) a->elements[i] = asElement(table[i]);
}

void fillNames(ZOM_StringArrayLayout* a, uint32_t n, const char** names) {
  if (!names) return;
  for (uint32_t i = 0; i < n; ++i) a->elements[i].visit(names[i]);
}

template <class Word>
void deliverIntList(ZOM_Object* o, ZOM_Value* result, Count count, Word* (ZOM_Object::*table)()) {
  ZOM_IntArrayLayout* a = newHostArray<ZOM_IntArrayLayout>(ZOM_CLID_INTARRAY);
  if (a) {
    uint32_t n = allocateAll(a, (o->*count)());
    if (n) fillInts(a, n, (o->*table)());
  }
  result->initObject(a, a ? 1 : 0);
}

void deliverNameList(ZOM_Object* o, ZOM_Value* result, Count count, const char** (ZOM_Object::*names)()) {
  ZOM_StringArrayLayout* a = newHostArray<ZOM_StringArrayLayout>(ZOM_CLID_STRINGARRAY);
  if (a) {
    uint32_t n = allocateAll(a, (o->*count)());
    if (n) fillNames(a, n, (o->*names)());
  }
  result->initObject(a, a ? 1 : 0);
}

// One line per parameter-object-type name. The first character goes in as
// a string so that an empty name ends its line like any other instead of
// cutting it at its zero.
void traceName(uint32_t j, const char* name) {
  if (!module_host) return;
  char first[2] = {name ? name[0] : '?', 0};
  module_host->printf("ia->elements[%i]=%p (%s) *s=%s\n", static_cast<int>(j),
                      static_cast<void*>(const_cast<char*>(name)), name ? name : "(null)", first);
}

void fillTracedNames(ZOM_StringArrayLayout* a, uint32_t n, const char** names) {
  if (!names) return;
  for (uint32_t j = 0; j < n; ++j) {
    traceName(j, names[j]);
    a->elements[j].visit(names[j]);
  }
}

// A value array with one inner array per method, owned by the outer one.
// An inner array the host cannot give makes the whole list null.
template <class Inner, class Table, class Fill>
void deliverParameterLists(ZOM_Object* o, ZOM_Value* result, uint32_t inner_clid, Table (ZOM_Object::*tables)(),
                           Fill fill) {
  ZOM_ValueArrayLayout* v = newHostArray<ZOM_ValueArrayLayout>(ZOM_CLID_VALUEARRAY);
  if (v) {
    uint32_t n = allocateAll(v, o->zomMethodGetNum());
    if (n) {
      uint32_t* counts = o->zomMethodGetNumParameters();
      Table lists = (o->*tables)();
      for (uint32_t i = 0; i < n; ++i) {
        Inner* a = newHostArray<Inner>(inner_clid);
        if (!a) {
          v->zomDestroy(1);
          result->initObject(nullptr, 0);
          return;
        }
        v->elements[i].initObject(a, 1);
        uint32_t m = allocateAll(a, counts ? counts[i] : 0);
        if (m && lists) fill(a, m, lists[i]);
      }
    }
  }
  result->initObject(v, v ? 1 : 0);
}

}  // namespace

ZOM_EXTERN_C void zom_object_zomMemberGetTypes(ZOM_Object* o, ZOM_Value* result) {
  deliverIntList(o, result, &ZOM_Object::zomMemberGetNum, &ZOM_Object::zomMemberGetTypes);
}

ZOM_EXTERN_C void zom_object_zomMemberGetOffsets(ZOM_Object* o, ZOM_Value* result) {
  deliverIntList(o, result, &ZOM_Object::zomMemberGetNum, &ZOM_Object::zomMemberGetOffsets);
}

ZOM_EXTERN_C void zom_object_zomMethodGetNumParameters(ZOM_Object* o, ZOM_Value* result) {
  deliverIntList(o, result, &ZOM_Object::zomMethodGetNum, &ZOM_Object::zomMethodGetNumParameters);
}

ZOM_EXTERN_C void zom_object_zomMethodGetReturnTypes(ZOM_Object* o, ZOM_Value* result) {
  deliverIntList(o, result, &ZOM_Object::zomMethodGetNum, &ZOM_Object::zomMethodGetReturnTypes);
}

ZOM_EXTERN_C void zom_object_zomMethodGetAdr(ZOM_Object* o, ZOM_Value* result) {
  deliverIntList(o, result, &ZOM_Object::zomMethodGetNum, &ZOM_Object::zomMethodGetAdr);
}

ZOM_EXTERN_C void zom_object_zomConstantGetTypes(ZOM_Object* o, ZOM_Value* result) {
  deliverIntList(o, result, &ZOM_Object::zomConstantGetNum, &ZOM_Object::zomConstantGetTypes);
}

ZOM_EXTERN_C void zom_object_zomMemberGetNames(ZOM_Object* o, ZOM_Value* result) {
  deliverNameList(o, result, &ZOM_Object::zomMemberGetNum, &ZOM_Object::zomMemberGetNames);
}

ZOM_EXTERN_C void zom_object_zomMemberGetObjectTypes(ZOM_Object* o, ZOM_Value* result) {
  deliverNameList(o, result, &ZOM_Object::zomMemberGetNum, &ZOM_Object::zomMemberGetObjectTypes);
}

ZOM_EXTERN_C void zom_object_zomMethodGetNames(ZOM_Object* o, ZOM_Value* result) {
  deliverNameList(o, result, &ZOM_Object::zomMethodGetNum, &ZOM_Object::zomMethodGetNames);
}

ZOM_EXTERN_C void zom_object_zomMethodGetReturnObjectTypes(ZOM_Object* o, ZOM_Value* result) {
  deliverNameList(o, result, &ZOM_Object::zomMethodGetNum, &ZOM_Object::zomMethodGetReturnObjectTypes);
}

ZOM_EXTERN_C void zom_object_zomConstantGetNames(ZOM_Object* o, ZOM_Value* result) {
  deliverNameList(o, result, &ZOM_Object::zomConstantGetNum, &ZOM_Object::zomConstantGetNames);
}

ZOM_EXTERN_C void zom_object_zomMethodGetParameterTypes(ZOM_Object* o, ZOM_Value* result) {
  deliverParameterLists<ZOM_IntArrayLayout>(o, result, ZOM_CLID_INTARRAY, &ZOM_Object::zomMethodGetParameterTypes,
                                            fillInts<uint32_t>);
}

ZOM_EXTERN_C void zom_object_zomMethodGetParameterObjectTypes(ZOM_Object* o, ZOM_Value* result) {
  deliverParameterLists<ZOM_StringArrayLayout>(o, result, ZOM_CLID_STRINGARRAY,
                                               &ZOM_Object::zomMethodGetParameterObjectTypes, fillTracedNames);
}

// Integers and floats from their cells; any other constant becomes a null
// object. No element owns anything.
ZOM_EXTERN_C void zom_object_zomConstantGetValues(ZOM_Object* o, ZOM_Value* result) {
  ZOM_ValueArrayLayout* v = newHostArray<ZOM_ValueArrayLayout>(ZOM_CLID_VALUEARRAY);
  if (v) {
    uint32_t n = allocateAll(v, o->zomConstantGetNum());
    if (n) {
      uint32_t* types = o->zomConstantGetTypes();
      ZOM_Cell* cells = zomConstantValuesOf(o).cells;
      for (uint32_t i = 0; i < n; ++i) {
        uint32_t type = types ? types[i] : ZOM_TYPE_VOID;
        ZOM_Value& element = v->elements[i];
        if (type == ZOM_TYPE_INT)
          element.initInt(cells ? cells[i].i : 0);
        else if (type == ZOM_TYPE_FLOAT)
          element.initFloat(cells ? cells[i].f : 0.0f);
        else
          element.initObject(nullptr, 0);
      }
    }
  }
  result->initObject(v, v ? 1 : 0);
}
