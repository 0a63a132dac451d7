// Which heap a string buffer goes back to, seen from a host built with
// Microsoft's compiler. This program is linked against one C runtime
// (MS_RUNTIME names it) and makes its strings' buffers with that runtime's
// malloc, marked owned, as a host marks what it allocated; its strings free
// an owned buffer with that runtime's free and copy another string with
// zomCopy into a buffer of their own. It watches every allocation and free
// that ravlo.dll makes (through the DLL's own imports) and checks that
// - the text the module writes into a host string (zomToString, "getString")
//   ends up in a buffer of this host, so that nothing the module allocated
//   is left behind once this host deletes its strings, however many;
// - the module never frees a buffer this host allocated, whether one of a
//   host string or one it finds in a string of its own;
// - a host string that refuses the copy keeps what it had, and the text
//   form answers 0;
// - nothing this host lets go of (a string's buffer marked owned) is a block
//   of another runtime.
#include "tests/msvc/ms_host.h"

#ifndef MS_RUNTIME
#error "MS_RUNTIME names the C runtime this program is linked against"
#endif

namespace {

TestHost* host;
Plugin plugin;

// --- the module's allocations and frees, watched ---

typedef void(__cdecl* FreeFunction)(void*);
typedef void*(__cdecl* MallocFunction)(size_t);
typedef void*(__cdecl* CallocFunction)(size_t, size_t);
typedef void*(__cdecl* ReallocFunction)(void*, size_t);
FreeFunction module_free;
MallocFunction module_malloc;
CallocFunction module_calloc;
ReallocFunction module_realloc;
const void* watched[8];
int freed[8];
// Blocks the module allocated less blocks it freed, since the hooks went in.
int module_blocks;

void __cdecl watchingFree(void* block) {
  for (int i = 0; i < 8; ++i)
    if (block && block == watched[i]) ++freed[i];
  if (block) --module_blocks;
  module_free(block);
}

void* __cdecl countingMalloc(size_t size) {
  void* block = module_malloc(size);
  if (block) ++module_blocks;
  return block;
}

void* __cdecl countingCalloc(size_t count, size_t size) {
  void* block = module_calloc(count, size);
  if (block) ++module_blocks;
  return block;
}

void* __cdecl countingRealloc(void* block, size_t size) {
  void* moved = module_realloc(block, size);
  if (!block && moved) ++module_blocks;
  if (block && size == 0) --module_blocks;  // realloc to 0 frees
  return moved;
}

int watch(const void* block) {
  for (int i = 0; i < 8; ++i)
    if (!watched[i]) {
      watched[i] = block;
      freed[i] = 0;
      return i;
    }
  return 0;
}

bool sameTextNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a >= 'A' && *a <= 'Z' ? (char)(*a + 32) : *a;
    char y = *b >= 'A' && *b <= 'Z' ? (char)(*b + 32) : *b;
    if (x != y) return false;
    if (!x) return true;
  }
}

// Points the DLL's import of `name` from `dll` at `replacement`; answers
// what it pointed at before, or null.
void* redirectImport(void* module, const char* dll, const char* name, void* replacement) {
  u8* base = (u8*)module;
  u32 pe = *(u32*)(base + 0x3C);
  u32 imports = *(u32*)(base + pe + 24 + 96 + 8);  // PE32 optional header, import directory
  for (u32* d = (u32*)(base + imports); d[3]; d += 5) {
    if (!sameTextNoCase((const char*)(base + d[3]), dll)) continue;
    u32* names = (u32*)(base + (d[0] ? d[0] : d[4]));
    void** slots = (void**)(base + d[4]);
    for (u32 i = 0; names[i]; ++i) {
      if (names[i] & 0x80000000u) continue;
      if (!sameText((const char*)(base + names[i] + 2), name)) continue;
      u32 old_protection;
      VirtualProtect(&slots[i], sizeof(void*), 0x04, &old_protection);  // PAGE_READWRITE
      void* before = slots[i];
      slots[i] = replacement;
      VirtualProtect(&slots[i], sizeof(void*), old_protection, &old_protection);
      return before;
    }
  }
  return 0;
}

MsObject* make(int k) { return host->templates[k]->zomNewObject(); }

