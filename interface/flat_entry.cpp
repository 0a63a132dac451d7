// The flat entry points that forward, test their arguments, deliver new
// objects and names, copy bytes and test classes. The metadata lists are in
// flat_metadata.cpp.
#include "interface/flat_entry.h"

#include "interface/host_interface.h"
#include "interface/value_classes.h"

namespace {

// Null never passes; a derived class does.
inline bool isA(ZOM_Object* argument, uint32_t clid) {
  return argument && zomIsA(argument->classID, clid);
}

inline ZOM_String* newHostString() {
  return module_host ? static_cast<ZOM_String*>(module_host->zomNewByID(ZOM_CLID_STRING)) : nullptr;
}

inline ZOM_String* asString(ZOM_Object* o) { return static_cast<ZOM_String*>(o); }
inline ZOM_Value* boxedValue(ZOM_Object* box) { return &static_cast<ZOM_ValueObject*>(box)->value; }

// A new host string borrowing the text `name()` gives; the name is asked
// only when a string came.
template <class Name>
void deliverName(ZOM_Value* result, Name name) {
  ZOM_String* s = newHostString();
  if (s) s->visit(name());
  result->initString(s, s ? 1 : 0);
}

}  // namespace

// Families 1 and 2: the operation of the same name. The widening ones widen
// by their parameter and result types alone.
#define ZOM_FORWARDER_1(result, name, params) \
  ZOM_EXTERN_C result zom_object_##name ZOM_FLAT_PARAMS_##params { return o->name ZOM_OPERATION_ARGS_##params; }
#define ZOM_FORWARDER_2 ZOM_FORWARDER_1
#define ZOM_FORWARDER_3(result, name, params)
#define ZOM_FORWARDER_4(result, name, params)
#define ZOM_FORWARDER_5(result, name, params)
#define ZOM_FORWARDER_6(result, name, params)
#define ZOM_FORWARDER_7(result, name, params)
#define ZOM_FORWARDER_8(result, name, params)
#define ZOM_FORWARDER_9(result, name, params)
#define ZOM_DEFINE_FORWARDER(family, result, name, params, wrapper_result) ZOM_FORWARDER_##family(result, name, params)
ZOM_FLAT_OPERATIONS(ZOM_DEFINE_FORWARDER)
#undef ZOM_DEFINE_FORWARDER
#undef ZOM_FORWARDER_1
#undef ZOM_FORWARDER_2
#undef ZOM_FORWARDER_3
#undef ZOM_FORWARDER_4
#undef ZOM_FORWARDER_5
#undef ZOM_FORWARDER_6
#undef ZOM_FORWARDER_7
#undef ZOM_FORWARDER_8
#undef ZOM_FORWARDER_9

// Family 3: array reads with a null context.

ZOM_EXTERN_C void zom_object_zomArrayGet(ZOM_Object* o, uint32_t index, ZOM_Value* result) {
  o->zomArrayGet(nullptr, index, result);
}

ZOM_EXTERN_C void zom_object_zomArrayGetDeref(ZOM_Object* o, uint32_t index, ZOM_Value* result) {
  o->zomArrayGetDeref(nullptr, index, result);
}

// Family 4: arguments of a required class; a box is handed on by its field.

ZOM_EXTERN_C uint32_t zom_object_zomScanI32(ZOM_Object* o, ZOM_Object* integerBox) {
  if (!isA(integerBox, ZOM_CLID_INTEGER)) return 0;
  return o->zomScanI(&static_cast<ZOM_Integer*>(integerBox)->value);
}

ZOM_EXTERN_C uint32_t zom_object_zomScanI64(ZOM_Object* o, ZOM_Object* longBox) {
  if (!isA(longBox, ZOM_CLID_LONG)) return 0;
  return o->zomScanI64(&static_cast<ZOM_Long*>(longBox)->value);
}

ZOM_EXTERN_C uint32_t zom_object_zomScanF32(ZOM_Object* o, ZOM_Object* floatBox) {
  if (!isA(floatBox, ZOM_CLID_FLOAT)) return 0;
  return o->zomScanF32(&static_cast<ZOM_Float*>(floatBox)->value);
}

