// The standard value classes that host and modules exchange: a value box, a
// stream base and a byte buffer, a list and its nodes, a tree node, an event
// and ten numeric boxes. The module gives them their layout, construction,
// copies and destruction; what their streams, arrays and lists do is the
// host's.
//
// Each class keeps the table of ZOM_Object with its own position 0; only
// ZOM_Buffer replaces six more entries. Constructors set a class ID only for
// ZOM_ListNode, ZOM_TreeNode and ZOM_Event; the others get theirs from
// whoever makes them. Copies are memberwise (class ID and validity tag
// included, object_counter unchanged), so a copy names the same owned
// members as its source: at most one of the two may be destroyed while they
// do.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interface/object.h"
#include "interface/value.h"
#include "interface/zom_string.h"

// Holds a record and never releases what it owns.
class ZOM_EXPORT ZOM_ValueObject : public ZOM_Object {
 public:
  void zomDestroy(uint32_t flags) override;

  ZOM_ValueObject();  // value: type tag void, the other words not set
  ZOM_ValueObject(const ZOM_ValueObject& other);
  ZOM_ValueObject& operator=(const ZOM_ValueObject& other);
  ~ZOM_ValueObject();

  ZOM_Value value;
};

class ZOM_EXPORT ZOM_StreamBase : public ZOM_Object {
 public:
  void zomDestroy(uint32_t flags) override;

  ZOM_StreamBase();
  ZOM_StreamBase(const ZOM_StreamBase& other);
  ZOM_StreamBase& operator=(const ZOM_StreamBase& other);
  ~ZOM_StreamBase();

  uint32_t baseWord;
};

// A byte buffer. It answers the array queries from its fields and never
// releases `bytes`: the storage belongs to whoever filled it.
class ZOM_EXPORT ZOM_Buffer : public ZOM_StreamBase {
 public:
  void zomDestroy(uint32_t flags) override;

  ZOM_Buffer();
  ZOM_Buffer(const ZOM_Buffer& other);
  ZOM_Buffer& operator=(const ZOM_Buffer& other);
  ~ZOM_Buffer();

  uint32_t zomArrayGetWidth() override;          // size
  uint32_t zomArrayGetHeight() override;         // 1
  uint32_t zomArrayGetElementType() override;    // 1
  uint32_t zomArrayGetElementByteSize() override;  // 1
  uint32_t zomArrayGetStride() override;         // 0
  void* zomArrayGetPointer() override;           // bytes

  // Plain members, not in the table: the table's zomArraySet and
  // zomArrayGet (with their context) stay the ZOM_Object defaults.
  using ZOM_StreamBase::zomArrayGet;
  using ZOM_StreamBase::zomArraySet;
  // Does nothing.
  void zomArraySet(uint32_t index, ZOM_Value* value);
  // Makes the record void without releasing what it held.
  void zomArrayGet(uint32_t index, ZOM_Value* result);

  uint32_t size;  // number of bytes
  uint32_t bufferWord;
  uint8_t* bytes;
};

class ZOM_EXPORT ZOM_List : public ZOM_Object {
 public:
  void zomDestroy(uint32_t flags) override;

  ZOM_List();
  ZOM_List(const ZOM_List& other);
  ZOM_List& operator=(const ZOM_List& other);
  ~ZOM_List();

  uint32_t listWord1;
  uint32_t listWord2;
};

// Class ID 15. Owns `link1` (so deleting a node deletes the chain behind
// it) and an owning `value`; `link2` is not owned.
class ZOM_EXPORT ZOM_ListNode : public ZOM_Object {
 public:
  void zomDestroy(uint32_t flags) override;

  ZOM_ListNode();
  ZOM_ListNode(const ZOM_ListNode& other);
  ZOM_ListNode& operator=(const ZOM_ListNode& other);
  ~ZOM_ListNode();

  ZOM_Value value;
  ZOM_Object* link1;
  ZOM_Object* link2;
};

// Class ID 16. Owns `link1`, `link2`, an owning `value` and the owned
// buffers of its two strings; `link3` is not owned.
class ZOM_EXPORT ZOM_TreeNode : public ZOM_Object {
 public:
  void zomDestroy(uint32_t flags) override;

  ZOM_TreeNode();
  ZOM_TreeNode(const ZOM_TreeNode& other);
  ZOM_TreeNode& operator=(const ZOM_TreeNode& other);
  ~ZOM_TreeNode();

  ZOM_Value value;
  ZOM_Object* link1;
  ZOM_Object* link2;
  ZOM_Object* link3;
  ZOM_String text1;
  ZOM_String text2;
};

// Class ID 13.
class ZOM_EXPORT ZOM_Event : public ZOM_Object {
 public:
  void zomDestroy(uint32_t flags) override;

