// The component interface as a host built with Microsoft's compiler declares
// it, written from the contract's tables: position 0 is a virtual
// destructor (Microsoft's deleting destructor, which takes a flags word),
// every operation is a plain virtual member, and position 20 returns the
// union _zommemptr by value. Nothing here comes from the module's headers, so
// a call through these classes is a call as such a host makes it.
#pragma once

#include "tests/msvc/ms_types.h"

// The unions and the value record below hold only pointers to these classes, so declaring the
// names is enough until the full definitions follow.
class MsObject;
class MsString;
struct MsValue;

// One word that can be read in four ways. It carries no type of its own, so the reader must learn
// from elsewhere which member was stored; reading another one just gives the same bits, as 1.0f in
// f shows up as 0x3F800000 in word.
union MsCell {
  i32 i;
  float f;
  MsObject* object;
  // The raw bits at the width of a pointer, which keeps the cell at one word on 32-bit x86, where
  // the int, the float and the pointer are all four bytes.
  uintptr_t word;
};

// _zommemptr: one word, the address of an array of cells.
union MsMemPtr {
  // Both members are the same address, typed or untyped. The wrapping union matters for calls:
  // Microsoft's compiler returns a class type from a member function through a hidden address
  // argument, even when it is one word long, so a plain pointer as the return type at position 20
  // would be a different call.
  MsCell* cells;
  void* pointer;
};

// The record in which a callee hands back a result. The caller provides the storage, zeroed in
// heap_test's getString, and the callee fills in the type, the value and whether the receiver has
// to delete it.
struct MsValue {
  // Says which member of value counts. The string from "getString" arrives with type 4, and
  // HostValueArray treats types above 2 as object pointers, so numbers stored under a higher type
  // would be taken for addresses there.
  u32 type;
  // Not read by the host code here, but it has to stay: it puts value at offset 8, where the
  // module expects it.
  u32 extra;
  union {
    i32 i;
    float f;
    // Shares its word with string. MsString has MsObject as its single base, so both pointers hold
    // the same address, and deleting through object reaches the string's own destructor because
    // that is virtual.
    MsObject* object;
    MsString* string;
  } value;
  // Nonzero when the receiver of the record owns the object and must delete it. HostValueArray's
  // destructor deletes an element's object only if this is set, so a borrowed object left at 0
  // survives the array.
  u32 deleteFlag;
};