ZOM_EXTERN_C uint32_t zom_object_zomScanF64(ZOM_Object* o, ZOM_Object* doubleBox) {
  if (!isA(doubleBox, ZOM_CLID_DOUBLE)) return 0;
  return o->zomScanF64(&static_cast<ZOM_Double*>(doubleBox)->value);
}

ZOM_EXTERN_C uint32_t zom_object_zomToString(ZOM_Object* o, ZOM_Object* string) {
  if (!isA(string, ZOM_CLID_STRING)) return 0;
  return o->zomToString(asString(string));
}

ZOM_EXTERN_C uint32_t zom_object_zomStreamOpenLocal(ZOM_Object* o, ZOM_Object* name, int32_t access) {
  if (!isA(name, ZOM_CLID_STRING)) return 0;
  return o->zomStreamOpenLocal(asString(name)->buffer, access);
}

ZOM_EXTERN_C uint32_t zom_object_zomStreamOpenLogic(ZOM_Object* o, ZOM_Object* name) {
  if (!isA(name, ZOM_CLID_STRING)) return 0;
  return o->zomStreamOpenLogic(asString(name)->buffer);
}

ZOM_EXTERN_C int32_t zom_object_zomStreamReadString(ZOM_Object* o, ZOM_Object* string, uint32_t limit) {
  if (!isA(string, ZOM_CLID_STRING)) return 0;
  return o->zomStreamReadString(asString(string), limit);
}

ZOM_EXTERN_C int32_t zom_object_zomStreamReadLine(ZOM_Object* o, ZOM_Object* string, uint32_t limit) {
  if (!isA(string, ZOM_CLID_STRING)) return 0;
  return o->zomStreamReadLine(asString(string), limit);
}

ZOM_EXTERN_C int32_t zom_object_zomStreamWriteString(ZOM_Object* o, ZOM_Object* string, uint32_t offset,
                                                     uint32_t count) {
  if (!isA(string, ZOM_CLID_STRING)) return 0;
  return o->zomStreamWriteString(asString(string), offset, count);
}

ZOM_EXTERN_C int32_t zom_object_zomStreamReadBuffer(ZOM_Object* o, ZOM_Object* buffer, uint32_t a, uint32_t b,
                                                    uint32_t c) {
  if (!isA(buffer, ZOM_CLID_BUFFER)) return 0;
  return o->zomStreamReadBuffer(static_cast<ZOM_Buffer*>(buffer), a, b, c);
}

ZOM_EXTERN_C int32_t zom_object_zomStreamWriteBuffer(ZOM_Object* o, ZOM_Object* buffer, uint32_t a, uint32_t b) {
  if (!isA(buffer, ZOM_CLID_BUFFER)) return 0;
  return o->zomStreamWriteBuffer(static_cast<ZOM_Buffer*>(buffer), a, b);
}

ZOM_EXTERN_C void zom_object_zomArraySet(ZOM_Object* o, uint32_t index, ZOM_Object* valueBox) {
  if (!isA(valueBox, ZOM_CLID_VALUEOBJECT)) return;
  o->zomArraySet(nullptr, index, boxedValue(valueBox));
}

ZOM_EXTERN_C void zom_object_zomHashSet(ZOM_Object* o, ZOM_Object* key, ZOM_Object* valueBox) {
  if (!isA(key, ZOM_CLID_STRING) || !isA(valueBox, ZOM_CLID_VALUEOBJECT)) return;
  o->zomHashSet(nullptr, asString(key), boxedValue(valueBox));
}

ZOM_EXTERN_C void zom_object_zomHashGet(ZOM_Object* o, ZOM_Object* key, ZOM_Value* result) {
  if (!isA(key, ZOM_CLID_STRING)) return;
  o->zomHashGet(nullptr, asString(key), result);
}

ZOM_EXTERN_C void zom_object_zomHashGetDeref(ZOM_Object* o, ZOM_Object* key, ZOM_Value* result) {
  if (!isA(key, ZOM_CLID_STRING)) return;
  o->zomHashGetDeref(nullptr, asString(key), result);
}

