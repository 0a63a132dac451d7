// The BigFloat record: precision, size, the two width bytes, exponent and
// limbs, optionally behind the class-name header.
//
// The record counts in 32-bit limbs on every build. A value is written in
// one canonical form, so that every build writes the same bytes for it: its
// 32-bit words without zero words at either end, at most p + 1 of them (p
// the precision in words), the most significant kept. A 64-bit build splits
// its limbs into words (low half first) and joins them again on reading,
// padding to a 64-bit boundary.
//
// A record is untrusted input. The reader takes nothing from it until the
// whole record has been read and found sound, and answers 0 with `value`
// unchanged otherwise: a precision outside 1 .. max_record_precision, more
// limbs than that precision holds, a most significant limb of 0, an exponent
// beyond max_record_exponent, or a stream whose error code changed while
// reading (it ended early).
#include <gmp.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "interface/conversions.h"
#include "interface/host_interface.h"
#include "interface/zom_string.h"
#include "numbers/bigfloat.h"
#include "numbers/limits.h"

static_assert(GMP_NAIL_BITS == 0, "limbs without nails");
static_assert(GMP_NUMB_BITS == 32 || GMP_NUMB_BITS == 64, "32- or 64-bit limbs");

namespace {

constexpr int64_t words_per_limb = GMP_NUMB_BITS / 32;
constexpr uint8_t field_width = 4;

// The largest precision a record may ask for: 32 * (p - 1) bits within the
// shared bound.
constexpr int64_t max_record_precision = static_cast<int64_t>(max_result_bits / 32) + 1;
// The largest exponent a record may give, in 32-bit words: 2^29 bits either way.
constexpr int64_t max_record_exponent = static_cast<int64_t>(max_result_bits / 32);

// Small records are read on the stack; larger ones in one block.
constexpr uint32_t local_words = 64;
// How many words are read between two looks at the stream's error code.
constexpr uint32_t words_per_check = 1024;

uint32_t wordAt(mp_srcptr limbs, int64_t i) {
  return static_cast<uint32_t>(limbs[i / words_per_limb] >> (32 * (i % words_per_limb)));
}

// The record of a value: words [low, high) of its limbs.
struct Record {
  int32_t precision;
  int32_t size;  // the word count, with the value's sign
  int32_t exponent;
  int64_t low;
};

Record recordOf(mpf_srcptr v) {
  Record r{0, 0, 0, 0};
  // mpf_get_prec is 32 * (_mp_prec - 1) on a 32-bit build, so this is its
  // _mp_prec there.
  uint64_t precision = mpf_get_prec(v) / 32 + 1;
  int64_t high = static_cast<int64_t>(zomMagnitude(v->_mp_size)) * words_per_limb;
  int64_t top = static_cast<int64_t>(v->_mp_exp) * words_per_limb;
  while (high > 0 && wordAt(v->_mp_d, high - 1) == 0) {
    --high;
    --top;
  }
  // At most what a 32-bit value of this precision holds, the most
  // significant words first.
  int64_t keep = static_cast<int64_t>(precision) + 1;
  int64_t low = high > keep ? high - keep : 0;
  while (low < high && wordAt(v->_mp_d, low) == 0) ++low;
  // What the record's fields cannot hold (a 64-bit build's exponent) is
  // written as precision 0, which every reader refuses, rather than as
  // another value.
  if (precision > INT32_MAX) return r;
  r.precision = static_cast<int32_t>(precision);
  if (low == high) return r;
  if (top < INT32_MIN || top > INT32_MAX) {
    r.precision = 0;
    return r;
  }
  int32_t words = static_cast<int32_t>(high - low);
  r.size = v->_mp_size < 0 ? -words : words;
  r.exponent = static_cast<int32_t>(top);
  r.low = low;
  return r;
}

void warn(const char* text) {
  if (module_host) module_host->printf("%s", text);
}

// The limbs of a record while it is being read, already in the value's
// layout.
class LimbBuffer {
 public:
  explicit LimbBuffer(int64_t count)
      : limbs_(count <= local_limbs ? local_ : new (std::nothrow) mp_limb_t[static_cast<size_t>(count)]) {}
  ~LimbBuffer() {
    if (limbs_ != local_) delete[] limbs_;
  }
  LimbBuffer(const LimbBuffer&) = delete;
  LimbBuffer& operator=(const LimbBuffer&) = delete;
  mp_limb_t* get() { return limbs_; }

 private:
  static constexpr int64_t local_limbs = local_words / words_per_limb + 1;
  mp_limb_t local_[local_limbs];
  mp_limb_t* limbs_;
};

}  // namespace