// Every position of ZOM_Object after the destructor, in the contract's
// order: O(result, name, parameters, default body) and R(name) for a
// reserved entry (which takes and does nothing).
#define MS_OBJECT_TABLE(O, R)                                                                    \
  /*  1 */ O(u32, zomQueryInterfaces, (), { return 255; })                                       \
  /*  2 */ O(const char*, zomClassName, (), { return "null"; })                                  \
  /*  3 */ O(MsObject*, zomNewObject, (), { return 0; })                                         \
  /*  4 */ O(u32, zomMemberGetNum, (), { return 0; })                                            \
  /*  5 */ O(const char**, zomMemberGetNames, (), { return 0; })                                 \
  /*  6 */ O(u32*, zomMemberGetTypes, (), { return 0; })                                         \
  /*  7 */ O(const char**, zomMemberGetObjectTypes, (), { return 0; })                           \
  /*  8 */ O(u32*, zomMemberGetOffsets, (), { return 0; })                                       \
  /*  9 */ O(u32, zomMethodGetNum, (), { return 0; })                                            \
  /* 10 */ O(const char**, zomMethodGetNames, (), { return 0; })                                 \
  /* 11 */ O(u32*, zomMethodGetNumParameters, (), { return 0; })                                 \
  /* 12 */ O(u32**, zomMethodGetParameterTypes, (), { return 0; })                               \
  /* 13 */ O(const char***, zomMethodGetParameterObjectTypes, (), { return 0; })                 \
  /* 14 */ O(u32*, zomMethodGetReturnTypes, (), { return 0; })                                   \
  /* 15 */ O(const char**, zomMethodGetReturnObjectTypes, (), { return 0; })                     \
  /* 16 */ O(void**, zomMethodGetAdr, (), { return 0; })                                         \
  /* 17 */ O(u32, zomConstantGetNum, (), { return 0; })                                          \
  /* 18 */ O(const char**, zomConstantGetNames, (), { return 0; })                               \
  /* 19 */ O(u32*, zomConstantGetTypes, (), { return 0; })                                       \
  /* 20 */ O(MsMemPtr, zomConstantGetValues, (), { MsMemPtr none; none.cells = 0; return none; }) \
  /* 21 */ O(void, zomFinalizeObject, (void*), {})                                               \
  /* 22 */ O(void, zomGetConstantStringList, (MsString*), {})                                    \
  /* 23-33 */ R(r0_21) R(r0_22) R(r0_23) R(r0_24) R(r0_25) R(r0_26) R(r0_27) R(r0_28) R(r0_29)   \
  R(r0_30) R(r0_31)                                                                              \
  /* 34 */ O(u32, zomCopy, (MsObject*), { return 0; })                                           \
  /* 35 */ O(u32, zomEquals, (MsObject* other), { return other == this; })                       \
  /* 36 */ O(void, zomOperator, (i32, MsObject*, MsValue*), {})                                  \
  /* 37 */ O(void, zomOperatorInit, (void*, MsObject*), {})                                      \
  /* 38 */ O(void, zomOperatorAssign, (MsObject*), {})                                           \
  /* 39 */ O(void, zomOperatorAdd, (MsObject*), {})                                              \
  /* 40 */ O(void, zomOperatorSub, (MsObject*), {})                                              \
  /* 41 */ O(void, zomOperatorMul, (MsObject*), {})                                              \
  /* 42 */ O(void, zomOperatorDiv, (MsObject*), {})                                              \
  /* 43 */ O(void, zomOperatorClamp, (MsObject*, MsObject*), {})                                 \
  /* 44 */ O(void, zomOperatorWrap, (MsObject*, MsObject*), {})                                  \
  /* 45 */ O(u32, zomScanI, (i32*), { return 0; })                                               \
  /* 46 */ O(u32, zomScanF32, (float*), { return 0; })                                           \
  /* 47 */ O(u32, zomScanF64, (double*), { return 0; })                                          \
  /* 48 */ O(u32, zomToString, (MsString*), { return 0; })                                       \
  /* 49 */ O(u32, zomScanI64, (i64*), { return 0; })                                             \
  /* 50 */ O(void, zomOperatorI, (i32, i32, MsValue*), {})                                       \
  /* 51 */ O(void, zomOperatorF32, (i32, float, MsValue*), {})                                   \
  /* 52 */ O(void, zomOperatorF64, (i32, double, MsValue*), {})                                  \
  /* 53 */ O(void, zomValueOfI, (i32), {})                                                       \
  /* 54 */ O(void, zomValueOfF32, (float), {})                                                   \
  /* 55 */ O(void, zomValueOfF64, (double), {})                                                  \
  /* 56 */ O(u32, zomOperatorPriority, (), { return 0; })                                        \
  /* 57 */ O(void, zomValueOfI64, (i64), {})                                                     \
  /* 58-64 */ R(r1_25) R(r1_26) R(r1_27) R(r1_28) R(r1_29) R(r1_30) R(r1_31)                     \
  /* 65 */ O(u32, zomIsStream, (), { return 0; })                                                \
  /* 66 */ O(void, zomStreamClose, (), {})                                                       \
  /* 67 */ O(u32, zomStreamOpenLocal, (const char*, i32), { return 0; })                         \
  /* 68 */ O(u32, zomStreamOpenLogic, (const char*), { return 0; })                              \
  /* 69 */ O(u32, zomStreamGetByteOrder, (), { return 0; })                                      \
  /* 70 */ O(void, zomStreamSetByteOrder, (u32), {})                                             \
  /* 71 */ O(u32, zomStreamEOF, (), { return 1; })                                               \
  /* 72 */ O(void, zomStreamSeek, (i32, u32), {})                                                \
  /* 73 */ O(u32, zomStreamGetOffset, (), { return 0; })                                         \
  /* 74 */ O(void, zomStreamSetOffset, (u32), {})                                                \
  /* 75 */ O(u32, zomStreamGetSize, (), { return 0; })                                           \
  /* 76 */ O(i32, zomStreamRead, (u8*, u32), { return 0; })                                      \
  /* 77 */ O(u8, zomStreamReadI8, (), { return 0; })                                             \
  /* 78 */ O(u16, zomStreamReadI16, (), { return 0; })                                           \
  /* 79 */ O(u32, zomStreamReadI32, (), { return 0; })                                           \
  /* 80 */ O(float, zomStreamReadF32, (), { return 0.0f; })                                      \
  /* 81 */ O(void, zomStreamReadObject, (MsObject*), {})                                         \
  /* 82 */ O(i32, zomStreamReadString, (MsString*, u32), { return 0; })                          \
  /* 83 */ O(i32, zomStreamReadBuffer, (MsObject*, u32, u32, u32), { return 0; })                \
  /* 84 */ O(i32, zomStreamReadLine, (MsString*, u32), { return 0; })                            \
  /* 85 */ O(i32, zomStreamWrite, (const u8*, u32), { return 0; })                               \
  /* 86 */ O(void, zomStreamWriteI8, (u8), {})                                                   \
  /* 87 */ O(void, zomStreamWriteI16, (u16), {})                                                 \
  /* 88 */ O(void, zomStreamWriteI32, (i32), {})                                                 \
  /* 89 */ O(void, zomStreamWriteF32, (float), {})                                               \
  /* 90 */ O(void, zomStreamWriteObject, (MsObject*), {})                                        \
  /* 91 */ O(i32, zomStreamWriteString, (MsString*, u32, u32), { return 0; })                    \
  /* 92 */ O(i32, zomStreamWriteBuffer, (MsObject*, u32, u32), { return 0; })                    \
  /* 93 */ O(i32, zomStreamGetErrorCode, (), { return (i32)0xCCCCCCCCu; })                      \
  /* 94 */ O(void, zomStreamGetErrorStringByCode, (i32, MsValue*), {})                           \
  /* 95 */ O(double, zomStreamReadF64, (), { return 0.0; })                                      \
  /* 96 */ O(void, zomStreamWriteF64, (double), {})                                              \
  /* 97 */ O(u64, zomStreamReadI64, (), { return 0; })                                           \
  /* 98 */ O(void, zomStreamWriteI64, (i64), {})                                                 \
  /* 99-111 */ R(r2_35) R(r2_36) R(r2_37) R(r2_38) R(r2_39) R(r2_40) R(r2_41) R(r2_42) R(r2_43)  \
  R(r2_44) R(r2_45) R(r2_46) R(r2_47)                                                            \
  /* 112 */ O(void, zomSerializeClassName, (MsObject*), {})                                      \
  /* 113 */ O(void, zomSerialize, (MsObject*, u32), {})                                          \
  /* 114 */ O(u32, zomDeserialize, (MsObject*, u32), { return 0; })                              \
  /* 115-127 */ R(r3_3) R(r3_4) R(r3_5) R(r3_6) R(r3_7) R(r3_8) R(r3_9) R(r3_10) R(r3_11)         \
  R(r3_12) R(r3_13) R(r3_14) R(r3_15)                                                            \
  /* 128 */ O(void*, zomGetIterator, (), { return 0; })                                          \
  /* 129-143 */ R(r4_1) R(r4_2) R(r4_3) R(r4_4) R(r4_5) R(r4_6) R(r4_7) R(r4_8) R(r4_9)          \
  R(r4_10) R(r4_11) R(r4_12) R(r4_13) R(r4_14) R(r4_15)                                          \
  /* 144 */ O(MsObject*, zomArrayNew, (), { return 0; })                                         \
  /* 145 */ O(u32, zomArrayAlloc, (u32, u32, u32, u32), { return 0; })                           \
  /* 146 */ O(u32, zomArrayRealloc, (u32, u32, u32, u32), { return 0; })                         \
  /* 147 */ O(u32, zomArrayGetNumElements, (), { return 0; })                                    \
  /* 148 */ O(u32, zomArrayGetMaxElements, (), { return 0; })                                    \
  /* 149 */ O(void, zomArrayCopySize, (MsObject*), {})                                           \
  /* 150 */ O(void, zomArraySet, (void*, u32, MsValue*), {})                                     \
  /* 151 */ O(void, zomArrayGet, (void*, u32, MsValue*), {})                                     \
  /* 152 */ O(u32, zomArrayGetWidth, (), { return 0; })                                          \
  /* 153 */ O(u32, zomArrayGetHeight, (), { return 0; })                                         \
  /* 154 */ O(u32, zomArrayGetElementType, (), { return 0; })                                    \
  /* 155 */ O(u32, zomArrayGetElementByteSize, (), { return 0; })                                \
  /* 156 */ O(u32, zomArrayGetStride, (), { return 0; })                                         \
  /* 157 */ O(void*, zomArrayGetPointer, (), { return 0; })                                      \
  /* 158 */ O(void, zomArraySetWidth, (u32), {})                                                 \
  /* 159 */ O(void, zomArraySetTemplate, (MsObject*), {})                                        \
  /* 160 */ O(void, zomArrayGetDeref, (void* c, u32 i, MsValue* v), { zomArrayGet(c, i, v); })   \
  /* 161-175 */ R(r5_17) R(r5_18) R(r5_19) R(r5_20) R(r5_21) R(r5_22) R(r5_23) R(r5_24)          \
  R(r5_25) R(r5_26) R(r5_27) R(r5_28) R(r5_29) R(r5_30) R(r5_31)                                 \
  /* 176 */ O(void, zomHashSet, (void*, MsString*, MsValue*), {})                                \
  /* 177 */ O(void, zomHashGet, (void*, MsString*, MsValue*), {})                                \
  /* 178 */ O(void, zomHashGetDeref, (void*, MsString*, MsValue*), {})                           \
  /* 179-183 */ R(r5_35) R(r5_36) R(r5_37) R(r5_38) R(r5_39)                                     \
  /* 184 */ O(const char*, zomMetaClassName, (), { return 0; })                                  \
  /* 185 */ O(u32, zomMetaClassMemberGetNum, (), { return 0; })                                  \
  /* 186 */ O(u32, zomMetaClassMemberGetAccessKeyByIndex, (u32), { return 0; })                  \
  /* 187 */ O(u32, zomMetaClassMemberGetAccessKeyByName, (const char*), { return 0; })           \
  /* 188 */ O(u32, zomMetaClassMemberGetType, (u32), { return 0; })                              \
  /* 189 */ O(const char*, zomMetaClassMemberGetName, (u32), { return 0; })                      \
  /* 190 */ O(void, zomMetaClassMemberSet, (u32, MsValue*), {})                                  \
  /* 191 */ O(void, zomMetaClassMemberGet, (u32, MsValue*), {})                                  \
  /* 192 */ O(i32, zomMetaClassInstanceOf, (MsObject*), { return 0; })                           \
  /* 193-198 */ R(r6_10) R(r6_11) R(r6_12) R(r6_13) R(r6_14) R(r6_15)                            \
  /* 199 */ O(void, zomRegisterSignal, (u32, void*), {})                                         \
  /* 200 */ O(void, zomGetSignalStringList, (MsString*), {})