// What the rule rests on, as this system has it: the heap of this program's
// runtime, of the module's (msvcrt.dll) and the process heap. Only a host on
// msvcrt.dll itself shares the module's heap.
typedef void*(__cdecl* HeapHandleFunction)();
void runtimeHeaps() {
  HeapHandleFunction host_heap = (HeapHandleFunction)GetProcAddress(GetModuleHandleA(MS_RUNTIME ".dll"), "_get_heap_handle");
  HeapHandleFunction module_heap = (HeapHandleFunction)GetProcAddress(GetModuleHandleA("msvcrt.dll"), "_get_heap_handle");
  MS_CHECK(host_heap && module_heap);
  if (!host_heap || !module_heap) return;
  void* process = GetProcessHeap();
  say("  %s: its heap %p, the module's %p, the process heap %p\n", MS_RUNTIME, host_heap(), module_heap(), process);
  if (sameText(MS_RUNTIME, "msvcrt")) MS_CHECK(host_heap() == module_heap());
}

// "getString" of an object: a host string the module asked for and filled,
// owned by the record.
typedef void(__cdecl* GetStringEntry)(MsObject*, MsValue*);
MsString* getString(MsObject* o) {
  const char** names = o->zomMethodGetNames();
  for (u32 i = 0; i < o->zomMethodGetNum(); ++i)
    if (sameText(names[i], "getString")) {
      MsValue record = {};
      ((GetStringEntry)o->zomMethodGetAdr()[i])(o, &record);
      MS_CHECK(record.type == 4 && record.deleteFlag == 1 && record.value.string);
      return record.value.string;
    }
  MS_CHECK(!"a getString method");
  return 0;
}

// A text in a host string is in a buffer of this host, marked owned.
void checkHostText(MsString* s, const char* text) {
  MS_CHECK(s != 0);
  if (!s) return;
  MS_CHECK_TEXT(s->buffer, text);
  MS_CHECK(hostHolds(s->buffer));
  MS_CHECK(s->sizeFlags & MS_STRFLAG_OWNED);
}

// Texts written into host strings, again and again: once this host has
// deleted the strings, the module has no more blocks than before.
void textsLeaveNoModuleBlock() {
  struct Case {
    int k;  // 0 BigInt, 1 BigRat, 2 BigFloat
    double value;
    const char* text;
  } cases[] = {
      {0, -1234567, "-1234567"}, {1, 0.375, "3/8"}, {2, -2048.5, "-2.0485E3"},
      {2, 0.375, "3.75E-1"},     {2, 1.5, "1.5"},   {2, 0, "0."},
  };
  for (const Case& c : cases) {
    say("  %s: %s\n", c.k == 0 ? "BigInt" : c.k == 1 ? "BigRat" : "BigFloat", c.text);
    MsObject* o = make(c.k);
    o->zomValueOfF64(c.value);
    int before = 0;
    for (int round = 0; round <= 100; ++round) {
      if (round == 1) before = module_blocks;  // after one round of warming up
      HostString* s = new HostString();
      MS_CHECK_EQ(o->zomToString(s), 1);
      checkHostText(s, c.text);
      delete s;
      MsString* made = getString(o);
      checkHostText(made, c.text);
      delete made;
    }
    MS_CHECK_EQ(module_blocks, before);
    delete o;
  }
}

// A host buffer in the string the module fills: the module leaves it to
// this host, whose zomCopy replaces it and releases it with its own free.
void hostBufferReplacedByCopy() {
  MsObject* o = make(0);
  o->zomValueOfI(987654321);
  HostString* s = new HostString();
  s->assign("ab");
  char* mine = s->buffer;
  int k = watch(mine);
  int before = module_blocks;
  MS_CHECK_EQ(o->zomToString(s), 1);
  checkHostText(s, "987654321");
  MS_CHECK_EQ(freed[k], 0);
  MS_CHECK(!hostHolds(mine));  // released by this host, not left behind
  MS_CHECK_EQ(module_blocks, before);
  delete s;
  delete o;
}

