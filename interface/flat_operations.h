// The 110 flat entry points (zom_object_<operation>) and their script-callable
// twins (ZOM_Object::_<operation>), written down once. The flat
// declarations, the wrapper declarations, the generated definitions and the
// tests' table are all made from this list.
//
// This header holds only macros: object.h includes it inside ZOM_Object.
#pragma once

// ORDER ZOM_FLAT_OPERATIONS: the order is not a contract (both sets are found
// by name), but keep the families together and append within them.
//
// F(family, flat result, operation, parameters, wrapper result)
//
// The parameters after the object are ZOM_SIGn(flat type, wrapper type,
// name, ...), one triple per parameter. Wrappers declare every integer as a
// 32-bit int and pass its bits on unchanged; their results are int32_t or
// void. ZOM_SIGn is never defined as a macro: it is pasted onto the helper
// names below.
//
// Families:
//   1  plain forwarders: the operation of the same name, arguments unchanged
//   2  forwarders that widen (by the parameter and result types alone)
//   3  array reads with a null context
//   4  arguments tested against a class through the is-a matrix
//   5  new objects delivered in a record
//   6  names delivered as host strings that borrow the text
//   7  metadata lists delivered as host arrays
//   8  byte copies between a stream and a buffer
//   9  class tests
#define ZOM_FLAT_OPERATIONS(F) \
  F(1, uint32_t, zomMemberGetNum, ZOM_SIG0(), int32_t) \
  F(1, uint32_t, zomMethodGetNum, ZOM_SIG0(), int32_t) \
  F(1, uint32_t, zomConstantGetNum, ZOM_SIG0(), int32_t) \
  F(1, uint32_t, zomCopy, ZOM_SIG1(ZOM_Object*, ZOM_Object*, other), int32_t) \
  F(1, uint32_t, zomEquals, ZOM_SIG1(ZOM_Object*, ZOM_Object*, other), int32_t) \
  F(1, void, zomOperator, ZOM_SIG3(int32_t, int32_t, code, ZOM_Object*, ZOM_Object*, operand, ZOM_Value*, ZOM_Value*, result), void) \
  F(1, void, zomOperatorInit, ZOM_SIG2(void*, void*, context, ZOM_Object*, ZOM_Object*, operand), void) \
  F(1, void, zomOperatorAssign, ZOM_SIG1(ZOM_Object*, ZOM_Object*, operand), void) \
  F(1, void, zomOperatorAdd, ZOM_SIG1(ZOM_Object*, ZOM_Object*, operand), void) \
  F(1, void, zomOperatorSub, ZOM_SIG1(ZOM_Object*, ZOM_Object*, operand), void) \
  F(1, void, zomOperatorMul, ZOM_SIG1(ZOM_Object*, ZOM_Object*, operand), void) \
  F(1, void, zomOperatorDiv, ZOM_SIG1(ZOM_Object*, ZOM_Object*, operand), void) \
  F(1, void, zomOperatorClamp, ZOM_SIG2(ZOM_Object*, ZOM_Object*, low, ZOM_Object*, ZOM_Object*, high), void) \
  F(1, void, zomOperatorWrap, ZOM_SIG2(ZOM_Object*, ZOM_Object*, low, ZOM_Object*, ZOM_Object*, high), void) \
  F(1, void, zomOperatorI, ZOM_SIG3(int32_t, int32_t, code, int32_t, int32_t, operand, ZOM_Value*, ZOM_Value*, result), void) \
  F(1, void, zomOperatorF32, ZOM_SIG3(int32_t, int32_t, code, float, float, operand, ZOM_Value*, ZOM_Value*, result), void) \
  F(1, void, zomOperatorF64, ZOM_SIG3(int32_t, int32_t, code, double, double, operand, ZOM_Value*, ZOM_Value*, result), void) \
  F(1, void, zomValueOfI, ZOM_SIG1(int32_t, int32_t, value), void) \
  F(1, void, zomValueOfF32, ZOM_SIG1(float, float, value), void) \
  F(1, void, zomValueOfF64, ZOM_SIG1(double, double, value), void) \
  F(1, void, zomValueOfI64, ZOM_SIG1(int64_t, int64_t, value), void) \
  F(1, uint32_t, zomIsStream, ZOM_SIG0(), int32_t) \
  F(1, void, zomStreamClose, ZOM_SIG0(), void) \
  F(1, uint32_t, zomStreamGetByteOrder, ZOM_SIG0(), int32_t) \
  F(1, void, zomStreamSetByteOrder, ZOM_SIG1(uint32_t, int32_t, order), void) \
  F(1, uint32_t, zomStreamEOF, ZOM_SIG0(), int32_t) \
  F(1, void, zomStreamSeek, ZOM_SIG2(int32_t, int32_t, offset, uint32_t, int32_t, mode), void) \
  F(1, uint32_t, zomStreamGetOffset, ZOM_SIG0(), int32_t) \
  F(1, void, zomStreamSetOffset, ZOM_SIG1(uint32_t, int32_t, offset), void) \
  F(1, uint32_t, zomStreamGetSize, ZOM_SIG0(), int32_t) \
  F(1, uint32_t, zomStreamReadI32, ZOM_SIG0(), int32_t) \
  F(1, uint64_t, zomStreamReadI64, ZOM_SIG0(), int32_t) /* the wrapper: the low 32 bits */ \
  F(1, void, zomStreamReadObject, ZOM_SIG1(ZOM_Object*, ZOM_Object*, object), void) \
  F(1, void, zomStreamWriteI8, ZOM_SIG1(uint8_t, int32_t, value), void) \
  F(1, void, zomStreamWriteI16, ZOM_SIG1(uint16_t, int32_t, value), void) \
  F(1, void, zomStreamWriteI32, ZOM_SIG1(int32_t, int32_t, value), void) \
  F(1, void, zomStreamWriteF32, ZOM_SIG1(float, float, value), void) \
  F(1, void, zomStreamWriteObject, ZOM_SIG1(ZOM_Object*, ZOM_Object*, object), void) \
  F(1, int32_t, zomStreamGetErrorCode, ZOM_SIG0(), int32_t) \
  F(1, void, zomStreamGetErrorStringByCode, ZOM_SIG2(int32_t, int32_t, code, ZOM_Value*, ZOM_Value*, result), void) \
  F(1, void, zomSerializeClassName, ZOM_SIG1(ZOM_Object*, ZOM_Object*, stream), void) \
  F(1, void, zomSerialize, ZOM_SIG2(ZOM_Object*, ZOM_Object*, stream, uint32_t, int32_t, flags), void) \
  F(1, uint32_t, zomDeserialize, ZOM_SIG2(ZOM_Object*, ZOM_Object*, stream, uint32_t, int32_t, flags), int32_t) \
  F(1, uint32_t, zomArrayAlloc, ZOM_SIG4(uint32_t, int32_t, a, uint32_t, int32_t, b, uint32_t, int32_t, c, uint32_t, int32_t, d), int32_t) \
  F(1, uint32_t, zomArrayRealloc, ZOM_SIG4(uint32_t, int32_t, a, uint32_t, int32_t, b, uint32_t, int32_t, c, uint32_t, int32_t, d), int32_t) \
  F(1, uint32_t, zomArrayGetNumElements, ZOM_SIG0(), int32_t) \
  F(1, uint32_t, zomArrayGetMaxElements, ZOM_SIG0(), int32_t) \
  F(1, void, zomArrayCopySize, ZOM_SIG1(ZOM_Object*, ZOM_Object*, source), void) \
  F(1, uint32_t, zomArrayGetWidth, ZOM_SIG0(), int32_t) \
  F(1, uint32_t, zomArrayGetHeight, ZOM_SIG0(), int32_t) \
  F(1, uint32_t, zomArrayGetElementType, ZOM_SIG0(), int32_t) \
  F(1, uint32_t, zomArrayGetElementByteSize, ZOM_SIG0(), int32_t) \
  F(1, uint32_t, zomArrayGetStride, ZOM_SIG0(), int32_t) \
  F(1, void*, zomArrayGetPointer, ZOM_SIG0(), int32_t) /* the wrapper: the address's low 32 bits */ \
  F(1, void, zomArraySetWidth, ZOM_SIG1(uint32_t, int32_t, width), void) \
  F(1, void, zomArraySetTemplate, ZOM_SIG1(ZOM_Object*, ZOM_Object*, pattern), void) \
  F(1, uint32_t, zomMetaClassMemberGetNum, ZOM_SIG0(), int32_t) \
  F(1, uint32_t, zomMetaClassMemberGetAccessKeyByIndex, ZOM_SIG1(uint32_t, int32_t, index), int32_t) \
  F(1, uint32_t, zomMetaClassMemberGetType, ZOM_SIG1(uint32_t, int32_t, index), int32_t) \
  F(1, void, zomMetaClassMemberGet, ZOM_SIG2(uint32_t, int32_t, index, ZOM_Value*, ZOM_Value*, result), void) \
  F(1, int32_t, zomMetaClassInstanceOf, ZOM_SIG1(ZOM_Object*, ZOM_Object*, other), int32_t) \
  F(2, uint32_t, zomStreamReadI8, ZOM_SIG0(), int32_t) \
  F(2, uint32_t, zomStreamReadI16, ZOM_SIG0(), int32_t) \
  F(2, void, zomStreamWriteI64, ZOM_SIG1(int32_t, int32_t, value), void) \
  F(2, void, zomStreamWriteF64, ZOM_SIG1(float, float, value), void) \
  F(3, void, zomArrayGet, ZOM_SIG2(uint32_t, int32_t, index, ZOM_Value*, ZOM_Value*, result), void) \
  F(3, void, zomArrayGetDeref, ZOM_SIG2(uint32_t, int32_t, index, ZOM_Value*, ZOM_Value*, result), void) \
  F(4, uint32_t, zomScanI32, ZOM_SIG1(ZOM_Object*, ZOM_Object*, integerBox), int32_t) \
  F(4, uint32_t, zomScanI64, ZOM_SIG1(ZOM_Object*, ZOM_Object*, longBox), int32_t) \
  F(4, uint32_t, zomScanF32, ZOM_SIG1(ZOM_Object*, ZOM_Object*, floatBox), int32_t) \
  F(4, uint32_t, zomScanF64, ZOM_SIG1(ZOM_Object*, ZOM_Object*, doubleBox), int32_t) \
  F(4, uint32_t, zomToString, ZOM_SIG1(ZOM_Object*, ZOM_Object*, string), int32_t) \
  F(4, uint32_t, zomStreamOpenLocal, ZOM_SIG2(ZOM_Object*, ZOM_Object*, name, int32_t, int32_t, access), int32_t) \
  F(4, uint32_t, zomStreamOpenLogic, ZOM_SIG1(ZOM_Object*, ZOM_Object*, name), int32_t) \
  F(4, int32_t, zomStreamReadString, ZOM_SIG2(ZOM_Object*, ZOM_Object*, string, uint32_t, int32_t, limit), int32_t) \
  F(4, int32_t, zomStreamReadLine, ZOM_SIG2(ZOM_Object*, ZOM_Object*, string, uint32_t, int32_t, limit), int32_t) \
  F(4, int32_t, zomStreamWriteString, ZOM_SIG3(ZOM_Object*, ZOM_Object*, string, uint32_t, int32_t, offset, uint32_t, int32_t, count), int32_t) \
  F(4, int32_t, zomStreamReadBuffer, ZOM_SIG4(ZOM_Object*, ZOM_Object*, buffer, uint32_t, int32_t, a, uint32_t, int32_t, b, uint32_t, int32_t, c), int32_t) \
  F(4, int32_t, zomStreamWriteBuffer, ZOM_SIG3(ZOM_Object*, ZOM_Object*, buffer, uint32_t, int32_t, a, uint32_t, int32_t, b), int32_t) \
  F(4, void, zomArraySet, ZOM_SIG2(uint32_t, int32_t, index, ZOM_Object*, ZOM_Object*, valueBox), void) \
  F(4, void, zomHashSet, ZOM_SIG2(ZOM_Object*, ZOM_Object*, key, ZOM_Object*, ZOM_Object*, valueBox), void) \
  F(4, void, zomHashGet, ZOM_SIG2(ZOM_Object*, ZOM_Object*, key, ZOM_Value*, ZOM_Value*, result), void) \
  F(4, void, zomHashGetDeref, ZOM_SIG2(ZOM_Object*, ZOM_Object*, key, ZOM_Value*, ZOM_Value*, result), void) \
  F(4, void, zomGetSignalStringList, ZOM_SIG1(ZOM_Object*, ZOM_Object*, string), void) \
  F(4, uint32_t, zomMetaClassMemberGetAccessKeyByName, ZOM_SIG1(ZOM_Object*, ZOM_Object*, name), int32_t) \
  F(4, void, zomMetaClassMemberSet, ZOM_SIG2(uint32_t, int32_t, index, ZOM_Object*, ZOM_Object*, valueBox), void) \
  F(5, void, zomNewObject, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(5, void, zomArrayNew, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(5, void, zomNew, ZOM_SIG2(void*, void*, context, ZOM_Value*, ZOM_Value*, result), void) \
  F(6, void, zomClassName, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(6, void, zomMetaClassName, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(6, void, zomMetaClassMemberGetName, ZOM_SIG2(uint32_t, int32_t, index, ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomMemberGetTypes, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomMemberGetOffsets, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomMethodGetNumParameters, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomMethodGetReturnTypes, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomMethodGetAdr, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomConstantGetTypes, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomMemberGetNames, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomMemberGetObjectTypes, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomMethodGetNames, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomMethodGetReturnObjectTypes, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomConstantGetNames, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomMethodGetParameterTypes, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomMethodGetParameterObjectTypes, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(7, void, zomConstantGetValues, ZOM_SIG1(ZOM_Value*, ZOM_Value*, result), void) \
  F(8, uint32_t, zomStreamRead, ZOM_SIG2(ZOM_Object*, ZOM_Object*, buffer, uint32_t, int32_t, count), int32_t) \
  F(8, uint32_t, zomStreamWrite, ZOM_SIG2(ZOM_Object*, ZOM_Object*, buffer, uint32_t, int32_t, count), int32_t) \
  F(9, uint32_t, zomInstanceOf, ZOM_SIG1(ZOM_Object*, ZOM_Object*, other), int32_t) \
  F(9, uint32_t, zomCanDeserializeClass, ZOM_SIG1(ZOM_Object*, ZOM_Object*, stream), int32_t) \
  /* end of the flat entry points: 110 */

// The flat parameter list: the object, then each parameter's flat type.
#define ZOM_FLAT_PARAMS_ZOM_SIG0() (ZOM_Object * o)
#define ZOM_FLAT_PARAMS_ZOM_SIG1(T1, W1, a1) (ZOM_Object * o, T1 a1)
#define ZOM_FLAT_PARAMS_ZOM_SIG2(T1, W1, a1, T2, W2, a2) (ZOM_Object * o, T1 a1, T2 a2)
#define ZOM_FLAT_PARAMS_ZOM_SIG3(T1, W1, a1, T2, W2, a2, T3, W3, a3) (ZOM_Object * o, T1 a1, T2 a2, T3 a3)
#define ZOM_FLAT_PARAMS_ZOM_SIG4(T1, W1, a1, T2, W2, a2, T3, W3, a3, T4, W4, a4) \
  (ZOM_Object * o, T1 a1, T2 a2, T3 a3, T4 a4)

// The wrapper parameter list: each parameter's wrapper type.
#define ZOM_WRAPPER_PARAMS_ZOM_SIG0() ()
#define ZOM_WRAPPER_PARAMS_ZOM_SIG1(T1, W1, a1) (W1 a1)
#define ZOM_WRAPPER_PARAMS_ZOM_SIG2(T1, W1, a1, T2, W2, a2) (W1 a1, W2 a2)
#define ZOM_WRAPPER_PARAMS_ZOM_SIG3(T1, W1, a1, T2, W2, a2, T3, W3, a3) (W1 a1, W2 a2, W3 a3)
#define ZOM_WRAPPER_PARAMS_ZOM_SIG4(T1, W1, a1, T2, W2, a2, T3, W3, a3, T4, W4, a4) (W1 a1, W2 a2, W3 a3, W4 a4)

// The arguments of the operation, without the object.
#define ZOM_OPERATION_ARGS_ZOM_SIG0() ()
#define ZOM_OPERATION_ARGS_ZOM_SIG1(T1, W1, a1) (a1)
#define ZOM_OPERATION_ARGS_ZOM_SIG2(T1, W1, a1, T2, W2, a2) (a1, a2)
#define ZOM_OPERATION_ARGS_ZOM_SIG3(T1, W1, a1, T2, W2, a2, T3, W3, a3) (a1, a2, a3)
#define ZOM_OPERATION_ARGS_ZOM_SIG4(T1, W1, a1, T2, W2, a2, T3, W3, a3, T4, W4, a4) (a1, a2, a3, a4)

// The arguments of the flat twin, as a wrapper passes them.
#define ZOM_TWIN_ARGS_ZOM_SIG0() (this)
#define ZOM_TWIN_ARGS_ZOM_SIG1(T1, W1, a1) (this, a1)
#define ZOM_TWIN_ARGS_ZOM_SIG2(T1, W1, a1, T2, W2, a2) (this, a1, a2)
#define ZOM_TWIN_ARGS_ZOM_SIG3(T1, W1, a1, T2, W2, a2, T3, W3, a3) (this, a1, a2, a3)
#define ZOM_TWIN_ARGS_ZOM_SIG4(T1, W1, a1, T2, W2, a2, T3, W3, a3, T4, W4, a4) (this, a1, a2, a3, a4)