// ZOM_Object. Objects of the host derive from it and take its defaults.
class MsObject {
 public:
  // classID 0 means that no class has been assigned yet. The constructors of the host's classes
  // overwrite it in their bodies, which run after this one, and zomRegisterClass writes the IDs of
  // the module's templates.
  MsObject() : classID(0), validity(0x900DF00Du) {}
  // Has to be the first virtual member, since it takes position 0 of the table. Microsoft's
  // compiler uses one entry for it, where g++ uses two, so the numbering in the table holds for
  // this compiler's layout. The body runs after those of the derived classes, so validity keeps
  // its live value while they clean up.
  virtual ~MsObject() { validity = 0xD34DBEEFu; }
// Turns a table entry into a virtual member with its default body: O(u32, zomScanI, (i32*), {
// return 0; }) becomes virtual u32 zomScanI(i32*) { return 0; }. The parentheses keep a parameter
// list with commas together as one macro argument. Braces do not do that, so a default body may
// have commas only inside parentheses, as in the call in zomArrayGetDeref.
#define MS_DECLARE_O(ret, name, params, body) virtual ret name params body
// A reserved entry does nothing but hold its place. Its name must differ from the others in the
// class, because a second member of the same name and parameters does not compile.
#define MS_DECLARE_R(name) virtual void name() {}
  // The order of the entries is the binary contract: the first gets position 1, and on 32-bit x86
  // position n lies at byte 4 * n of the table, so zomCopy at 34 is found at 136 and zomToString
  // at 48 is found at 192. An entry added, dropped or moved shifts those after it, and calls would
  // land in the wrong function without any error from the compiler.
  MS_OBJECT_TABLE(MS_DECLARE_O, MS_DECLARE_R)
#undef MS_DECLARE_O
#undef MS_DECLARE_R