void BigFloat::zomSerialize(ZOM_Object* stream, uint32_t flags) {
  if (!stream) return;
  if (flags) {
    ZOM_String name;
    const char* meta_name = zomMetaClassName();
    name.visit(meta_name ? meta_name : zomClassName());
    stream->zomStreamWriteString(&name, 0, name.length);
  }
  Record r = recordOf(value);
  stream->zomStreamWriteI32(r.precision);
  stream->zomStreamWriteI32(r.size);
  stream->zomStreamWriteI8(field_width);
  stream->zomStreamWriteI8(field_width);
  stream->zomStreamWriteI32(r.exponent);
  // Limb by limb, each split into its words, rather than word by word.
  mp_srcptr d = value->_mp_d;
  int64_t i = r.low;
  int64_t high = r.low + zomMagnitude(r.size);
  if (i % words_per_limb != 0 && i < high) stream->zomStreamWriteI32(static_cast<int32_t>(wordAt(d, i++)));
  for (; i + words_per_limb <= high; i += words_per_limb) {
    mp_limb_t limb = d[i / words_per_limb];
    for (int64_t h = 0; h < words_per_limb; ++h)
      stream->zomStreamWriteI32(static_cast<int32_t>(static_cast<uint32_t>(limb >> (32 * h))));
  }
  for (; i < high; ++i) stream->zomStreamWriteI32(static_cast<int32_t>(wordAt(d, i)));
}

uint32_t BigFloat::zomDeserialize(ZOM_Object* stream, uint32_t flags) {
  if (!stream) return 0;
  // A stream that runs out records an error; a change tells a record cut
  // short from one whose fields happen to read as 0.
  int32_t error_before = stream->zomStreamGetErrorCode();
  if (flags && !zomCanDeserializeClass(stream)) return 0;

  int32_t precision = static_cast<int32_t>(stream->zomStreamReadI32());
  int32_t size = static_cast<int32_t>(stream->zomStreamReadI32());
  uint8_t exponent_width = stream->zomStreamReadI8();
  uint8_t limb_width = stream->zomStreamReadI8();
  uint32_t count = zomMagnitude(size);
  if (precision < 1 || precision > max_record_precision || count > static_cast<uint32_t>(precision) + 1) return 0;

  if (exponent_width != field_width) warn("[ravlo] Warning! Exp Size mismatch in BigFloat::Deserialize detected!\n");
  int32_t exponent = static_cast<int32_t>(stream->zomStreamReadI32());
  if (limb_width != field_width) warn("[ravlo] Warning! Limb Size mismatch in BigFloat::Deserialize detected!\n");
  // Where the words go in the value's limbs: a 64-bit build pads the
  // lowest and the highest limb to whole limbs with zero words. Whatever the
  // exponent, every word is read, and nothing is taken before the checks.
  int64_t top = exponent;
  int64_t low = top - count;
  int64_t pad_low = low % words_per_limb;
  if (pad_low < 0) pad_low += words_per_limb;
  int64_t pad_top = (words_per_limb - top % words_per_limb) % words_per_limb;
  int64_t limbs = (count + pad_low + pad_top) / words_per_limb;
  LimbBuffer buffer(limbs);
  mp_limb_t* d = buffer.get();
  if (!d) return 0;
  // A short record may claim millions of words: the error code is looked
  // at after every block of words_per_check, so that a stream that ran out
  // is not read on. Within a block whole limbs are read word after word and
  // stored at once; only a limb cut by the padding or by the block's end is
  // gathered across.
  uint32_t last = 0;
  mp_limb_t limb = 0;
  int64_t at = pad_low;  // the next word's place among the words of d
  auto take = [&](uint32_t word) {
    last = word;
    limb |= static_cast<mp_limb_t>(word) << (32 * (at % words_per_limb));
    if (++at % words_per_limb == 0) {
      d[at / words_per_limb - 1] = limb;
      limb = 0;
    }
  };
  for (uint32_t i = 0; i < count;) {
    uint32_t end = std::min(count, (i / words_per_check + 1) * words_per_check);
    for (; i < end && at % words_per_limb != 0; ++i) take(stream->zomStreamReadI32());
    for (; end - i >= words_per_limb; i += words_per_limb, at += words_per_limb) {
      mp_limb_t whole = 0;
      for (int64_t h = 0; h < words_per_limb; ++h) {
        last = stream->zomStreamReadI32();
        whole |= static_cast<mp_limb_t>(last) << (32 * h);
      }
      d[at / words_per_limb] = whole;
    }
    for (; i < end; ++i) take(stream->zomStreamReadI32());
    if (end % words_per_check == 0 && stream->zomStreamGetErrorCode() != error_before) return 0;
  }
  if (at % words_per_limb != 0) d[at / words_per_limb] = limb;
  if (stream->zomStreamGetErrorCode() != error_before) return 0;
  if (count && last == 0) return 0;
  // The exponent stays within what the operators keep a value in, so that
  // no later operation or text conversion meets one out of range.
  if (count && (exponent > max_record_exponent || exponent < -max_record_exponent)) return 0;

  // Sound: now the value takes it. 32 * (p - 1) bits let it hold p + 1
  // words, and on a 64-bit build the one or two words of padding as well.
  if (!changePrecision(32 * static_cast<mp_bitcnt_t>(precision - 1))) return 0;
  if (count == 0) {
    value->_mp_size = 0;
    value->_mp_exp = 0;
    return 1;
  }
  mp_ptr v = value->_mp_d;
  for (int64_t i = 0; i < limbs; ++i) v[i] = d[i];
  value->_mp_size = static_cast<int>(size < 0 ? -limbs : limbs);
  value->_mp_exp = static_cast<mp_exp_t>((top + pad_top) / words_per_limb);
  return 1;
}