  ZOM_Event();
  ZOM_Event(const ZOM_Event& other);
  ZOM_Event& operator=(const ZOM_Event& other);
  ~ZOM_Event();

  uint32_t eventWord;
  ZOM_String eventText;
};

// The numeric boxes: one value right after the header, not set by the
// constructor. The host reads the 64-bit ones at an 8-byte boundary.
#define ZOM_DECLARE_BOX(Class, Field)                \
  class ZOM_EXPORT Class : public ZOM_Object {       \
   public:                                           \
    void zomDestroy(uint32_t flags) override;        \
    Class();                                         \
    Class(const Class& other);                       \
    Class& operator=(const Class& other);            \
    ~Class();                                        \
    Field value;                                     \
  };

ZOM_DECLARE_BOX(ZOM_UnsignedByte, uint8_t)
ZOM_DECLARE_BOX(ZOM_Byte, int8_t)
ZOM_DECLARE_BOX(ZOM_Boolean, uint32_t)
ZOM_DECLARE_BOX(ZOM_UnsignedShort, uint16_t)
ZOM_DECLARE_BOX(ZOM_Short, int16_t)
ZOM_DECLARE_BOX(ZOM_UnsignedInteger, uint32_t)
ZOM_DECLARE_BOX(ZOM_Integer, int32_t)
ZOM_DECLARE_BOX(ZOM_Long, alignas(8) int64_t)
ZOM_DECLARE_BOX(ZOM_Float, float)
ZOM_DECLARE_BOX(ZOM_Double, alignas(8) double)
#undef ZOM_DECLARE_BOX

// Layouts shared with the host: 32-bit figures first, then 64-bit.
#define ZOM_LAYOUT(Class, field, at32, at64) \
  static_assert(offsetof(Class, field) == (sizeof(void*) == 4 ? at32 : at64), #Class "." #field)
#define ZOM_SIZE(Class, size32, size64) \
  static_assert(sizeof(Class) == (sizeof(void*) == 4 ? size32 : size64), #Class " size")

ZOM_LAYOUT(ZOM_ValueObject, value, 12, 16);
ZOM_SIZE(ZOM_ValueObject, 28, 40);
ZOM_LAYOUT(ZOM_StreamBase, baseWord, 12, 16);
ZOM_LAYOUT(ZOM_Buffer, baseWord, 12, 16);
ZOM_LAYOUT(ZOM_Buffer, size, 16, 20);
ZOM_LAYOUT(ZOM_Buffer, bufferWord, 20, 24);
ZOM_LAYOUT(ZOM_Buffer, bytes, 24, 32);
ZOM_SIZE(ZOM_Buffer, 28, 40);
ZOM_LAYOUT(ZOM_List, listWord1, 12, 16);
ZOM_LAYOUT(ZOM_List, listWord2, 16, 20);
ZOM_LAYOUT(ZOM_ListNode, value, 12, 16);
ZOM_LAYOUT(ZOM_ListNode, link1, 28, 40);
ZOM_LAYOUT(ZOM_ListNode, link2, 32, 48);
ZOM_SIZE(ZOM_ListNode, 36, 56);
ZOM_LAYOUT(ZOM_TreeNode, value, 12, 16);
ZOM_LAYOUT(ZOM_TreeNode, link1, 28, 40);
ZOM_LAYOUT(ZOM_TreeNode, link2, 32, 48);
ZOM_LAYOUT(ZOM_TreeNode, link3, 36, 56);
ZOM_LAYOUT(ZOM_TreeNode, text1, 40, 64);
ZOM_LAYOUT(ZOM_TreeNode, text2, 72, 112);
ZOM_SIZE(ZOM_TreeNode, 104, 160);
ZOM_LAYOUT(ZOM_Event, eventWord, 12, 16);
ZOM_LAYOUT(ZOM_Event, eventText, 16, 24);
ZOM_SIZE(ZOM_Event, 48, 72);
ZOM_LAYOUT(ZOM_UnsignedByte, value, 12, 16);
ZOM_LAYOUT(ZOM_Byte, value, 12, 16);
ZOM_LAYOUT(ZOM_Boolean, value, 12, 16);
ZOM_LAYOUT(ZOM_UnsignedShort, value, 12, 16);
ZOM_LAYOUT(ZOM_Short, value, 12, 16);
ZOM_LAYOUT(ZOM_UnsignedInteger, value, 12, 16);
ZOM_LAYOUT(ZOM_Integer, value, 12, 16);
ZOM_LAYOUT(ZOM_Long, value, 16, 16);
ZOM_SIZE(ZOM_Long, 24, 24);
ZOM_LAYOUT(ZOM_Float, value, 12, 16);
ZOM_LAYOUT(ZOM_Double, value, 16, 16);
ZOM_SIZE(ZOM_Double, 24, 24);

#undef ZOM_LAYOUT
#undef ZOM_SIZE