  u32 classID;
  // 0x900DF00D from construction on, 0xD34DBEEF once the destructor has run. Its place at offset
  // 8, after the table pointer and classID, is part of the shared layout.
  u32 validity;
};

// ZOM_String: no operation of its own besides the destructor, which the
// host defines (it decides what it releases).
class MsString : public MsObject {
 public:
  // Two things in one word: the capacity of the buffer in the low 24 bits and flags above them.
  // After assign("ab") it is 3 | 0x80000000, that is 0x80000003. MsString has no constructor that
  // sets its fields, so a derived class must do it, as HostString does.
  u32 sizeFlags;
  // Counts the terminating zero: "ab" has length 3 and a stored empty text has length 1. Length 0
  // goes with a null buffer, the state of a new HostString. Loops over the characters alone must
  // therefore stop one short of it.
  u32 length;
  // Set to 0xFFFFFFFF by the host whenever it puts a new text in place, in the constructor, in
  // assign and in zomStreamReadString. New code that changes the text has to do the same, or the
  // key would still belong to the old text.
  u32 key;
  // Null, or the characters with their zero. The pointer does not tell which runtime it came from;
  // the owned flag only says that the string has to release it, so a block of another runtime
  // marked owned would reach hostRelease and be counted as foreign.
  char* buffer;
  // Brings the string to 32 bytes. HostString adds no fields, so this is also the step between the
  // elements of a HostStringArray.
  u32 reserved;
};

