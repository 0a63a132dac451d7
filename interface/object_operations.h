// The table of operations of every ZOM_Object, in the order the host calls them.
#pragma once

// Position 20 is declared through constant_values_call.h, its one
// platform difference.
#include "interface/constant_values_call.h"

// ORDER ZOM_OBJECT_OPERATIONS: the k-th line below is table position k (position 0 is the
// deleting destructor). Append-only; never reorder, reuse or drop an entry.
//
// X(position, result, name, parameters, default body)  default written here
// C(position, result, name, parameters)               default written by hand
// R(position, name)                                   reserved: takes and does nothing
#define ZOM_OBJECT_OPERATIONS(X, C, R) \
  X(1, uint32_t, zomQueryInterfaces, (), { return 255; }) \
  X(2, const char*, zomClassName, (), { return "null"; }) \
  X(3, ZOM_Object*, zomNewObject, (), { return nullptr; }) \
  X(4, uint32_t, zomMemberGetNum, (), { return 0; }) \
  X(5, const char**, zomMemberGetNames, (), { return nullptr; }) \
  X(6, uint32_t*, zomMemberGetTypes, (), { return nullptr; }) \
  X(7, const char**, zomMemberGetObjectTypes, (), { return nullptr; }) \
  X(8, uint32_t*, zomMemberGetOffsets, (), { return nullptr; }) \
  X(9, uint32_t, zomMethodGetNum, (), { return 0; }) \
  X(10, const char**, zomMethodGetNames, (), { return nullptr; }) \
  X(11, uint32_t*, zomMethodGetNumParameters, (), { return nullptr; }) \
  X(12, uint32_t**, zomMethodGetParameterTypes, (), { return nullptr; }) \
  X(13, const char***, zomMethodGetParameterObjectTypes, (), { return nullptr; }) \
  X(14, uint32_t*, zomMethodGetReturnTypes, (), { return nullptr; }) \
  X(15, const char**, zomMethodGetReturnObjectTypes, (), { return nullptr; }) \
  X(16, void**, zomMethodGetAdr, (), { return nullptr; }) \
  X(17, uint32_t, zomConstantGetNum, (), { return 0; }) \
  X(18, const char**, zomConstantGetNames, (), { return nullptr; }) \
  X(19, uint32_t*, zomConstantGetTypes, (), { return nullptr; }) \
  C(20, ZOM_CONSTANT_VALUES_RESULT, zomConstantGetValues, ZOM_CONSTANT_VALUES_PARAMS) \
  X(21, void, zomFinalizeObject, (void*), {}) \
  X(22, void, zomGetConstantStringList, (ZOM_String*), {}) \
  R(23, vtable_entry_0_21_reserved) \
  R(24, vtable_entry_0_22_reserved) \
  R(25, vtable_entry_0_23_reserved) \
  R(26, vtable_entry_0_24_reserved) \
  R(27, vtable_entry_0_25_reserved) \
  R(28, vtable_entry_0_26_reserved) \
  R(29, vtable_entry_0_27_reserved) \
  R(30, vtable_entry_0_28_reserved) \
  R(31, vtable_entry_0_29_reserved) \
  R(32, vtable_entry_0_30_reserved) \
  R(33, vtable_entry_0_31_reserved) \
  X(34, uint32_t, zomCopy, (ZOM_Object*), { return 0; }) \
  C(35, uint32_t, zomEquals, (ZOM_Object* other)) \
  C(36, void, zomOperator, (int32_t code, ZOM_Object* operand, ZOM_Value* result)) \
  C(37, void, zomOperatorInit, (void* context, ZOM_Object* operand)) \
  C(38, void, zomOperatorAssign, (ZOM_Object* operand)) \
  C(39, void, zomOperatorAdd, (ZOM_Object* operand)) \
  C(40, void, zomOperatorSub, (ZOM_Object* operand)) \
  C(41, void, zomOperatorMul, (ZOM_Object* operand)) \
  C(42, void, zomOperatorDiv, (ZOM_Object* operand)) \
  X(43, void, zomOperatorClamp, (ZOM_Object*, ZOM_Object*), {}) \
  X(44, void, zomOperatorWrap, (ZOM_Object*, ZOM_Object*), {}) \
  C(45, uint32_t, zomScanI, (int32_t* target)) \
  C(46, uint32_t, zomScanF32, (float* target)) \
  C(47, uint32_t, zomScanF64, (double* target)) \
  X(48, uint32_t, zomToString, (ZOM_String*), { return 0; }) \
  X(49, uint32_t, zomScanI64, (int64_t*), { return 0; }) \
  C(50, void, zomOperatorI, (int32_t code, int32_t operand, ZOM_Value* result)) \
  C(51, void, zomOperatorF32, (int32_t code, float operand, ZOM_Value* result)) \
  C(52, void, zomOperatorF64, (int32_t code, double operand, ZOM_Value* result)) \
  X(53, void, zomValueOfI, (int32_t), {}) \
  C(54, void, zomValueOfF32, (float value)) \
  C(55, void, zomValueOfF64, (double value)) \
  X(56, uint32_t, zomOperatorPriority, (), { return 0; }) \
  C(57, void, zomValueOfI64, (int64_t value)) \
  R(58, vtable_entry_1_25_reserved) \
  R(59, vtable_entry_1_26_reserved) \
  R(60, vtable_entry_1_27_reserved) \
  R(61, vtable_entry_1_28_reserved) \
  R(62, vtable_entry_1_29_reserved) \
  R(63, vtable_entry_1_30_reserved) \
  R(64, vtable_entry_1_31_reserved) \
  X(65, uint32_t, zomIsStream, (), { return 0; }) \
  X(66, void, zomStreamClose, (), {}) \
  X(67, uint32_t, zomStreamOpenLocal, (const char*, int32_t), { return 0; }) \
  X(68, uint32_t, zomStreamOpenLogic, (const char*), { return 0; }) \
  X(69, uint32_t, zomStreamGetByteOrder, (), { return 0; }) \
  X(70, void, zomStreamSetByteOrder, (uint32_t), {}) \
  X(71, uint32_t, zomStreamEOF, (), { return 1; }) \
  X(72, void, zomStreamSeek, (int32_t, uint32_t), {}) \
  X(73, uint32_t, zomStreamGetOffset, (), { return 0; }) \
  X(74, void, zomStreamSetOffset, (uint32_t), {}) \
  X(75, uint32_t, zomStreamGetSize, (), { return 0; }) \
  X(76, int32_t, zomStreamRead, (uint8_t*, uint32_t), { return 0; }) \
  X(77, uint8_t, zomStreamReadI8, (), { return 0; }) \
  X(78, uint16_t, zomStreamReadI16, (), { return 0; }) \
  X(79, uint32_t, zomStreamReadI32, (), { return 0; }) \
  X(80, float, zomStreamReadF32, (), { return 0.0f; }) \
  X(81, void, zomStreamReadObject, (ZOM_Object*), {}) \
  X(82, int32_t, zomStreamReadString, (ZOM_String*, uint32_t), { return 0; }) \
  X(83, int32_t, zomStreamReadBuffer, (ZOM_Buffer*, uint32_t, uint32_t, uint32_t), { return 0; }) \
  X(84, int32_t, zomStreamReadLine, (ZOM_String*, uint32_t), { return 0; }) \
  X(85, int32_t, zomStreamWrite, (const uint8_t*, uint32_t), { return 0; }) \
  X(86, void, zomStreamWriteI8, (uint8_t), {}) \
  X(87, void, zomStreamWriteI16, (uint16_t), {}) \
  X(88, void, zomStreamWriteI32, (int32_t), {}) \
  X(89, void, zomStreamWriteF32, (float), {}) \
  X(90, void, zomStreamWriteObject, (ZOM_Object*), {}) \
  X(91, int32_t, zomStreamWriteString, (ZOM_String*, uint32_t, uint32_t), { return 0; }) \
  X(92, int32_t, zomStreamWriteBuffer, (ZOM_Buffer*, uint32_t, uint32_t), { return 0; }) \
  X(93, int32_t, zomStreamGetErrorCode, (), { return ZOM_STREAM_DEFAULT_ERROR; }) \
  X(94, void, zomStreamGetErrorStringByCode, (int32_t, ZOM_Value*), {}) \
  X(95, double, zomStreamReadF64, (), { return 0.0; }) \
  X(96, void, zomStreamWriteF64, (double), {}) \
  X(97, uint64_t, zomStreamReadI64, (), { return 0; }) \
  X(98, void, zomStreamWriteI64, (int64_t), {}) \
  R(99, vtable_entry_2_35_reserved) \
  R(100, vtable_entry_2_36_reserved) \
  R(101, vtable_entry_2_37_reserved) \
  R(102, vtable_entry_2_38_reserved) \
  R(103, vtable_entry_2_39_reserved) \
  R(104, vtable_entry_2_40_reserved) \
  R(105, vtable_entry_2_41_reserved) \
  R(106, vtable_entry_2_42_reserved) \
  R(107, vtable_entry_2_43_reserved) \
  R(108, vtable_entry_2_44_reserved) \
  R(109, vtable_entry_2_45_reserved) \
  R(110, vtable_entry_2_46_reserved) \
  R(111, vtable_entry_2_47_reserved) \
  C(112, void, zomSerializeClassName, (ZOM_Object* stream)) \
  X(113, void, zomSerialize, (ZOM_Object*, uint32_t), {}) \
  X(114, uint32_t, zomDeserialize, (ZOM_Object*, uint32_t), { return 0; }) \
  R(115, vtable_entry_3_3_reserved) \
  R(116, vtable_entry_3_4_reserved) \
  R(117, vtable_entry_3_5_reserved) \
  R(118, vtable_entry_3_6_reserved) \
  R(119, vtable_entry_3_7_reserved) \
  R(120, vtable_entry_3_8_reserved) \
  R(121, vtable_entry_3_9_reserved) \
  R(122, vtable_entry_3_10_reserved) \
  R(123, vtable_entry_3_11_reserved) \
  R(124, vtable_entry_3_12_reserved) \
  R(125, vtable_entry_3_13_reserved) \
  R(126, vtable_entry_3_14_reserved) \
  R(127, vtable_entry_3_15_reserved) \
  X(128, ZOM_Iterator*, zomGetIterator, (), { return nullptr; }) \
  R(129, vtable_entry_4_1_reserved) \
  R(130, vtable_entry_4_2_reserved) \
  R(131, vtable_entry_4_3_reserved) \
  R(132, vtable_entry_4_4_reserved) \
  R(133, vtable_entry_4_5_reserved) \
  R(134, vtable_entry_4_6_reserved) \
  R(135, vtable_entry_4_7_reserved) \
  R(136, vtable_entry_4_8_reserved) \
  R(137, vtable_entry_4_9_reserved) \
  R(138, vtable_entry_4_10_reserved) \
  R(139, vtable_entry_4_11_reserved) \
  R(140, vtable_entry_4_12_reserved) \
  R(141, vtable_entry_4_13_reserved) \
  R(142, vtable_entry_4_14_reserved) \
  R(143, vtable_entry_4_15_reserved) \
  X(144, ZOM_Object*, zomArrayNew, (), { return nullptr; }) \
  X(145, uint32_t, zomArrayAlloc, (uint32_t, uint32_t, uint32_t, uint32_t), { return 0; }) \
  X(146, uint32_t, zomArrayRealloc, (uint32_t, uint32_t, uint32_t, uint32_t), { return 0; }) \
  X(147, uint32_t, zomArrayGetNumElements, (), { return 0; }) \
  X(148, uint32_t, zomArrayGetMaxElements, (), { return 0; }) \
  X(149, void, zomArrayCopySize, (ZOM_Object*), {}) \
  X(150, void, zomArraySet, (void*, uint32_t, ZOM_Value*), {}) \
  X(151, void, zomArrayGet, (void*, uint32_t, ZOM_Value*), {}) \
  X(152, uint32_t, zomArrayGetWidth, (), { return 0; }) \
  X(153, uint32_t, zomArrayGetHeight, (), { return 0; }) \
  X(154, uint32_t, zomArrayGetElementType, (), { return 0; }) \
  X(155, uint32_t, zomArrayGetElementByteSize, (), { return 0; }) \
  X(156, uint32_t, zomArrayGetStride, (), { return 0; }) \
  X(157, void*, zomArrayGetPointer, (), { return nullptr; }) \
  X(158, void, zomArraySetWidth, (uint32_t), {}) \
  X(159, void, zomArraySetTemplate, (ZOM_Object*), {}) \
  C(160, void, zomArrayGetDeref, (void* context, uint32_t index, ZOM_Value* result)) \
  R(161, vtable_entry_5_17_reserved) \
  R(162, vtable_entry_5_18_reserved) \
  R(163, vtable_entry_5_19_reserved) \
  R(164, vtable_entry_5_20_reserved) \
  R(165, vtable_entry_5_21_reserved) \
  R(166, vtable_entry_5_22_reserved) \
  R(167, vtable_entry_5_23_reserved) \
  R(168, vtable_entry_5_24_reserved) \
  R(169, vtable_entry_5_25_reserved) \
  R(170, vtable_entry_5_26_reserved) \
  R(171, vtable_entry_5_27_reserved) \
  R(172, vtable_entry_5_28_reserved) \
  R(173, vtable_entry_5_29_reserved) \
  R(174, vtable_entry_5_30_reserved) \
  R(175, vtable_entry_5_31_reserved) \
  C(176, void, zomHashSet, (void* context, ZOM_String* key, ZOM_Value* value)) \
  C(177, void, zomHashGet, (void* context, ZOM_String* key, ZOM_Value* result)) \
  C(178, void, zomHashGetDeref, (void* context, ZOM_String* key, ZOM_Value* result)) \
  R(179, vtable_entry_5_35_reserved) \
  R(180, vtable_entry_5_36_reserved) \
  R(181, vtable_entry_5_37_reserved) \
  R(182, vtable_entry_5_38_reserved) \
  R(183, vtable_entry_5_39_reserved) \
  X(184, const char*, zomMetaClassName, (), { return nullptr; }) \
  X(185, uint32_t, zomMetaClassMemberGetNum, (), { return 0; }) \
  X(186, uint32_t, zomMetaClassMemberGetAccessKeyByIndex, (uint32_t), { return 0; }) \
  X(187, uint32_t, zomMetaClassMemberGetAccessKeyByName, (const char*), { return 0; }) \
  X(188, uint32_t, zomMetaClassMemberGetType, (uint32_t), { return 0; }) \
  X(189, const char*, zomMetaClassMemberGetName, (uint32_t), { return nullptr; }) \
  X(190, void, zomMetaClassMemberSet, (uint32_t, ZOM_Value*), {}) \
  X(191, void, zomMetaClassMemberGet, (uint32_t, ZOM_Value*), {}) \
  X(192, int32_t, zomMetaClassInstanceOf, (ZOM_Object*), { return 0; }) \
  R(193, vtable_entry_6_10_reserved) \
  R(194, vtable_entry_6_11_reserved) \
  R(195, vtable_entry_6_12_reserved) \
  R(196, vtable_entry_6_13_reserved) \
  R(197, vtable_entry_6_14_reserved) \
  R(198, vtable_entry_6_15_reserved) \
  X(199, void, zomRegisterSignal, (uint32_t, void*), {}) \
  X(200, void, zomGetSignalStringList, (ZOM_String*), {}) \
  /* end of ZOM_Object: 201 positions */
