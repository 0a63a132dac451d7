// ZOM_Object: construction, destruction, the simple defaults of its table,
// the array and hash defaults that forward to other positions, zomNew,
// zomInstanceOf, and ZOM_Iterator.
#include "interface/object.h"

#include "interface/host_interface.h"
#include "interface/zom_string.h"

uint32_t ZOM_Object::object_counter = 0;

// The class ID is the registering host's or the factory's to write; until
// then it reads 0 rather than whatever the storage held.
ZOM_Object::ZOM_Object() : classID(0), validity(ZOM_VALID_TAG) { ++object_counter; }

ZOM_Object::ZOM_Object(const ZOM_Object& other) : classID(other.classID), validity(other.validity) {}

ZOM_Object& ZOM_Object::operator=(const ZOM_Object& other) {
  classID = other.classID;
  validity = other.validity;
  return *this;
}

ZOM_Object::~ZOM_Object() {
  // Volatile stores: the tags must be there for whoever still holds the
  // pointer, but to the optimiser they are stores to an object whose
  // lifetime ends here, and it drops plain ones.
  *static_cast<volatile uint32_t*>(&classID) = 0;
  --object_counter;
  *static_cast<volatile uint32_t*>(&validity) = ZOM_DEAD_TAG;
}

void ZOM_Object::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(ZOM_Object)

#define ZOM_DEFINE_X(pos, ret, name, params, body) ret ZOM_Object::name params body
#define ZOM_DEFINE_C(pos, ret, name, params)
#define ZOM_DEFINE_R(pos, name) void ZOM_Object::name() {}
ZOM_OBJECT_OPERATIONS(ZOM_DEFINE_X, ZOM_DEFINE_C, ZOM_DEFINE_R)
#undef ZOM_DEFINE_X
#undef ZOM_DEFINE_C
#undef ZOM_DEFINE_R

ZOM_CONSTANT_VALUES_RESULT ZOM_Object::zomConstantGetValues ZOM_CONSTANT_VALUES_PARAMS
ZOM_CONSTANT_VALUES_BODY(nullptr)

uint32_t ZOM_Object::zomEquals(ZOM_Object* other) { return other == this ? 1 : 0; }

void ZOM_Object::zomArrayGetDeref(void* context, uint32_t index, ZOM_Value* result) {
  zomArrayGet(context, index, result);
}

namespace {

// A String-class key chooses the index through its own zomScanI; any other
// key chooses 0.
uint32_t keyToIndex(ZOM_String* key) {
  int32_t index = 0;
  if (key && zomIsA(key->classID, ZOM_CLID_STRING)) key->zomScanI(&index);
  return static_cast<uint32_t>(index);
}

}  // namespace

void ZOM_Object::zomHashSet(void* context, ZOM_String* key, ZOM_Value* value) {
  zomArraySet(context, keyToIndex(key), value);
}

void ZOM_Object::zomHashGet(void* context, ZOM_String* key, ZOM_Value* result) {
  zomArrayGet(context, keyToIndex(key), result);
}

void ZOM_Object::zomHashGetDeref(void*, ZOM_String* key, ZOM_Value* result) {
  zomHashGet(nullptr, key, result);
}

ZOM_Object* ZOM_Object::zomNew(void* context) {
  ZOM_Object* made = zomNewObject();
  if (made) made->zomOperatorInit(context, this);
  return made;
}

uint32_t ZOM_Object::zomInstanceOf(ZOM_Object* other) {
  if (!other) return 0;
  return zomIsA(classID, other->classID);
}

// ZOM_Iterator

ZOM_Iterator::ZOM_Iterator() {}
ZOM_Iterator::ZOM_Iterator(const ZOM_Iterator& other) : data(other.data) {}
ZOM_Iterator& ZOM_Iterator::operator=(const ZOM_Iterator& other) {
  data = other.data;
  return *this;
}
ZOM_Iterator::~ZOM_Iterator() {}

void ZOM_Iterator::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(ZOM_Iterator)

void ZOM_Iterator::getNext(ZOM_Value* result) {
  if (result) result->initVoid();
}
void ZOM_Iterator::begin() {}
void ZOM_Iterator::end() {}