// The top bit of sizeFlags. With it set, the string's destructor and assign release the buffer;
// with it clear they leave the buffer alone, as for text that belongs to someone else.
const u32 MS_STRFLAG_OWNED = 0x80000000u;
// Picks the capacity out of sizeFlags: 0x80000003 gives 3. The largest capacity it can express is
// 16777215, and a larger one would spill into the flag bits.
const u32 MS_STRING_SIZE_MASK = 0x00FFFFFFu;

// The host interface: 110 positions, then the is-a matrix. The two
// zomStringScan overloads get names of their own here: Microsoft's compiler
// groups the overloads of a name in its table, so overloads would not keep
// the contract's places.
#define MS_HOST_TABLE(O, R)                                                                       \
  /*   1 */ O(u32, zomQueryInterfaces, (), { return 255; })                                       \
  /*   2 */ O(u32, zomRegisterClass, (MsObject*, u32), { return 0; })                             \
  /*   3 */ O(MsObject*, zomNew, (const char*), { return 0; })                                    \
  /*   4 */ O(MsObject*, zomNewByID, (u32), { return 0; })                                        \
  /*   5 */ O(void, zomDelete, (MsObject*), {})                                                   \
  /*   6 */ O(u32, zomGetClassIDByName, (const char*), { return 0xFFFFFFFFu; })                   \
  /*   7 */ O(u32, zomRegisterFunction, (void*, const char*, u32, const char*, u32, u32*, const char**, u32), \
              { return 0; })                                                                       \
  /*   8 */ O(i32, zomEvalMethodByName, (MsObject*, const char*, MsValue*, u32, MsValue*), { return 0; }) \
  /*   9 */ O(MsObject*, zomGetClassTemplateByID, (u32), { return 0; })                           \
  /* 10-16 */ R(h0_9) R(h0_10) R(h0_11) R(h0_12) R(h0_13) R(h0_14) R(h0_15)                       \
  /*  17 */ O(u32, zomGetDebugLevel, (), { return 0; })                                           \
  /*  18 */ O(void, zomPrint, (const char*), {})                                                  \
  /* 19-24 */ R(h1_2) R(h1_3) R(h1_4) R(h1_5) R(h1_6) R(h1_7)                                     \
  /*  25 */ O(i32, zomStringReplace, (MsString*, MsString*, MsString*), { return 0; })            \
  /*  26 */ O(i32, zomStringScanF, (MsString*, float*), { return 0; })                            \
  /*  27 */ O(i32, zomStringScanI, (MsString*, i32*), { return 0; })                              \
  /*  28 */ O(u32, zomScanFlags, (MsString*), { return 0; })                                      \
  /* 29-40 */ R(h2_4) R(h2_5) R(h2_6) R(h2_7) R(h2_8) R(h2_9) R(h2_10) R(h2_11) R(h2_12) R(h2_13) \
  R(h2_14) R(h2_15)                                                                                \
  /*  41 */ O(u32, zomRunning, (), { return 0; })                                                 \
  /*  42 */ O(void*, zomFindFunction, (const char*), { return 0; })                               \
  /*  43 */ O(u32, zomEvalFunction, (void*, void*, u32, MsValue*), { return 0; })                 \
  /*  44 */ O(void*, zomCompileModule, (const char*), { return 0; })                              \
  /*  45 */ O(void, zomDeleteModule, (void*), {})                                                 \
  /*  46 */ O(void*, zomFindFunctionInModule, (void*, const char*), { return 0; })                \
  /*  47 */ O(void*, zomFindVariableInModule, (void*, const char*), { return 0; })                \
  /*  48 */ O(void*, zomFindVariableInFunction, (void*, const char*), { return 0; })              \
  /*  49 */ O(void, zomSetVariable, (void*, MsValue*), {})                                        \
  /*  50 */ O(void, zomGetVariable, (void*, MsValue*), {})                                        \
  /*  51 */ O(u32, zomEvalFunctionReturn, (void*, void*, u32, MsValue*, MsValue*), { return 0; }) \
  /*  52 */ O(void*, zomContextCreate, (), { return 0; })                                         \
  /*  53 */ O(void, zomContextDestroy, (void*), {})                                               \
  /*  54 */ O(void*, zomContextGetDefault, (), { return 0; })                                     \
  /* 55-72 */ R(h3_14) R(h3_15) R(h3_16) R(h3_17) R(h3_18) R(h3_19) R(h3_20) R(h3_21) R(h3_22)    \
  R(h3_23) R(h3_24) R(h3_25) R(h3_26) R(h3_27) R(h3_28) R(h3_29) R(h3_30) R(h3_31)                 \
  /*  73 */ O(void, zomSendUserEvent, (MsObject*), {})                                            \
  /* 74-80 */ R(h4_1) R(h4_2) R(h4_3) R(h4_4) R(h4_5) R(h4_6) R(h4_7)                             \
  /*  81 */ O(u32, zomExceptionRegister, (const char*, u32), { return 0; })                       \
  /*  82 */ O(u32, zomExceptionGetIdByName, (const char*), { return 0; })                         \
  /*  83 */ O(void, zomExceptionRaise, (void*, u32, const char*, const char*, i32), {})           \
  /* 84-90 */ R(h5_3) R(h5_4) R(h5_5) R(h5_6) R(h5_7) R(h5_8) R(h5_9)                             \
  /*  91 */ O(i32, zomCallbackCreate, (const char*), { return -1; })                              \
  /*  92 */ O(i32, zomCallbackGetIdByName, (const char*), { return -1; })                         \
  /*  93 */ O(u32, zomCallbackSetFunById, (i32, void*), { return 0; })                            \
  /*  94 */ O(i32, zomCallbackSetFunByName, (const char*, void*), { return -1; })                 \
  /*  95 */ O(void*, zomCallbackGetFunById, (i32), { return 0; })                                 \
  /* 96-99 */ R(h6_6) R(h6_7) R(h6_8) R(h6_9)                                                     \
  /* 100 */ O(void*, zomMutexCreate, (), { return 0; })                                           \
  /* 101 */ O(void, zomMutexDestroy, (void*), {})                                                 \
  /* 102 */ O(void*, zomMutexFindByName, (const char*), { return 0; })                            \
  /* 103 */ O(void, zomMutexLock, (void*), {})                                                    \
  /* 104 */ O(void, zomMutexUnlock, (void*), {})                                                  \
  /* 105-109 */ R(h7_5) R(h7_6) R(h7_7) R(h7_8) R(h7_9)

