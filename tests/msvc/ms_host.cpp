/*
 * Plays the host for the plug-in tests: strings, arrays, a memory stream, class registration and
 * the loading of the DLL. assign and zomStreamReadString take their buffers from hostAllocate,
 * which records them in one shared table; hostRelease frees only what it finds there and counts
 * the rest in foreign_releases. zomCopy and zomOperatorI both build their text in a local array
 * and end in assign, so the result is an owned buffer of this host. Templates must be registered
 * before zomNewByID can make objects from them.
 */
#include "tests/msvc/ms_host.h"

int HostString::deletes = 0;
int foreign_releases = 0;

namespace {
// A null slot is free: hostAllocate fills the first one, and hostRelease clears it again before
// freeing the block.
void* allocated[1024];
}

char* hostAllocate(size_t size) {
  char* block = (char*)malloc(size);
  for (void*& slot : allocated)
    if (!slot) {
      slot = block;
      break;
    }
  return block;
}

bool hostHolds(const void* block) {
  for (void* slot : allocated)
    if (block && slot == block) return true;
  return false;
}

void hostRelease(void* block) {
  for (void*& slot : allocated)
    if (block && slot == block) {
      slot = 0;
      free(block);
      return;
    }
  ++foreign_releases;
}
int HostValueArray::deletes = 0;

HostString::HostString() {
  classID = MS_CLID_STRING;
  sizeFlags = 0;
  length = 0;
  key = 0xFFFFFFFFu;
  buffer = 0;
  reserved = 0;
}

HostString::~HostString() {
  if (buffer && (sizeFlags & MS_STRFLAG_OWNED)) hostRelease(buffer);
  buffer = 0;
}

void HostString::operator delete(void* block) {
  ++deletes;
  free(block);
}

void HostString::assign(const char* text) {
  size_t n = textLength(text) + 1;
  char* fresh = hostAllocate(n);
  for (size_t i = 0; i < n; ++i) fresh[i] = text[i];
  // Released only after the copy is complete, so text may point into the string's own old buffer.
  if (buffer && (sizeFlags & MS_STRFLAG_OWNED)) hostRelease(buffer);
  buffer = fresh;
  sizeFlags = (u32)n | MS_STRFLAG_OWNED;
  length = (u32)n;
  key = 0xFFFFFFFFu;
}

u32 HostString::zomCopy(MsObject* other) {
  if (!other || other->classID != MS_CLID_STRING) return 0;
  MsString* source = (MsString*)other;
  u32 n = source->buffer ? source->length : 0;
  // The length cannot be taken beyond the capacity, which sits in the low 24 bits of sizeFlags;
  // unmasked, the owned flag would make the capacity look huge.
  if (n > (source->sizeFlags & MS_STRING_SIZE_MASK)) n = source->sizeFlags & MS_STRING_SIZE_MASK;
  char text[256];
  u32 k = 0;
  for (; k < n && k + 1 < sizeof text && source->buffer[k]; ++k) text[k] = source->buffer[k];
  text[k] = 0;
  assign(text);
  return 1;
}

void HostString::zomOperatorI(i32 code, i32 n, MsValue*) {
  if (code != 1) return;
  char digits[12];
  decimal(n, digits);
  char joined[256];
  u32 k = 0;
  // length counts the zero, so "2.5E" with length 5 gives 4 characters here. The cap of 200 leaves
  // room for the digits and the zero.
  for (u32 i = 0; buffer && i + 1 < length && k < 200; ++i) joined[k++] = buffer[i];
  for (u32 i = 0; digits[i]; ++i) joined[k++] = digits[i];
  joined[k] = 0;
  assign(joined);
}

u32 HostIntArray::zomArrayAlloc(u32 n, u32, u32, u32) {
  elements = (u32*)calloc(n, sizeof(u32));
  capacity = elements ? n : 0;
  return elements ? 1 : 0;
}

HostStringArray::~HostStringArray() {
  for (u32 i = 0; i < capacity; ++i) elements[i].~HostString();
  free(elements);
}

