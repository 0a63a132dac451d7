// The dynamic symbols of ravlo.so are exactly the interface: the two entry
// points and the flat functions under their plain names, Object__operator,
// and the members, tables and type records of the exported interface
// classes. Nothing of GMP, of the number classes or of any helper.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "host/plugin_loader.h"
#include "interface/host_interface.h"
#include "interface/object.h"
#include "tests/support/sanitizer.h"

namespace {

struct Symbol {
  char type;
  unsigned long long size;  // 0 when nm gives none
};

std::string demangle(const std::string& name) {
  if (name.compare(0, 2, "_Z") != 0) return name;
  int status = 0;
  char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  std::string result = status == 0 && text ? text : name;
  std::free(text);
  return result;
}

// The size a symbol of `bytes` shows: AddressSanitizer adds a redzone.
void expectSymbolSize(unsigned long long size, unsigned long long bytes) {
  if (RAVLO_ASAN)
    EXPECT_GE(size, bytes);
  else
    EXPECT_EQ(size, bytes);
}

// Demangled name -> symbol, read with `nm -D -S --defined-only`.
std::map<std::string, Symbol> dynamicSymbols(const char* path) {
  std::map<std::string, Symbol> symbols;
  std::string command = std::string(RAVLO_NM) + " -D -S --defined-only '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return symbols;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream in(line);
    std::string address, second, third, fourth;
    in >> address >> second >> third;
    Symbol s{0, 0};
    std::string name;
    if (in >> fourth) {  // address size type name
      s.size = std::strtoull(second.c_str(), nullptr, 16);
      s.type = third[0];
      name = fourth;
    } else {  // address type name
      s.type = second[0];
      name = third;
    }
    if (!name.empty()) symbols[demangle(name)] = s;
  }
  pclose(pipe);
  return symbols;
}

const char* const interface_classes[] = {
    "ZOM_Object",      "ZOM_Iterator",   "ZOM_Value",        "ZOM_TypeS",          "ZOM_ValueS",
    "ZOM_String",      "ZOM_Host",       "ZOM_ValueObject",  "ZOM_StreamBase",     "ZOM_Buffer",
    "ZOM_List",        "ZOM_ListNode",   "ZOM_TreeNode",     "ZOM_Event",          "ZOM_UnsignedByte",
    "ZOM_Byte",        "ZOM_Boolean",    "ZOM_UnsignedShort", "ZOM_Short",         "ZOM_UnsignedInteger",
    "ZOM_Integer",     "ZOM_Long",       "ZOM_Float",        "ZOM_Double",
};

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Whether a demangled name belongs to the interface.
bool isInterface(const std::string& name) {
  if (name == "ZOM_Init" || name == "ZOM_Exit" || name == "Object__operator") return true;
  if (startsWith(name, "zom_object_") && name.find_first_of(":( ") == std::string::npos) return true;
  for (const char* c : interface_classes) {
    std::string cls = c;
    if (startsWith(name, cls + "::") || name == "vtable for " + cls || name == "typeinfo for " + cls ||
        name == "typeinfo name for " + cls)
      return true;
  }
  return false;
}

class ExportsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { symbols = new std::map<std::string, Symbol>(dynamicSymbols(defaultPluginPath())); }
  static void TearDownTestSuite() {
    delete symbols;
    symbols = nullptr;
  }
  static std::map<std::string, Symbol>* symbols;

  // The symbol of a member whose demangled name starts with `prefix`.
  static bool hasMember(const std::string& prefix) {
    auto it = symbols->lower_bound(prefix);
    return it != symbols->end() && startsWith(it->first, prefix);
  }
};
std::map<std::string, Symbol>* ExportsTest::symbols = nullptr;

}  // namespace

TEST_F(ExportsTest, NothingButTheInterface) {
  ASSERT_GT(symbols->size(), 300u) << "could not read the symbols of " << defaultPluginPath();
  for (const auto& entry : *symbols) {
    const std::string& name = entry.first;
    EXPECT_TRUE(isInterface(name)) << "exported but not interface: " << name;
    for (const char* internal : {"__gmp", "BigInt", "BigRat", "BigFloat", "NumberObject", "MethodTable",
                                 "TemplateHolder", "module_host", "clid_"})
      EXPECT_EQ(name.find(internal), std::string::npos) << name;
  }
}

