#include "interface/value_classes.h"

namespace {

// Releases what an owning record holds and leaves it void.
void releaseAndClear(ZOM_Value& value) {
  if (value.owns()) value.value.object->zomDestroy(1);
  value.value.word = 0;
  value.type = ZOM_TYPE_VOID;
  value.deleteFlag = 0;
}

void deleteLink(ZOM_Object*& link) {
  if (!link) return;
  ZOM_Object* doomed = link;
  link = nullptr;
  doomed->zomDestroy(1);
}

}  // namespace

// ZOM_ValueObject

ZOM_ValueObject::ZOM_ValueObject() {}
ZOM_ValueObject::ZOM_ValueObject(const ZOM_ValueObject& other) : ZOM_Object(other), value(other.value) {}
ZOM_ValueObject& ZOM_ValueObject::operator=(const ZOM_ValueObject& other) {
  ZOM_Object::operator=(other);
  value = other.value;
  return *this;
}
ZOM_ValueObject::~ZOM_ValueObject() {}
void ZOM_ValueObject::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(ZOM_ValueObject)

// ZOM_StreamBase

ZOM_StreamBase::ZOM_StreamBase() {}
ZOM_StreamBase::ZOM_StreamBase(const ZOM_StreamBase& other) : ZOM_Object(other), baseWord(other.baseWord) {}
ZOM_StreamBase& ZOM_StreamBase::operator=(const ZOM_StreamBase& other) {
  ZOM_Object::operator=(other);
  baseWord = other.baseWord;
  return *this;
}
ZOM_StreamBase::~ZOM_StreamBase() {}
void ZOM_StreamBase::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(ZOM_StreamBase)

// ZOM_Buffer

ZOM_Buffer::ZOM_Buffer() {}
ZOM_Buffer::ZOM_Buffer(const ZOM_Buffer& other)
    : ZOM_StreamBase(other), size(other.size), bufferWord(other.bufferWord), bytes(other.bytes) {}
ZOM_Buffer& ZOM_Buffer::operator=(const ZOM_Buffer& other) {
  ZOM_StreamBase::operator=(other);
  size = other.size;
  bufferWord = other.bufferWord;
  bytes = other.bytes;
  return *this;
}
ZOM_Buffer::~ZOM_Buffer() {}
void ZOM_Buffer::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(ZOM_Buffer)

uint32_t ZOM_Buffer::zomArrayGetWidth() { return size; }
uint32_t ZOM_Buffer::zomArrayGetHeight() { return 1; }
uint32_t ZOM_Buffer::zomArrayGetElementType() { return 1; }
uint32_t ZOM_Buffer::zomArrayGetElementByteSize() { return 1; }
uint32_t ZOM_Buffer::zomArrayGetStride() { return 0; }
void* ZOM_Buffer::zomArrayGetPointer() { return bytes; }

void ZOM_Buffer::zomArraySet(uint32_t, ZOM_Value*) {}
void ZOM_Buffer::zomArrayGet(uint32_t, ZOM_Value* result) { result->initVoid(); }

// ZOM_List

ZOM_List::ZOM_List() {}
ZOM_List::ZOM_List(const ZOM_List& other)
    : ZOM_Object(other), listWord1(other.listWord1), listWord2(other.listWord2) {}
ZOM_List& ZOM_List::operator=(const ZOM_List& other) {
  ZOM_Object::operator=(other);
  listWord1 = other.listWord1;
  listWord2 = other.listWord2;
  return *this;
}
ZOM_List::~ZOM_List() {}
void ZOM_List::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(ZOM_List)

// ZOM_ListNode

ZOM_ListNode::ZOM_ListNode() : link1(nullptr), link2(nullptr) { classID = ZOM_CLID_LISTNODE; }
ZOM_ListNode::ZOM_ListNode(const ZOM_ListNode& other)
    : ZOM_Object(other), value(other.value), link1(other.link1), link2(other.link2) {}
ZOM_ListNode& ZOM_ListNode::operator=(const ZOM_ListNode& other) {
  ZOM_Object::operator=(other);
  value = other.value;
  link1 = other.link1;
  link2 = other.link2;
  return *this;
}

ZOM_ListNode::~ZOM_ListNode() {
  // The chain behind link1 is deleted node by node in this loop: each list
  // node is cut from its successor before it goes, so a long list does not
  // recurse once per node.
  ZOM_Object* next = link1;
  link1 = nullptr;
  while (next) {
    ZOM_Object* after = nullptr;
    if (next->classID == ZOM_CLID_LISTNODE) {
      ZOM_ListNode* node = static_cast<ZOM_ListNode*>(next);
      after = node->link1;
      node->link1 = nullptr;
    }
    next->zomDestroy(1);
    next = after;
  }
  releaseAndClear(value);
}

