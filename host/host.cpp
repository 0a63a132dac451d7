/*
 * Implements the host side of the plug-in interface around tables indexed by class ID. Fixed IDs
 * get their objects from makers set in the constructor; registered classes take the next free ID
 * and are made by their own template. Creation by name finds the ID first and then uses
 * zomNewByID, which also applies the test hooks. The host keeps template pointers but does not
 * destroy the templates.
 */
#include "host/host.h"

#include <cstdio>
#include <cstring>

#include "host/host_arrays.h"
#include "host/host_buffer.h"
#include "host/host_string.h"
#include "interface/object.h"

namespace {
ZOM_Object* makeString() { return new (std::nothrow) HostString(); }
ZOM_Object* makeDerivedString() {
  HostString* s = new (std::nothrow) HostString();
  if (s) s->classID = Host::derived_string_id;
  return s;
}

const uint32_t builtin_ids[] = {ZOM_CLID_INTEGER,     ZOM_CLID_LONG,        ZOM_CLID_FLOAT,
                                ZOM_CLID_DOUBLE,      ZOM_CLID_STRING,      ZOM_CLID_EVENT,
                                ZOM_CLID_VALUEOBJECT, ZOM_CLID_LISTNODE,    ZOM_CLID_TREENODE,
                                ZOM_CLID_INTARRAY,    ZOM_CLID_STRINGARRAY, ZOM_CLID_VALUEARRAY,
                                ZOM_CLID_BUFFER};
}  // namespace

Host::Host() {
  std::memset(isA, 0, sizeof isA);
  for (uint32_t id : builtin_ids) isA[id][id] = 1;
  derive(derived_string_id, ZOM_CLID_STRING);
  setMaker(ZOM_CLID_STRING, makeString);
  setMaker(derived_string_id, makeDerivedString);
  setMaker(ZOM_CLID_INTARRAY, makeHostIntArray);
  setMaker(ZOM_CLID_STRINGARRAY, makeHostStringArray);
  setMaker(ZOM_CLID_VALUEARRAY, makeHostValueArray);
  setMaker(ZOM_CLID_BUFFER, makeHostBuffer);
  // The host's own copy of the interface base reaches the host through it.
  if (!module_host) module_host = this;
}

// Only the host that claimed module_host clears it, so destroying a second one leaves the first
// reachable.
Host::~Host() {
  if (module_host == this) module_host = nullptr;
}

void Host::zomDestroy(uint32_t flags) ZOM_DESTROY_BODY(Host)

uint32_t Host::zomRegisterClass(ZOM_Object* templ, uint32_t flags) {
  if (!templ || next_id_ >= ZOM_MAX_CLASSES) return 0;
  // The first class gets ID 64 and answer 1. Stopping at ZOM_MAX_CLASSES also keeps
  // registration_count inside its array.
  uint32_t id = next_id_++;
  uint32_t answer = registration_count + 1;
  registrations[registration_count++] = {templ, flags, output.size(), answer};
  templ->classID = id;
  templates_[id] = templ;
  isA[id][id] = 1;
  return answer;
}

ZOM_Object* Host::zomNewByID(uint32_t clid) {
  if (clid >= ZOM_MAX_CLASSES) return nullptr;
  // Counted before the refusal check, so newCalls includes refused calls.
  ++new_calls_[clid];
  if (refuse_[clid]) {
    --refuse_[clid];
    return nullptr;
  }
  if (makers_[clid]) return makers_[clid]();
  if (templates_[clid]) return templates_[clid]->zomNewObject();
  return nullptr;
}

// An unknown name gives 0xFFFFFFFF, which the range check in zomNewByID turns into null.
ZOM_Object* Host::zomNew(const char* class_name) { return zomNewByID(zomGetClassIDByName(class_name)); }

void Host::zomDelete(ZOM_Object* object) {
  if (object) object->zomDestroy(1);
}

uint32_t Host::zomGetClassIDByName(const char* class_name) {
  if (!class_name) return 0xFFFFFFFFu;
  // Searches registered classes only, so the fixed IDs below 64 aren't found by name; of two equal
  // names the lower ID wins.
  for (uint32_t id = first_registered_id; id < next_id_; ++id) {
    const char* name = templates_[id] ? templates_[id]->zomClassName() : nullptr;
    if (name && std::strcmp(name, class_name) == 0) return id;
  }
  return 0xFFFFFFFFu;
}

ZOM_Object* Host::zomGetClassTemplateByID(uint32_t clid) {
  return clid < ZOM_MAX_CLASSES ? templates_[clid] : nullptr;
}

void Host::zomPrint(const char* text) {
  if (!text) return;
  output += text;
  if (echo) std::fputs(text, stdout);
}

void Host::setMaker(uint32_t clid, ObjectMaker maker) {
  if (clid >= ZOM_MAX_CLASSES) return;
  makers_[clid] = maker;
  isA[clid][clid] = 1;
}

// Sets only this pair and the class itself. Bases of the base aren't followed, so a longer chain
// needs a call for each ancestor.
void Host::derive(uint32_t derived, uint32_t base) {
  if (derived >= ZOM_MAX_CLASSES || base >= ZOM_MAX_CLASSES) return;
  isA[derived][derived] = 1;
  isA[derived][base] = 1;
}
