// A host as one built with Microsoft's compiler would implement it: the host
// interface, strings whose buffers come from this program's C runtime,
// arrays, a memory stream, and the plug-in loaded with LoadLibraryA.
#pragma once

#include "tests/msvc/ms_interface.h"
#include "tests/msvc/ms_runtime.h"

const u32 MS_CLID_LONG = 5, MS_CLID_STRING = 12, MS_CLID_INTARRAY = 19, MS_CLID_STRINGARRAY = 21,
          MS_CLID_VALUEARRAY = 24;

// The buffers of this host's strings, from this program's C runtime. The
// host remembers what it allocated; a release of anything else is counted,
// and not passed to free, since it would be another runtime's block.
char* hostAllocate(size_t size);
void hostRelease(void* block);
// Whether `block` is a block this host allocated and has not released.
bool hostHolds(const void* block);
extern int foreign_releases;

// A string of this host. Its buffers come from this program's runtime and
// are marked owned, as a host marks what it allocated; the destructor frees
// a buffer marked owned with this runtime's free, as a host does.
class HostString : public MsString {
 public:
  HostString();
  ~HostString() override;
  // Operator ADD with an integer appends its decimal text (BigFloat's text
  // form writes its exponent so).
  void zomOperatorI(i32 code, i32 n, MsValue* result) override;
  // Copies another string's text (what its buffer holds of its length) into
  // a new buffer of this runtime; 0 for anything but a string.
  u32 zomCopy(MsObject* other) override;
  // Replaces the text with a copy in a new buffer of this runtime.
  void assign(const char* text);
  static void operator delete(void* block);
  static int deletes;  // storage freed through the deleting destructor
};

// The three array classes with the layouts the module writes into.
class HostIntArray : public MsObject {
 public:
  HostIntArray() { classID = MS_CLID_INTARRAY; }
  ~HostIntArray() override { free(elements); }
  u32 zomArrayAlloc(u32 n, u32, u32, u32) override;
  u32 word = 0;
  u32 capacity = 0;
  u32 count = 0;
  u32* elements = 0;
};

class HostStringArray : public MsObject {
 public:
  HostStringArray() { classID = MS_CLID_STRINGARRAY; }
  ~HostStringArray() override;
  u32 zomArrayAlloc(u32 n, u32, u32, u32) override;
  u32 capacity = 0;
  u32 count = 0;
  HostString* elements = 0;
};

class HostValueArray : public MsObject {
 public:
  HostValueArray() { classID = MS_CLID_VALUEARRAY; }
  ~HostValueArray() override;
  u32 zomArrayAlloc(u32 n, u32, u32, u32) override;
  static void operator delete(void* block);
  static int deletes;
  u32 capacity = 0;
  u32 count = 0;
  MsValue* elements = 0;
};

// A byte stream in memory: 32-bit words little-endian, a string as its
// bytes and its zero. The 64-bit operations answer and record fixed values.
class HostStream : public MsObject {
 public:
  HostStream() { classID = 30; }
  u32 zomIsStream() override { return 1; }
  u32 zomStreamEOF() override { return at >= size; }
  void zomStreamSeek(i32 by, u32 mode) override { at = mode == 1 ? at + (u32)by : (u32)by; }
  u8 zomStreamReadI8() override { return at < size ? bytes[at++] : 0; }
  void zomStreamWriteI8(u8 b) override { put(b); }
  u32 zomStreamReadI32() override;
  void zomStreamWriteI32(i32 n) override;
  i32 zomStreamWriteString(MsString* s, u32 from, u32 count) override;
  // Reads up to and with the zero into `s`, in a buffer of this runtime
  // marked owned, as a host that fills a string does.
  i32 zomStreamReadString(MsString* s, u32 limit) override;
  i32 zomStreamGetErrorCode() override { return 0; }
  u64 zomStreamReadI64() override { return 0x0123456789ABCDEFull; }
  void zomStreamWriteI64(i64 v) override { written64 = v; }
  void put(u8 b) {
    if (size < sizeof bytes) bytes[size++] = b;
  }
  u8 bytes[512];
  u32 size = 0;
  u32 at = 0;
  i64 written64 = 0;
  void* lastStringBuffer = 0;  // the buffer zomStreamReadString last put in place
  void (*onStringBuffer)(void* buffer) = 0;  // told of each such buffer as it is made
};

class TestHost : public MsHost {
 public:
  TestHost();
  u32 zomRegisterClass(MsObject* templ, u32 flags) override;
  MsObject* zomNewByID(u32 clid) override;
  void zomPrint(const char* text) override;

  MsObject* templates[3] = {};
  u32 flags[3] = {};
  u32 registered = 0;
  u32 refuse = 0;      // a class ID zomNewByID answers null for
  char printed[4096];  // everything zomPrint received
  u32 printedLength = 0;
  u32 prints = 0;
};

// The plug-in, loaded and with its entry points found.
struct Plugin {
  void* module;
  void* init;
  void* exit;
  u32* objectCounter;  // ZOM_Object::object_counter, exported under g++'s name
  void* symbol(const char* name) const { return GetProcAddress(module, name); }
};
bool loadPlugin(Plugin& plugin, const char* path);