ZOM_EXTERN_C void zom_object_zomGetSignalStringList(ZOM_Object* o, ZOM_Object* string) {
  if (!isA(string, ZOM_CLID_STRING)) return;
  o->zomGetSignalStringList(asString(string));
}

ZOM_EXTERN_C uint32_t zom_object_zomMetaClassMemberGetAccessKeyByName(ZOM_Object* o, ZOM_Object* name) {
  if (!isA(name, ZOM_CLID_STRING)) return 0xFFFFFFFFu;
  return o->zomMetaClassMemberGetAccessKeyByName(asString(name)->buffer);
}

ZOM_EXTERN_C void zom_object_zomMetaClassMemberSet(ZOM_Object* o, uint32_t index, ZOM_Object* valueBox) {
  if (!isA(valueBox, ZOM_CLID_VALUEOBJECT)) return;
  o->zomMetaClassMemberSet(index, boxedValue(valueBox));
}

// Family 5: new objects, owned by the record.

ZOM_EXTERN_C void zom_object_zomNewObject(ZOM_Object* o, ZOM_Value* result) {
  ZOM_Object* made = o->zomNewObject();
  result->initObject(made, made ? 1 : 0);
}

ZOM_EXTERN_C void zom_object_zomArrayNew(ZOM_Object* o, ZOM_Value* result) {
  ZOM_Object* made = o->zomArrayNew();
  result->initObject(made, made ? 1 : 0);
}

ZOM_EXTERN_C void zom_object_zomNew(ZOM_Object* o, void* context, ZOM_Value* result) {
  ZOM_Object* made = o->zomNew(context);
  result->initObject(made, made ? 1 : 0);
}

// Family 6: names as host strings that borrow the object's constant text.

ZOM_EXTERN_C void zom_object_zomClassName(ZOM_Object* o, ZOM_Value* result) {
  deliverName(result, [o] { return o->zomClassName(); });
}

ZOM_EXTERN_C void zom_object_zomMetaClassName(ZOM_Object* o, ZOM_Value* result) {
  deliverName(result, [o] { return o->zomMetaClassName(); });
}

ZOM_EXTERN_C void zom_object_zomMetaClassMemberGetName(ZOM_Object* o, uint32_t index, ZOM_Value* result) {
  deliverName(result, [o, index] { return o->zomMetaClassMemberGetName(index); });
}

// Family 8: byte copies between this stream and a buffer.

// Allocates `count` bytes in the buffer, then copies until the stream ends
// or `count` bytes went.
ZOM_EXTERN_C uint32_t zom_object_zomStreamRead(ZOM_Object* o, ZOM_Object* buffer, uint32_t count) {
  if (!isA(buffer, ZOM_CLID_BUFFER)) return 0;
  if (!buffer->zomArrayAlloc(count, 0, 0, 0)) return 0;
  uint32_t copied = 0;
  while (o->zomStreamEOF() == 0 && copied < count) {
    buffer->zomStreamWriteI8(o->zomStreamReadI8());
    ++copied;
  }
  return copied;
}

// Copies at most the buffer's size, from its start, and stops as soon as
// this stream reports an error; a stream in error takes nothing.
ZOM_EXTERN_C uint32_t zom_object_zomStreamWrite(ZOM_Object* o, ZOM_Object* buffer, uint32_t count) {
  if (!isA(buffer, ZOM_CLID_BUFFER)) return 0;
  uint32_t size = buffer->zomStreamGetSize();
  uint32_t limit = size < count ? size : count;
  buffer->zomStreamSetOffset(0);
  if (o->zomStreamGetErrorCode() != 0) return 0;
  uint32_t copied = 0;
  while (copied < limit) {
    o->zomStreamWriteI8(buffer->zomStreamReadI8());
    ++copied;
    if (o->zomStreamGetErrorCode() != 0) break;
  }
  return copied;
}

// Family 9: class tests.

ZOM_EXTERN_C uint32_t zom_object_zomInstanceOf(ZOM_Object* o, ZOM_Object* other) { return o->zomInstanceOf(other); }

ZOM_EXTERN_C uint32_t zom_object_zomCanDeserializeClass(ZOM_Object* o, ZOM_Object* stream) {
  return o->zomCanDeserializeClass(stream);
}
