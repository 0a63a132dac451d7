// The module's two entry points: registration of the number classes at
// start-up and the release of their templates at exit.
#include <new>

#include "interface/export.h"
#include "interface/host_interface.h"
#include "numbers/bigfloat.h"
#include "numbers/bigint.h"
#include "numbers/bigrat.h"
#include "numbers/memory.h"
#include "plugin/template_holder.h"

namespace {
TemplateHolder<BigInt>* bigint_holder = nullptr;
TemplateHolder<BigRat>* bigrat_holder = nullptr;
TemplateHolder<BigFloat>* bigfloat_holder = nullptr;

template <class Holder>
void release(Holder*& holder) {
  delete holder;
  holder = nullptr;
}
}  // namespace

ZOM_EXTERN_C void ZOM_Init(ZOM_Host* host) {
  module_host = host;
  // GMP is the module's own: its memory functions count the numbers'
  // memory and refuse what cannot be had (numbers/memory.h). They stay set
  // after ZOM_Exit, harmless to whatever still holds a number.
  installNumberMemory();
  // A holder that cannot be had leaves its class unregistered with ID 0;
  // ZOM_Init has no way to report it.
  bigint_holder = new (std::nothrow) TemplateHolder<BigInt>(host);
  clid_BigInt = bigint_holder ? bigint_holder->classID() : 0;
  bigrat_holder = new (std::nothrow) TemplateHolder<BigRat>(host);
  clid_BigRat = bigrat_holder ? bigrat_holder->classID() : 0;
  bigfloat_holder = new (std::nothrow) TemplateHolder<BigFloat>(host);
  clid_BigFloat = bigfloat_holder ? bigfloat_holder->classID() : 0;
  if (host) host->printf("[ravlo] Initialised.\n");
}

ZOM_EXTERN_C void ZOM_Exit() {
  release(bigfloat_holder);
  release(bigrat_holder);
  release(bigint_holder);
}
