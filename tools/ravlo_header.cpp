// Writes include/ravlo.h, the plug-in's interface for hosts written in C, to
// standard output. The tables, the flat functions and the numbers come from
// the interface headers; the records are written out here and checked
// against those headers by tests/c_header_test.cpp. ctest compares the
// checked-in header with this program's output (ravlo_h_current); `cmake
// --build build --target header` writes it anew.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "interface/codes.h"
#include "interface/flat_operations.h"
#include "interface/host_interface.h"
#include "interface/host_operations.h"
#include "interface/object.h"
#include "interface/object_operations.h"
#include "interface/zom_string.h"

namespace {

// Two steps are needed because # stringizes its argument unexpanded: the outer macro expands the
// argument first, the inner one quotes the result. With a single step,
// RAVLO_TEXT(ZOM_FLAT_PARAMS_x) would give that macro's name, not the parameter list it stands
// for. Both are variadic so that an expansion with commas at its top level still passes through
// whole.
#define RAVLO_TEXT(...) RAVLO_TEXT_(__VA_ARGS__)
#define RAVLO_TEXT_(...) #__VA_ARGS__

// "(A, B)" with the receiver put first: "(RAVLO_SELF(Self* self), A, B)".
std::string withSelf(const std::string& self, std::string params) {
  // The parameter list must come with its parentheses, since substr(1) below drops the opening
  // one. withSelf("ZOM_Host*", "(int a)") gives "(RAVLO_SELF(ZOM_Host* self), int a)".
  std::string first = "RAVLO_SELF(" + self + " self)";
  // Only the exact text "()" counts as empty. Without this case the result would end in ", )",
  // which is not C.
  if (params == "()") return "(" + first + ")";
  return "(" + first + ", " + params.substr(1);
}

// The stringizer's "T * name" as the rest of the header spells it.
std::string tidy(std::string text) {
  // The search starts again from the front after each replacement, so that stars in a row close up
  // too: "T * * p" becomes "T* * p", then "T** p". Each round shortens the text by one character,
  // so the loop ends.
  for (size_t at; (at = text.find(" * ")) != std::string::npos;) text.replace(at, 3, "* ");
  return text;
}

// One table as a struct of function pointers. A name used more than once
// (the host's two zomStringScan) takes its position as a suffix.
struct TableWriter {
  // The receiver's C type as text, star included; withSelf puts it in front of each entry's
  // parameters.
  const char* self;
  // Names already written to this table, without suffixes. The struct would not compile in C with
  // the same member name twice.
  std::set<std::string> seen;
  void entry(int position, const std::string& result, const std::string& name, const std::string& params) {
    // insert reports false in second when the name is already there. The first use keeps the plain
    // name, and a repeat at position 12, say, would come out as name12.
    std::string field = seen.insert(name).second ? name : name + std::to_string(position);
    // The position is printed only as a comment; a field's real place in the table comes from the
    // order of the calls. Entries must therefore arrive in ascending order with no gaps, or hosts
    // would call through the wrong slot. The temporary strings live until printf returns, so the
    // c_str() pointers stay valid for the call.
    std::printf("  /* %3d */ %s (RAVLO_MEMBER *%s)%s;\n", position, result.c_str(), field.c_str(),
                withSelf(self, tidy(params)).c_str());
  }
};

// Each table has its own writer and so its own set of names: zomDestroy opens both structs and
// needs no suffix in either.
TableWriter object_table{"ZOM_Object*", {}};
TableWriter host_table{"ZOM_Host*", {}};

// Passes an object table entry on to object_table, except for one position whose C signature
// depends on the target.
void objectEntry(int position, const char* result, const char* name, const char* params) {
  // Converted to std::string because == on two char pointers would compare addresses, not text.
  if (std::string(name) == "zomConstantGetValues") {
    // Microsoft's compiler returns the union through a result pointer after
    // the object; elsewhere it is an ordinary result.
    std::printf("#if defined(RAVLO_WIN32_X86)\n");
    // In this branch the types are spelled out by hand, and the result and params arguments are
    // not used; a changed signature in the list has to be changed here as well.
    object_table.entry(position, "_zommemptr*", name, "(_zommemptr* result)");
    // Forgets the name so that the entry under #else gets the same one. Otherwise it would carry
    // its position as a suffix, and hosts would need a different field name on each target. The
    // preprocessor keeps just one of the two, so later positions do not shift.
    object_table.seen.erase(name);
    std::printf("#else\n");
    object_table.entry(position, "_zommemptr", name, "()");
    std::printf("#endif\n");
    return;
  }
  object_table.entry(position, result, name, params);
}

// Writes one enumerator as a number, not a reference to the C++ constant, so the C header stands
// without the interface headers. The wide unsigned parameter lets one format serve for enums and
// integers of different types; a negative value would come out as a huge positive one.
void printValue(const char* name, unsigned long long value) {
  std::printf("  %s = %llu,\n", name, value);
}

// Written with fputs, so percent signs and backslashes in it need no escaping. It has to come
// first: the declarations printed later use its RAVLO_ macros and the stdint types, and lie inside
// the extern "C" block it opens. Figures in its prose are plain text and do not follow the
// interface lists.
const char* const prologue = R"(/* ravlo.h: the ravlo plug-in (ravlo.so, ravlo.dll) as a host written in C
 * sees it: the entry points, the value record, the object and string
 * headers, the host interface, the two tables of operations, the 110 flat
 * functions and the numbers they use. docs/host.md says what each does.
 *
 * Generated from the interface headers by tools/ravlo_header.cpp; do not
 * edit. C99 or C++.
 *
 * Calling conventions. On 32-bit Windows the plug-in keeps those of
 * Microsoft's compiler: every plain function (the entry points, the flat
 * functions, method entries) is __cdecl, and every declaration and pointer
 * type below says so, so that a host built with /Gz or /Gr calls them
 * right. Table positions are member functions, thiscall: the object in ECX,
 * the arguments on the stack, popped by the callee. C has no thiscall, but
 * __fastcall with an unused second int is the same call (ECX, EDX unused,
 * the rest on the stack, popped by the callee): RAVLO_MEMBER and RAVLO_SELF
 * spell that, so a table entry the host fills (ZOM_Host's, a String's) is
 *
 *     static uint32_t RAVLO_MEMBER myRegisterClass(RAVLO_SELF(ZOM_Host* self),
 *                                                  ZOM_Object* templ, uint32_t flags);
 *
 * and a position the host calls is table->name(RAVLO_SELF_ARG(object), ...).
 * Elsewhere every function takes the ordinary convention and the object as
 * its first argument. */
