// Calling a function that was found by its address: a plain function (a flat
// entry point, a method entry) or a member (constructors, operators, the
// wrappers, table positions), each in the convention its kind has on this
// target (ZOM_MEMBER_CALL: thiscall on 32-bit Windows). The object, when
// there is one, is the first argument.
#pragma once

#include "interface/export.h"

template <class R, class... A>
using PlainFunction = R (*)(A...);
template <class R, class... A>
using MemberFunction = R(ZOM_MEMBER_CALL*)(A...);

// One function of either kind, callable alike.
template <class R, class... A>
class AnyFunction {
 public:
  AnyFunction() = default;
  static AnyFunction plain(void* address) { return AnyFunction(address, false); }
  static AnyFunction member(void* address) { return AnyFunction(address, true); }

  explicit operator bool() const { return address_ != nullptr; }
  R operator()(A... args) const {
    if (member_) return reinterpret_cast<MemberFunction<R, A...>>(address_)(args...);
    return reinterpret_cast<PlainFunction<R, A...>>(address_)(args...);
  }

 private:
  AnyFunction(void* address, bool member) : address_(address), member_(member) {}
  void* address_ = nullptr;
  bool member_ = false;
};