TEST_F(ExportsTest, EntryPointsAndDataUnderTheirNames) {
  struct Expected {
    const char* name;
    const char* types;  // acceptable nm types
  } expected[] = {
      {"ZOM_Init", "T"},
      {"ZOM_Exit", "T"},
      {"Object__operator", "T"},
      {"ZOM_Object::object_counter", "BD"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    auto it = symbols->find(e.name);
    ASSERT_NE(it, symbols->end());
    EXPECT_NE(std::string(e.types).find(it->second.type), std::string::npos) << it->second.type;
  }
  expectSymbolSize(symbols->at("ZOM_Object::object_counter").size, 4);
}

TEST_F(ExportsTest, TablesHaveTheirPositionsAndNoMore) {
  // A table record: offset to top, type record, then the positions.
  struct Table {
    const char* cls;
    unsigned positions;
  } tables[] = {{"ZOM_Object", 201}, {"ZOM_String", 201}, {"ZOM_Iterator", 4}, {"ZOM_Host", 110}};
  for (const Table& t : tables) {
    SCOPED_TRACE(t.cls);
    auto it = symbols->find(std::string("vtable for ") + t.cls);
    ASSERT_NE(it, symbols->end());
    expectSymbolSize(it->second.size, (2 + t.positions) * sizeof(void*));
    EXPECT_EQ(symbols->count(std::string("typeinfo for ") + t.cls), 1u);
  }
}

TEST_F(ExportsTest, EveryOperationAndCopyOperationIsExported) {
  std::set<std::string> wanted;
#define WANT_OBJECT_X(pos, ret, name, params, body) wanted.insert("ZOM_Object::" #name "(");
#define WANT_OBJECT_C(pos, ret, name, params) wanted.insert("ZOM_Object::" #name "(");
#define WANT_OBJECT_R(pos, name) wanted.insert("ZOM_Object::" #name "()");
  ZOM_OBJECT_OPERATIONS(WANT_OBJECT_X, WANT_OBJECT_C, WANT_OBJECT_R)
#define WANT_HOST_X(pos, ret, name, params, body) wanted.insert("ZOM_Host::" #name "(");
#define WANT_HOST_R(pos, name) wanted.insert("ZOM_Host::" #name "()");
  ZOM_HOST_OPERATIONS(WANT_HOST_X, WANT_HOST_X, WANT_HOST_R)
  for (const char* cls : {"ZOM_Object", "ZOM_Iterator", "ZOM_Value", "ZOM_String", "ZOM_Host"}) {
    std::string c = cls;
    wanted.insert(c + "::" + c + "()");
    wanted.insert(c + "::" + c + "(" + c + " const&)");
    wanted.insert(c + "::~" + c + "()");
    wanted.insert(c + "::operator=(" + c + " const&)");
    wanted.insert(c + "::zomDestroy(unsigned int)");
  }
  wanted.erase("ZOM_Value::zomDestroy(unsigned int)");
  for (const char* member : {"ZOM_TypeS::operator=(ZOM_TypeS const&)", "ZOM_ValueS::operator=(ZOM_ValueS const&)",
                             "ZOM_Object::zomNew(void*)", "ZOM_Object::zomInstanceOf(ZOM_Object*)",
                             "ZOM_Object::zomCanDeserializeClass(ZOM_Object*)", "ZOM_Host::printf(char const*, ...)",
                             "ZOM_String::printf(char const*, ...)", "ZOM_Iterator::getNext(ZOM_Value*)",
                             "ZOM_Iterator::begin()", "ZOM_Iterator::end()", "ZOM_Value::operator=(ZOM_Value*)"})
    wanted.insert(member);
  for (const char* op : {"initVoid", "initInt", "initFloat", "initString", "initObject", "unsetFast", "unset(",
                         "initNull", "initNewString"})
    wanted.insert(std::string("ZOM_Value::") + op);
  for (const char* op : {"free", "visit", "alloc", "realloc", "createEmpty", "empty", "copy(char const*)",
                         "copy(ZOM_String*)", "append", "substring", "compare(char const*)", "compare(ZOM_String*)",
                         "indexOf", "lastIndexOf", "sum", "genKey", "getKey", "fixLength"})
    wanted.insert(std::string("ZOM_String::") + op);
  for (const std::string& prefix : wanted) EXPECT_TRUE(hasMember(prefix)) << "missing: " << prefix;
}

// What the plug-in takes from outside: the C library only. Nothing of GMP
// (its own is linked in and hidden, so that it may set GMP's memory
// functions without touching a GMP the host shares), nothing of the C++
// runtime (linked in and hidden), so that a host written in C loads no
// libstdc++ or libgcc_s for it. The sanitizer build brings its runtime, but
// no GMP either.
TEST(PluginImports, OnlyTheCLibrary) {
  std::string command = std::string(RAVLO_NM) + " -D --undefined-only '" + defaultPluginPath() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[4096];
  int imports = 0;
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream in(line);
    std::string type, name;
    in >> type >> name;
    if (name.empty()) continue;
    ++imports;
    EXPECT_EQ(name.find("gmp"), std::string::npos) << "imported: " << name;
    if (RAVLO_ASAN) continue;
    const bool libc = name.find("@GLIBC_") != std::string::npos;
    // Weak hooks every shared object carries; no library defines them here.
    const bool hook = type == "w" && name.find('@') == std::string::npos;
    EXPECT_TRUE(libc || hook) << "imported: " << name;
  }
  pclose(pipe);
  EXPECT_GT(imports, 10);
}

TEST(PluginImports, NeedsNoGmpLibrary) {
  std::string command = std::string(RAVLO_READELF) + " -d '" + defaultPluginPath() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[4096];
  int needed = 0;
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text = line;
    if (text.find("NEEDED") == std::string::npos) continue;
    ++needed;
    EXPECT_EQ(text.find("libgmp"), std::string::npos) << text;
  }
  pclose(pipe);
  EXPECT_GT(needed, 0);
}