#ifndef RAVLO_H
#define RAVLO_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))
#define RAVLO_WIN32_X86 1
#define RAVLO_CDECL __cdecl
#define RAVLO_MEMBER __fastcall
#if defined(__GNUC__) || defined(__clang__)
#define RAVLO_SELF(self) self, int ravlo_unused_edx __attribute__((unused))
#else
#define RAVLO_SELF(self) self, int ravlo_unused_edx
#endif
#define RAVLO_SELF_ARG(object) (object), 0
#else
#define RAVLO_CDECL
#define RAVLO_MEMBER
#define RAVLO_SELF(self) self
#define RAVLO_SELF_ARG(object) (object)
#endif

#ifdef __cplusplus
extern "C" {
#endif

)";

// Printed after the enums, because ZOM_MAX_CLASSES sizes isA, and before the tables, whose
// signatures use these types. The typedefs at the top let ZOM_Object and ZOM_Host point to table
// structs defined further down. ZOM_Value's size follows from its word: 4+4+4+4 = 16 bytes with a
// 4-byte word; with an 8-byte one 4+4+8+4 = 20, padded to 24.
const char* const records = R"(
typedef struct ZOM_Object ZOM_Object;
typedef struct ZOM_String ZOM_String;
typedef struct ZOM_Host ZOM_Host;
typedef struct ZOM_ObjectTable ZOM_ObjectTable;
typedef struct ZOM_HostTable ZOM_HostTable;
/* Objects known only by pointer. */
typedef struct ZOM_Iterator ZOM_Iterator;
typedef struct ZOM_Buffer ZOM_Buffer;

/* One machine word: an int, a float, an object or a string, by the type tag. */
typedef union ZOM_Word {
  int32_t i;
  float f;
  ZOM_Object* object;
  ZOM_String* string;
  intptr_t word;
} ZOM_Word;

