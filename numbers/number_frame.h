// The frame the three number classes share: destruction through position 0,
// the factory, the class name, the method and constant tables, the priority.
#pragma once

#include <cstdint>
#include <new>

#include "interface/host_interface.h"
#include "interface/object.h"
#include "interface/zom_string.h"
#include "numbers/memory.h"
#include "numbers/method_table.h"

// Derived provides:
//   static constexpr const char* class_name;
//   static constexpr uint32_t priority;
//   static const MethodTableView& methodTable();
template <class Derived>
class NumberObject : public ZOM_Object {
 public:
  void zomDestroy(uint32_t flags) override {
    Derived* self = static_cast<Derived*>(this);
    self->Derived::~Derived();
    if (flags & 1u) ::operator delete(static_cast<void*>(self));
  }

  const char* zomClassName() override { return Derived::class_name; }

  // A new object of the receiver's class with the receiver's class ID; null
  // when memory is exhausted.
  ZOM_Object* zomNewObject() override {
    Derived* made = make();
    if (made) made->classID = classID;
    return made;
  }

  // A new object, its numbers made under a guard (numbers/memory.h); null
  // when memory is exhausted.
  static Derived* make() {
    void* memory = ::operator new(sizeof(Derived), std::nothrow);
    if (!memory) return nullptr;
    Derived* made = nullptr;
    if (!guarded([&] { made = new (memory) Derived(); })) {
      // The header was made, and counted; the numbers' limbs went with the
      // refusal.
      static_cast<ZOM_Object*>(static_cast<Derived*>(memory))->ZOM_Object::~ZOM_Object();
      ::operator delete(memory);
      return nullptr;
    }
    return made;
  }

  uint32_t zomMethodGetNum() override { return Derived::methodTable().count; }
  const char** zomMethodGetNames() override { return Derived::methodTable().names; }
  uint32_t* zomMethodGetNumParameters() override { return Derived::methodTable().numParameters; }
  uint32_t** zomMethodGetParameterTypes() override { return Derived::methodTable().parameterTypes; }
  const char*** zomMethodGetParameterObjectTypes() override { return Derived::methodTable().parameterObjectTypes; }
  uint32_t* zomMethodGetReturnTypes() override { return Derived::methodTable().returnTypes; }
  const char** zomMethodGetReturnObjectTypes() override { return Derived::methodTable().returnObjectTypes; }
  void** zomMethodGetAdr() override { return Derived::methodTable().entries; }

  uint32_t zomConstantGetNum() override { return 0; }
  const char** zomConstantGetNames() override { return no_constant_names; }
  uint32_t* zomConstantGetTypes() override { return no_constant_types; }
  ZOM_CONSTANT_VALUES_RESULT zomConstantGetValues ZOM_CONSTANT_VALUES_PARAMS override
  ZOM_CONSTANT_VALUES_BODY(no_constant_values)

  uint32_t zomOperatorPriority() override { return Derived::priority; }

  // "getString": a new host string filled by this object's own zomToString
  // (through the table, so a derived class gives its own text), owned by the
  // caller. A value without a text form leaves the string without text; no
  // string from the host leaves a null string that owns nothing.
  void getString(ZOM_Value* result) {
    ZOM_Object* made = module_host ? module_host->zomNewByID(ZOM_CLID_STRING) : nullptr;
    if (!made) {
      result->initString(nullptr, 0);
      return;
    }
    ZOM_String* text = static_cast<ZOM_String*>(made);
    zomToString(text);
    result->initString(text, 1);
  }
};
