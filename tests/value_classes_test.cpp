// The standard value classes as another module uses them: constructed,
// copied and destroyed through the plug-in's exported members, deleted
// through position 0, fields read by their shared layout.
#include <cstring>
#include <string>

#include "interface/value_classes.h"
#include "tests/support/plugin_fixture.h"

namespace {

// Storage is filled with this byte before a constructor runs, so a member that still reads as the
// pattern was not written. A 32-bit field left alone reads as four such bytes, 0xABABABAB.
constexpr uint8_t fill = 0xAB;
constexpr uint32_t untouched_word = 0xABABABABu;

// A class's exported special members, found by their Itanium names.
struct Exported {
  void (ZOM_MEMBER_CALL* construct)(void*) = nullptr;
  void (ZOM_MEMBER_CALL* copy)(void*, const void*) = nullptr;
  void* (ZOM_MEMBER_CALL* assign)(void*, const void*) = nullptr;
  void (ZOM_MEMBER_CALL* destroy)(void*) = nullptr;  // the destructor, without freeing
};

class ValueClassTest : public PluginTest {
 protected:
  // Builds the mangled names from the length and the name. "ZOM_Integer" has 11 characters, so the
  // prefix is _ZN11ZOM_Integer and the default constructor _ZN11ZOM_IntegerC1Ev. C1ERKS_ is the
  // copy constructor, aSERKS_ copy assignment and D1Ev the complete destructor. The single length
  // fits only a class outside any namespace.
  Exported exported(const std::string& name) {
    std::string prefix = "_ZN" + std::to_string(name.size()) + name;
    Exported e;
    // The casts turn `this` into an explicit first argument, which lets a constructor run on raw
    // storage.
    e.construct = reinterpret_cast<void (ZOM_MEMBER_CALL*)(void*)>(plugin.symbol((prefix + "C1Ev").c_str()));
    e.copy = reinterpret_cast<void (ZOM_MEMBER_CALL*)(void*, const void*)>(plugin.symbol((prefix + "C1ERKS_").c_str()));
    e.assign = reinterpret_cast<void* (ZOM_MEMBER_CALL*)(void*, const void*)>(plugin.symbol((prefix + "aSERKS_").c_str()));
    e.destroy = reinterpret_cast<void (ZOM_MEMBER_CALL*)(void*)>(plugin.symbol((prefix + "D1Ev").c_str()));
    // A fatal ASSERT needs a function returning void, so a missing symbol is only recorded here.
    // Callers have to check a pointer before calling through it.
    EXPECT_TRUE(e.construct && e.copy && e.assign && e.destroy) << name << " exports all four";
    return e;
  }

  // A new object of the class in storage filled with a pattern, so that
  // what the constructor leaves alone can be seen.
  template <class T>
  T* construct(const char* name) {
    // Calling operator new directly runs no constructor on this side, so the pattern stays in
    // place until the exported one runs.
    void* storage = ::operator new(sizeof(T));
    std::memset(storage, fill, sizeof(T));
    Exported e = exported(name);
    if (e.construct) e.construct(storage);
    return static_cast<T*>(storage);
  }

  // Deleted as a host deletes: position 0 with flag 1.
  static void destroy(const void* object) { callAt<void>(object, 0, 1u); }

