// The fuzz input is a BigFloat record (after one byte of options): read
// with or without the class-name header, directly or as the stream operand
// of a shift. A refused record leaves the value exactly as it was; an
// accepted one is a sound GMP float within the range, reads back from its
// own record, and writes that record again byte for byte.
#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/host_string.h"
#include "host/memory_stream.h"
#include "tests/fuzz/fuzz_plugin.h"
#include "tests/support/number_layout.h"

namespace {

template <class R, class... A>
R at(const void* object, int pos, A... args) {
  using Fn = R (*)(const void*, A...);
  Fn fn = reinterpret_cast<Fn>((*reinterpret_cast<void* const* const*>(object))[pos]);
  return fn(object, args...);
}

enum : int { pos_destroy = 0, pos_new_object = 3, pos_operator = 36, pos_to_string = 48, pos_operator_i = 50,
             pos_serialize = 113, pos_deserialize = 114 };

constexpr long max_exponent_limbs = static_cast<long>((1u << 29) / GMP_NUMB_BITS);

ZOM_Object* newFloat() {
  Host* h = fuzz::host();
  ZOM_Object* templ = h->zomGetClassTemplateByID(h->zomGetClassIDByName("BigFloat"));
  if (!templ) fuzz::broken("no BigFloat class");
  return at<ZOM_Object*>(templ, pos_new_object);
}

std::vector<uint8_t> recordOf(ZOM_Object* f) {
  MemoryStream out;
  at<void>(f, pos_serialize, static_cast<ZOM_Object*>(&out), 0u);
  return std::vector<uint8_t>(out.data(), out.data() + out.dataSize());
}

uint32_t readInto(ZOM_Object* f, const std::vector<uint8_t>& bytes) {
  MemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return at<uint32_t>(f, pos_deserialize, static_cast<ZOM_Object*>(&in), 0u);
}

struct Fields {
  int prec, size;
  long exp;
  std::vector<mp_limb_t> limbs;
  explicit Fields(mpf_srcptr v)
      : prec(v->_mp_prec), size(v->_mp_size), exp(v->_mp_exp),
        limbs(v->_mp_d, v->_mp_d + (v->_mp_size < 0 ? -v->_mp_size : v->_mp_size)) {}
  bool operator==(const Fields& o) const {
    return prec == o.prec && size == o.size && exp == o.exp && limbs == o.limbs;
  }
};

void checkSound(mpf_srcptr v) {
  int n = v->_mp_size < 0 ? -v->_mp_size : v->_mp_size;
  if (n > v->_mp_prec + 1) fuzz::broken("more limbs than the precision holds");
  if (n && v->_mp_d[n - 1] == 0) fuzz::broken("a top limb of 0");
  if (!n && v->_mp_exp != 0) fuzz::broken("a zero with an exponent");
  if (v->_mp_exp > max_exponent_limbs || v->_mp_exp < -max_exponent_limbs) fuzz::broken("an exponent out of range");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::start();
  fuzz::CountGuard counts;
  const uint8_t options = data[0];
  MemoryStream stream(data + 1, static_cast<uint32_t>(size - 1));
  ZOM_Object* f = newFloat();
  // A value of its own first, so that "unchanged" means something.
  at<void>(f, pos_operator_i, static_cast<int32_t>(0), static_cast<int32_t>(options) - 100, nullptr);
  const Fields before(bigFloatValue(f));
  uint32_t ok;
  if (options & 1) {
    // The shift's default reads a record with its header.
    at<void>(f, pos_operator, static_cast<int32_t>(6), static_cast<ZOM_Object*>(&stream), nullptr);
    ok = Fields(bigFloatValue(f)) == before ? 0 : 1;
  } else {
    ok = at<uint32_t>(f, pos_deserialize, static_cast<ZOM_Object*>(&stream), static_cast<uint32_t>(options >> 1 & 1));
    if (ok > 1) fuzz::broken("zomDeserialize answered neither 0 nor 1");
    if (!ok && !(Fields(bigFloatValue(f)) == before)) fuzz::broken("a refused record changed the value");
  }
  if (ok) {
    checkSound(bigFloatValue(f));
    std::vector<uint8_t> first = recordOf(f);
    ZOM_Object* g = newFloat();
    if (readInto(g, first) != 1) fuzz::broken("a value's own record is refused");
    if (recordOf(g) != first) fuzz::broken("a record read back writes other bytes");
    at<void>(g, pos_destroy, 1u);

    HostString text;
    uint32_t wrote = at<uint32_t>(f, pos_to_string, static_cast<ZOM_String*>(&text));
    if (wrote && (!text.buffer || text.length == 0 || std::strlen(text.buffer) + 1 != text.length))
      fuzz::broken("an unsound text form");
    // Arithmetic with itself at the edges of the range stays in it. (Not at
    // the largest precisions, where a division legitimately takes a while.)
    if (mpf_get_prec(bigFloatValue(f)) <= (1u << 20)) {
      for (int32_t code : {1, 3, 4, 2, 3}) {
        at<void>(f, pos_operator, code, f, nullptr);
        checkSound(bigFloatValue(f));
      }
    }
  }
  at<void>(f, pos_destroy, 1u);
  return 0;
}