// The object the module receives in its init call and calls back through. The defaults let a test
// host override only what it needs: TestHost supplies zomRegisterClass, zomNewByID and zomPrint,
// and the other operations answer with the plain values from the table.
class MsHost {
 public:
  // Takes position 0 although it has nothing to do. Without it zomQueryInterfaces would move there
  // and each later operation would sit one place too early.
  virtual ~MsHost() {}
// The same expansion as in MsObject, defined anew because the macros are removed after each use.
// That keeps them from leaking into the files that include this header.
#define MS_DECLARE_O(ret, name, params, body) virtual ret name params body
// Here too a reserved place needs a real entry, because the operations after a gap are found only
// by their position: the seven entries at 10 to 16 keep zomGetDebugLevel at 17.
#define MS_DECLARE_R(name) virtual void name() {}
  // Positions count as in MsObject: zomNewByID at 4 lies at byte 16 of the table and zomPrint at
  // 18 lies at byte 72. The defaults report failure in the form that fits the result, 0 for
  // pointers and most flags, but 0xFFFFFFFF for a class ID and -1 for a callback ID.
  MS_HOST_TABLE(MS_DECLARE_O, MS_DECLARE_R)
#undef MS_DECLARE_O
#undef MS_DECLARE_R

  u8 isA[256][256];
};

