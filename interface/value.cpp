/*
 * Fills, releases, copies and hands over tagged value records. Ownership travels in deleteFlag and
 * nothing is released implicitly: the destructor, the plain init calls and both assignments drop
 * old contents as they are. An owner therefore calls unset before a record goes away.
 */
#include "interface/value.h"

#include "interface/host_interface.h"
#include "interface/object.h"
#include "interface/zom_string.h"

// The other words stay unset; owns() tests the tag first, so releasing a fresh record reads none
// of them.
ZOM_Value::ZOM_Value() { type = ZOM_TYPE_VOID; }

ZOM_Value::~ZOM_Value() {}

ZOM_Value::ZOM_Value(const ZOM_Value& other)
    : type(other.type), extra(other.extra), value(other.value), deleteFlag(other.deleteFlag) {}

void ZOM_Value::initVoid() {
  deleteFlag = 0;
  type = ZOM_TYPE_VOID;
  value.word = 0;
}

void ZOM_Value::initInt(int32_t n) { writeIntRecord(this, n); }

void ZOM_Value::initFloat(float f) {
  deleteFlag = 0;
  type = ZOM_TYPE_FLOAT;
  // In a 64-bit word the float fills only the low four bytes; this zeroes the rest.
  value.word = 0;
  value.f = f;
}

void ZOM_Value::initString(ZOM_String* s, uint32_t owned) {
  deleteFlag = owned;
  type = ZOM_TYPE_STRING;
  value.string = s;
}

void ZOM_Value::initObject(ZOM_Object* o, uint32_t owned) {
  deleteFlag = owned;
  type = ZOM_TYPE_OBJECT;
  value.object = o;
}

namespace {

// Deletes what the record owns; the record itself is left as it was.
void release(ZOM_Value& v) {
  if (v.owns()) v.value.object->zomDestroy(1);
}

}  // namespace

// Flag and pointer survive, so the record must be overwritten before any second release.
void ZOM_Value::unsetFast() { release(*this); }

void ZOM_Value::unset() {
  release(*this);
  value.word = 0;
  type = ZOM_TYPE_VOID;
  deleteFlag = 0;
}

void ZOM_Value::initNull() {
  release(*this);
  type = ZOM_TYPE_OBJECT;
  value.word = 0;
  deleteFlag = 0;
}

void ZOM_Value::initNewString(ZOM_String* source) {
  release(*this);
  type = ZOM_TYPE_STRING;
  deleteFlag = 1;
  // Without a host, or if it returns null, owns() stays false despite the flag set above.
  value.object = module_host ? module_host->zomNewByID(ZOM_CLID_STRING) : nullptr;
  // A host string has the layout and the operations of ZOM_String.
  if (value.object) value.object->zomCopy(source);
}

ZOM_Value& ZOM_Value::operator=(ZOM_Value* source) {
  // Taking over from itself would clear the delete flag it just took and
  // leak the object.
  if (!source || source == this) return *this;
  deleteFlag = source->deleteFlag;
  source->deleteFlag = 0;
  type = source->type;
  value = source->value;
  return *this;
}

ZOM_Value& ZOM_Value::operator=(const ZOM_Value& other) {
  type = other.type;
  extra = other.extra;
  value = other.value;
  // If the flag is set, both records now claim the object, and only one may release it.
  deleteFlag = other.deleteFlag;
  return *this;
}

ZOM_TypeS& ZOM_TypeS::operator=(const ZOM_TypeS& other) {
  word1 = other.word1;
  word2 = other.word2;
  return *this;
}

ZOM_ValueS& ZOM_ValueS::operator=(const ZOM_ValueS& other) {
  type = other.type;
  extra = other.extra;
  value = other.value;
  deleteFlag = other.deleteFlag;
  return *this;
}