/* One argument or constant cell of a method entry. */
typedef union ZOM_Cell {
  int32_t i;
  float f;
  ZOM_Object* object;
  intptr_t word;
} ZOM_Cell;

/* A one-word pointer to an array of cells, passed by value. */
typedef union _zommemptr {
  ZOM_Cell* cells;
  void* pointer;
} _zommemptr;

/* The value record: 16 bytes on 32-bit targets, 24 on 64-bit ones. */
typedef struct ZOM_Value {
  uint32_t type;       /* ZOM_TYPE_* */
  uint32_t extra;      /* never read or written by the module */
  ZOM_Word value;
  uint32_t deleteFlag; /* non-zero: the record owns the object or string */
} ZOM_Value;

/* Every object starts so: its table, its class ID, ZOM_VALID_TAG while it
 * lives. Object positions are called through `table`. */
struct ZOM_Object {
  const ZOM_ObjectTable* table;
  uint32_t classID;
  uint32_t validity;
};

/* A String (class ZOM_CLID_STRING). A host's own strings have this layout
 * and a table whose zomCopy (34) copies another string's text and whose
 * zomOperatorI (50) appends an int's decimal text (docs/host.md). */
struct ZOM_String {
  ZOM_Object header;
  uint32_t sizeFlags; /* bits 0-23 the buffer's size; ZOM_STRFLAG_* */
  uint32_t length;    /* the text's bytes with its zero; 0 for none */
  uint32_t key;       /* ZOM_STRING_NO_KEY when not cached */
  char* buffer;
  uint32_t reserved;
};

/* The host handed to ZOM_Init: its table, then the is-a matrix:
 * isA[a][b] != 0 when an object of class a is an instance of class b. */
struct ZOM_Host {
  const ZOM_HostTable* table;
  uint8_t isA[ZOM_MAX_CLASSES][ZOM_MAX_CLASSES];
};

)";

// Closes what the prologue opened, in reverse order: first the extern "C" block, then the include
// guard.
const char* const epilogue = R"(
#ifdef __cplusplus
}
#endif

#endif /* RAVLO_H */
)";

}  // namespace

