// The script-callable wrappers: each calls its flat twin with this object.
#include "interface/flat_entry.h"

namespace {

// What a wrapper answers: the flat result as a 32-bit int. A 64-bit value
// and an address keep their low 32 bits.
inline int32_t wrapperResult(uint32_t r) { return static_cast<int32_t>(r); }
inline int32_t wrapperResult(int32_t r) { return r; }
inline int32_t wrapperResult(uint64_t r) { return static_cast<int32_t>(static_cast<uint32_t>(r)); }
inline int32_t wrapperResult(void* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)));
}

}  // namespace

#define ZOM_WRAPPER_RETURN_void(call) call;
#define ZOM_WRAPPER_RETURN_int32_t(call) return wrapperResult(call);
#define ZOM_DEFINE_WRAPPER(family, result, name, params, wrapper_result) \
  wrapper_result ZOM_Object::_##name ZOM_WRAPPER_PARAMS_##params {      \
    ZOM_WRAPPER_RETURN_##wrapper_result(zom_object_##name ZOM_TWIN_ARGS_##params)     \
  }
ZOM_FLAT_OPERATIONS(ZOM_DEFINE_WRAPPER)
#undef ZOM_DEFINE_WRAPPER
#undef ZOM_WRAPPER_RETURN_void
#undef ZOM_WRAPPER_RETURN_int32_t