u32 HostStringArray::zomArrayAlloc(u32 n, u32, u32, u32) {
  elements = (HostString*)calloc(n, sizeof(HostString));
  // calloc only supplies zeroed storage; constructing each element in place gives it its virtual
  // table, and the array's destructor undoes this by hand before free.
  for (u32 i = 0; elements && i < n; ++i) new (&elements[i]) HostString();
  capacity = elements ? n : 0;
  return elements ? 1 : 0;
}

HostValueArray::~HostValueArray() {
  for (u32 i = 0; i < capacity; ++i)
    if (elements[i].type > 2 && elements[i].deleteFlag && elements[i].value.object) delete elements[i].value.object;
  free(elements);
}

void HostValueArray::operator delete(void* block) {
  ++deletes;
  free(block);
}

u32 HostValueArray::zomArrayAlloc(u32 n, u32, u32, u32) {
  elements = (MsValue*)calloc(n, sizeof(MsValue));
  capacity = elements ? n : 0;
  return elements ? 1 : 0;
}

u32 HostStream::zomStreamReadI32() {
  u32 n = 0;
  // The lowest byte comes first: 78 56 34 12 in the stream reads as 0x12345678. Bytes past the end
  // read as 0.
  for (int i = 0; i < 4; ++i) n |= (u32)zomStreamReadI8() << (8 * i);
  return n;
}

void HostStream::zomStreamWriteI32(i32 n) {
  for (int i = 0; i < 4; ++i) put((u8)((u32)n >> (8 * i)));
}

i32 HostStream::zomStreamWriteString(MsString* s, u32 from, u32 count) {
  u32 k = 0;
  for (; s->buffer && k < count && from + k < s->length; ++k) put((u8)s->buffer[from + k]);
  return (i32)k;
}

i32 HostStream::zomStreamReadString(MsString* s, u32 limit) {
  // One byte over the limit, so a terminator still fits after limit bytes without a zero.
  char* fresh = hostAllocate(limit + 1);
  u32 k = 0;
  while (k < limit && at < size) {
    fresh[k] = (char)bytes[at++];
    if (fresh[k++] == 0) break;
  }
  if (k == 0 || fresh[k - 1] != 0) fresh[k++] = 0;
  // The string's old buffer is the string's business; this host only fills.
  s->buffer = fresh;
  s->sizeFlags = (limit + 1) | MS_STRFLAG_OWNED;
  s->length = k;
  s->key = 0xFFFFFFFFu;
  lastStringBuffer = fresh;
  if (onStringBuffer) onStringBuffer(fresh);
  return (i32)k;
}

TestHost::TestHost() {
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) isA[a][b] = a == b;
  printed[0] = 0;
}

u32 TestHost::zomRegisterClass(MsObject* templ, u32 how) {
  if (registered == 3) return 0;
  // IDs follow the order of registration: 64, 65, 66. zomNewByID subtracts 64 to find the template
  // again.
  templ->classID = 64 + registered;
  templates[registered] = templ;
  flags[registered] = how;
  ++registered;
  return 1;
}

MsObject* TestHost::zomNewByID(u32 clid) {
  // Tested before the switch, so a test can also refuse the built-in classes.
  if (clid == refuse) return 0;
  switch (clid) {
    case MS_CLID_STRING: return new HostString();
    case MS_CLID_INTARRAY: return new HostIntArray();
    case MS_CLID_STRINGARRAY: return new HostStringArray();
    case MS_CLID_VALUEARRAY: return new HostValueArray();
  }
  if (clid >= 64 && clid < 64 + registered) return templates[clid - 64]->zomNewObject();
  return 0;
}

void TestHost::zomPrint(const char* text) {
  ++prints;
  while (*text && printedLength + 1 < sizeof printed) printed[printedLength++] = *text++;
  printed[printedLength] = 0;
}

bool loadPlugin(Plugin& plugin, const char* path) {
  plugin.module = LoadLibraryA(path);
  if (!plugin.module) return false;
  plugin.init = plugin.symbol("ZOM_Init");
  plugin.exit = plugin.symbol("ZOM_Exit");
  plugin.objectCounter = (u32*)plugin.symbol("_ZN10ZOM_Object14object_counterE");
  return plugin.init && plugin.exit && plugin.objectCounter;
}
