// The host's integer, string and value arrays, laid out as the module fills
// them (interface/flat_entry.h). zomArrayAlloc(n, ...) replaces the contents
// with n empty elements: capacity n, count 0. Each array releases what it
// owns: its storage, its strings' owned buffers, and the objects its
// records own.
#pragma once

#include <cstdint>

#include "interface/flat_entry.h"

class HostIntArray : public ZOM_IntArrayLayout {
 public:
  HostIntArray();
  ~HostIntArray();
  void zomDestroy(uint32_t flags) override;
  uint32_t zomArrayAlloc(uint32_t n, uint32_t, uint32_t, uint32_t) override;
  uint32_t zomArrayGetNumElements() override;
  uint32_t zomArrayGetMaxElements() override;
  // An integer record for an index below the count; else the record is left as it was.
  void zomArrayGet(void* context, uint32_t index, ZOM_Value* result) override;

 private:
  void clear();
};

class HostStringArray : public ZOM_StringArrayLayout {
 public:
  HostStringArray();
  ~HostStringArray();
  void zomDestroy(uint32_t flags) override;
  uint32_t zomArrayAlloc(uint32_t n, uint32_t, uint32_t, uint32_t) override;
  uint32_t zomArrayGetNumElements() override;
  uint32_t zomArrayGetMaxElements() override;
  // A string record that borrows the element (delete flag 0).
  void zomArrayGet(void* context, uint32_t index, ZOM_Value* result) override;

 private:
  void clear();
};

class HostValueArray : public ZOM_ValueArrayLayout {
 public:
  HostValueArray();
  ~HostValueArray();
  void zomDestroy(uint32_t flags) override;
  uint32_t zomArrayAlloc(uint32_t n, uint32_t, uint32_t, uint32_t) override;
  uint32_t zomArrayGetNumElements() override;
  uint32_t zomArrayGetMaxElements() override;
  // A copy of the element that owns nothing.
  void zomArrayGet(void* context, uint32_t index, ZOM_Value* result) override;

 private:
  void clear();
};

// Makers for Host::setMaker.
ZOM_Object* makeHostIntArray();
ZOM_Object* makeHostStringArray();
ZOM_Object* makeHostValueArray();

// Test hook: after `allowed` more zomArrayAlloc calls of any host array,
// the next `count` fail.
void refuseHostArrayAlloc(uint32_t count, uint32_t allowed = 0);
