/* ravlo.h: the ravlo plug-in (ravlo.so, ravlo.dll) as a host written in C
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
/* Defined for this target only. ZOM_ObjectTable tests it to give zomConstantGetValues, position
   20, the form with an explicit result pointer. */
#define RAVLO_WIN32_X86 1
/* Stated in the declarations and in the pointer types alike. If one side expected the caller to
   clear the stack and the other the callee, the stack pointer would be wrong after the call. */
#define RAVLO_CDECL __cdecl
/* Belongs inside the parentheses of a pointer type, before the star, as the table entries below
   show. */
#define RAVLO_MEMBER __fastcall
#if defined(__GNUC__) || defined(__clang__)
/* Expands to two parameters: RAVLO_SELF(ZOM_Object* self) becomes ZOM_Object* self, int
   ravlo_unused_edx. Without the second one, the first real integer argument would travel in EDX
   while a member function looks for it on the stack. The attribute quiets the unused parameter
   warning in functions the host writes. */
#define RAVLO_SELF(self) self, int ravlo_unused_edx __attribute__((unused))
#else
/* Gives the same parameter list without the GNU attribute, so a function written with either
   spelling has the same type. */
#define RAVLO_SELF(self) self, int ravlo_unused_edx
#endif
/* Fills both register arguments at a call: table->zomCopy(RAVLO_SELF_ARG(object), other) passes
   object, 0 and other. The 0 lands in EDX, which the callee ignores. */
#define RAVLO_SELF_ARG(object) (object), 0
#else
#define RAVLO_CDECL
#define RAVLO_MEMBER
/* One parameter and no dummy, so host functions written with the macro get the plain signature
   here without an #if of their own. */
#define RAVLO_SELF(self) self
/* Expands to a single argument, to match RAVLO_SELF above. The parentheses keep an expression such
   as a cast or a conditional in one piece. */
#define RAVLO_SELF_ARG(object) (object)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Value type tags; also the parameter and result codes of method tables. */
enum {
  /* The tag decides which member of ZOM_Word may be read; with this one, none of them is meant. */
  ZOM_TYPE_VOID = 0,
  ZOM_TYPE_INT = 1,
  ZOM_TYPE_FLOAT = 2,
  /* Tags 3 and 4 are the ones for which ZOM_Value.deleteFlag matters, since the plain numbers of
     tags 1 and 2 own nothing. */
  ZOM_TYPE_OBJECT = 3,
  /* Strings have a tag of their own although a ZOM_String begins with an object header. A reader
     that handles only ZOM_TYPE_OBJECT therefore misses them. */
  ZOM_TYPE_STRING = 4,
};

/* Operator codes, the first argument of the zomOperator family. */
enum {
  /* The operand's C type, not the code, picks the function to call: an object goes through
     zomOperator, an int through zomOperatorI, a float or a double through the F32 and F64 forms. */
  ZOM_OP_ASSIGN = 0,
  /* The one code HostString acts on in zomOperatorI: operand 42 appends the characters 4 and 2.
     With another code it returns and leaves the text as it was. */
  ZOM_OP_ADD = 1,
  ZOM_OP_SUB = 2,
  ZOM_OP_MUL = 3,
  /* Codes 0 to 4 also have direct table positions, 38 to 42, in the same order. Those take neither
     a code nor a result record. */
  ZOM_OP_DIV = 4,
  ZOM_OP_MOD = 5,
  ZOM_OP_SHL = 6,
  ZOM_OP_SHR = 7,
  ZOM_OP_CEQ = 8,
  ZOM_OP_CNE = 9,
  ZOM_OP_CLE = 10,
  ZOM_OP_CLT = 11,
  ZOM_OP_CGE = 12,
  ZOM_OP_CGT = 13,
  ZOM_OP_AND = 14,
  ZOM_OP_OR = 15,
  ZOM_OP_EOR = 16,
  /* The numbering jumps from 16 to 19 here. Codes 17 and 18 have no name in this header, so the
     values have to stay written out; counted by the compiler, this one would become 17. */
  ZOM_OP_LAND = 19,
  ZOM_OP_LOR = 20,
  ZOM_OP_LEOR = 21,
  ZOM_OP_NEG = 22,
  /* The highest code named here. Position 37, zomOperatorInit, is an entry of its own and takes a
     context pointer besides the operand. */
  ZOM_OP_INIT = 23,
};

/* Class IDs of host classes that the module uses by number; class IDs
 * index the host's is-a matrix. */
enum {
  /* These numbers are an agreement between module and host: zomNewByID receives them as they
     stand, so a host has to give its own classes the same ones. */
  ZOM_CLID_INTEGER = 4,
  ZOM_CLID_LONG = 5,
  ZOM_CLID_FLOAT = 10,
  ZOM_CLID_DOUBLE = 11,
  /* HostString::zomCopy checks its argument against this ID through zomIsA and not by plain
     equality, so a class related to String can pass as well. */
  ZOM_CLID_STRING = 12,
  ZOM_CLID_EVENT = 13,
  ZOM_CLID_VALUEOBJECT = 14,
  ZOM_CLID_LISTNODE = 15,
  ZOM_CLID_TREENODE = 16,
  ZOM_CLID_INTARRAY = 19,
  ZOM_CLID_STRINGARRAY = 21,
  ZOM_CLID_VALUEARRAY = 24,
  /* HostBuffer stores this ID in classID when it is constructed. Such an object answers as a
     stream too, so the ID alone does not tell whether the stream calls apply. */
  ZOM_CLID_BUFFER = 31,
  /* A bound and not an ID: class IDs run from 0 to 255. ZOM_Host.isA has this many rows and
     columns, 65536 bytes in all, so another value would change the size of the host struct. */
  ZOM_MAX_CLASSES = 256,
};

/* Sizes of the tables. */
enum {
  /* Positions count from 0, so the last is 200, zomGetSignalStringList. With 8-byte pointers the
     table takes 201 * 8 = 1608 bytes. */
  ZOM_OBJECT_TABLE_SIZE = 201,
  /* The last position is 109, a reserved one. That there are also 110 flat functions has no
     bearing on this number; the two lists do not correspond. */
  ZOM_HOST_TABLE_SIZE = 110,
};

/* Object validity tags, String fields, and what a base stream answers. */
#define ZOM_VALID_TAG 0x900DF00Du
/* The other value of ZOM_Object.validity. To find out whether an object is alive, compare with
   ZOM_VALID_TAG rather than against this one, since memory that has been reused may hold neither. */
#define ZOM_DEAD_TAG 0xD34DBEEFu
/* Takes the size out of sizeFlags: 0x80000010 & 0x00FFFFFF gives 16. The 24 bits can express at
   most 16777215; a larger size would run into the flag bits above. */
#define ZOM_STRING_SIZE_MASK 0x00FFFFFFu
/* Bit 24, the first above the size field. Set and clear it with | and &, as a plain assignment to
   sizeFlags would wipe out the size. */
#define ZOM_STRFLAG_MARK 0x01000000u
/* Bit 31, the top of the word. The u suffix keeps the constant unsigned like sizeFlags, so no sign
   enters into the masking. */
#define ZOM_STRFLAG_OWNED 0x80000000u
/* A host that fills in a string by hand has to store this value, because a field left at 0 would
   read as a cached key of 0. */
#define ZOM_STRING_NO_KEY 0xFFFFFFFFu
/* The cast matches the int32_t that zomStreamGetErrorCode returns. In two's complement the bits
   read as -858993460, a negative number, so a test for code > 0 would not notice it. */
#define ZOM_STREAM_DEFAULT_ERROR ((int32_t)0xCCCCCCCCu)

/* Declared ahead of the definitions because the types refer to each other in a circle: ZOM_Object
   points to a table, the table's functions take a ZOM_Value, and a ZOM_Value holds pointers to
   objects. */
typedef struct ZOM_Object ZOM_Object;
/* C does not convert a ZOM_String* to a ZOM_Object* by itself. The cast is valid because the
   object header is the string's first member. */
typedef struct ZOM_String ZOM_String;
/* Starts with a table pointer as objects do, but has no class ID and no validity tag, and its
   table has other entries. It must not be passed where a ZOM_Object* is wanted. */
typedef struct ZOM_Host ZOM_Host;
/* Objects hold a pointer to a const table, so one table can serve all objects of a class, and
   nothing that belongs to a single object can be kept in it. */
typedef struct ZOM_ObjectTable ZOM_ObjectTable;
/* A type apart from ZOM_ObjectTable because the same index means something else in each: position
   4 is zomNewByID here and zomMemberGetNum there. */
typedef struct ZOM_HostTable ZOM_HostTable;
/* Objects known only by pointer. */
typedef struct ZOM_Iterator ZOM_Iterator;
/* With no layout given, C code can pass a ZOM_Buffer* on but not look inside. Contents and size
   are asked for through the object table. */
typedef struct ZOM_Buffer ZOM_Buffer;

/* One machine word: an int, a float, an object or a string, by the type tag. */
typedef union ZOM_Word {
  /* Meaningful only with ZOM_TYPE_INT in the record. On a 64-bit target it covers 4 of the 8
     bytes, and storing here does not set the others. */
  int32_t i;
  float f;
  /* The pointer says nothing about ownership; ZOM_Value.deleteFlag beside the word does. */
  ZOM_Object* object;
  ZOM_String* string;
  /* As wide as a pointer, so it spans the entire union. Storing 0 here first clears the bytes that
     a 4-byte store into i or f would leave as they were. */
  intptr_t word;
} ZOM_Word;

/* One argument or constant cell of a method entry. */
typedef union ZOM_Cell {
  /* A cell has no tag beside it, unlike ZOM_Word in its record. Its type comes from the class's
     lists: zomMethodGetParameterTypes for arguments, zomConstantGetTypes for constants. */
  int32_t i;
  float f;
  /* There is no separate string member, so a ZOM_String* needs a cast to ZOM_Object* to go in
     here. */
  ZOM_Object* object;
  /* Makes the cell a full machine word: cells[1] lies 8 bytes after cells[0] on a 64-bit target,
     even when both hold 4-byte ints. An array of int32_t therefore cannot be passed as cells. */
  intptr_t word;
} ZOM_Cell;

/* A one-word pointer to an array of cells, passed by value. */
typedef union _zommemptr {
  /* Indexed by argument: for Object__operator, cells[0].i is the code and cells[1].object the
     operand. No count travels with the array, so caller and method have to agree on the number
     beforehand. */
  ZOM_Cell* cells;
  /* The same address without a type. The union stays one word wide, yet on 32-bit Windows a member
     function returns it through a hidden result pointer, which is why position 20 has a second
     form there. */
  void* pointer;
} _zommemptr;

/* The value record: 16 bytes on 32-bit targets, 24 on 64-bit ones. */
typedef struct ZOM_Value {
  /* Change this together with `value`. Readers pick the union member by it, so a stale tag makes
     an int be followed as a pointer. */
  uint32_t type;       /* ZOM_TYPE_* */
  /* Fills bytes 4 to 7 and so puts `value` at offset 8 on 32-bit and 64-bit targets alike. Without
     the field, `value` would move to offset 4 on 32-bit ones and no longer match the module. */
  uint32_t extra;      /* never read or written by the module */
  /* One word wide, which makes the difference in size: 4 bytes put deleteFlag at offset 12 and end
     the record at 16; 8 bytes put it at offset 16, and alignment pads the end to 24. */
  ZOM_Word value;
  /* Before a record is used again, what it owns has to be released, or it leaks. When the pointer
     is handed to another owner, clear the flag, so that two owners do not release the same object. */
  uint32_t deleteFlag; /* non-zero: the record owns the object or string */
} ZOM_Value;