// The records as the module lays them out on 32-bit x86.
static_assert(sizeof(MsCell) == 4 && sizeof(MsMemPtr) == 4, "one-word cells");
// These checks stop the build when a field moves, instead of letting the two sides read different
// fields at run time. type and extra take four bytes each.
static_assert(offsetof(MsValue, type) == 0 && offsetof(MsValue, extra) == 4, "ZOM_Value");
// This holds only with four-byte pointers. In a 64-bit build the union would grow to eight bytes
// and push deleteFlag to 16, so such a build fails here.
static_assert(offsetof(MsValue, value) == 8 && offsetof(MsValue, deleteFlag) == 12, "ZOM_Value");
// The size is also the step in an array of records: element 3 of a HostValueArray starts at byte
// 48.
static_assert(sizeof(MsValue) == 16, "ZOM_Value");
// The table pointer fills bytes 0 to 3, so classID starts at 4. offsetof on a class with virtual
// functions is only conditionally supported by the C++ standard, so these lines depend on the
// compiler accepting it.
static_assert(offsetof(MsObject, classID) == 4 && offsetof(MsObject, validity) == 8, "ZOM_Object");
// Table pointer, classID and validity, with no padding. The fields of a derived class therefore
// start at 12, such as capacity in HostStringArray.
static_assert(sizeof(MsObject) == 12, "ZOM_Object");
// sizeFlags follows the base directly. A field added to MsObject would move it and all the
// string's other fields.
static_assert(offsetof(MsString, sizeFlags) == 12 && offsetof(MsString, length) == 16, "ZOM_String");
// key and buffer continue in steps of four bytes, which for buffer again relies on 32-bit pointers
// only in what comes after it.
static_assert(offsetof(MsString, key) == 20 && offsetof(MsString, buffer) == 24, "ZOM_String");
// The last field ends at 32, so there is no padding at the end.
static_assert(offsetof(MsString, reserved) == 28 && sizeof(MsString) == 32, "ZOM_String");
// The matrix starts right after the table pointer, and 4 + 256 * 256 is 65540. isA[a][b] is thus
// the byte at 4 + 256 * a + b: for the string class, 12 against itself, 4 + 3072 + 12 = 3088. A
// data member placed before the matrix would break this; TestHost's own fields come after it.
static_assert(offsetof(MsHost, isA) == 4 && sizeof(MsHost) == 65540, "ZOM_Host");