void ZOM_ListNode::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(ZOM_ListNode)

// ZOM_TreeNode

ZOM_TreeNode::ZOM_TreeNode() : link1(nullptr), link2(nullptr) {
  value.value.word = 0;
  value.deleteFlag = 0;
  classID = ZOM_CLID_TREENODE;
}
ZOM_TreeNode::ZOM_TreeNode(const ZOM_TreeNode& other)
    : ZOM_Object(other),
      value(other.value),
      link1(other.link1),
      link2(other.link2),
      link3(other.link3),
      text1(other.text1),
      text2(other.text2) {}
ZOM_TreeNode& ZOM_TreeNode::operator=(const ZOM_TreeNode& other) {
  ZOM_Object::operator=(other);
  value = other.value;
  link1 = other.link1;
  link2 = other.link2;
  link3 = other.link3;
  text1 = other.text1;
  text2 = other.text2;
  return *this;
}

namespace {

// Deletes the tree below `root` without recursing once per level: while the
// root's link1 is a tree node, a rotation makes that node the root (the old
// root becomes its link2); once it is not, the root goes, its link1 with it,
// and its link2 is the next root. Every node is deleted once, each with its
// links already cut, so a degenerate tree of any depth needs no stack.
void deleteTree(ZOM_Object* root) {
  while (root) {
    if (root->classID != ZOM_CLID_TREENODE) {
      root->zomDestroy(1);
      return;
    }
    ZOM_TreeNode* node = static_cast<ZOM_TreeNode*>(root);
    ZOM_Object* left = node->link1;
    if (left && left->classID == ZOM_CLID_TREENODE) {
      ZOM_TreeNode* pivot = static_cast<ZOM_TreeNode*>(left);
      node->link1 = pivot->link2;
      pivot->link2 = node;
      root = pivot;
      continue;
    }
    ZOM_Object* next = node->link2;
    node->link2 = nullptr;
    deleteLink(node->link1);
    node->zomDestroy(1);
    root = next;
  }
}

}  // namespace

// text2, then text1, go with the members.
ZOM_TreeNode::~ZOM_TreeNode() {
  ZOM_Object* first = link1;
  ZOM_Object* second = link2;
  link1 = nullptr;
  link2 = nullptr;
  deleteTree(first);
  deleteTree(second);
  releaseAndClear(value);
}

void ZOM_TreeNode::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(ZOM_TreeNode)

// ZOM_Event

ZOM_Event::ZOM_Event() { classID = ZOM_CLID_EVENT; }
ZOM_Event::ZOM_Event(const ZOM_Event& other)
    : ZOM_Object(other), eventWord(other.eventWord), eventText(other.eventText) {}
ZOM_Event& ZOM_Event::operator=(const ZOM_Event& other) {
  ZOM_Object::operator=(other);
  eventWord = other.eventWord;
  eventText = other.eventText;
  return *this;
}
ZOM_Event::~ZOM_Event() {}
void ZOM_Event::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(ZOM_Event)

// The numeric boxes

#define ZOM_DEFINE_BOX(Class)                                                       \
  Class::Class() {}                                                                 \
  Class::Class(const Class& other) : ZOM_Object(other), value(other.value) {}       \
  Class& Class::operator=(const Class& other) {                                     \
    ZOM_Object::operator=(other);                                                   \
    value = other.value;                                                            \
    return *this;                                                                   \
  }                                                                                 \
  Class::~Class() {}                                                                \
  void Class::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(Class)

ZOM_DEFINE_BOX(ZOM_UnsignedByte)
ZOM_DEFINE_BOX(ZOM_Byte)
ZOM_DEFINE_BOX(ZOM_Boolean)
ZOM_DEFINE_BOX(ZOM_UnsignedShort)
ZOM_DEFINE_BOX(ZOM_Short)
ZOM_DEFINE_BOX(ZOM_UnsignedInteger)
ZOM_DEFINE_BOX(ZOM_Integer)
ZOM_DEFINE_BOX(ZOM_Long)
ZOM_DEFINE_BOX(ZOM_Float)
ZOM_DEFINE_BOX(ZOM_Double)
#undef ZOM_DEFINE_BOX