// A host string whose zomCopy refuses: the text form answers 0, the string
// keeps its text and buffer, and the module keeps nothing of its own text.
class RefusingString : public HostString {
 public:
  u32 zomCopy(MsObject*) override { return 0; }
};

void refusedCopy() {
  for (int k = 0; k < 3; ++k) {
    MsObject* o = make(k);
    o->zomValueOfF64(-2048.5);
    RefusingString* s = new RefusingString();
    s->assign("ab");
    char* mine = s->buffer;
    int before = module_blocks;
    MS_CHECK_EQ(o->zomToString(s), 0);
    MS_CHECK(s->buffer == mine);
    MS_CHECK_TEXT(s->buffer, "ab");
    MS_CHECK_EQ(s->length, 3);
    MS_CHECK_EQ(s->sizeFlags, 3 | MS_STRFLAG_OWNED);
    MS_CHECK_EQ(module_blocks, before);
    delete s;
    delete o;
  }
}

int host_buffer;
void watchHostBuffer(void* buffer) { host_buffer = watch(buffer); }

// A buffer this host's stream puts into a string of the module (the class
// name read before a BigFloat record) is left to this host too.
void hostBufferInModuleString() {
  MsObject* f = make(2);
  f->zomValueOfF64(0.375);
  HostStream stream;
  f->zomSerialize(&stream, 1);
  MsObject* back = make(2);
  stream.at = 0;
  stream.onStringBuffer = watchHostBuffer;
  MS_CHECK_EQ(back->zomDeserialize(&stream, 1), 1);
  double d = 0;
  back->zomScanF64(&d);
  MS_CHECK(d == 0.375);
  void* mine = stream.lastStringBuffer;
  MS_CHECK(mine != 0 && mine == watched[host_buffer]);
  MS_CHECK_EQ(freed[host_buffer], 0);
  MS_CHECK_EQ(_msize(mine), 65);
  hostRelease(mine);

  // A header naming another class: read, then stepped back over.
  HostStream other;
  HostString name;
  name.assign("BigInt");
  other.zomStreamWriteString(&name, 0, name.length);
  other.onStringBuffer = watchHostBuffer;
  MS_CHECK_EQ(back->zomDeserialize(&other, 1), 0);
  MS_CHECK_EQ(other.at, 0);
  mine = other.lastStringBuffer;
  MS_CHECK(mine != 0 && mine == watched[host_buffer]);
  MS_CHECK_EQ(freed[host_buffer], 0);
  MS_CHECK_EQ(_msize(mine), 65);
  hostRelease(mine);
  delete back;
  delete f;
}

}  // namespace

extern "C" void heapMain() {
  const char* path = commandArgument();
  if (!loadPlugin(plugin, path)) {
    say("cannot load %s\n", path);
    ExitProcess(100);
  }
  module_free = (FreeFunction)redirectImport(plugin.module, "msvcrt.dll", "free", (void*)&watchingFree);
  module_malloc = (MallocFunction)redirectImport(plugin.module, "msvcrt.dll", "malloc", (void*)&countingMalloc);
  module_calloc = (CallocFunction)redirectImport(plugin.module, "msvcrt.dll", "calloc", (void*)&countingCalloc);
  module_realloc = (ReallocFunction)redirectImport(plugin.module, "msvcrt.dll", "realloc", (void*)&countingRealloc);
  if (!module_free || !module_malloc || !module_calloc || !module_realloc) {
    say("ravlo.dll imports not all of malloc, calloc, realloc and free from msvcrt.dll\n");
    ExitProcess(101);
  }
  host = new TestHost();
  ((void(__cdecl*)(MsHost*))plugin.init)(host);
  say("the runtimes' heaps\n");
  runtimeHeaps();
  say("texts in host strings leave no module block\n");
  textsLeaveNoModuleBlock();
  say("a host buffer in the string the module fills\n");
  hostBufferReplacedByCopy();
  say("a host string that refuses the copy\n");
  refusedCopy();
  say("a host buffer in a string of the module\n");
  hostBufferInModuleString();
  // Nothing this host let go of came from another runtime.
  MS_CHECK_EQ(foreign_releases, 0);
  ((void(__cdecl*)())plugin.exit)();
  finish("msvc heaps (" MS_RUNTIME ")");
}
