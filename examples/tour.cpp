// A short tour of the three number classes, driven the way a host drives
// them: objects from the class templates' factories, operators by table
// position, script methods through the method table.
//
//   build/examples/tour [path/to/ravlo.so]
#include <cstdio>
#include <cstring>
#include <string>

#include "host/host.h"
#include "host/host_string.h"
#include "host/memory_stream.h"
#include "host/plugin_loader.h"
#include "interface/object.h"

namespace {

// Positions in the table of every object.
enum : int {
  kDestroy = 0,
  kNewObject = 3,
  kMethodGetNum = 9,
  kMethodGetNames = 10,
  kMethodGetAdr = 16,
  kOperator = 36,
  kToString = 48,
  kOperatorI = 50,
  kSerialize = 113,
  kDeserialize = 114,
};

// A position is called as a member: the object first, in the convention of
// members on this target (ZOM_MEMBER_CALL, thiscall on 32-bit Windows).
template <class R, class... A>
R callAt(void* object, int pos, A... args) {
  using Fn = R(ZOM_MEMBER_CALL*)(void*, A...);
  return reinterpret_cast<Fn>((*reinterpret_cast<void***>(object))[pos])(object, args...);
}

Host host;

ZOM_Object* make(const char* class_name) {
  ZOM_Object* templ = host.zomGetClassTemplateByID(host.zomGetClassIDByName(class_name));
  return templ ? callAt<ZOM_Object*>(templ, kNewObject) : nullptr;
}

// The entry of a script method, found by name as a host finds it.
void* method(ZOM_Object* object, const char* name) {
  uint32_t count = callAt<uint32_t>(object, kMethodGetNum);
  const char** names = callAt<const char**>(object, kMethodGetNames);
  void** entries = callAt<void**>(object, kMethodGetAdr);
  for (uint32_t i = 0; i < count; ++i)
    if (std::strcmp(names[i], name) == 0) return entries[i];
  return nullptr;
}

// A method with one int parameter and no result ("setBase", "setDigits", ...).
void callWithInt(ZOM_Object* object, const char* name, int32_t n) {
  ZOM_Cell cell;
  cell.word = 0;
  cell.i = n;
  _zommemptr cells;
  cells.cells = &cell;
  reinterpret_cast<void (*)(void*, _zommemptr)>(method(object, name))(object, cells);
}

// The text form, through "getString": a new host string the caller owns.
std::string text(ZOM_Object* object) {
  ZOM_Value result;
  reinterpret_cast<void (*)(void*, ZOM_Value*)>(method(object, "getString"))(object, &result);
  std::string s = result.value.string && result.value.string->buffer ? result.value.string->buffer : "";
  result.unset();
  return s;
}

// Sets an object from text with the assignment operator and a host string.
void assign(ZOM_Object* object, const char* digits) {
  HostString s;
  s.copy(digits);
  ZOM_Value unused;
  callAt<void>(object, kOperator, int32_t{ZOM_OP_ASSIGN}, static_cast<ZOM_Object*>(&s), &unused);
}

void op(ZOM_Object* object, int32_t code, int32_t n) {
  ZOM_Value unused;
  callAt<void>(object, kOperatorI, code, n, &unused);
}

void op(ZOM_Object* object, int32_t code, ZOM_Object* operand) {
  ZOM_Value unused;
  callAt<void>(object, kOperator, code, operand, &unused);
}

}  // namespace

int main(int argc, char** argv) {
  PluginLoader plugin;
  if (!plugin.open(argc > 1 ? argv[1] : defaultPluginPath())) {
    std::fprintf(stderr, "tour: %s\n", plugin.error().c_str());
    return 1;
  }
  host.echo = true;
  plugin.init(&host);

  // BigInt: 30! and 2^100, in decimal and in base 16.
  ZOM_Object* n = make("BigInt");
  op(n, ZOM_OP_ASSIGN, 1);
  for (int32_t i = 2; i <= 30; ++i) op(n, ZOM_OP_MUL, i);
  std::printf("30!          = %s\n", text(n).c_str());
  op(n, ZOM_OP_ASSIGN, 1);
  op(n, ZOM_OP_SHL, 100);
  callWithInt(n, "setBase", 16);
  std::printf("2^100 (hex)  = %s\n", text(n).c_str());

  // BigRat: exact sums, and a comparison written into a record.
  ZOM_Object* q = make("BigRat");
  ZOM_Object* sixth = make("BigRat");
  assign(q, "1/3");
  assign(sixth, "1/6");
  op(q, ZOM_OP_ADD, sixth);
  ZOM_Value answer;
  callAt<void>(q, kOperatorI, int32_t{ZOM_OP_CLT}, int32_t{1}, &answer);
  std::printf("1/3 + 1/6    = %s (below 1: %d)\n", text(q).c_str(), answer.value.i);

  // BigFloat: 1/7 at 256 bits, 40 digits.
  ZOM_Object* f = make("BigFloat");
  callWithInt(f, "setPrecision", 256);
  callWithInt(f, "setDigits", 40);
  op(f, ZOM_OP_ASSIGN, 1);
  op(f, ZOM_OP_DIV, 7);
  std::printf("1/7          = %s\n", text(f).c_str());

  // ...written to a stream with its class-name header and read back.
  MemoryStream stream;
  callAt<void>(f, kSerialize, static_cast<ZOM_Object*>(&stream), 1u);
  ZOM_Object* g = make("BigFloat");
  callWithInt(g, "setDigits", 40);
  stream.zomStreamSetOffset(0);
  uint32_t read = callAt<uint32_t>(g, kDeserialize, static_cast<ZOM_Object*>(&stream), 1u);
  std::printf("read back    = %s (%u bytes, result %u)\n", text(g).c_str(), stream.zomStreamGetSize(), read);

  for (ZOM_Object* o : {n, q, sixth, f, g}) callAt<void>(o, kDestroy, 1u);
  plugin.close();
  return 0;
}
