// Which heap a string buffer goes back to, seen from a host built with
// Microsoft's compiler. This program is linked against one C runtime
// (MS_RUNTIME names it) and makes its strings' buffers with that runtime's
// malloc, marked owned, as a host marks what it allocated; its strings free
// an owned buffer with that runtime's free. It watches every free that
// ravlo.dll makes (through the DLL's own import of free) and checks that
// - a buffer the module allocates for a host string is not marked owned, so
//   this host never frees it with its runtime;
// - the module never frees a buffer this host allocated, whether it replaces
//   it in a host string or finds it in a string of its own;
// - the module does free the buffers it allocated itself once it lets go
//   of them;
// - nothing this host lets go of (a string's buffer marked owned) is a block
//   of another runtime.
#include "tests/msvc/ms_host.h"

#ifndef MS_RUNTIME
#error "MS_RUNTIME names the C runtime this program is linked against"
#endif

namespace {

TestHost* host;
Plugin plugin;

// --- the module's frees, watched ---

typedef void(__cdecl* FreeFunction)(void*);
FreeFunction module_free;
const void* watched[8];
int freed[8];

void __cdecl watchingFree(void* block) {
  for (int i = 0; i < 8; ++i)
    if (block && block == watched[i]) ++freed[i];
  module_free(block);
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

// The module fills a host string: its buffer is not marked owned, so this
// host leaves it alone; the module frees it when it replaces it.
void moduleBufferInHostString() {
  MsObject* o = make(0);
  o->zomValueOfI(12345);
  HostString* s = new HostString();
  MS_CHECK_EQ(o->zomToString(s), 1);
  MS_CHECK_TEXT(s->buffer, "12345");
  MS_CHECK_EQ(s->sizeFlags & MS_STRFLAG_OWNED, 0);
  int first = watch(s->buffer);
  o->zomValueOfI(-1234567);
  MS_CHECK_EQ(o->zomToString(s), 1);
  MS_CHECK_TEXT(s->buffer, "-1234567");
  MS_CHECK_EQ(s->sizeFlags & MS_STRFLAG_OWNED, 0);
  MS_CHECK_EQ(freed[first], 1);  // the module's own buffer, released by the module
  delete s;                      // frees nothing: the text stays allocated
  delete o;
}

// The module replaces a buffer this host allocated and marked owned: it
// drops it without freeing it, and it stays a live block of this runtime.
void hostBufferReplacedByModule() {
  MsObject* o = make(0);
  o->zomValueOfI(987654321);
  HostString* s = new HostString();
  s->assign("ab");
  char* mine = s->buffer;
  int k = watch(mine);
  MS_CHECK_EQ(o->zomToString(s), 1);
  MS_CHECK_TEXT(s->buffer, "987654321");
  MS_CHECK(s->buffer != mine);
  MS_CHECK_EQ(freed[k], 0);
  MS_CHECK_EQ(_msize(mine), 3);
  hostRelease(mine);
  delete s;
  delete o;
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

// A BigFloat's text: the module writes the digits, this host's string
// appends the exponent (its own code, its own buffer) and lets go of the
// module's buffer, which it must not free.
void hostAppendsToModuleText() {
  MsObject* f = make(2);
  f->zomValueOfF64(-2048.5);
  HostString* s = new HostString();
  MS_CHECK_EQ(f->zomToString(s), 1);
  MS_CHECK_TEXT(s->buffer, "-2.0485E3");
  delete s;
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
  if (!module_free) {
    say("ravlo.dll imports no free from msvcrt.dll\n");
    ExitProcess(101);
  }
  host = new TestHost();
  ((void(__cdecl*)(MsHost*))plugin.init)(host);
  say("the runtimes' heaps\n");
  runtimeHeaps();
  say("a module buffer in a host string\n");
  moduleBufferInHostString();
  say("a host buffer the module replaces\n");
  hostBufferReplacedByModule();
  say("a host buffer in a string of the module\n");
  hostBufferInModuleString();
  say("a module text this host appends to\n");
  hostAppendsToModuleText();
  // Nothing this host let go of came from another runtime.
  MS_CHECK_EQ(foreign_releases, 0);
  ((void(__cdecl*)())plugin.exit)();
  finish("msvc heaps (" MS_RUNTIME ")");
}