/* Every object starts so: its table, its class ID, ZOM_VALID_TAG while it
 * lives. Object positions are called through `table`. */
struct ZOM_Object {
  /* At offset 0, where the usual C++ compilers keep the pointer to a class's virtual functions.
     That is what lets C code call C++ objects such as HostBuffer, and C++ code call objects built
     in C. */
  const ZOM_ObjectTable* table;
  /* Selects the row of the host's matrix: isA[o->classID][ZOM_CLID_STRING] tells whether o is a
     String. It has to stay below ZOM_MAX_CLASSES, or the lookup leaves the matrix. */
  uint32_t classID;
  /* Lets a caller notice a pointer to something that is not a live object. Test the pointer for
     null first, as this field can only be read through it. */
  uint32_t validity;
};

/* A String (class ZOM_CLID_STRING). A host's own strings have this layout
 * and a table whose zomCopy (34) copies another string's text and whose
 * zomOperatorI (50) appends an int's decimal text (docs/host.md). */
struct ZOM_String {
  /* Has to stay the first member, so that the string's address is also the address of its object
     header and the table, class ID and tag are found where other objects have them. */
  ZOM_Object header;
  /* Size and flags share this word, so mask it before use. A 32-byte buffer with ZOM_STRFLAG_OWNED
     set reads 0x80000020, which as a plain size would be over two thousand million. */
  uint32_t sizeFlags; /* bits 0-23 the buffer's size; ZOM_STRFLAG_* */
  /* The text abc has length 4, so its characters number length - 1. Test for 0 before subtracting:
     the field is unsigned, and 0 - 1 gives 4294967295. */
  uint32_t length;    /* the text's bytes with its zero; 0 for none */
  /* Goes with the text it was cached for. Code that changes the characters directly should put
     ZOM_STRING_NO_KEY back, so that the old key is not taken for that of the new text. */
  uint32_t key;       /* ZOM_STRING_NO_KEY when not cached */
  /* Look at `length` before following this pointer; with length 0 there is no text behind it to
     read. */
  char* buffer;
  /* Counts towards the size although no use is given for it. The struct takes 32 bytes on 32-bit
     targets and 48 on 64-bit ones, padding included, and a host that makes its own strings has to
     allocate all of that. */
  uint32_t reserved;
};

/* The host handed to ZOM_Init: its table, then the is-a matrix:
 * isA[a][b] != 0 when an object of class a is an instance of class b. */
struct ZOM_Host {
  /* Has to be filled in before the host is handed to ZOM_Init, since the module reaches
     zomRegisterClass, zomNewByID and zomPrint through it. */
  const ZOM_HostTable* table;
  /* Held in the struct itself and not behind a pointer, row after row: isA[12][31] is byte 12 *
     256 + 31 = 3103 of the matrix. A pair left at 0 reads as not related. */
  uint8_t isA[ZOM_MAX_CLASSES][ZOM_MAX_CLASSES];
};

/* The table of every object: 201 positions. Position 0 destroys the object
 * (flags 1: and frees it); reserved positions take and do nothing. */