  // The exported constructor leaves the base's class ID, as the table in ConstructionAndDeletion
  // shows, so the box's own ID is set by hand. Each box adds one to the module's object count, and
  // the test has to delete it or hand it to an owner.
  ZOM_Integer* integerBox(int32_t n) {
    ZOM_Integer* box = construct<ZOM_Integer>("ZOM_Integer");
    box->classID = ZOM_CLID_INTEGER;
    box->value = n;
    return box;
  }
};

TEST_F(ValueClassTest, ConstructionAndDeletion) {
  // A class without an ID of its own keeps what the base constructor leaves.
  ZOM_Object* plain = construct<ZOM_Object>("ZOM_Object");
  // Read before the deletion, which frees the storage.
  const uint32_t no_own_id = plain->classID;
  destroy(plain);
  struct {
    const char* name;
    // The loop knows each class only by name, so the allocation takes its size from here. It must
    // cover what the plug-in's constructor writes.
    size_t size;
    // A ZOM_TreeNode counts 3: itself, text1 and text2. A ZOM_Event counts 2: itself and
    // eventText.
    uint32_t counted;  // embedded strings count too
    uint32_t class_id;
  } cases[] = {
      {"ZOM_ValueObject", sizeof(ZOM_ValueObject), 1, no_own_id},
      {"ZOM_StreamBase", sizeof(ZOM_StreamBase), 1, no_own_id},
      {"ZOM_Buffer", sizeof(ZOM_Buffer), 1, no_own_id},
      {"ZOM_List", sizeof(ZOM_List), 1, no_own_id},
      {"ZOM_ListNode", sizeof(ZOM_ListNode), 1, ZOM_CLID_LISTNODE},
      {"ZOM_TreeNode", sizeof(ZOM_TreeNode), 3, ZOM_CLID_TREENODE},
      {"ZOM_Event", sizeof(ZOM_Event), 2, ZOM_CLID_EVENT},
      {"ZOM_UnsignedByte", sizeof(ZOM_UnsignedByte), 1, no_own_id},
      {"ZOM_Byte", sizeof(ZOM_Byte), 1, no_own_id},
      {"ZOM_Boolean", sizeof(ZOM_Boolean), 1, no_own_id},
      {"ZOM_UnsignedShort", sizeof(ZOM_UnsignedShort), 1, no_own_id},
      {"ZOM_Short", sizeof(ZOM_Short), 1, no_own_id},
      {"ZOM_UnsignedInteger", sizeof(ZOM_UnsignedInteger), 1, no_own_id},
      {"ZOM_Integer", sizeof(ZOM_Integer), 1, no_own_id},
      {"ZOM_Long", sizeof(ZOM_Long), 1, no_own_id},
      {"ZOM_Float", sizeof(ZOM_Float), 1, no_own_id},
      {"ZOM_Double", sizeof(ZOM_Double), 1, no_own_id},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t before = moduleObjectCount();
    void* storage = ::operator new(c.size);
    std::memset(storage, fill, c.size);
    Exported e = exported(c.name);
    // Fatal, because the lines below read fields and call through the function table, and neither
    // is set up until the constructor has run.
    ASSERT_NE(e.construct, nullptr);
    e.construct(storage);
    ZOM_Object* o = static_cast<ZOM_Object*>(storage);
    EXPECT_EQ(o->validity, ZOM_VALID_TAG);
    EXPECT_EQ(o->classID, c.class_id);
    EXPECT_EQ(moduleObjectCount(), before + c.counted);
    destroy(o);
    EXPECT_EQ(moduleObjectCount(), before);
  }
}

TEST_F(ValueClassTest, WhatTheConstructorsSet) {
  ZOM_ValueObject* box = construct<ZOM_ValueObject>("ZOM_ValueObject");
  EXPECT_EQ(box->value.type, ZOM_TYPE_VOID);
  // The flag is still nonzero pattern here, so only the void tag says that the record holds
  // nothing.
  EXPECT_EQ(box->value.deleteFlag, untouched_word) << "only the type tag is set";

  ZOM_ListNode* node = construct<ZOM_ListNode>("ZOM_ListNode");
  EXPECT_EQ(node->value.type, ZOM_TYPE_VOID);
  EXPECT_EQ(node->link1, nullptr);
  EXPECT_EQ(node->link2, nullptr);

  ZOM_TreeNode* tree = construct<ZOM_TreeNode>("ZOM_TreeNode");
  EXPECT_EQ(tree->value.type, ZOM_TYPE_VOID);
  // The tree node also clears the word and the flag of its record, where ZOM_ValueObject leaves
  // the flag as it found it.
  EXPECT_EQ(tree->value.value.word, 0);
  EXPECT_EQ(tree->value.deleteFlag, 0u);
  EXPECT_EQ(tree->link1, nullptr);
  EXPECT_EQ(tree->link2, nullptr);
  // Dividing all ones by 0xFF gives a 1 in every byte, and multiplying by the fill repeats it
  // across a pointer of any width. With 32 bits, 0x01010101 * 0xAB is 0xABABABAB.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(tree->link3), static_cast<uintptr_t>(~uintptr_t{0} / 0xFF * fill))
      << "link3 is not set";
  for (ZOM_String* text : {&tree->text1, &tree->text2}) {
    EXPECT_EQ(text->classID, static_cast<uint32_t>(ZOM_CLID_STRING));
    EXPECT_EQ(text->validity, ZOM_VALID_TAG);
    EXPECT_EQ(text->length, 0u);
    EXPECT_EQ(text->buffer, nullptr);
    EXPECT_STREQ(callAt<const char*>(text, 2), "null") << "a string of its own, with its own table";
  }

  ZOM_Event* event = construct<ZOM_Event>("ZOM_Event");
  EXPECT_EQ(event->eventWord, untouched_word);
  EXPECT_EQ(event->eventText.classID, static_cast<uint32_t>(ZOM_CLID_STRING));
  EXPECT_EQ(event->eventText.length, 0u);

  ZOM_Long* wide = construct<ZOM_Long>("ZOM_Long");
  // The address itself is checked, since some 32-bit ABIs let eight-byte struct members start on a
  // 4-byte boundary.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(&wide->value) % 8, 0u);

  // The tree is deleted with link3 still holding the pattern, so a destructor that followed link3
  // would use a wild pointer here.
  for (ZOM_Object* o : std::initializer_list<ZOM_Object*>{box, node, tree, event, wide}) destroy(o);
}

TEST_F(ValueClassTest, ListNodeDeletesItsChainAndOwnedValues) {
  ZOM_ListNode* first = construct<ZOM_ListNode>("ZOM_ListNode");
  ZOM_ListNode* second = construct<ZOM_ListNode>("ZOM_ListNode");
  ZOM_ListNode* third = construct<ZOM_ListNode>("ZOM_ListNode");
  first->link1 = second;
  second->link1 = third;
  ZOM_Integer* owned = integerBox(1);
  ZOM_Integer* borrowed = integerBox(2);
  ZOM_Integer* sideways = integerBox(3);
  // Flag 1 gives the box to the record and flag 0 only lends it. The lent one sits in the last
  // node, so the flag has to be respected further down the chain as well.
  first->value.initObject(owned, 1);
  third->value.initObject(borrowed, 0);
  first->link2 = sideways;

  uint32_t before = moduleObjectCount();
  Exported e = exported("ZOM_ListNode");
  // Only `first` may be read afterwards: `second` and `third` are deleted along with it, storage
  // included.
  e.destroy(first);  // the destructor alone, so the node can be looked at
  // Three nodes and three boxes were alive. Four go, leaving `borrowed` and `sideways` for the
  // test to delete.
  EXPECT_EQ(moduleObjectCount(), before - 4) << "three nodes and the owned value";
  EXPECT_EQ(first->link1, nullptr);
  EXPECT_EQ(first->value.type, ZOM_TYPE_VOID);
  EXPECT_EQ(first->value.value.word, 0);
  EXPECT_EQ(first->value.deleteFlag, 0u);
  EXPECT_EQ(first->link2, sideways) << "link2 is not owned";
  ::operator delete(static_cast<void*>(first));

  EXPECT_EQ(borrowed->validity, ZOM_VALID_TAG);
  EXPECT_EQ(sideways->validity, ZOM_VALID_TAG);
  destroy(borrowed);
  destroy(sideways);
}

TEST_F(ValueClassTest, ALongListIsDeletedWithoutDeepRecursion) {
  // One nested call per node would exhaust an ordinary stack: at only 64 bytes a frame, 300,000
  // frames take about 19 MB.
  const int n = 300000;
  uint32_t before = moduleObjectCount();
  ZOM_ListNode* head = construct<ZOM_ListNode>("ZOM_ListNode");
  ZOM_ListNode* tail = head;
  // Starts at 1 because the head is already the first node, which makes n nodes in all.
  for (int i = 1; i < n; ++i) {
    ZOM_ListNode* node = construct<ZOM_ListNode>("ZOM_ListNode");
    tail->link1 = node;
    tail = node;
  }
  ASSERT_EQ(moduleObjectCount(), before + n);
  destroy(head);
  EXPECT_EQ(moduleObjectCount(), before);
}

TEST_F(ValueClassTest, ADeepTreeIsDeletedWithoutDeepRecursion) {
  // Degenerate trees down link1, down link2 and zigzagging, each 300,000
  // deep, with a box hanging off every tenth node.
  const int n = 300000;
  // Shape 0 goes down link1 and shape 1 down link2. Shape 2 takes link1 for even i and link2 for
  // odd i.
  for (int shape = 0; shape < 3; ++shape) {
    SCOPED_TRACE(shape);
    uint32_t before = moduleObjectCount();
    ZOM_TreeNode* root = construct<ZOM_TreeNode>("ZOM_TreeNode");
    ZOM_TreeNode* at = root;
    int boxes = 0;
    for (int i = 1; i < n; ++i) {
      ZOM_TreeNode* node = construct<ZOM_TreeNode>("ZOM_TreeNode");
      bool down_link1 = shape == 0 || (shape == 2 && i % 2 == 0);
      (down_link1 ? at->link1 : at->link2) = node;
      // The box takes the link that the chain does not use, so deletion meets both a deep branch
      // and an object that is no tree node. In shape 2 a multiple of ten is even, so the chain
      // goes down link1 there and the box hangs on link2.
      if (i % 10 == 0) {
        (down_link1 ? at->link2 : at->link1) = integerBox(i);
        ++boxes;
      }
      at = node;
    }
    // Each node counts three with its two strings. The boxes come at i = 10, 20 up to 299,990,
    // which is 29,999 of them, so the total is 900,000 + 29,999 = 929,999.
    ASSERT_EQ(moduleObjectCount(), before + 3 * n + boxes);
    destroy(root);
    EXPECT_EQ(moduleObjectCount(), before);
  }
}

TEST_F(ValueClassTest, TreeNodeDeletesTwoLinksItsValueAndItsTexts) {
  ZOM_TreeNode* tree = construct<ZOM_TreeNode>("ZOM_TreeNode");
  ZOM_Integer* left = integerBox(1);
  ZOM_Integer* right = integerBox(2);
  ZOM_Integer* up = integerBox(3);
  ZOM_Integer* owned = integerBox(4);
  tree->link1 = left;
  tree->link2 = right;
  tree->link3 = up;
  tree->value.initObject(owned, 1);
  ASSERT_TRUE(tree->text1.copy("first"));  // owned buffers: the leak check sees them go
  ASSERT_TRUE(tree->text2.copy("second"));

  // Taken after the texts are copied. Seven counted objects exist by now, three for the tree and
  // four boxes, and only `up` should remain. The text buffers do not show in this count, which is
  // why they are left to the leak check.
  uint32_t before = moduleObjectCount();
  destroy(tree);
  EXPECT_EQ(moduleObjectCount(), before - 6) << "the node, its two strings, two links and the value";
  EXPECT_EQ(up->validity, ZOM_VALID_TAG) << "link3 is not owned";
  destroy(up);
}

TEST_F(ValueClassTest, ValueObjectNeverReleasesItsRecord) {
  ZOM_ValueObject* box = construct<ZOM_ValueObject>("ZOM_ValueObject");
  ZOM_Integer* held = integerBox(5);
  // With flag 1 a list node or tree node would delete the box. ZOM_ValueObject ignores the flag,
  // so whoever filled the record still has to delete what it holds.
  box->value.initObject(held, 1);
  destroy(box);
  EXPECT_EQ(held->validity, ZOM_VALID_TAG);
  destroy(held);
}

TEST_F(ValueClassTest, CopiesAreMemberwise) {
  Exported integer = exported("ZOM_Integer");
  ZOM_Integer* source = integerBox(-42);
  uint32_t before = moduleObjectCount();

  void* storage = ::operator new(sizeof(ZOM_Integer));
  integer.copy(storage, source);
  ZOM_Integer* copy = static_cast<ZOM_Integer*>(storage);
  // Destruction does lower the count, so running the destructor on a copy would take the count one
  // too low. The copies made here are therefore given back as raw storage.
  EXPECT_EQ(moduleObjectCount(), before) << "a copy is not counted";
  EXPECT_EQ(copy->classID, static_cast<uint32_t>(ZOM_CLID_INTEGER));
  EXPECT_EQ(copy->validity, ZOM_VALID_TAG);
  EXPECT_EQ(copy->value, -42);
  // The first word of the object is its function table pointer. Equal pointers show that the copy
  // got ZOM_Integer's table and not that of a base.
  EXPECT_EQ(*reinterpret_cast<void**>(copy), *reinterpret_cast<void**>(source)) << "the class's own table";

  ZOM_Integer* target = integerBox(7);
  // An ID that differs from the source's, so that the assignment can be seen to carry the field
  // over.
  target->classID = 99;
  EXPECT_EQ(integer.assign(target, source), target);
  EXPECT_EQ(target->classID, static_cast<uint32_t>(ZOM_CLID_INTEGER));
  EXPECT_EQ(target->value, -42);

  // A tree node's copy names the same links and the same string buffers.
  ZOM_TreeNode* tree = construct<ZOM_TreeNode>("ZOM_TreeNode");
  // From here the tree owns `target`, which must not be deleted separately.
  tree->link1 = target;
  ASSERT_TRUE(tree->text1.copy("shared"));
  void* tree_storage = ::operator new(sizeof(ZOM_TreeNode));
  exported("ZOM_TreeNode").copy(tree_storage, tree);
  ZOM_TreeNode* tree_copy = static_cast<ZOM_TreeNode*>(tree_storage);
  EXPECT_EQ(tree_copy->classID, static_cast<uint32_t>(ZOM_CLID_TREENODE));
  EXPECT_EQ(tree_copy->link1, target);
  EXPECT_EQ(tree_copy->text1.buffer, tree->text1.buffer);
  // "shared" has six letters, so the length includes the terminating null.
  EXPECT_EQ(tree_copy->text1.length, 7u);

  // Only one of the two may be destroyed: the copies' storage just goes.
  ::operator delete(tree_storage);
  ::operator delete(storage);
  destroy(tree);  // and with it `target`, its link1
  destroy(source);
}

TEST_F(ValueClassTest, BufferAnswersTheArrayQueriesFromItsFields) {
  uint8_t bytes[5] = {1, 2, 3, 4, 5};
  struct {
    uint32_t size;
    uint8_t* bytes;
  } cases[] = {{5, bytes}, {0, nullptr}};
  // The empty case shows that only width and pointer follow the fields: height, element type and
  // element size stay 1 and the stride stays 0 even with no bytes.
  for (auto& c : cases) {
    SCOPED_TRACE(c.size);
    ZOM_Buffer* buffer = construct<ZOM_Buffer>("ZOM_Buffer");
    buffer->size = c.size;
    buffer->bytes = c.bytes;
    EXPECT_EQ(callAt<uint32_t>(buffer, 152), c.size);  // width
    EXPECT_EQ(callAt<uint32_t>(buffer, 153), 1u);      // height
    EXPECT_EQ(callAt<uint32_t>(buffer, 154), 1u);      // element type
    EXPECT_EQ(callAt<uint32_t>(buffer, 155), 1u);      // element byte size
    EXPECT_EQ(callAt<uint32_t>(buffer, 156), 0u);      // stride
    EXPECT_EQ(callAt<void*>(buffer, 157), c.bytes);    // pointer
    // The bytes are an array on the stack, so a buffer that tried to free them would fail here.
    destroy(buffer);  // the bytes are not the buffer's to release
  }
  EXPECT_EQ(bytes[0], 1);
}

TEST_F(ValueClassTest, BufferPlainArrayMembers) {
  // The members are looked up by their full mangled names, in which j stands for the unsigned
  // 32-bit index and P9ZOM_Value for the record pointer.
  auto get = reinterpret_cast<void (ZOM_MEMBER_CALL*)(void*, uint32_t, ZOM_Value*)>(
      plugin.symbol("_ZN10ZOM_Buffer11zomArrayGetEjP9ZOM_Value"));
  auto set = reinterpret_cast<void (ZOM_MEMBER_CALL*)(void*, uint32_t, ZOM_Value*)>(
      plugin.symbol("_ZN10ZOM_Buffer11zomArraySetEjP9ZOM_Value"));
  ASSERT_NE(get, nullptr);
  ASSERT_NE(set, nullptr);
  ZOM_Buffer* buffer = construct<ZOM_Buffer>("ZOM_Buffer");
  // Index 3 lies past the end of this empty buffer and there are no bytes behind it, so both calls
  // must do without reading or writing an element.
  buffer->size = 0;
  buffer->bytes = nullptr;

  // Every word starts out poisoned, which separates what get clears (tag, value and flag) from the
  // second word, which it leaves.
  ZOM_Value record = poisonedRecord();
  get(buffer, 3, &record);
  EXPECT_EQ(record.type, ZOM_TYPE_VOID);
  EXPECT_EQ(record.value.word, 0);
  EXPECT_EQ(record.deleteFlag, 0u);
  EXPECT_EQ(record.extra, poisonedRecord().extra);

  record = poisonedRecord();
  set(buffer, 3, &record);
  // set leaves the caller's record exactly as it was, so the poison survives for the next check
  // too.
  EXPECT_TRUE(isPoisoned(record));

  // The table keeps the context-taking defaults.
  callAt<void>(buffer, 151, static_cast<void*>(nullptr), 3u, &record);
  // This entry takes a context ahead of the index and the record. Unlike the plain get, it does
  // not even set the record to void.
  EXPECT_TRUE(isPoisoned(record));
  destroy(buffer);
}

}  // namespace
