/*
 * Implements three arrays with one life cycle: zomArrayAlloc empties the array and makes new
 * storage, whoever fills it sets elements and count directly, and zomArrayGet reads below count.
 * capacity tells how many elements exist, so cleanup goes by capacity, not count. A failed
 * allocation leaves the array empty. One pair of counters, shared by the three kinds, lets tests
 * make allocations fail.
 */
#include "host/host_arrays.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "host/host_string.h"

// Elements are built as HostString but reached through the layout's element type; unequal sizes
// would put those after the first at a wrong address.
static_assert(sizeof(HostString) == sizeof(ZOM_String), "string array elements are laid out as ZOM_String");

namespace {

uint32_t allowed_allocs = 0;
uint32_t refused_allocs = 0;

// Allowed calls are used up before refusals: after refuseHostArrayAlloc(2, 1) one call passes, the
// next two fail, and later ones pass.
bool refuseThisAlloc() {
  if (allowed_allocs) {
    --allowed_allocs;
    return false;
  }
  if (!refused_allocs) return false;
  --refused_allocs;
  return true;
}

}  // namespace

void refuseHostArrayAlloc(uint32_t count, uint32_t allowed) {
  refused_allocs = count;
  allowed_allocs = count ? allowed : 0;
}

// HostIntArray

HostIntArray::HostIntArray() {
  classID = ZOM_CLID_INTARRAY;
  word1 = 0;
  capacity = 0;
  count = 0;
  elements = nullptr;
}

HostIntArray::~HostIntArray() { clear(); }

void HostIntArray::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(HostIntArray)

void HostIntArray::clear() {
  std::free(elements);
  elements = nullptr;
  capacity = 0;
  count = 0;
}

uint32_t HostIntArray::zomArrayAlloc(uint32_t n, uint32_t, uint32_t, uint32_t) {
  clear();
  // A request for 0 elements returns before refuseThisAlloc and so doesn't use up a refusal.
  if (n == 0 || refuseThisAlloc()) return 0;
  // calloc zeroes the elements and fails if the byte count overflows.
  elements = static_cast<uint32_t*>(std::calloc(n, sizeof *elements));
  if (!elements) return 0;
  capacity = n;
  return 1;
}

uint32_t HostIntArray::zomArrayGetNumElements() { return count; }
uint32_t HostIntArray::zomArrayGetMaxElements() { return capacity; }

void HostIntArray::zomArrayGet(void*, uint32_t index, ZOM_Value* result) {
  if (result && index < count) result->initInt(static_cast<int32_t>(elements[index]));
}

// HostStringArray

HostStringArray::HostStringArray() {
  classID = ZOM_CLID_STRINGARRAY;
  capacity = 0;
  count = 0;
  elements = nullptr;
}

HostStringArray::~HostStringArray() { clear(); }

void HostStringArray::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(HostStringArray)

void HostStringArray::clear() {
  if (elements) {
    HostString* strings = static_cast<HostString*>(elements);
    // The elements were built in raw storage from operator new, so each is destroyed by hand
    // before the block is released.
    for (uint32_t i = 0; i < capacity; ++i) strings[i].HostString::~HostString();
    ::operator delete(static_cast<void*>(strings));
  }
  elements = nullptr;
  capacity = 0;
  count = 0;
}

uint32_t HostStringArray::zomArrayAlloc(uint32_t n, uint32_t, uint32_t, uint32_t) {
  clear();
  // The 64-bit product exposes a size that a 32-bit size_t can't hold: 0x10000000 elements of,
  // say, 16 bytes would come out as 0.
  uint64_t bytes = uint64_t{n} * sizeof(HostString);
  if (n == 0 || bytes > SIZE_MAX || refuseThisAlloc()) return 0;
  void* storage = ::operator new(static_cast<size_t>(bytes), std::nothrow);
  if (!storage) return 0;
  HostString* strings = static_cast<HostString*>(storage);
  for (uint32_t i = 0; i < n; ++i) new (&strings[i]) HostString();
  elements = strings;
  capacity = n;
  return 1;
}

uint32_t HostStringArray::zomArrayGetNumElements() { return count; }
uint32_t HostStringArray::zomArrayGetMaxElements() { return capacity; }

void HostStringArray::zomArrayGet(void*, uint32_t index, ZOM_Value* result) {
  // The record points into the array, so it holds only until the next zomArrayAlloc or the array's
  // end.
  if (result && index < count) result->initString(&elements[index], 0);
}

// HostValueArray

HostValueArray::HostValueArray() {
  classID = ZOM_CLID_VALUEARRAY;
  capacity = 0;
  count = 0;
  elements = nullptr;
}

HostValueArray::~HostValueArray() { clear(); }

void HostValueArray::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(HostValueArray)

void HostValueArray::clear() {
  if (elements) {
    // zomArrayAlloc made every record void, so unset can also run on those never filled.
    for (uint32_t i = 0; i < capacity; ++i) elements[i].unset();
    delete[] elements;
  }
  elements = nullptr;
  capacity = 0;
  count = 0;
}

uint32_t HostValueArray::zomArrayAlloc(uint32_t n, uint32_t, uint32_t, uint32_t) {
  clear();
  if (n == 0 || refuseThisAlloc()) return 0;
  elements = new (std::nothrow) ZOM_Value[n];
  if (!elements) return 0;
  for (uint32_t i = 0; i < n; ++i) elements[i].initVoid();
  capacity = n;
  return 1;
}

uint32_t HostValueArray::zomArrayGetNumElements() { return count; }
uint32_t HostValueArray::zomArrayGetMaxElements() { return capacity; }

void HostValueArray::zomArrayGet(void*, uint32_t index, ZOM_Value* result) {
  if (!result || index >= count) return;
  *result = elements[index];
  // The array stays the owner; with the flag kept, the copy and clear would both release the same
  // object.
  result->deleteFlag = 0;
}

ZOM_Object* makeHostIntArray() { return new (std::nothrow) HostIntArray(); }
ZOM_Object* makeHostStringArray() { return new (std::nothrow) HostStringArray(); }
ZOM_Object* makeHostValueArray() { return new (std::nothrow) HostValueArray(); }