struct ZOM_ObjectTable {
  /*   0 */ void (RAVLO_MEMBER *zomDestroy)(RAVLO_SELF(ZOM_Object* self), uint32_t flags);
  /*   1 */ uint32_t (RAVLO_MEMBER *zomQueryInterfaces)(RAVLO_SELF(ZOM_Object* self));
  /*   2 */ const char* (RAVLO_MEMBER *zomClassName)(RAVLO_SELF(ZOM_Object* self));
  /*   3 */ ZOM_Object* (RAVLO_MEMBER *zomNewObject)(RAVLO_SELF(ZOM_Object* self));
  /*   4 */ uint32_t (RAVLO_MEMBER *zomMemberGetNum)(RAVLO_SELF(ZOM_Object* self));
  /*   5 */ const char** (RAVLO_MEMBER *zomMemberGetNames)(RAVLO_SELF(ZOM_Object* self));
  /*   6 */ uint32_t* (RAVLO_MEMBER *zomMemberGetTypes)(RAVLO_SELF(ZOM_Object* self));
  /*   7 */ const char** (RAVLO_MEMBER *zomMemberGetObjectTypes)(RAVLO_SELF(ZOM_Object* self));
  /*   8 */ uint32_t* (RAVLO_MEMBER *zomMemberGetOffsets)(RAVLO_SELF(ZOM_Object* self));
  /*   9 */ uint32_t (RAVLO_MEMBER *zomMethodGetNum)(RAVLO_SELF(ZOM_Object* self));
  /*  10 */ const char** (RAVLO_MEMBER *zomMethodGetNames)(RAVLO_SELF(ZOM_Object* self));
  /*  11 */ uint32_t* (RAVLO_MEMBER *zomMethodGetNumParameters)(RAVLO_SELF(ZOM_Object* self));
  /*  12 */ uint32_t** (RAVLO_MEMBER *zomMethodGetParameterTypes)(RAVLO_SELF(ZOM_Object* self));
  /*  13 */ const char*** (RAVLO_MEMBER *zomMethodGetParameterObjectTypes)(RAVLO_SELF(ZOM_Object* self));
  /*  14 */ uint32_t* (RAVLO_MEMBER *zomMethodGetReturnTypes)(RAVLO_SELF(ZOM_Object* self));
  /*  15 */ const char** (RAVLO_MEMBER *zomMethodGetReturnObjectTypes)(RAVLO_SELF(ZOM_Object* self));
  /*  16 */ void** (RAVLO_MEMBER *zomMethodGetAdr)(RAVLO_SELF(ZOM_Object* self));
  /*  17 */ uint32_t (RAVLO_MEMBER *zomConstantGetNum)(RAVLO_SELF(ZOM_Object* self));
  /*  18 */ const char** (RAVLO_MEMBER *zomConstantGetNames)(RAVLO_SELF(ZOM_Object* self));
  /*  19 */ uint32_t* (RAVLO_MEMBER *zomConstantGetTypes)(RAVLO_SELF(ZOM_Object* self));
#if defined(RAVLO_WIN32_X86)
  /*  20 */ _zommemptr* (RAVLO_MEMBER *zomConstantGetValues)(RAVLO_SELF(ZOM_Object* self), _zommemptr* result);
#else
  /*  20 */ _zommemptr (RAVLO_MEMBER *zomConstantGetValues)(RAVLO_SELF(ZOM_Object* self));
#endif
  /*  21 */ void (RAVLO_MEMBER *zomFinalizeObject)(RAVLO_SELF(ZOM_Object* self), void*);
  /*  22 */ void (RAVLO_MEMBER *zomGetConstantStringList)(RAVLO_SELF(ZOM_Object* self), ZOM_String*);
  /*  23 */ void (RAVLO_MEMBER *vtable_entry_0_21_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  24 */ void (RAVLO_MEMBER *vtable_entry_0_22_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  25 */ void (RAVLO_MEMBER *vtable_entry_0_23_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  26 */ void (RAVLO_MEMBER *vtable_entry_0_24_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  27 */ void (RAVLO_MEMBER *vtable_entry_0_25_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  28 */ void (RAVLO_MEMBER *vtable_entry_0_26_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  29 */ void (RAVLO_MEMBER *vtable_entry_0_27_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  30 */ void (RAVLO_MEMBER *vtable_entry_0_28_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  31 */ void (RAVLO_MEMBER *vtable_entry_0_29_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  32 */ void (RAVLO_MEMBER *vtable_entry_0_30_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  33 */ void (RAVLO_MEMBER *vtable_entry_0_31_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  34 */ uint32_t (RAVLO_MEMBER *zomCopy)(RAVLO_SELF(ZOM_Object* self), ZOM_Object*);
  /*  35 */ uint32_t (RAVLO_MEMBER *zomEquals)(RAVLO_SELF(ZOM_Object* self), ZOM_Object* other);
  /*  36 */ void (RAVLO_MEMBER *zomOperator)(RAVLO_SELF(ZOM_Object* self), int32_t code, ZOM_Object* operand, ZOM_Value* result);
  /*  37 */ void (RAVLO_MEMBER *zomOperatorInit)(RAVLO_SELF(ZOM_Object* self), void* context, ZOM_Object* operand);
  /*  38 */ void (RAVLO_MEMBER *zomOperatorAssign)(RAVLO_SELF(ZOM_Object* self), ZOM_Object* operand);
  /*  39 */ void (RAVLO_MEMBER *zomOperatorAdd)(RAVLO_SELF(ZOM_Object* self), ZOM_Object* operand);
  /*  40 */ void (RAVLO_MEMBER *zomOperatorSub)(RAVLO_SELF(ZOM_Object* self), ZOM_Object* operand);
  /*  41 */ void (RAVLO_MEMBER *zomOperatorMul)(RAVLO_SELF(ZOM_Object* self), ZOM_Object* operand);
  /*  42 */ void (RAVLO_MEMBER *zomOperatorDiv)(RAVLO_SELF(ZOM_Object* self), ZOM_Object* operand);
  /*  43 */ void (RAVLO_MEMBER *zomOperatorClamp)(RAVLO_SELF(ZOM_Object* self), ZOM_Object*, ZOM_Object*);
  /*  44 */ void (RAVLO_MEMBER *zomOperatorWrap)(RAVLO_SELF(ZOM_Object* self), ZOM_Object*, ZOM_Object*);
  /*  45 */ uint32_t (RAVLO_MEMBER *zomScanI)(RAVLO_SELF(ZOM_Object* self), int32_t* target);
  /*  46 */ uint32_t (RAVLO_MEMBER *zomScanF32)(RAVLO_SELF(ZOM_Object* self), float* target);
  /*  47 */ uint32_t (RAVLO_MEMBER *zomScanF64)(RAVLO_SELF(ZOM_Object* self), double* target);
  /*  48 */ uint32_t (RAVLO_MEMBER *zomToString)(RAVLO_SELF(ZOM_Object* self), ZOM_String*);
  /*  49 */ uint32_t (RAVLO_MEMBER *zomScanI64)(RAVLO_SELF(ZOM_Object* self), int64_t*);
  /*  50 */ void (RAVLO_MEMBER *zomOperatorI)(RAVLO_SELF(ZOM_Object* self), int32_t code, int32_t operand, ZOM_Value* result);
  /*  51 */ void (RAVLO_MEMBER *zomOperatorF32)(RAVLO_SELF(ZOM_Object* self), int32_t code, float operand, ZOM_Value* result);
  /*  52 */ void (RAVLO_MEMBER *zomOperatorF64)(RAVLO_SELF(ZOM_Object* self), int32_t code, double operand, ZOM_Value* result);
  /*  53 */ void (RAVLO_MEMBER *zomValueOfI)(RAVLO_SELF(ZOM_Object* self), int32_t);
  /*  54 */ void (RAVLO_MEMBER *zomValueOfF32)(RAVLO_SELF(ZOM_Object* self), float value);
  /*  55 */ void (RAVLO_MEMBER *zomValueOfF64)(RAVLO_SELF(ZOM_Object* self), double value);
  /*  56 */ uint32_t (RAVLO_MEMBER *zomOperatorPriority)(RAVLO_SELF(ZOM_Object* self));
  /*  57 */ void (RAVLO_MEMBER *zomValueOfI64)(RAVLO_SELF(ZOM_Object* self), int64_t value);
  /*  58 */ void (RAVLO_MEMBER *vtable_entry_1_25_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  59 */ void (RAVLO_MEMBER *vtable_entry_1_26_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  60 */ void (RAVLO_MEMBER *vtable_entry_1_27_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  61 */ void (RAVLO_MEMBER *vtable_entry_1_28_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  62 */ void (RAVLO_MEMBER *vtable_entry_1_29_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  63 */ void (RAVLO_MEMBER *vtable_entry_1_30_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  64 */ void (RAVLO_MEMBER *vtable_entry_1_31_reserved)(RAVLO_SELF(ZOM_Object* self));
  /*  65 */ uint32_t (RAVLO_MEMBER *zomIsStream)(RAVLO_SELF(ZOM_Object* self));
  /*  66 */ void (RAVLO_MEMBER *zomStreamClose)(RAVLO_SELF(ZOM_Object* self));
  /*  67 */ uint32_t (RAVLO_MEMBER *zomStreamOpenLocal)(RAVLO_SELF(ZOM_Object* self), const char*, int32_t);
  /*  68 */ uint32_t (RAVLO_MEMBER *zomStreamOpenLogic)(RAVLO_SELF(ZOM_Object* self), const char*);
  /*  69 */ uint32_t (RAVLO_MEMBER *zomStreamGetByteOrder)(RAVLO_SELF(ZOM_Object* self));
  /*  70 */ void (RAVLO_MEMBER *zomStreamSetByteOrder)(RAVLO_SELF(ZOM_Object* self), uint32_t);
  /*  71 */ uint32_t (RAVLO_MEMBER *zomStreamEOF)(RAVLO_SELF(ZOM_Object* self));
  /*  72 */ void (RAVLO_MEMBER *zomStreamSeek)(RAVLO_SELF(ZOM_Object* self), int32_t, uint32_t);
  /*  73 */ uint32_t (RAVLO_MEMBER *zomStreamGetOffset)(RAVLO_SELF(ZOM_Object* self));
  /*  74 */ void (RAVLO_MEMBER *zomStreamSetOffset)(RAVLO_SELF(ZOM_Object* self), uint32_t);
  /*  75 */ uint32_t (RAVLO_MEMBER *zomStreamGetSize)(RAVLO_SELF(ZOM_Object* self));
  /*  76 */ int32_t (RAVLO_MEMBER *zomStreamRead)(RAVLO_SELF(ZOM_Object* self), uint8_t*, uint32_t);
  /*  77 */ uint8_t (RAVLO_MEMBER *zomStreamReadI8)(RAVLO_SELF(ZOM_Object* self));
  /*  78 */ uint16_t (RAVLO_MEMBER *zomStreamReadI16)(RAVLO_SELF(ZOM_Object* self));
  /*  79 */ uint32_t (RAVLO_MEMBER *zomStreamReadI32)(RAVLO_SELF(ZOM_Object* self));
  /*  80 */ float (RAVLO_MEMBER *zomStreamReadF32)(RAVLO_SELF(ZOM_Object* self));
  /*  81 */ void (RAVLO_MEMBER *zomStreamReadObject)(RAVLO_SELF(ZOM_Object* self), ZOM_Object*);
  /*  82 */ int32_t (RAVLO_MEMBER *zomStreamReadString)(RAVLO_SELF(ZOM_Object* self), ZOM_String*, uint32_t);
  /*  83 */ int32_t (RAVLO_MEMBER *zomStreamReadBuffer)(RAVLO_SELF(ZOM_Object* self), ZOM_Buffer*, uint32_t, uint32_t, uint32_t);
  /*  84 */ int32_t (RAVLO_MEMBER *zomStreamReadLine)(RAVLO_SELF(ZOM_Object* self), ZOM_String*, uint32_t);
  /*  85 */ int32_t (RAVLO_MEMBER *zomStreamWrite)(RAVLO_SELF(ZOM_Object* self), const uint8_t*, uint32_t);
  /*  86 */ void (RAVLO_MEMBER *zomStreamWriteI8)(RAVLO_SELF(ZOM_Object* self), uint8_t);
  /*  87 */ void (RAVLO_MEMBER *zomStreamWriteI16)(RAVLO_SELF(ZOM_Object* self), uint16_t);
  /*  88 */ void (RAVLO_MEMBER *zomStreamWriteI32)(RAVLO_SELF(ZOM_Object* self), int32_t);
  /*  89 */ void (RAVLO_MEMBER *zomStreamWriteF32)(RAVLO_SELF(ZOM_Object* self), float);
  /*  90 */ void (RAVLO_MEMBER *zomStreamWriteObject)(RAVLO_SELF(ZOM_Object* self), ZOM_Object*);
  /*  91 */ int32_t (RAVLO_MEMBER *zomStreamWriteString)(RAVLO_SELF(ZOM_Object* self), ZOM_String*, uint32_t, uint32_t);
  /*  92 */ int32_t (RAVLO_MEMBER *zomStreamWriteBuffer)(RAVLO_SELF(ZOM_Object* self), ZOM_Buffer*, uint32_t, uint32_t);
  /*  93 */ int32_t (RAVLO_MEMBER *zomStreamGetErrorCode)(RAVLO_SELF(ZOM_Object* self));
  /*  94 */ void (RAVLO_MEMBER *zomStreamGetErrorStringByCode)(RAVLO_SELF(ZOM_Object* self), int32_t, ZOM_Value*);
  /*  95 */ double (RAVLO_MEMBER *zomStreamReadF64)(RAVLO_SELF(ZOM_Object* self));
  /*  96 */ void (RAVLO_MEMBER *zomStreamWriteF64)(RAVLO_SELF(ZOM_Object* self), double);
  /*  97 */ uint64_t (RAVLO_MEMBER *zomStreamReadI64)(RAVLO_SELF(ZOM_Object* self));
  /*  98 */ void (RAVLO_MEMBER *zomStreamWriteI64)(RAVLO_SELF(ZOM_Object* self), int64_t);
  /*  99 */ void (RAVLO_MEMBER *vtable_entry_2_35_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 100 */ void (RAVLO_MEMBER *vtable_entry_2_36_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 101 */ void (RAVLO_MEMBER *vtable_entry_2_37_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 102 */ void (RAVLO_MEMBER *vtable_entry_2_38_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 103 */ void (RAVLO_MEMBER *vtable_entry_2_39_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 104 */ void (RAVLO_MEMBER *vtable_entry_2_40_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 105 */ void (RAVLO_MEMBER *vtable_entry_2_41_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 106 */ void (RAVLO_MEMBER *vtable_entry_2_42_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 107 */ void (RAVLO_MEMBER *vtable_entry_2_43_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 108 */ void (RAVLO_MEMBER *vtable_entry_2_44_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 109 */ void (RAVLO_MEMBER *vtable_entry_2_45_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 110 */ void (RAVLO_MEMBER *vtable_entry_2_46_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 111 */ void (RAVLO_MEMBER *vtable_entry_2_47_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 112 */ void (RAVLO_MEMBER *zomSerializeClassName)(RAVLO_SELF(ZOM_Object* self), ZOM_Object* stream);
  /* 113 */ void (RAVLO_MEMBER *zomSerialize)(RAVLO_SELF(ZOM_Object* self), ZOM_Object*, uint32_t);
  /* 114 */ uint32_t (RAVLO_MEMBER *zomDeserialize)(RAVLO_SELF(ZOM_Object* self), ZOM_Object*, uint32_t);
  /* 115 */ void (RAVLO_MEMBER *vtable_entry_3_3_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 116 */ void (RAVLO_MEMBER *vtable_entry_3_4_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 117 */ void (RAVLO_MEMBER *vtable_entry_3_5_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 118 */ void (RAVLO_MEMBER *vtable_entry_3_6_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 119 */ void (RAVLO_MEMBER *vtable_entry_3_7_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 120 */ void (RAVLO_MEMBER *vtable_entry_3_8_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 121 */ void (RAVLO_MEMBER *vtable_entry_3_9_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 122 */ void (RAVLO_MEMBER *vtable_entry_3_10_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 123 */ void (RAVLO_MEMBER *vtable_entry_3_11_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 124 */ void (RAVLO_MEMBER *vtable_entry_3_12_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 125 */ void (RAVLO_MEMBER *vtable_entry_3_13_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 126 */ void (RAVLO_MEMBER *vtable_entry_3_14_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 127 */ void (RAVLO_MEMBER *vtable_entry_3_15_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 128 */ ZOM_Iterator* (RAVLO_MEMBER *zomGetIterator)(RAVLO_SELF(ZOM_Object* self));
  /* 129 */ void (RAVLO_MEMBER *vtable_entry_4_1_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 130 */ void (RAVLO_MEMBER *vtable_entry_4_2_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 131 */ void (RAVLO_MEMBER *vtable_entry_4_3_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 132 */ void (RAVLO_MEMBER *vtable_entry_4_4_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 133 */ void (RAVLO_MEMBER *vtable_entry_4_5_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 134 */ void (RAVLO_MEMBER *vtable_entry_4_6_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 135 */ void (RAVLO_MEMBER *vtable_entry_4_7_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 136 */ void (RAVLO_MEMBER *vtable_entry_4_8_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 137 */ void (RAVLO_MEMBER *vtable_entry_4_9_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 138 */ void (RAVLO_MEMBER *vtable_entry_4_10_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 139 */ void (RAVLO_MEMBER *vtable_entry_4_11_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 140 */ void (RAVLO_MEMBER *vtable_entry_4_12_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 141 */ void (RAVLO_MEMBER *vtable_entry_4_13_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 142 */ void (RAVLO_MEMBER *vtable_entry_4_14_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 143 */ void (RAVLO_MEMBER *vtable_entry_4_15_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 144 */ ZOM_Object* (RAVLO_MEMBER *zomArrayNew)(RAVLO_SELF(ZOM_Object* self));
  /* 145 */ uint32_t (RAVLO_MEMBER *zomArrayAlloc)(RAVLO_SELF(ZOM_Object* self), uint32_t, uint32_t, uint32_t, uint32_t);
  /* 146 */ uint32_t (RAVLO_MEMBER *zomArrayRealloc)(RAVLO_SELF(ZOM_Object* self), uint32_t, uint32_t, uint32_t, uint32_t);
  /* 147 */ uint32_t (RAVLO_MEMBER *zomArrayGetNumElements)(RAVLO_SELF(ZOM_Object* self));
  /* 148 */ uint32_t (RAVLO_MEMBER *zomArrayGetMaxElements)(RAVLO_SELF(ZOM_Object* self));
  /* 149 */ void (RAVLO_MEMBER *zomArrayCopySize)(RAVLO_SELF(ZOM_Object* self), ZOM_Object*);
  /* 150 */ void (RAVLO_MEMBER *zomArraySet)(RAVLO_SELF(ZOM_Object* self), void*, uint32_t, ZOM_Value*);
  /* 151 */ void (RAVLO_MEMBER *zomArrayGet)(RAVLO_SELF(ZOM_Object* self), void*, uint32_t, ZOM_Value*);
  /* 152 */ uint32_t (RAVLO_MEMBER *zomArrayGetWidth)(RAVLO_SELF(ZOM_Object* self));
  /* 153 */ uint32_t (RAVLO_MEMBER *zomArrayGetHeight)(RAVLO_SELF(ZOM_Object* self));
  /* 154 */ uint32_t (RAVLO_MEMBER *zomArrayGetElementType)(RAVLO_SELF(ZOM_Object* self));
  /* 155 */ uint32_t (RAVLO_MEMBER *zomArrayGetElementByteSize)(RAVLO_SELF(ZOM_Object* self));
  /* 156 */ uint32_t (RAVLO_MEMBER *zomArrayGetStride)(RAVLO_SELF(ZOM_Object* self));
  /* 157 */ void* (RAVLO_MEMBER *zomArrayGetPointer)(RAVLO_SELF(ZOM_Object* self));
  /* 158 */ void (RAVLO_MEMBER *zomArraySetWidth)(RAVLO_SELF(ZOM_Object* self), uint32_t);
  /* 159 */ void (RAVLO_MEMBER *zomArraySetTemplate)(RAVLO_SELF(ZOM_Object* self), ZOM_Object*);
  /* 160 */ void (RAVLO_MEMBER *zomArrayGetDeref)(RAVLO_SELF(ZOM_Object* self), void* context, uint32_t index, ZOM_Value* result);
  /* 161 */ void (RAVLO_MEMBER *vtable_entry_5_17_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 162 */ void (RAVLO_MEMBER *vtable_entry_5_18_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 163 */ void (RAVLO_MEMBER *vtable_entry_5_19_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 164 */ void (RAVLO_MEMBER *vtable_entry_5_20_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 165 */ void (RAVLO_MEMBER *vtable_entry_5_21_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 166 */ void (RAVLO_MEMBER *vtable_entry_5_22_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 167 */ void (RAVLO_MEMBER *vtable_entry_5_23_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 168 */ void (RAVLO_MEMBER *vtable_entry_5_24_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 169 */ void (RAVLO_MEMBER *vtable_entry_5_25_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 170 */ void (RAVLO_MEMBER *vtable_entry_5_26_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 171 */ void (RAVLO_MEMBER *vtable_entry_5_27_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 172 */ void (RAVLO_MEMBER *vtable_entry_5_28_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 173 */ void (RAVLO_MEMBER *vtable_entry_5_29_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 174 */ void (RAVLO_MEMBER *vtable_entry_5_30_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 175 */ void (RAVLO_MEMBER *vtable_entry_5_31_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 176 */ void (RAVLO_MEMBER *zomHashSet)(RAVLO_SELF(ZOM_Object* self), void* context, ZOM_String* key, ZOM_Value* value);
  /* 177 */ void (RAVLO_MEMBER *zomHashGet)(RAVLO_SELF(ZOM_Object* self), void* context, ZOM_String* key, ZOM_Value* result);
  /* 178 */ void (RAVLO_MEMBER *zomHashGetDeref)(RAVLO_SELF(ZOM_Object* self), void* context, ZOM_String* key, ZOM_Value* result);
  /* 179 */ void (RAVLO_MEMBER *vtable_entry_5_35_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 180 */ void (RAVLO_MEMBER *vtable_entry_5_36_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 181 */ void (RAVLO_MEMBER *vtable_entry_5_37_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 182 */ void (RAVLO_MEMBER *vtable_entry_5_38_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 183 */ void (RAVLO_MEMBER *vtable_entry_5_39_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 184 */ const char* (RAVLO_MEMBER *zomMetaClassName)(RAVLO_SELF(ZOM_Object* self));
  /* 185 */ uint32_t (RAVLO_MEMBER *zomMetaClassMemberGetNum)(RAVLO_SELF(ZOM_Object* self));
  /* 186 */ uint32_t (RAVLO_MEMBER *zomMetaClassMemberGetAccessKeyByIndex)(RAVLO_SELF(ZOM_Object* self), uint32_t);
  /* 187 */ uint32_t (RAVLO_MEMBER *zomMetaClassMemberGetAccessKeyByName)(RAVLO_SELF(ZOM_Object* self), const char*);
  /* 188 */ uint32_t (RAVLO_MEMBER *zomMetaClassMemberGetType)(RAVLO_SELF(ZOM_Object* self), uint32_t);
  /* 189 */ const char* (RAVLO_MEMBER *zomMetaClassMemberGetName)(RAVLO_SELF(ZOM_Object* self), uint32_t);
  /* 190 */ void (RAVLO_MEMBER *zomMetaClassMemberSet)(RAVLO_SELF(ZOM_Object* self), uint32_t, ZOM_Value*);
  /* 191 */ void (RAVLO_MEMBER *zomMetaClassMemberGet)(RAVLO_SELF(ZOM_Object* self), uint32_t, ZOM_Value*);
  /* 192 */ int32_t (RAVLO_MEMBER *zomMetaClassInstanceOf)(RAVLO_SELF(ZOM_Object* self), ZOM_Object*);
  /* 193 */ void (RAVLO_MEMBER *vtable_entry_6_10_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 194 */ void (RAVLO_MEMBER *vtable_entry_6_11_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 195 */ void (RAVLO_MEMBER *vtable_entry_6_12_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 196 */ void (RAVLO_MEMBER *vtable_entry_6_13_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 197 */ void (RAVLO_MEMBER *vtable_entry_6_14_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 198 */ void (RAVLO_MEMBER *vtable_entry_6_15_reserved)(RAVLO_SELF(ZOM_Object* self));
  /* 199 */ void (RAVLO_MEMBER *zomRegisterSignal)(RAVLO_SELF(ZOM_Object* self), uint32_t, void*);
  /* 200 */ void (RAVLO_MEMBER *zomGetSignalStringList)(RAVLO_SELF(ZOM_Object* self), ZOM_String*);
};

/* The host's table: 110 positions, filled by the host. The module calls
 * only zomRegisterClass (2), zomNewByID (4) and zomPrint (18). */
struct ZOM_HostTable {
  /*   0 */ void (RAVLO_MEMBER *zomDestroy)(RAVLO_SELF(ZOM_Host* self), uint32_t flags);
  /*   1 */ uint32_t (RAVLO_MEMBER *zomQueryInterfaces)(RAVLO_SELF(ZOM_Host* self));
  /*   2 */ uint32_t (RAVLO_MEMBER *zomRegisterClass)(RAVLO_SELF(ZOM_Host* self), ZOM_Object*, uint32_t);
  /*   3 */ ZOM_Object* (RAVLO_MEMBER *zomNew)(RAVLO_SELF(ZOM_Host* self), const char*);
  /*   4 */ ZOM_Object* (RAVLO_MEMBER *zomNewByID)(RAVLO_SELF(ZOM_Host* self), uint32_t);
  /*   5 */ void (RAVLO_MEMBER *zomDelete)(RAVLO_SELF(ZOM_Host* self), ZOM_Object*);
  /*   6 */ uint32_t (RAVLO_MEMBER *zomGetClassIDByName)(RAVLO_SELF(ZOM_Host* self), const char*);
  /*   7 */ uint32_t (RAVLO_MEMBER *zomRegisterFunction)(RAVLO_SELF(ZOM_Host* self), void*, const char*, uint32_t, const char*, uint32_t, uint32_t*, const char**, uint32_t);
  /*   8 */ int32_t (RAVLO_MEMBER *zomEvalMethodByName)(RAVLO_SELF(ZOM_Host* self), ZOM_Object*, const char*, ZOM_Value*, uint32_t, ZOM_Value*);
  /*   9 */ ZOM_Object* (RAVLO_MEMBER *zomGetClassTemplateByID)(RAVLO_SELF(ZOM_Host* self), uint32_t);
  /*  10 */ void (RAVLO_MEMBER *vtable_entry_0_9_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  11 */ void (RAVLO_MEMBER *vtable_entry_0_10_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  12 */ void (RAVLO_MEMBER *vtable_entry_0_11_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  13 */ void (RAVLO_MEMBER *vtable_entry_0_12_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  14 */ void (RAVLO_MEMBER *vtable_entry_0_13_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  15 */ void (RAVLO_MEMBER *vtable_entry_0_14_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  16 */ void (RAVLO_MEMBER *vtable_entry_0_15_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  17 */ uint32_t (RAVLO_MEMBER *zomGetDebugLevel)(RAVLO_SELF(ZOM_Host* self));
  /*  18 */ void (RAVLO_MEMBER *zomPrint)(RAVLO_SELF(ZOM_Host* self), const char*);
  /*  19 */ void (RAVLO_MEMBER *vtable_entry_1_2_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  20 */ void (RAVLO_MEMBER *vtable_entry_1_3_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  21 */ void (RAVLO_MEMBER *vtable_entry_1_4_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  22 */ void (RAVLO_MEMBER *vtable_entry_1_5_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  23 */ void (RAVLO_MEMBER *vtable_entry_1_6_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  24 */ void (RAVLO_MEMBER *vtable_entry_1_7_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  25 */ int32_t (RAVLO_MEMBER *zomStringReplace)(RAVLO_SELF(ZOM_Host* self), ZOM_String*, ZOM_String*, ZOM_String*);
  /*  26 */ int32_t (RAVLO_MEMBER *zomStringScan)(RAVLO_SELF(ZOM_Host* self), ZOM_String*, float*);
  /*  27 */ int32_t (RAVLO_MEMBER *zomStringScan27)(RAVLO_SELF(ZOM_Host* self), ZOM_String*, int32_t*);
  /*  28 */ uint32_t (RAVLO_MEMBER *zomScanFlags)(RAVLO_SELF(ZOM_Host* self), ZOM_String*);
  /*  29 */ void (RAVLO_MEMBER *vtable_entry_2_4_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  30 */ void (RAVLO_MEMBER *vtable_entry_2_5_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  31 */ void (RAVLO_MEMBER *vtable_entry_2_6_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  32 */ void (RAVLO_MEMBER *vtable_entry_2_7_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  33 */ void (RAVLO_MEMBER *vtable_entry_2_8_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  34 */ void (RAVLO_MEMBER *vtable_entry_2_9_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  35 */ void (RAVLO_MEMBER *vtable_entry_2_10_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  36 */ void (RAVLO_MEMBER *vtable_entry_2_11_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  37 */ void (RAVLO_MEMBER *vtable_entry_2_12_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  38 */ void (RAVLO_MEMBER *vtable_entry_2_13_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  39 */ void (RAVLO_MEMBER *vtable_entry_2_14_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  40 */ void (RAVLO_MEMBER *vtable_entry_2_15_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  41 */ uint32_t (RAVLO_MEMBER *zomRunning)(RAVLO_SELF(ZOM_Host* self));
  /*  42 */ void* (RAVLO_MEMBER *zomFindFunction)(RAVLO_SELF(ZOM_Host* self), const char*);
  /*  43 */ uint32_t (RAVLO_MEMBER *zomEvalFunction)(RAVLO_SELF(ZOM_Host* self), void*, void*, uint32_t, ZOM_Value*);
  /*  44 */ void* (RAVLO_MEMBER *zomCompileModule)(RAVLO_SELF(ZOM_Host* self), const char*);
  /*  45 */ void (RAVLO_MEMBER *zomDeleteModule)(RAVLO_SELF(ZOM_Host* self), void*);
  /*  46 */ void* (RAVLO_MEMBER *zomFindFunctionInModule)(RAVLO_SELF(ZOM_Host* self), void*, const char*);
  /*  47 */ void* (RAVLO_MEMBER *zomFindVariableInModule)(RAVLO_SELF(ZOM_Host* self), void*, const char*);
  /*  48 */ void* (RAVLO_MEMBER *zomFindVariableInFunction)(RAVLO_SELF(ZOM_Host* self), void*, const char*);
  /*  49 */ void (RAVLO_MEMBER *zomSetVariable)(RAVLO_SELF(ZOM_Host* self), void*, ZOM_Value*);
  /*  50 */ void (RAVLO_MEMBER *zomGetVariable)(RAVLO_SELF(ZOM_Host* self), void*, ZOM_Value*);
  /*  51 */ uint32_t (RAVLO_MEMBER *zomEvalFunctionReturn)(RAVLO_SELF(ZOM_Host* self), void*, void*, uint32_t, ZOM_Value*, ZOM_Value*);
  /*  52 */ void* (RAVLO_MEMBER *zomContextCreate)(RAVLO_SELF(ZOM_Host* self));
  /*  53 */ void (RAVLO_MEMBER *zomContextDestroy)(RAVLO_SELF(ZOM_Host* self), void*);
  /*  54 */ void* (RAVLO_MEMBER *zomContextGetDefault)(RAVLO_SELF(ZOM_Host* self));
  /*  55 */ void (RAVLO_MEMBER *vtable_entry_3_14_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  56 */ void (RAVLO_MEMBER *vtable_entry_3_15_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  57 */ void (RAVLO_MEMBER *vtable_entry_3_16_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  58 */ void (RAVLO_MEMBER *vtable_entry_3_17_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  59 */ void (RAVLO_MEMBER *vtable_entry_3_18_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  60 */ void (RAVLO_MEMBER *vtable_entry_3_19_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  61 */ void (RAVLO_MEMBER *vtable_entry_3_20_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  62 */ void (RAVLO_MEMBER *vtable_entry_3_21_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  63 */ void (RAVLO_MEMBER *vtable_entry_3_22_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  64 */ void (RAVLO_MEMBER *vtable_entry_3_23_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  65 */ void (RAVLO_MEMBER *vtable_entry_3_24_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  66 */ void (RAVLO_MEMBER *vtable_entry_3_25_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  67 */ void (RAVLO_MEMBER *vtable_entry_3_26_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  68 */ void (RAVLO_MEMBER *vtable_entry_3_27_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  69 */ void (RAVLO_MEMBER *vtable_entry_3_28_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  70 */ void (RAVLO_MEMBER *vtable_entry_3_29_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  71 */ void (RAVLO_MEMBER *vtable_entry_3_30_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  72 */ void (RAVLO_MEMBER *vtable_entry_3_31_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  73 */ void (RAVLO_MEMBER *zomSendUserEvent)(RAVLO_SELF(ZOM_Host* self), ZOM_Object*);
  /*  74 */ void (RAVLO_MEMBER *vtable_entry_4_1_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  75 */ void (RAVLO_MEMBER *vtable_entry_4_2_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  76 */ void (RAVLO_MEMBER *vtable_entry_4_3_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  77 */ void (RAVLO_MEMBER *vtable_entry_4_4_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  78 */ void (RAVLO_MEMBER *vtable_entry_4_5_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  79 */ void (RAVLO_MEMBER *vtable_entry_4_6_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  80 */ void (RAVLO_MEMBER *vtable_entry_4_7_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  81 */ uint32_t (RAVLO_MEMBER *zomExceptionRegister)(RAVLO_SELF(ZOM_Host* self), const char*, uint32_t);
  /*  82 */ uint32_t (RAVLO_MEMBER *zomExceptionGetIdByName)(RAVLO_SELF(ZOM_Host* self), const char*);
  /*  83 */ void (RAVLO_MEMBER *zomExceptionRaise)(RAVLO_SELF(ZOM_Host* self), void*, uint32_t, const char*, const char*, int32_t);
  /*  84 */ void (RAVLO_MEMBER *vtable_entry_5_3_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  85 */ void (RAVLO_MEMBER *vtable_entry_5_4_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  86 */ void (RAVLO_MEMBER *vtable_entry_5_5_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  87 */ void (RAVLO_MEMBER *vtable_entry_5_6_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  88 */ void (RAVLO_MEMBER *vtable_entry_5_7_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  89 */ void (RAVLO_MEMBER *vtable_entry_5_8_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  90 */ void (RAVLO_MEMBER *vtable_entry_5_9_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  91 */ int32_t (RAVLO_MEMBER *zomCallbackCreate)(RAVLO_SELF(ZOM_Host* self), const char*);
  /*  92 */ int32_t (RAVLO_MEMBER *zomCallbackGetIdByName)(RAVLO_SELF(ZOM_Host* self), const char*);
  /*  93 */ uint32_t (RAVLO_MEMBER *zomCallbackSetFunById)(RAVLO_SELF(ZOM_Host* self), int32_t, void*);
  /*  94 */ int32_t (RAVLO_MEMBER *zomCallbackSetFunByName)(RAVLO_SELF(ZOM_Host* self), const char*, void*);
  /*  95 */ void* (RAVLO_MEMBER *zomCallbackGetFunById)(RAVLO_SELF(ZOM_Host* self), int32_t);
  /*  96 */ void (RAVLO_MEMBER *vtable_entry_6_6_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  97 */ void (RAVLO_MEMBER *vtable_entry_6_7_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  98 */ void (RAVLO_MEMBER *vtable_entry_6_8_reserved)(RAVLO_SELF(ZOM_Host* self));
  /*  99 */ void (RAVLO_MEMBER *vtable_entry_6_9_reserved)(RAVLO_SELF(ZOM_Host* self));
  /* 100 */ void* (RAVLO_MEMBER *zomMutexCreate)(RAVLO_SELF(ZOM_Host* self));
  /* 101 */ void (RAVLO_MEMBER *zomMutexDestroy)(RAVLO_SELF(ZOM_Host* self), void*);
  /* 102 */ void* (RAVLO_MEMBER *zomMutexFindByName)(RAVLO_SELF(ZOM_Host* self), const char*);
  /* 103 */ void (RAVLO_MEMBER *zomMutexLock)(RAVLO_SELF(ZOM_Host* self), void*);
  /* 104 */ void (RAVLO_MEMBER *zomMutexUnlock)(RAVLO_SELF(ZOM_Host* self), void*);
  /* 105 */ void (RAVLO_MEMBER *vtable_entry_7_5_reserved)(RAVLO_SELF(ZOM_Host* self));
  /* 106 */ void (RAVLO_MEMBER *vtable_entry_7_6_reserved)(RAVLO_SELF(ZOM_Host* self));
  /* 107 */ void (RAVLO_MEMBER *vtable_entry_7_7_reserved)(RAVLO_SELF(ZOM_Host* self));
  /* 108 */ void (RAVLO_MEMBER *vtable_entry_7_8_reserved)(RAVLO_SELF(ZOM_Host* self));
  /* 109 */ void (RAVLO_MEMBER *vtable_entry_7_9_reserved)(RAVLO_SELF(ZOM_Host* self));
};

/* The entry points, by their plain names: ZOM_Init once after loading,
 * ZOM_Exit once before unloading. */
void RAVLO_CDECL ZOM_Init(ZOM_Host* host);
/* Destroy objects made by the plug-in before this call, as main.cpp does: their tables point to
   code that goes away with the library. PluginLoader calls it only when ZOM_Init has run. */
void RAVLO_CDECL ZOM_Exit(void);
/* For the address that dlsym or GetProcAddress finds under the name ZOM_Init. Both return a
   generic pointer, so the cast to this type is the one place where the signature is stated. Test
   for null before calling. */
typedef void (RAVLO_CDECL *ZOM_InitFunction)(ZOM_Host* host);
/* Worth looking up together with ZOM_Init straight after loading, as PluginLoader::open does. A
   library without it can then be refused before anything has been initialised. */
typedef void (RAVLO_CDECL *ZOM_ExitFunction)(void);

/* The method entry of every class's "operator": cell 0 the operator code,
 * cell 1 the object operand. */
void RAVLO_CDECL Object__operator(void* object, _zommemptr cells, ZOM_Value* result);
/* The object is a void* here and not a ZOM_Object* as in the flat functions. Method addresses come
   untyped from zomMethodGetAdr, position 16, and the one for "operator" is cast to this type
   before the call. */
typedef void (RAVLO_CDECL *Object__operatorFunction)(void* object, _zommemptr cells, ZOM_Value* result);

/* The flat functions: zom_object_<operation>(object, ...) calls the
 * operation of any object. Each has a pointer type zom_object_<operation>_t
 * for a host that finds them with dlsym or GetProcAddress. */
uint32_t RAVLO_CDECL zom_object_zomMemberGetNum(ZOM_Object* o);
/* The method lists at positions 10 to 16 are bare pointers without a length, so this count is what
   bounds an index into them. Ask for it first. */
uint32_t RAVLO_CDECL zom_object_zomMethodGetNum(ZOM_Object* o);
/* Bounds the lists of constant names, types and values at positions 18 to 20 in the same way. */
uint32_t RAVLO_CDECL zom_object_zomConstantGetNum(ZOM_Object* o);
/* Look at the result, as a copy can be refused: HostString returns 0 for a null argument and for
   an object that is not a String. */
uint32_t RAVLO_CDECL zom_object_zomCopy(ZOM_Object* o, ZOM_Object* other);
/* Answers directly with a number, whereas a comparison code sent through zomOperator has only the
   ZOM_Value record to answer in. */
uint32_t RAVLO_CDECL zom_object_zomEquals(ZOM_Object* o, ZOM_Object* other);
/* The general form: the code chooses the operation and an answer goes into the caller's record.
   The five functions from zomOperatorAssign to zomOperatorDiv need neither. */
void RAVLO_CDECL zom_object_zomOperator(ZOM_Object* o, int32_t code, ZOM_Object* operand, ZOM_Value* result);
/* One of the two flat functions that keep a `context` parameter; zom_object_zomNew is the other.
   For the array and hash calls the context appears only in the table. */
void RAVLO_CDECL zom_object_zomOperatorInit(ZOM_Object* o, void* context, ZOM_Object* operand);
/* Gives back neither a value nor a record, so the outcome has to be looked for in `o` itself. The
   same holds for the four functions that follow. */
void RAVLO_CDECL zom_object_zomOperatorAssign(ZOM_Object* o, ZOM_Object* operand);
void RAVLO_CDECL zom_object_zomOperatorAdd(ZOM_Object* o, ZOM_Object* operand);
void RAVLO_CDECL zom_object_zomOperatorSub(ZOM_Object* o, ZOM_Object* operand);
void RAVLO_CDECL zom_object_zomOperatorMul(ZOM_Object* o, ZOM_Object* operand);
void RAVLO_CDECL zom_object_zomOperatorDiv(ZOM_Object* o, ZOM_Object* operand);
/* The table leaves the two operands of position 43 unnamed; here the order is visible, low before
   high. Both have the same type, so swapping them compiles. */
void RAVLO_CDECL zom_object_zomOperatorClamp(ZOM_Object* o, ZOM_Object* low, ZOM_Object* high);
void RAVLO_CDECL zom_object_zomOperatorWrap(ZOM_Object* o, ZOM_Object* low, ZOM_Object* high);
/* Code and operand are both int32_t, so a swapped pair goes unnoticed by the compiler: 1, 5 is
   ZOM_OP_ADD with 5, but 5, 1 is ZOM_OP_MOD with 1. */
void RAVLO_CDECL zom_object_zomOperatorI(ZOM_Object* o, int32_t code, int32_t operand, ZOM_Value* result);
/* A double given here is rounded to float by the prototype before the call. Use the F64 form to
   keep its digits. */
void RAVLO_CDECL zom_object_zomOperatorF32(ZOM_Object* o, int32_t code, float operand, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomOperatorF64(ZOM_Object* o, int32_t code, double operand, ZOM_Value* result);
/* Nothing is returned, so the number can only end up in `o`. The object must exist already; the
   call does not hand back a new one. */
void RAVLO_CDECL zom_object_zomValueOfI(ZOM_Object* o, int32_t value);
void RAVLO_CDECL zom_object_zomValueOfF32(ZOM_Object* o, float value);
void RAVLO_CDECL zom_object_zomValueOfF64(ZOM_Object* o, double value);
/* Needed for numbers that do not fit the int32_t of zomValueOfI, such as 5000000000. */
void RAVLO_CDECL zom_object_zomValueOfI64(ZOM_Object* o, int64_t value);
/* Ask this before using the stream calls on an object of unknown class. HostBuffer answers 1
   although its class ID is that of a buffer. */
uint32_t RAVLO_CDECL zom_object_zomIsStream(ZOM_Object* o);
void RAVLO_CDECL zom_object_zomStreamClose(ZOM_Object* o);
/* This header names no values for the byte order. Code that changes it for a while can keep the
   number returned here and give it back to zomStreamSetByteOrder. */
uint32_t RAVLO_CDECL zom_object_zomStreamGetByteOrder(ZOM_Object* o);
void RAVLO_CDECL zom_object_zomStreamSetByteOrder(ZOM_Object* o, uint32_t order);
/* Needed to tell the end from data: at its end HostBuffer's zomStreamReadI8 returns 0, which looks
   the same as a stored zero byte. */
uint32_t RAVLO_CDECL zom_object_zomStreamEOF(ZOM_Object* o);
/* The offset is signed here and unsigned in zomStreamSetOffset, so this is the call that can
   express a move backwards. The values of `mode` have no names in this header. */
void RAVLO_CDECL zom_object_zomStreamSeek(ZOM_Object* o, int32_t offset, uint32_t mode);
/* In HostBuffer this is the single cursor for reading and writing, so after a write it stands
   behind the new bytes. Set it back before reading them. */
uint32_t RAVLO_CDECL zom_object_zomStreamGetOffset(ZOM_Object* o);
/* HostBuffer limits the offset to its size: with 10 bytes held, a request for 25 leaves the cursor
   at 10, and no error is recorded. */
void RAVLO_CDECL zom_object_zomStreamSetOffset(ZOM_Object* o, uint32_t offset);
/* HostBuffer reports the bytes held and not the storage reserved: five bytes written to a new
   buffer give 5, though 16 were allocated. */
uint32_t RAVLO_CDECL zom_object_zomStreamGetSize(ZOM_Object* o);
/* Unsigned, while the writing call takes an int32_t. A caller that expects negative numbers casts
   the result: 0xFFFFFFFF stands for -1. */
uint32_t RAVLO_CDECL zom_object_zomStreamReadI32(ZOM_Object* o);
/* Returns all 64 bits, whereas zom_object_zomStreamWriteI64 accepts an int32_t. */
uint64_t RAVLO_CDECL zom_object_zomStreamReadI64(ZOM_Object* o);
void RAVLO_CDECL zom_object_zomStreamReadObject(ZOM_Object* o, ZOM_Object* object);
/* The prototype keeps the low 8 bits, so 300 arrives as 44. A failed write is not returned; ask
   zomStreamGetErrorCode afterwards, which HostBuffer sets to 1 when it cannot grow. */
void RAVLO_CDECL zom_object_zomStreamWriteI8(ZOM_Object* o, uint8_t value);
/* Narrowed in the same way to 16 bits: 70000 arrives as 4464. */
void RAVLO_CDECL zom_object_zomStreamWriteI16(ZOM_Object* o, uint16_t value);
void RAVLO_CDECL zom_object_zomStreamWriteI32(ZOM_Object* o, int32_t value);
/* Floats are read back through table position 80, zomStreamReadF32, and doubles through position
   95; neither has a flat form. */
void RAVLO_CDECL zom_object_zomStreamWriteF32(ZOM_Object* o, float value);
void RAVLO_CDECL zom_object_zomStreamWriteObject(ZOM_Object* o, ZOM_Object* object);
/* HostBuffer answers 0 as long as no write has failed. Its 1 stays through later calls until
   zomArrayAlloc resets it, so one check after a run of writes is enough. */
int32_t RAVLO_CDECL zom_object_zomStreamGetErrorCode(ZOM_Object* o);
/* The text comes in the record, which may own it, so look at deleteFlag once the text has been
   used. */
void RAVLO_CDECL zom_object_zomStreamGetErrorStringByCode(ZOM_Object* o, int32_t code, ZOM_Value* result);
/* `o` is the object and `stream` the place to write to. Both are ZOM_Object*, so the compiler
   accepts them in either order. */
void RAVLO_CDECL zom_object_zomSerializeClassName(ZOM_Object* o, ZOM_Object* stream);
void RAVLO_CDECL zom_object_zomSerialize(ZOM_Object* o, ZOM_Object* stream, uint32_t flags);
/* Returns a number where zomSerialize returns nothing. After serializing, the stream's own error
   code is the place to look for a failed write. */
uint32_t RAVLO_CDECL zom_object_zomDeserialize(ZOM_Object* o, ZOM_Object* stream, uint32_t flags);
/* HostBuffer takes the first number as its byte count and ignores the other three. It frees the
   old contents before allocating, so they are lost even when the call returns 0, as it does for a
   count of 0. */
uint32_t RAVLO_CDECL zom_object_zomArrayAlloc(ZOM_Object* o, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
uint32_t RAVLO_CDECL zom_object_zomArrayRealloc(ZOM_Object* o, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
uint32_t RAVLO_CDECL zom_object_zomArrayGetNumElements(ZOM_Object* o);
uint32_t RAVLO_CDECL zom_object_zomArrayGetMaxElements(ZOM_Object* o);
void RAVLO_CDECL zom_object_zomArrayCopySize(ZOM_Object* o, ZOM_Object* source);
uint32_t RAVLO_CDECL zom_object_zomArrayGetWidth(ZOM_Object* o);
uint32_t RAVLO_CDECL zom_object_zomArrayGetHeight(ZOM_Object* o);
uint32_t RAVLO_CDECL zom_object_zomArrayGetElementType(ZOM_Object* o);
uint32_t RAVLO_CDECL zom_object_zomArrayGetElementByteSize(ZOM_Object* o);
uint32_t RAVLO_CDECL zom_object_zomArrayGetStride(ZOM_Object* o);
/* Do not keep such an address while the array may be allocated again or grow. HostBuffer's
   storage, for one, can move with any write that exceeds its capacity. */
void* RAVLO_CDECL zom_object_zomArrayGetPointer(ZOM_Object* o);
void RAVLO_CDECL zom_object_zomArraySetWidth(ZOM_Object* o, uint32_t width);
void RAVLO_CDECL zom_object_zomArraySetTemplate(ZOM_Object* o, ZOM_Object* pattern);
/* Bounds the index given to zomMetaClassMemberGetAccessKeyByIndex. */
uint32_t RAVLO_CDECL zom_object_zomMetaClassMemberGetNum(ZOM_Object* o);
uint32_t RAVLO_CDECL zom_object_zomMetaClassMemberGetAccessKeyByIndex(ZOM_Object* o, uint32_t index);
uint32_t RAVLO_CDECL zom_object_zomMetaClassMemberGetType(ZOM_Object* o, uint32_t index);
/* The caller supplies the record and afterwards releases what it owns when deleteFlag is not zero. */
void RAVLO_CDECL zom_object_zomMetaClassMemberGet(ZOM_Object* o, uint32_t index, ZOM_Value* result);
/* The result is signed, unlike that of zom_object_zomInstanceOf further down, which has no table
   position of its own. */
int32_t RAVLO_CDECL zom_object_zomMetaClassInstanceOf(ZOM_Object* o, ZOM_Object* other);
/* Widened to uint32_t, where position 77 returns a uint8_t. The byte 0xFF comes back as 255 and
   never as a negative number. */
uint32_t RAVLO_CDECL zom_object_zomStreamReadI8(ZOM_Object* o);
/* Widened likewise from the uint16_t of position 78: 0xFFFF comes back as 65535. */
uint32_t RAVLO_CDECL zom_object_zomStreamReadI16(ZOM_Object* o);
/* Takes an int32_t although position 98 takes an int64_t. A number outside that range is cut down
   before the call, 5000000000 to 705032704; write such numbers through the table. */
void RAVLO_CDECL zom_object_zomStreamWriteI64(ZOM_Object* o, int32_t value);
/* Takes a float although position 96 takes a double, so 0.1 arrives rounded to float precision.
   The table position accepts the full double. */
void RAVLO_CDECL zom_object_zomStreamWriteF64(ZOM_Object* o, float value);
/* Position 151 has a void* in front of the index, which the flat form leaves out. A host that
   wants to supply that pointer calls through the table. */
void RAVLO_CDECL zom_object_zomArrayGet(ZOM_Object* o, uint32_t index, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomArrayGetDeref(ZOM_Object* o, uint32_t index, ZOM_Value* result);
/* Called zomScanI in the table, position 45. There the target is an int32_t*; here it is an object
   that receives the number, so the address of a C variable will not do. */
uint32_t RAVLO_CDECL zom_object_zomScanI32(ZOM_Object* o, ZOM_Object* integerBox);
uint32_t RAVLO_CDECL zom_object_zomScanI64(ZOM_Object* o, ZOM_Object* longBox);
uint32_t RAVLO_CDECL zom_object_zomScanF32(ZOM_Object* o, ZOM_Object* floatBox);
/* The return value and the box are two separate answers. Check the first before taking a number
   out of the second, which may still hold what it held before. */
uint32_t RAVLO_CDECL zom_object_zomScanF64(ZOM_Object* o, ZOM_Object* doubleBox);
/* Typed ZOM_Object* although position 48 wants a ZOM_String*, so the compiler does not object to
   another class. Passing a String is up to the caller. */
uint32_t RAVLO_CDECL zom_object_zomToString(ZOM_Object* o, ZOM_Object* string);
/* The name is a String object here and a const char* at position 67. The values of `access` have
   no names in this header. */
uint32_t RAVLO_CDECL zom_object_zomStreamOpenLocal(ZOM_Object* o, ZOM_Object* name, int32_t access);
uint32_t RAVLO_CDECL zom_object_zomStreamOpenLogic(ZOM_Object* o, ZOM_Object* name);
/* MemoryStream measures such a text up to and including its zero, or up to the limit when no zero
   comes sooner: with limit 3, abcdef counts as 3 bytes and has no zero among them. */
int32_t RAVLO_CDECL zom_object_zomStreamReadString(ZOM_Object* o, ZOM_Object* string, uint32_t limit);
int32_t RAVLO_CDECL zom_object_zomStreamReadLine(ZOM_Object* o, ZOM_Object* string, uint32_t limit);
/* The offset comes before the count. Both are uint32_t, so a mix-up compiles. */
int32_t RAVLO_CDECL zom_object_zomStreamWriteString(ZOM_Object* o, ZOM_Object* string, uint32_t offset, uint32_t count);
/* Takes any object pointer, where position 83 asks for a ZOM_Buffer*. Three numbers follow the
   buffer, one more than in the writing call below. */
int32_t RAVLO_CDECL zom_object_zomStreamReadBuffer(ZOM_Object* o, ZOM_Object* buffer, uint32_t a, uint32_t b, uint32_t c);
int32_t RAVLO_CDECL zom_object_zomStreamWriteBuffer(ZOM_Object* o, ZOM_Object* buffer, uint32_t a, uint32_t b);
/* The value arrives in an object and not in a ZOM_Value* as at position 150, and the void* of that
   position is left out. */
void RAVLO_CDECL zom_object_zomArraySet(ZOM_Object* o, uint32_t index, ZOM_Object* valueBox);
/* Key first, then value. Position 176 types them as ZOM_String* and ZOM_Value*; here both are
   ZOM_Object*, and the compiler no longer tells them apart. */
void RAVLO_CDECL zom_object_zomHashSet(ZOM_Object* o, ZOM_Object* key, ZOM_Object* valueBox);
/* Delivers a ZOM_Value, while zomHashSet takes an object. What is read here can therefore not be
   passed straight back as the value to store. */
void RAVLO_CDECL zom_object_zomHashGet(ZOM_Object* o, ZOM_Object* key, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomHashGetDeref(ZOM_Object* o, ZOM_Object* key, ZOM_Value* result);
/* Fills in the String that the caller passes instead of returning one, so no new object has to be
   released afterwards. */
void RAVLO_CDECL zom_object_zomGetSignalStringList(ZOM_Object* o, ZOM_Object* string);
/* Takes the name as a String object, where position 187 takes a const char*. */
uint32_t RAVLO_CDECL zom_object_zomMetaClassMemberGetAccessKeyByName(ZOM_Object* o, ZOM_Object* name);
void RAVLO_CDECL zom_object_zomMetaClassMemberSet(ZOM_Object* o, uint32_t index, ZOM_Object* valueBox);
/* Position 3 returns the new object directly; here it comes in the record, whose deleteFlag tells
   whether the caller owns it. main.cpp uses the table form, skips a null result and destroys the
   object itself. */
void RAVLO_CDECL zom_object_zomNewObject(ZOM_Object* o, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomArrayNew(ZOM_Object* o, ZOM_Value* result);
/* The object table has no entry of this name. The host's table has one at position 3, but that
   takes a class name and no object. */
void RAVLO_CDECL zom_object_zomNew(ZOM_Object* o, void* context, ZOM_Value* result);
/* A const char* at position 2, a record here. Look at its type before reading a member of `value`. */
void RAVLO_CDECL zom_object_zomClassName(ZOM_Object* o, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomMetaClassName(ZOM_Object* o, ZOM_Value* result);
/* The record is the last argument in each flat function that has one, after any index or key. */
void RAVLO_CDECL zom_object_zomMetaClassMemberGetName(ZOM_Object* o, uint32_t index, ZOM_Value* result);
/* From here to zom_object_zomConstantGetValues the table returns the address of a whole list, such
   as the uint32_t* of position 6, while the flat form answers through a record. */
void RAVLO_CDECL zom_object_zomMemberGetTypes(ZOM_Object* o, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomMemberGetOffsets(ZOM_Object* o, ZOM_Value* result);
/* Holds one number per method. It is needed to walk the parameter lists, since those carry no
   length of their own. */
void RAVLO_CDECL zom_object_zomMethodGetNumParameters(ZOM_Object* o, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomMethodGetReturnTypes(ZOM_Object* o, ZOM_Value* result);
/* At position 16 these are void* addresses. Each has to be cast to the type of a method entry,
   with RAVLO_CDECL and the cells passed by value, as in Object__operatorFunction. */
void RAVLO_CDECL zom_object_zomMethodGetAdr(ZOM_Object* o, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomConstantGetTypes(ZOM_Object* o, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomMemberGetNames(ZOM_Object* o, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomMemberGetObjectTypes(ZOM_Object* o, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomMethodGetNames(ZOM_Object* o, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomMethodGetReturnObjectTypes(ZOM_Object* o, ZOM_Value* result);
void RAVLO_CDECL zom_object_zomConstantGetNames(ZOM_Object* o, ZOM_Value* result);
/* At position 12 this is a list of lists: the first index is the method, the second the parameter.
   For method 2, entry 2 of zomMethodGetNumParameters is the length of the inner list. */
void RAVLO_CDECL zom_object_zomMethodGetParameterTypes(ZOM_Object* o, ZOM_Value* result);
/* One level deeper than the types, a const char*** at position 13: method, parameter, then the
   text itself. */
void RAVLO_CDECL zom_object_zomMethodGetParameterObjectTypes(ZOM_Object* o, ZOM_Value* result);
/* The signature is the same on all platforms, unlike that of position 20, so a caller of this form
   needs no case for RAVLO_WIN32_X86. */
void RAVLO_CDECL zom_object_zomConstantGetValues(ZOM_Object* o, ZOM_Value* result);
/* Position 76 fills a plain uint8_t* and returns an int32_t. Here the target is a buffer object
   and the result is unsigned, so a test for a negative answer cannot succeed. */
uint32_t RAVLO_CDECL zom_object_zomStreamRead(ZOM_Object* o, ZOM_Object* buffer, uint32_t count);
/* The bytes come from a buffer object. A host that has them in ordinary memory can use position
   85, which takes a const uint8_t*. */
uint32_t RAVLO_CDECL zom_object_zomStreamWrite(ZOM_Object* o, ZOM_Object* buffer, uint32_t count);
/* Compares two objects, while ZOM_Host.isA is indexed by class IDs. A host that has only the IDs
   reads its matrix instead. */
uint32_t RAVLO_CDECL zom_object_zomInstanceOf(ZOM_Object* o, ZOM_Object* other);
/* No table position bears this name, so a host gets at it through this declaration or through its
   pointer type. */
uint32_t RAVLO_CDECL zom_object_zomCanDeserializeClass(ZOM_Object* o, ZOM_Object* stream);

/* Pointer types in the same order as the declarations above and with the same signatures, for a
   host that opens the plug-in at run time and does not link against it. The two must change
   together, because the cast from a looked-up address hides a mismatch from the compiler. */
typedef uint32_t (RAVLO_CDECL *zom_object_zomMemberGetNum_t)(ZOM_Object* o);
/* The convention is part of the type. In a host built with /Gz a pointer type without it would
   mean __stdcall, and nobody would take the argument off the stack. */
typedef uint32_t (RAVLO_CDECL *zom_object_zomMethodGetNum_t)(ZOM_Object* o);
typedef uint32_t (RAVLO_CDECL *zom_object_zomConstantGetNum_t)(ZOM_Object* o);
/* The name to look up is that of the function, without the _t: zom_object_zomCopy_t copy =
   (zom_object_zomCopy_t)dlsym(handle, "zom_object_zomCopy"). */
typedef uint32_t (RAVLO_CDECL *zom_object_zomCopy_t)(ZOM_Object* o, ZOM_Object* other);
typedef uint32_t (RAVLO_CDECL *zom_object_zomEquals_t)(ZOM_Object* o, ZOM_Object* other);
/* A pointer fetched once serves objects of all classes, because `o` is given anew at each call. It
   stays valid until the library is closed. */
typedef void (RAVLO_CDECL *zom_object_zomOperator_t)(ZOM_Object* o, int32_t code, ZOM_Object* operand, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomOperatorInit_t)(ZOM_Object* o, void* context, ZOM_Object* operand);
/* This type and the four after it are identical apart from their names. A pointer looked up under
   the wrong name, adding where it should subtract, compiles without a warning. */
typedef void (RAVLO_CDECL *zom_object_zomOperatorAssign_t)(ZOM_Object* o, ZOM_Object* operand);
typedef void (RAVLO_CDECL *zom_object_zomOperatorAdd_t)(ZOM_Object* o, ZOM_Object* operand);
typedef void (RAVLO_CDECL *zom_object_zomOperatorSub_t)(ZOM_Object* o, ZOM_Object* operand);
typedef void (RAVLO_CDECL *zom_object_zomOperatorMul_t)(ZOM_Object* o, ZOM_Object* operand);
typedef void (RAVLO_CDECL *zom_object_zomOperatorDiv_t)(ZOM_Object* o, ZOM_Object* operand);
typedef void (RAVLO_CDECL *zom_object_zomOperatorClamp_t)(ZOM_Object* o, ZOM_Object* low, ZOM_Object* high);
typedef void (RAVLO_CDECL *zom_object_zomOperatorWrap_t)(ZOM_Object* o, ZOM_Object* low, ZOM_Object* high);
/* HostString's int form leaves `result` untouched. Set the record to ZOM_TYPE_VOID with deleteFlag
   0 before the call, so that an operation without an answer is not mistaken for one with. */
typedef void (RAVLO_CDECL *zom_object_zomOperatorI_t)(ZOM_Object* o, int32_t code, int32_t operand, ZOM_Value* result);
/* The full prototype matters in C: through a pointer declared with empty parentheses the float
   would be promoted to double and passed as 8 bytes. */
typedef void (RAVLO_CDECL *zom_object_zomOperatorF32_t)(ZOM_Object* o, int32_t code, float operand, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomOperatorF64_t)(ZOM_Object* o, int32_t code, double operand, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomValueOfI_t)(ZOM_Object* o, int32_t value);
typedef void (RAVLO_CDECL *zom_object_zomValueOfF32_t)(ZOM_Object* o, float value);
typedef void (RAVLO_CDECL *zom_object_zomValueOfF64_t)(ZOM_Object* o, double value);
/* On 32-bit targets the value takes two stack slots. Called through the type of zomValueOfI, the
   function would take its upper half from whatever lies next on the stack. */
typedef void (RAVLO_CDECL *zom_object_zomValueOfI64_t)(ZOM_Object* o, int64_t value);
typedef uint32_t (RAVLO_CDECL *zom_object_zomIsStream_t)(ZOM_Object* o);
typedef void (RAVLO_CDECL *zom_object_zomStreamClose_t)(ZOM_Object* o);
typedef uint32_t (RAVLO_CDECL *zom_object_zomStreamGetByteOrder_t)(ZOM_Object* o);
typedef void (RAVLO_CDECL *zom_object_zomStreamSetByteOrder_t)(ZOM_Object* o, uint32_t order);
typedef uint32_t (RAVLO_CDECL *zom_object_zomStreamEOF_t)(ZOM_Object* o);
typedef void (RAVLO_CDECL *zom_object_zomStreamSeek_t)(ZOM_Object* o, int32_t offset, uint32_t mode);
typedef uint32_t (RAVLO_CDECL *zom_object_zomStreamGetOffset_t)(ZOM_Object* o);
typedef void (RAVLO_CDECL *zom_object_zomStreamSetOffset_t)(ZOM_Object* o, uint32_t offset);
typedef uint32_t (RAVLO_CDECL *zom_object_zomStreamGetSize_t)(ZOM_Object* o);
typedef uint32_t (RAVLO_CDECL *zom_object_zomStreamReadI32_t)(ZOM_Object* o);
/* The one type here with a uint64_t result. Received through a type that returns uint32_t,
   0x100000002 would come out as 2. */
typedef uint64_t (RAVLO_CDECL *zom_object_zomStreamReadI64_t)(ZOM_Object* o);
typedef void (RAVLO_CDECL *zom_object_zomStreamReadObject_t)(ZOM_Object* o, ZOM_Object* object);
typedef void (RAVLO_CDECL *zom_object_zomStreamWriteI8_t)(ZOM_Object* o, uint8_t value);
typedef void (RAVLO_CDECL *zom_object_zomStreamWriteI16_t)(ZOM_Object* o, uint16_t value);
typedef void (RAVLO_CDECL *zom_object_zomStreamWriteI32_t)(ZOM_Object* o, int32_t value);
typedef void (RAVLO_CDECL *zom_object_zomStreamWriteF32_t)(ZOM_Object* o, float value);
typedef void (RAVLO_CDECL *zom_object_zomStreamWriteObject_t)(ZOM_Object* o, ZOM_Object* object);
/* Signed, so that a negative code such as ZOM_STREAM_DEFAULT_ERROR keeps its sign. Compare with 0
   for inequality. */
typedef int32_t (RAVLO_CDECL *zom_object_zomStreamGetErrorCode_t)(ZOM_Object* o);
typedef void (RAVLO_CDECL *zom_object_zomStreamGetErrorStringByCode_t)(ZOM_Object* o, int32_t code, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomSerializeClassName_t)(ZOM_Object* o, ZOM_Object* stream);
typedef void (RAVLO_CDECL *zom_object_zomSerialize_t)(ZOM_Object* o, ZOM_Object* stream, uint32_t flags);
typedef uint32_t (RAVLO_CDECL *zom_object_zomDeserialize_t)(ZOM_Object* o, ZOM_Object* stream, uint32_t flags);
/* All four numbers have to be passed even where the class reads fewer. For HostBuffer, zeros will
   do for the last three. */
typedef uint32_t (RAVLO_CDECL *zom_object_zomArrayAlloc_t)(ZOM_Object* o, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
typedef uint32_t (RAVLO_CDECL *zom_object_zomArrayRealloc_t)(ZOM_Object* o, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
typedef uint32_t (RAVLO_CDECL *zom_object_zomArrayGetNumElements_t)(ZOM_Object* o);
typedef uint32_t (RAVLO_CDECL *zom_object_zomArrayGetMaxElements_t)(ZOM_Object* o);
typedef void (RAVLO_CDECL *zom_object_zomArrayCopySize_t)(ZOM_Object* o, ZOM_Object* source);
typedef uint32_t (RAVLO_CDECL *zom_object_zomArrayGetWidth_t)(ZOM_Object* o);
typedef uint32_t (RAVLO_CDECL *zom_object_zomArrayGetHeight_t)(ZOM_Object* o);
typedef uint32_t (RAVLO_CDECL *zom_object_zomArrayGetElementType_t)(ZOM_Object* o);
typedef uint32_t (RAVLO_CDECL *zom_object_zomArrayGetElementByteSize_t)(ZOM_Object* o);
typedef uint32_t (RAVLO_CDECL *zom_object_zomArrayGetStride_t)(ZOM_Object* o);
/* The address comes without a type. Ask for the element type, element size and stride before
   casting it and stepping through the elements. */
typedef void* (RAVLO_CDECL *zom_object_zomArrayGetPointer_t)(ZOM_Object* o);
typedef void (RAVLO_CDECL *zom_object_zomArraySetWidth_t)(ZOM_Object* o, uint32_t width);
typedef void (RAVLO_CDECL *zom_object_zomArraySetTemplate_t)(ZOM_Object* o, ZOM_Object* pattern);
typedef uint32_t (RAVLO_CDECL *zom_object_zomMetaClassMemberGetNum_t)(ZOM_Object* o);
typedef uint32_t (RAVLO_CDECL *zom_object_zomMetaClassMemberGetAccessKeyByIndex_t)(ZOM_Object* o, uint32_t index);
typedef uint32_t (RAVLO_CDECL *zom_object_zomMetaClassMemberGetType_t)(ZOM_Object* o, uint32_t index);
typedef void (RAVLO_CDECL *zom_object_zomMetaClassMemberGet_t)(ZOM_Object* o, uint32_t index, ZOM_Value* result);
typedef int32_t (RAVLO_CDECL *zom_object_zomMetaClassInstanceOf_t)(ZOM_Object* o, ZOM_Object* other);
/* Do not use this type for the function at position 77: that returns a uint8_t, and the upper bits
   of the register, which this type would read, are then not defined. */
typedef uint32_t (RAVLO_CDECL *zom_object_zomStreamReadI8_t)(ZOM_Object* o);
typedef uint32_t (RAVLO_CDECL *zom_object_zomStreamReadI16_t)(ZOM_Object* o);
/* Keep the int32_t of the declaration. With int64_t here, a 32-bit caller would push 8 bytes where
   the function reads 4. */
typedef void (RAVLO_CDECL *zom_object_zomStreamWriteI64_t)(ZOM_Object* o, int32_t value);
/* Keep the float as well. A double passed in its place has other bits than the function expects,
   and the stream would receive a wrong number without any error. */
typedef void (RAVLO_CDECL *zom_object_zomStreamWriteF64_t)(ZOM_Object* o, float value);
typedef void (RAVLO_CDECL *zom_object_zomArrayGet_t)(ZOM_Object* o, uint32_t index, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomArrayGetDeref_t)(ZOM_Object* o, uint32_t index, ZOM_Value* result);
/* The scan types share one shape, with a box of type ZOM_Object* in each. Only the name that was
   looked up decides which kind of number is stored. */
typedef uint32_t (RAVLO_CDECL *zom_object_zomScanI32_t)(ZOM_Object* o, ZOM_Object* integerBox);
typedef uint32_t (RAVLO_CDECL *zom_object_zomScanI64_t)(ZOM_Object* o, ZOM_Object* longBox);
typedef uint32_t (RAVLO_CDECL *zom_object_zomScanF32_t)(ZOM_Object* o, ZOM_Object* floatBox);
typedef uint32_t (RAVLO_CDECL *zom_object_zomScanF64_t)(ZOM_Object* o, ZOM_Object* doubleBox);
typedef uint32_t (RAVLO_CDECL *zom_object_zomToString_t)(ZOM_Object* o, ZOM_Object* string);
/* A host written in C has to make a String for the name first, with the String layout and class ID
   12, since a character pointer cannot be passed here. */
typedef uint32_t (RAVLO_CDECL *zom_object_zomStreamOpenLocal_t)(ZOM_Object* o, ZOM_Object* name, int32_t access);
typedef uint32_t (RAVLO_CDECL *zom_object_zomStreamOpenLogic_t)(ZOM_Object* o, ZOM_Object* name);
typedef int32_t (RAVLO_CDECL *zom_object_zomStreamReadString_t)(ZOM_Object* o, ZOM_Object* string, uint32_t limit);
typedef int32_t (RAVLO_CDECL *zom_object_zomStreamReadLine_t)(ZOM_Object* o, ZOM_Object* string, uint32_t limit);
typedef int32_t (RAVLO_CDECL *zom_object_zomStreamWriteString_t)(ZOM_Object* o, ZOM_Object* string, uint32_t offset, uint32_t count);
typedef int32_t (RAVLO_CDECL *zom_object_zomStreamReadBuffer_t)(ZOM_Object* o, ZOM_Object* buffer, uint32_t a, uint32_t b, uint32_t c);
typedef int32_t (RAVLO_CDECL *zom_object_zomStreamWriteBuffer_t)(ZOM_Object* o, ZOM_Object* buffer, uint32_t a, uint32_t b);
typedef void (RAVLO_CDECL *zom_object_zomArraySet_t)(ZOM_Object* o, uint32_t index, ZOM_Object* valueBox);
/* A bare int or float cannot be handed over as the value; it has to be put into an object first. */
typedef void (RAVLO_CDECL *zom_object_zomHashSet_t)(ZOM_Object* o, ZOM_Object* key, ZOM_Object* valueBox);
/* No return value tells a key that was found from one that was not. The record is the only answer,
   so start it off as ZOM_TYPE_VOID. */
typedef void (RAVLO_CDECL *zom_object_zomHashGet_t)(ZOM_Object* o, ZOM_Object* key, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomHashGetDeref_t)(ZOM_Object* o, ZOM_Object* key, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomGetSignalStringList_t)(ZOM_Object* o, ZOM_Object* string);
typedef uint32_t (RAVLO_CDECL *zom_object_zomMetaClassMemberGetAccessKeyByName_t)(ZOM_Object* o, ZOM_Object* name);
typedef void (RAVLO_CDECL *zom_object_zomMetaClassMemberSet_t)(ZOM_Object* o, uint32_t index, ZOM_Object* valueBox);
/* When the record's type is ZOM_TYPE_OBJECT, the new object is in result->value.object. Check the
   pointer for null as well before using it. */
typedef void (RAVLO_CDECL *zom_object_zomNewObject_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomArrayNew_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomNew_t)(ZOM_Object* o, void* context, ZOM_Value* result);
/* If the answer has type ZOM_TYPE_STRING, the characters are in value.string->buffer, and the
   string's length includes the zero. */
typedef void (RAVLO_CDECL *zom_object_zomClassName_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomMetaClassName_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomMetaClassMemberGetName_t)(ZOM_Object* o, uint32_t index, ZOM_Value* result);
/* This and the 13 types after it have the same shape, object and record. A host can therefore keep
   their names in one array and query them all in one loop. */
typedef void (RAVLO_CDECL *zom_object_zomMemberGetTypes_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomMemberGetOffsets_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomMethodGetNumParameters_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomMethodGetReturnTypes_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomMethodGetAdr_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomConstantGetTypes_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomMemberGetNames_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomMemberGetObjectTypes_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomMethodGetNames_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomMethodGetReturnObjectTypes_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomConstantGetNames_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomMethodGetParameterTypes_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomMethodGetParameterObjectTypes_t)(ZOM_Object* o, ZOM_Value* result);
typedef void (RAVLO_CDECL *zom_object_zomConstantGetValues_t)(ZOM_Object* o, ZOM_Value* result);
/* Compare the result with `count`, because a stream may have less to give: MemoryStream::readBytes
   returns 3 for a request of 10 when 3 bytes are left. */
typedef uint32_t (RAVLO_CDECL *zom_object_zomStreamRead_t)(ZOM_Object* o, ZOM_Object* buffer, uint32_t count);
/* MemoryStream::writeBytes does all or nothing: it returns the full count, or 0 with the offset
   unmoved when the block cannot grow. */
typedef uint32_t (RAVLO_CDECL *zom_object_zomStreamWrite_t)(ZOM_Object* o, ZOM_Object* buffer, uint32_t count);
typedef uint32_t (RAVLO_CDECL *zom_object_zomInstanceOf_t)(ZOM_Object* o, ZOM_Object* other);
/* The last of the 110 types, matching the last declaration. As the header is generated, a further
   operation is not typed in here but comes from the interface headers through the tool, which
   keeps both lists in step. */
typedef uint32_t (RAVLO_CDECL *zom_object_zomCanDeserializeClass_t)(ZOM_Object* o, ZOM_Object* stream);

#ifdef __cplusplus
}
#endif

#endif /* RAVLO_H */
