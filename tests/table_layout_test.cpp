// The lists in object_operations.h and host_operations.h against the tables
// the compiler really builds: under the Itanium ABI a pointer to a virtual
// member holds 1 + its table offset, so every entry of both lists is checked
// at its position, with the parameter types the list gives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "interface/host_interface.h"
#include "interface/object.h"
#include "interface/zom_string.h"

namespace {

struct Slot {
  int pos;
  const char* name;
  uintptr_t ptr;  // the member pointer's two words
  uintptr_t adj;
};

template <class M>
Slot slot(int pos, const char* name, M member) {
  static_assert(sizeof(M) == 2 * sizeof(uintptr_t), "an Itanium member function pointer");
  uintptr_t words[2];
  std::memcpy(words, &member, sizeof words);
  return Slot{pos, name, words[0], words[1]};
}

#define SLOT(Class, pos, ret, name, params) slot(pos, #name, static_cast<ret(Class::*) params>(&Class::name)),
#define OBJECT_X(pos, ret, name, params, body) SLOT(ZOM_Object, pos, ret, name, params)
#define OBJECT_C(pos, ret, name, params) SLOT(ZOM_Object, pos, ret, name, params)
#define OBJECT_R(pos, name) SLOT(ZOM_Object, pos, void, name, ())
#define HOST_X(pos, ret, name, params, body) SLOT(ZOM_Host, pos, ret, name, params)
#define HOST_R(pos, name) SLOT(ZOM_Host, pos, void, name, ())

const Slot object_slots[] = {
    slot(0, "zomDestroy", &ZOM_Object::zomDestroy),
    ZOM_OBJECT_OPERATIONS(OBJECT_X, OBJECT_C, OBJECT_R)};
const Slot host_slots[] = {
    slot(0, "zomDestroy", &ZOM_Host::zomDestroy),
    ZOM_HOST_OPERATIONS(HOST_X, HOST_X, HOST_R)};
const Slot iterator_slots[] = {
    slot(0, "zomDestroy", &ZOM_Iterator::zomDestroy),
    slot(1, "getNext", &ZOM_Iterator::getNext),
    slot(2, "begin", &ZOM_Iterator::begin),
    slot(3, "end", &ZOM_Iterator::end),
};

template <size_t N>
void checkSlots(const Slot (&slots)[N], size_t expected_count) {
  ASSERT_EQ(N, expected_count);
  for (size_t i = 0; i < N; ++i) {
    const Slot& s = slots[i];
    SCOPED_TRACE(testing::Message() << "entry " << i << " " << s.name);
    EXPECT_EQ(s.pos, static_cast<int>(i)) << "the list's position is its place in the list";
    EXPECT_EQ(s.ptr, 1 + static_cast<uintptr_t>(s.pos) * sizeof(void*)) << "virtual, at its table offset";
    EXPECT_EQ(s.adj, 0u);
  }
}

// Runs of reserved entries: the first position, how many, and the group and
// first entry number of their names.
struct ReservedRun {
  int first;
  int count;
  int group;
  int number;
};

template <size_t N>
void checkReserved(const Slot (&slots)[N], std::initializer_list<ReservedRun> runs) {
  int reserved = 0;
  for (const ReservedRun& run : runs) {
    for (int i = 0; i < run.count; ++i) {
      std::string name = "vtable_entry_" + std::to_string(run.group) + "_" + std::to_string(run.number + i) + "_reserved";
      ASSERT_LT(static_cast<size_t>(run.first + i), N);
      EXPECT_EQ(slots[run.first + i].name, name) << "position " << run.first + i;
    }
    reserved += run.count;
  }
  // No other entry is reserved.
  int named = 0;
  for (const Slot& s : slots) named += std::strncmp(s.name, "vtable_entry_", 13) == 0;
  EXPECT_EQ(named, reserved);
}

}  // namespace

TEST(TableLayoutTest, ObjectListIsTheObjectTable) {
  checkSlots(object_slots, ZOM_OBJECT_TABLE_SIZE);
  checkReserved(object_slots, {{23, 11, 0, 21},
                               {58, 7, 1, 25},
                               {99, 13, 2, 35},
                               {115, 13, 3, 3},
                               {129, 15, 4, 1},
                               {161, 15, 5, 17},
                               {179, 5, 5, 35},
                               {193, 6, 6, 10}});
}

TEST(TableLayoutTest, HostListIsTheHostTable) {
  checkSlots(host_slots, ZOM_HOST_TABLE_SIZE);
  checkReserved(host_slots, {{10, 7, 0, 9},
                             {19, 6, 1, 2},
                             {29, 12, 2, 4},
                             {55, 18, 3, 14},
                             {74, 7, 4, 1},
                             {84, 7, 5, 3},
                             {96, 4, 6, 6},
                             {105, 5, 7, 5}});
  // The float form of zomStringScan comes first.
  EXPECT_STREQ(host_slots[26].name, "zomStringScan");
  EXPECT_EQ(slot(26, "", static_cast<int32_t (ZOM_Host::*)(ZOM_String*, float*)>(&ZOM_Host::zomStringScan)).ptr,
            host_slots[26].ptr);
}

TEST(TableLayoutTest, IteratorTable) { checkSlots(iterator_slots, 4); }
