/* ravlo.h compiled as C, whatever the compiler's default convention: every
 * flat function and its pointer type has the result and parameters of the
 * interface's flat list, with the cdecl convention (checked as this file
 * compiles), and so have the entry points. The records' sizes and offsets as
 * this compiler lays them out go to ravlo_c_layout, which
 * tests/c_header_test.cpp compares with the C++ interface headers. */
#include <stddef.h>

#include "interface/flat_operations.h"
#include "ravlo.h"
#include "tests/c_host/layout_list.h"

#define RAVLO_IS(expression, type) _Generic((expression), type: 1, default: 0)

#define RAVLO_CHECK_FLAT(family, result, name, params, wrapper_result)                             \
  _Static_assert(RAVLO_IS(&zom_object_##name, result(RAVLO_CDECL*) ZOM_FLAT_PARAMS_##params),        \
                 "zom_object_" #name);                                                             \
  _Static_assert(RAVLO_IS((zom_object_##name##_t)0, result(RAVLO_CDECL*) ZOM_FLAT_PARAMS_##params), \
                 "zom_object_" #name "_t");
ZOM_FLAT_OPERATIONS(RAVLO_CHECK_FLAT)

_Static_assert(RAVLO_IS(&ZOM_Init, void (RAVLO_CDECL*)(ZOM_Host*)), "ZOM_Init");
_Static_assert(RAVLO_IS(&ZOM_Exit, void (RAVLO_CDECL*)(void)), "ZOM_Exit");
_Static_assert(RAVLO_IS((ZOM_InitFunction)0, void (RAVLO_CDECL*)(ZOM_Host*)), "ZOM_InitFunction");
_Static_assert(RAVLO_IS((ZOM_ExitFunction)0, void (RAVLO_CDECL*)(void)), "ZOM_ExitFunction");
_Static_assert(RAVLO_IS(&Object__operator, void (RAVLO_CDECL*)(void*, _zommemptr, ZOM_Value*)), "Object__operator");

/* The three host positions the module calls, where it calls them. */
_Static_assert(offsetof(ZOM_HostTable, zomRegisterClass) == 2 * sizeof(void*), "zomRegisterClass");
_Static_assert(offsetof(ZOM_HostTable, zomNewByID) == 4 * sizeof(void*), "zomNewByID");
_Static_assert(offsetof(ZOM_HostTable, zomPrint) == 18 * sizeof(void*), "zomPrint");

#define RAVLO_SIZE(type) sizeof(type),
#define RAVLO_OFFSET(type, field) offsetof(type, field),
#define RAVLO_TABLE(type, positions) sizeof(type),
const size_t ravlo_c_layout[] = {RAVLO_C_LAYOUT(RAVLO_SIZE, RAVLO_OFFSET, RAVLO_TABLE)};
