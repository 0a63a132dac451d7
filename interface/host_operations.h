// The table of operations of ZOM_Host, in the order the module calls them.
#pragma once

// ORDER ZOM_HOST_OPERATIONS: the k-th line below is table position k (position 0 is the
// deleting destructor). Append-only; never reorder, reuse or drop an entry.
//
// X(position, result, name, parameters, default body)  default written here
// C(position, result, name, parameters)               default written by hand
// R(position, name)                                   reserved: takes and does nothing
#define ZOM_HOST_OPERATIONS(X, C, R) \
  X(1, uint32_t, zomQueryInterfaces, (), { return 255; }) \
  X(2, uint32_t, zomRegisterClass, (ZOM_Object*, uint32_t), { return 0; }) \
  X(3, ZOM_Object*, zomNew, (const char*), { return nullptr; }) \
  X(4, ZOM_Object*, zomNewByID, (uint32_t), { return nullptr; }) \
  X(5, void, zomDelete, (ZOM_Object*), {}) \
  X(6, uint32_t, zomGetClassIDByName, (const char*), { return 0xFFFFFFFFu; }) \
  X(7, uint32_t, zomRegisterFunction, (void*, const char*, uint32_t, const char*, uint32_t, uint32_t*, const char**, uint32_t), { return 0; }) \
  X(8, int32_t, zomEvalMethodByName, (ZOM_Object*, const char*, ZOM_Value*, uint32_t, ZOM_Value*), { return 0; }) \
  X(9, ZOM_Object*, zomGetClassTemplateByID, (uint32_t), { return nullptr; }) \
  R(10, vtable_entry_0_9_reserved) \
  R(11, vtable_entry_0_10_reserved) \
  R(12, vtable_entry_0_11_reserved) \
  R(13, vtable_entry_0_12_reserved) \
  R(14, vtable_entry_0_13_reserved) \
  R(15, vtable_entry_0_14_reserved) \
  R(16, vtable_entry_0_15_reserved) \
  X(17, uint32_t, zomGetDebugLevel, (), { return 0; }) \
  X(18, void, zomPrint, (const char*), {}) \
  R(19, vtable_entry_1_2_reserved) \
  R(20, vtable_entry_1_3_reserved) \
  R(21, vtable_entry_1_4_reserved) \
  R(22, vtable_entry_1_5_reserved) \
  R(23, vtable_entry_1_6_reserved) \
  R(24, vtable_entry_1_7_reserved) \
  X(25, int32_t, zomStringReplace, (ZOM_String*, ZOM_String*, ZOM_String*), { return 0; }) \
  X(26, int32_t, zomStringScan, (ZOM_String*, float*), { return 0; }) \
  X(27, int32_t, zomStringScan, (ZOM_String*, int32_t*), { return 0; }) \
  X(28, uint32_t, zomScanFlags, (ZOM_String*), { return 0; }) \
  R(29, vtable_entry_2_4_reserved) \
  R(30, vtable_entry_2_5_reserved) \
  R(31, vtable_entry_2_6_reserved) \
  R(32, vtable_entry_2_7_reserved) \
  R(33, vtable_entry_2_8_reserved) \
  R(34, vtable_entry_2_9_reserved) \
  R(35, vtable_entry_2_10_reserved) \
  R(36, vtable_entry_2_11_reserved) \
  R(37, vtable_entry_2_12_reserved) \
  R(38, vtable_entry_2_13_reserved) \
  R(39, vtable_entry_2_14_reserved) \
  R(40, vtable_entry_2_15_reserved) \
  X(41, uint32_t, zomRunning, (), { return 0; }) \
  X(42, void*, zomFindFunction, (const char*), { return nullptr; }) \
  X(43, uint32_t, zomEvalFunction, (void*, void*, uint32_t, ZOM_Value*), { return 0; }) \
  X(44, void*, zomCompileModule, (const char*), { return nullptr; }) \
  X(45, void, zomDeleteModule, (void*), {}) \
  X(46, void*, zomFindFunctionInModule, (void*, const char*), { return nullptr; }) \
  X(47, void*, zomFindVariableInModule, (void*, const char*), { return nullptr; }) \
  X(48, void*, zomFindVariableInFunction, (void*, const char*), { return nullptr; }) \
  X(49, void, zomSetVariable, (void*, ZOM_Value*), {}) \
  X(50, void, zomGetVariable, (void*, ZOM_Value*), {}) \
  X(51, uint32_t, zomEvalFunctionReturn, (void*, void*, uint32_t, ZOM_Value*, ZOM_Value*), { return 0; }) \
  X(52, void*, zomContextCreate, (), { return nullptr; }) \
  X(53, void, zomContextDestroy, (void*), {}) \
  X(54, void*, zomContextGetDefault, (), { return nullptr; }) \
  R(55, vtable_entry_3_14_reserved) \
  R(56, vtable_entry_3_15_reserved) \
  R(57, vtable_entry_3_16_reserved) \
  R(58, vtable_entry_3_17_reserved) \
  R(59, vtable_entry_3_18_reserved) \
  R(60, vtable_entry_3_19_reserved) \
  R(61, vtable_entry_3_20_reserved) \
  R(62, vtable_entry_3_21_reserved) \
  R(63, vtable_entry_3_22_reserved) \
  R(64, vtable_entry_3_23_reserved) \
  R(65, vtable_entry_3_24_reserved) \
  R(66, vtable_entry_3_25_reserved) \
  R(67, vtable_entry_3_26_reserved) \
  R(68, vtable_entry_3_27_reserved) \
  R(69, vtable_entry_3_28_reserved) \
  R(70, vtable_entry_3_29_reserved) \
  R(71, vtable_entry_3_30_reserved) \
  R(72, vtable_entry_3_31_reserved) \
  X(73, void, zomSendUserEvent, (ZOM_Object*), {}) \
  R(74, vtable_entry_4_1_reserved) \
  R(75, vtable_entry_4_2_reserved) \
  R(76, vtable_entry_4_3_reserved) \
  R(77, vtable_entry_4_4_reserved) \
  R(78, vtable_entry_4_5_reserved) \
  R(79, vtable_entry_4_6_reserved) \
  R(80, vtable_entry_4_7_reserved) \
  X(81, uint32_t, zomExceptionRegister, (const char*, uint32_t), { return 0; }) \
  X(82, uint32_t, zomExceptionGetIdByName, (const char*), { return 0; }) \
  X(83, void, zomExceptionRaise, (void*, uint32_t, const char*, const char*, int32_t), {}) \
  R(84, vtable_entry_5_3_reserved) \
  R(85, vtable_entry_5_4_reserved) \
  R(86, vtable_entry_5_5_reserved) \
  R(87, vtable_entry_5_6_reserved) \
  R(88, vtable_entry_5_7_reserved) \
  R(89, vtable_entry_5_8_reserved) \
  R(90, vtable_entry_5_9_reserved) \
  X(91, int32_t, zomCallbackCreate, (const char*), { return -1; }) \
  X(92, int32_t, zomCallbackGetIdByName, (const char*), { return -1; }) \
  X(93, uint32_t, zomCallbackSetFunById, (int32_t, void*), { return 0; }) \
  X(94, int32_t, zomCallbackSetFunByName, (const char*, void*), { return -1; }) \
  X(95, void*, zomCallbackGetFunById, (int32_t), { return nullptr; }) \
  R(96, vtable_entry_6_6_reserved) \
  R(97, vtable_entry_6_7_reserved) \
  R(98, vtable_entry_6_8_reserved) \
  R(99, vtable_entry_6_9_reserved) \
  X(100, void*, zomMutexCreate, (), { return nullptr; }) \
  X(101, void, zomMutexDestroy, (void*), {}) \
  X(102, void*, zomMutexFindByName, (const char*), { return nullptr; }) \
  X(103, void, zomMutexLock, (void*), {}) \
  X(104, void, zomMutexUnlock, (void*), {}) \
  R(105, vtable_entry_7_5_reserved) \
  R(106, vtable_entry_7_6_reserved) \
  R(107, vtable_entry_7_7_reserved) \
  R(108, vtable_entry_7_8_reserved) \
  R(109, vtable_entry_7_9_reserved) \
  /* end of ZOM_Host: 110 positions */
