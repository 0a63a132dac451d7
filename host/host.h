// Our host: the ZOM_Host that the shell and the tests hand to a plug-in. It
// assigns class IDs, keeps the is-a matrix, makes objects by class ID and
// collects what is printed.
#pragma once

#include <cstdint>
#include <string>

#include "interface/host_interface.h"

class ZOM_Object;

class Host : public ZOM_Host {
 public:
  // Class IDs handed to registered classes start here.
  static constexpr uint32_t first_registered_id = 64;
  // A class derived from String, for tests of exact and is-a class checks.
  static constexpr uint32_t derived_string_id = 40;

  using ObjectMaker = ZOM_Object* (*)();

  Host();
  ~Host();
  void zomDestroy(uint32_t flags) override;

  uint32_t zomRegisterClass(ZOM_Object* templ, uint32_t flags) override;
  ZOM_Object* zomNew(const char* class_name) override;
  ZOM_Object* zomNewByID(uint32_t clid) override;
  void zomDelete(ZOM_Object* object) override;
  uint32_t zomGetClassIDByName(const char* class_name) override;
  ZOM_Object* zomGetClassTemplateByID(uint32_t clid) override;
  void zomPrint(const char* text) override;

  // Objects of a fixed-ID class come from its maker (strings and the derived
  // string class have one from the start).
  void setMaker(uint32_t clid, ObjectMaker maker);
  // Declares that class `derived` is an instance of class `base`.
  void derive(uint32_t derived, uint32_t base);

  // Test hooks: refuse the next `count` zomNewByID calls for a class ID, and
  // count the calls per class ID.
  void refuseNew(uint32_t clid, uint32_t count = 0xFFFFFFFFu) { refuse_[clid] = count; }
  uint32_t newCalls(uint32_t clid) const { return clid < ZOM_MAX_CLASSES ? new_calls_[clid] : 0; }

  // Everything printed so far; `echo` also writes it to standard output.
  std::string output;
  bool echo = false;
  // Every zomRegisterClass call, in order: its arguments, what had been
  // printed before it (so that tests see the order of the calls), and the
  // answer. The answer is the number of classes registered so far, never
  // the class ID written into the template, so that a module that took the
  // answer for its ID shows.
  struct Registration {
    ZOM_Object* templ;
    uint32_t flags;
    size_t printed_before;
    uint32_t answer;
  };
  Registration registrations[ZOM_MAX_CLASSES];
  uint32_t registration_count = 0;

 private:
  ZOM_Object* templates_[ZOM_MAX_CLASSES] = {};
  ObjectMaker makers_[ZOM_MAX_CLASSES] = {};
  uint32_t refuse_[ZOM_MAX_CLASSES] = {};
  uint32_t new_calls_[ZOM_MAX_CLASSES] = {};
  uint32_t next_id_ = first_registered_id;
};