// Prints the header from top to bottom in the order C needs, each name before its first use:
// macros, numbers, records, tables, then functions. The numbers are fixed when this program is
// compiled, so a change in the interface headers shows up only after a rebuild.
int main() {
  std::fputs(prologue, stdout);

  std::printf("/* Value type tags; also the parameter and result codes of method tables. */\nenum {\n");
  // In these calls the name stands twice, as text and as constant, and the compiler does not check
  // that the two agree.
  printValue("ZOM_TYPE_VOID", ZOM_TYPE_VOID);
  printValue("ZOM_TYPE_INT", ZOM_TYPE_INT);
  printValue("ZOM_TYPE_FLOAT", ZOM_TYPE_FLOAT);
  printValue("ZOM_TYPE_OBJECT", ZOM_TYPE_OBJECT);
  printValue("ZOM_TYPE_STRING", ZOM_TYPE_STRING);
  // Each of these strings closes the enum before it and opens the next, so a new value must be
  // added above the string that ends its group.
  std::printf("};\n\n/* Operator codes, the first argument of the zomOperator family. */\nenum {\n");
  printValue("ZOM_OP_ASSIGN", ZOM_OP_ASSIGN);
  printValue("ZOM_OP_ADD", ZOM_OP_ADD);
  printValue("ZOM_OP_SUB", ZOM_OP_SUB);
  printValue("ZOM_OP_MUL", ZOM_OP_MUL);
  printValue("ZOM_OP_DIV", ZOM_OP_DIV);
  printValue("ZOM_OP_MOD", ZOM_OP_MOD);
  printValue("ZOM_OP_SHL", ZOM_OP_SHL);
  printValue("ZOM_OP_SHR", ZOM_OP_SHR);
  printValue("ZOM_OP_CEQ", ZOM_OP_CEQ);
  printValue("ZOM_OP_CNE", ZOM_OP_CNE);
  printValue("ZOM_OP_CLE", ZOM_OP_CLE);
  printValue("ZOM_OP_CLT", ZOM_OP_CLT);
  printValue("ZOM_OP_CGE", ZOM_OP_CGE);
  printValue("ZOM_OP_CGT", ZOM_OP_CGT);
  printValue("ZOM_OP_AND", ZOM_OP_AND);
  printValue("ZOM_OP_OR", ZOM_OP_OR);
  printValue("ZOM_OP_EOR", ZOM_OP_EOR);
  printValue("ZOM_OP_LAND", ZOM_OP_LAND);
  printValue("ZOM_OP_LOR", ZOM_OP_LOR);
  printValue("ZOM_OP_LEOR", ZOM_OP_LEOR);
  printValue("ZOM_OP_NEG", ZOM_OP_NEG);
  printValue("ZOM_OP_INIT", ZOM_OP_INIT);
  std::printf(
      "};\n\n/* Class IDs of host classes that the module uses by number; class IDs\n"
      " * index the host's is-a matrix. */\nenum {\n");
  printValue("ZOM_CLID_INTEGER", ZOM_CLID_INTEGER);
  printValue("ZOM_CLID_LONG", ZOM_CLID_LONG);
  printValue("ZOM_CLID_FLOAT", ZOM_CLID_FLOAT);
  printValue("ZOM_CLID_DOUBLE", ZOM_CLID_DOUBLE);
  printValue("ZOM_CLID_STRING", ZOM_CLID_STRING);
  printValue("ZOM_CLID_EVENT", ZOM_CLID_EVENT);
  printValue("ZOM_CLID_VALUEOBJECT", ZOM_CLID_VALUEOBJECT);
  printValue("ZOM_CLID_LISTNODE", ZOM_CLID_LISTNODE);
  printValue("ZOM_CLID_TREENODE", ZOM_CLID_TREENODE);
  printValue("ZOM_CLID_INTARRAY", ZOM_CLID_INTARRAY);
  printValue("ZOM_CLID_STRINGARRAY", ZOM_CLID_STRINGARRAY);
  printValue("ZOM_CLID_VALUEARRAY", ZOM_CLID_VALUEARRAY);
  printValue("ZOM_CLID_BUFFER", ZOM_CLID_BUFFER);
  // A dimension, not a class ID. It has to be an enumerator or macro in the output, since the
  // records use it as an array bound.
  printValue("ZOM_MAX_CLASSES", ZOM_MAX_CLASSES);
  std::printf("};\n\n/* Sizes of the tables. */\nenum {\n");
  printValue("ZOM_OBJECT_TABLE_SIZE", ZOM_OBJECT_TABLE_SIZE);
  printValue("ZOM_HOST_TABLE_SIZE", ZOM_HOST_TABLE_SIZE);
  std::printf("};\n\n/* Object validity tags, String fields, and what a base stream answers. */\n");
  // The 32-bit patterns are macros because a C99 enumerator must fit in an int, while a constant
  // with the u suffix can use all 32 bits. %08X pads to eight digits: 0x1F would print as
  // 0x0000001F.
  std::printf("#define ZOM_VALID_TAG 0x%08Xu\n", ZOM_VALID_TAG);
  std::printf("#define ZOM_DEAD_TAG 0x%08Xu\n", ZOM_DEAD_TAG);
  std::printf("#define ZOM_STRING_SIZE_MASK 0x%08Xu\n", ZOM_STRING_SIZE_MASK);
  std::printf("#define ZOM_STRFLAG_MARK 0x%08Xu\n", ZOM_STRFLAG_MARK);
  std::printf("#define ZOM_STRFLAG_OWNED 0x%08Xu\n", ZOM_STRFLAG_OWNED);
  std::printf("#define ZOM_STRING_NO_KEY 0x%08Xu\n", ZOM_STRING_NO_KEY);
  // %X takes an unsigned value, so the number goes out as its bit pattern and the cast in the
  // printed macro makes it signed again: -2 would be written as ((int32_t)0xFFFFFFFEu).
  std::printf("#define ZOM_STREAM_DEFAULT_ERROR ((int32_t)0x%08Xu)\n",
              static_cast<uint32_t>(ZOM_STREAM_DEFAULT_ERROR));

  std::fputs(records, stdout);

  std::printf(
      "/* The table of every object: %d positions. Position 0 destroys the object\n"
      " * (flags 1: and frees it); reserved positions take and do nothing. */\n"
      "struct ZOM_ObjectTable {\n",
      ZOM_OBJECT_TABLE_SIZE);
  // Position 0 is written by hand, so the entries from the list must carry on from position 1.
  object_table.entry(0, "void", "zomDestroy", "(uint32_t flags)");
// These adapters turn each list entry into one objectEntry call. # keeps the types as the list
// spells them, and the parentheses round params hold its commas together as one macro argument.
// The body is dropped, as the header needs only the signature.
#define RAVLO_OBJECT_X(pos, ret, name, params, body) objectEntry(pos, #ret, #name, #params);
#define RAVLO_OBJECT_C(pos, ret, name, params) objectEntry(pos, #ret, #name, #params);
// Reserved positions still get a field, since leaving one out would move all later ones up a slot.
#define RAVLO_OBJECT_R(pos, name) objectEntry(pos, "void", #name, "()");
  ZOM_OBJECT_OPERATIONS(RAVLO_OBJECT_X, RAVLO_OBJECT_C, RAVLO_OBJECT_R)
  std::printf("};\n\n");

  std::printf(
      "/* The host's table: %d positions, filled by the host. The module calls\n"
      " * only zomRegisterClass (2), zomNewByID (4) and zomPrint (18). */\n"
      "struct ZOM_HostTable {\n",
      ZOM_HOST_TABLE_SIZE);
  host_table.entry(0, "void", "zomDestroy", "(uint32_t flags)");
#define RAVLO_HOST_X(pos, ret, name, params, body) host_table.entry(pos, #ret, #name, #params);
#define RAVLO_HOST_R(pos, name) host_table.entry(pos, "void", #name, "()");
  // One adapter serves for the first two kinds of entry, so in this list both must have five
  // arguments, unlike the object list, where the second kind has four.
  ZOM_HOST_OPERATIONS(RAVLO_HOST_X, RAVLO_HOST_X, RAVLO_HOST_R)
  std::printf("};\n\n");

  // This text goes through printf as the format itself, so a percent sign added to it would have
  // to be doubled.
  std::printf(
      "/* The entry points, by their plain names: ZOM_Init once after loading,\n"
      " * ZOM_Exit once before unloading. */\n"
      "void RAVLO_CDECL ZOM_Init(ZOM_Host* host);\n"
      "void RAVLO_CDECL ZOM_Exit(void);\n"
      "typedef void (RAVLO_CDECL *ZOM_InitFunction)(ZOM_Host* host);\n"
      "typedef void (RAVLO_CDECL *ZOM_ExitFunction)(void);\n\n"
      "/* The method entry of every class's \"operator\": cell 0 the operator code,\n"
      " * cell 1 the object operand. */\n"
      "void RAVLO_CDECL Object__operator(void* object, _zommemptr cells, ZOM_Value* result);\n"
      "typedef void (RAVLO_CDECL *Object__operatorFunction)(void* object, _zommemptr cells, ZOM_Value* result);\n\n");

  std::printf(
      "/* The flat functions: zom_object_<operation>(object, ...) calls the\n"
      " * operation of any object. Each has a pointer type zom_object_<operation>_t\n"
      " * for a host that finds them with dlsym or GetProcAddress. */\n");
// Pasting forms the name of a parameter macro, which RAVLO_TEXT then expands and quotes. withSelf
// is not used here: these are plain functions that take the object as an ordinary first parameter.
// family and wrapper_result are there only to match the list's five arguments.
#define RAVLO_FLAT_DECLARATION(family, result, name, params, wrapper_result)           \
  std::printf("%s RAVLO_CDECL zom_object_%s%s;\n", #result, #name,                      \
              tidy(RAVLO_TEXT(ZOM_FLAT_PARAMS_##params)).c_str());
  ZOM_FLAT_OPERATIONS(RAVLO_FLAT_DECLARATION)
  std::printf("\n");
// The parentheses round the star matter: without them the typedef would name a function returning
// a pointer, not a pointer to a function.
#define RAVLO_FLAT_POINTER(family, result, name, params, wrapper_result)                      \
  std::printf("typedef %s (RAVLO_CDECL *zom_object_%s_t)%s;\n", #result, #name,                 \
              tidy(RAVLO_TEXT(ZOM_FLAT_PARAMS_##params)).c_str());
  // A second pass over the same list, so each declared function has its pointer type with the same
  // parameters.
  ZOM_FLAT_OPERATIONS(RAVLO_FLAT_POINTER)

  std::fputs(epilogue, stdout);
  return 0;
}
