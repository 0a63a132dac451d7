// The owner of one class template: creates it, registers it with the host,
// and deletes it through position 0 when the holder goes.
#pragma once

#include <new>

#include "interface/host_interface.h"
#include "interface/object.h"

template <class Class>
class TemplateHolder {
 public:
  explicit TemplateHolder(ZOM_Host* host) : object_(Class::make()) {
    if (object_ && host) host->zomRegisterClass(object_, 1);
  }
  ~TemplateHolder() {
    if (object_) object_->zomDestroy(1);
  }
  TemplateHolder(const TemplateHolder&) = delete;
  TemplateHolder& operator=(const TemplateHolder&) = delete;

  // The class ID the host wrote into the template; 0 when there is none.
  uint32_t classID() const { return object_ ? object_->classID : 0; }

 private:
  Class* object_;
};
