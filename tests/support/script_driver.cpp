/*
 * Exercises the plug-in's number classes with a long sequence of chosen calls and checks the
 * objects after every step. The constructor fills pools of live numbers, strings, host boxes and
 * destroyed objects, and run() then draws steps that take their receivers and operands from those
 * pools. Every choice comes from one Choices object, fed either by a random engine or by a byte
 * buffer. After a step, checkNumbers() tests the invariants of the live numbers and tame() shrinks
 * large values. Objects that a call hands over enter a pool, and the destructor releases the
 * pools. The first failure ends the run.
 */
#include "tests/support/script_driver.h"

#include <gmp.h>

#include <cfloat>
#include <cstdarg>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "host/host.h"
#include "host/host_string.h"
#include "host/memory_stream.h"
#include "host/plugin_loader.h"
#include "interface/object.h"
#include "interface/value.h"
#include "interface/value_classes.h"
#include "interface/zom_string.h"
#include "tests/support/member_call.h"
#include "tests/support/number_layout.h"

namespace {

// Table positions a script reaches.
enum : int {
  pos_destroy = 0,
  pos_new_object = 3,
  pos_method_num = 9,
  pos_method_names = 10,
  // Positions 10, 11, 12, 14 and 16 give parallel tables: one method index selects the name,
  // parameter count, parameter types, return type and address.
  pos_method_num_parameters = 11,
  pos_method_parameter_types = 12,
  pos_method_return_types = 14,
  pos_method_adr = 16,
  pos_copy = 34,
  pos_equals = 35,
  pos_operator = 36,
  // stepFixedOperator counts up from here over six positions, 37 to 42, so this value must stay
  // the first of that group.
  pos_operator_init = 37,
  pos_operator_assign = 38,
  pos_scan_i = 45,
  pos_scan_f32 = 46,
  pos_scan_f64 = 47,
  pos_to_string = 48,
  pos_scan_i64 = 49,
  pos_operator_i = 50,
  pos_operator_f32 = 51,
  pos_operator_f64 = 52,
  pos_value_of_i = 53,
  pos_value_of_f32 = 54,
  pos_value_of_f64 = 55,
  pos_value_of_i64 = 57,
  pos_serialize_class_name = 112,
  pos_serialize = 113,
  pos_deserialize = 114,
};

template <class R, class... A>
R at(const void* object, int pos, A... args) {
  using Fn = MemberFunction<R, const void*, A...>;
  // The function type is deduced from the arguments at the call site, and nothing checks it
  // against the real entry. That is why callers write 0u or cast a derived pointer to ZOM_Object*:
  // an argument of another type would silently build another signature.
  Fn fn = reinterpret_cast<Fn>((*reinterpret_cast<void* const* const*>(object))[pos]);
  return fn(object, args...);
}

// The order fixes the kind numbers used throughout: 0 is BigInt, 1 is BigRat and 2 is BigFloat.
// clid_, templates_ and ValueSnapshot index by it.
const char* const class_names[3] = {"BigInt", "BigRat", "BigFloat"};

// Between steps values stay below these, so that no step meets a value that
// is legitimately slow to work with; single steps still go to the bounds.
constexpr size_t tame_bits = 1u << 16;
// BigFloat exponents count limbs, not bits. With 64-bit limbs, 4096 limbs stand for 262144 bits.
constexpr long tame_exponent_limbs = 1L << 12;
constexpr uint32_t max_result_bits = 1u << 29;
// The bit bound expressed in limbs: 2^29 / 64 = 8388608 when a limb has 64 bits.
constexpr long max_exponent_limbs = static_cast<long>(max_result_bits / GMP_NUMB_BITS);

ZOM_Value poisoned() {
  ZOM_Value r;
  // No valid record has this type, so takeRecord() reports a method that left its record
  // untouched, while checkRecord() accepts it as "nothing written".
  r.type = 0xDEADBEEFu;
  r.extra = 0xDEADBEEFu;
  std::memset(&r.value, 0xA5, sizeof r.value);
  r.deleteFlag = 0xDEADBEEFu;
  return r;
}

bool isPoisonedRecord(const ZOM_Value& r) {
  ZOM_Value p = poisoned();
  return r.type == p.type && r.extra == p.extra && r.deleteFlag == p.deleteFlag &&
         std::memcmp(&r.value, &p.value, sizeof r.value) == 0;
}

// The comparisons are codes 8 to 13, and they are the operators that checkRecord() lets write a
// result.
bool isComparison(int32_t code) { return code >= 8 && code <= 13; }

std::string str(const char* format, ...) ZOM_PRINTF_FORMAT(1, 2);
std::string str(const char* format, ...) {
  // Longer messages are cut to 255 characters and still end in a zero. Callers that print text of
  // unknown length limit it in the format, so that the rest of the message survives.
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// A host string whose buffer is exactly the bytes given, without a zero of
// its own: a host may hand one over, and every read must stop at its size.
HostString* unterminated(const std::string& bytes) {
  HostString* s = new HostString();
  if (bytes.empty()) return s;
  // The block has exactly the size of the text, so a read one byte too far leaves the allocation,
  // where a memory checker can see it.
  char* buffer = static_cast<char*>(std::malloc(bytes.size()));
  std::memcpy(buffer, bytes.data(), bytes.size());
  s->buffer = buffer;
  s->sizeFlags = static_cast<uint32_t>(bytes.size()) | ZOM_STRFLAG_OWNED;
  // Here the length counts just the given bytes: "12345" has length 5, while a text that
  // checkText() accepts would have length 6 with its zero.
  s->length = static_cast<uint32_t>(bytes.size());
  return s;
}

// A number object's value as it stands, to tell whether a refused
// operation left it alone: all of it for BigInt and BigRat, the fields and
// limbs of a BigFloat.
class ValueSnapshot {
 public:
  explicit ValueSnapshot(ZOM_Object* o, const uint32_t* clid) : object_(o), kind_(kindOf(o, clid)) {
    // Both integers are initialised for every kind, also when they stay unused, so that the
    // destructor can clear them without asking for the kind.
    mpz_init(a_);
    mpz_init(b_);
    if (kind_ == 0) mpz_set(a_, bigIntValue(o));
    if (kind_ == 1) {
      mpz_set(a_, mpq_numref(bigRatValue(o)));
      mpz_set(b_, mpq_denref(bigRatValue(o)));
    }
    if (kind_ == 2) {
      mpf_srcptr f = bigFloatValue(o);
      prec_ = f->_mp_prec;
      size_ = f->_mp_size;
      exp_ = f->_mp_exp;
      // The sign of a BigFloat is the sign of its size field, so the limb count is the absolute
      // value: a size of -3 means a negative number with three limbs.
      limbs_.assign(f->_mp_d, f->_mp_d + (size_ < 0 ? -size_ : size_));
    }
  }
  ~ValueSnapshot() {
    mpz_clear(a_);
    mpz_clear(b_);
  }
  // A copy would share the GMP limbs and clear them twice.
  ValueSnapshot(const ValueSnapshot&) = delete;
  ValueSnapshot& operator=(const ValueSnapshot&) = delete;

  bool unchanged() const {
    // The comparison reads the object again through the stored pointer, so the object must still
    // be alive and must not have been replaced in its pool. An object of another class counts as
    // unchanged.
    switch (kind_) {
      case 0: return mpz_cmp(a_, bigIntValue(object_)) == 0;
      case 1: return mpz_cmp(a_, mpq_numref(bigRatValue(object_))) == 0 &&
                     mpz_cmp(b_, mpq_denref(bigRatValue(object_))) == 0;
      case 2: {
        mpf_srcptr f = bigFloatValue(object_);
        int n = f->_mp_size < 0 ? -f->_mp_size : f->_mp_size;
        // Raw fields are compared, not numeric values. A changed precision or another limb layout
        // of an equal number therefore counts as a change.
        return f->_mp_prec == prec_ && f->_mp_size == size_ && f->_mp_exp == exp_ &&
               std::vector<mp_limb_t>(f->_mp_d, f->_mp_d + n) == limbs_;
      }
      default: return true;
    }
  }

 private:
  static int kindOf(ZOM_Object* o, const uint32_t* clid) {
    for (int k = 0; k < 3; ++k)
      if (o->classID == clid[k]) return k;
    return -1;
  }
  ZOM_Object* object_;
  int kind_;
  mpz_t a_, b_;
  int prec_ = 0, size_ = 0;
  long exp_ = 0;
  std::vector<mp_limb_t> limbs_;
};

}  // namespace

// A host object that is no number class of the plug-in but scans as a
// number, as a host's own numeric classes do: the operators read it as a float.
class ScanningObject : public ZOM_Object {
 public:
  void zomDestroy(uint32_t flags) override ZOM_DESTROY_BODY(ScanningObject)
  uint32_t zomScanI(int32_t* target) override {
    *target = static_cast<int32_t>(f);
    return 1;
  }
  uint32_t zomScanF32(float* target) override {
    *target = f;
    return 1;
  }
  uint32_t zomScanF64(double* target) override {
    *target = d;
    return 1;
  }
  // operand() sets the two values separately, so the 32-bit and the 64-bit scan of this object may
  // give different numbers.
  float f = 0.0f;
  double d = 0.0;
};

// --- Choices ---

uint32_t Choices::next() {
  if (!from_bytes_) return static_cast<uint32_t>(random_());
  uint32_t v = 0;
  // Bytes are packed with the first one highest, and a short input simply gives fewer: the last
  // two bytes 01 02 yield 0x0102, and an empty input yields 0.
  for (int i = 0; i < 4 && left_; ++i, --left_) v = v << 8 | *bytes_++;
  return v;
}

uint32_t Choices::below(uint32_t n) {
  if (n == 0) return 0;
  // A small range uses up a single input byte, so changing one byte of the input alters one choice
  // and does not shift the ones after it. With n = 9, a byte of 200 gives 200 % 9 = 2. Once the
  // bytes run out the answer is 0, the first alternative.
  if (from_bytes_ && n <= 256) {
    if (!left_) return 0;
    --left_;
    return *bytes_++ % n;
  }
  return next() % n;
}

// --- construction ---

ScriptDriver::ScriptDriver(Host* host, PluginLoader& plugin, Choices& choices, FailureSink fail, void* context)
    : host_(host), plugin_(plugin), choices_(choices), sink_(fail), context_(context), stream_(nullptr), buffer_(nullptr) {
  // A class the host does not know has no template here, and newNumber() then gives null for that
  // kind.
  for (int k = 0; k < 3; ++k) {
    clid_[k] = host_->zomGetClassIDByName(class_names[k]);
    templates_[k] = host_->zomGetClassTemplateByID(clid_[k]);
  }
  // Two objects of each kind, in the order 0, 1, 2, 0, 1, 2. The name lookup further down relies
  // on slot 2 existing.
  for (uint32_t k = 0; k < 6; ++k) numbers_.push_back(newNumber(k % 3));
  for (int i = 0; i < 4; ++i) {
    HostString* s = new HostString();
    // The starting texts are an integer, a fraction, a decimal and two empty strings counted by
    // the loop's last two turns, so assignments have something to parse before stepSetText() runs.
    s->copy(i == 0 ? "12" : i == 1 ? "-3/4" : i == 2 ? "1.5" : "");
    strings_.push_back(s);
  }
  // A string borrowing a constant text, as the name functions hand out.
  ZOM_Value name;
  using NameFn = void (*)(ZOM_Object*, ZOM_Value*);
  if (auto fn = reinterpret_cast<NameFn>(flat("zom_object_zomClassName"))) {
    fn(numbers_[2], &name);
    // The string from the record joins the pool, and from then on the driver releases it like the
    // others.
    if (name.type == ZOM_TYPE_STRING && name.value.string) strings_.push_back(name.value.string);
  }
  strings_.push_back(unterminated("12345"));

  auto box = [this](ZOM_Object* o, uint32_t clid) {
    // The class ID is set by hand because these objects are created directly and not by the host.
    o->classID = clid;
    boxes_.push_back(o);
  };
  box(new ZOM_Integer(), ZOM_CLID_INTEGER);
  box(new ZOM_Long(), ZOM_CLID_LONG);
  box(new ZOM_Float(), ZOM_CLID_FLOAT);
  box(new ZOM_Double(), ZOM_CLID_DOUBLE);
  scanning_ = new ScanningObject();
  // This object shares the class ID of the double box but is of another type. boxes_ owns it, and
  // scanning_ merely keeps a typed pointer so that operand() can set its values.
  box(scanning_, ZOM_CLID_DOUBLE);
  // The stream is not in boxes_, because stepDeserialize() replaces it; the destructor releases it
  // separately.
  stream_ = new MemoryStream();
  // The host's byte buffer is a stream of its own, to copy into and shift by.
  buffer_ = host_->zomNewByID(ZOM_CLID_BUFFER);
  // boxes_ owns the buffer. If the host gives none, stepStreamCopy() does nothing.
  if (buffer_) boxes_.push_back(buffer_);
  for (uint32_t k = 0; k < 3; ++k) {
    ZOM_Object* o = newNumber(k);
    if (o) {
      // Flag 0 ends the object but leaves its memory allocated. Its header can still be read, so
      // it can be handed to operators as an operand that is no longer valid.
      at<void>(o, pos_destroy, 0u);
      dead_.push_back(o);
    }
  }
  HostString* gone = new HostString();
  gone->copy("7");
  // A host string gets the same treatment, so that the dead pool also covers a class from the
  // host's side.
  gone->zomDestroy(0);
  dead_.push_back(gone);
}

ScriptDriver::~ScriptDriver() {
  for (ZOM_Object* o : numbers_)
    if (o) at<void>(o, pos_destroy, 1u);
  for (ZOM_String* s : strings_)
    if (s) s->zomDestroy(1);
  for (ZOM_Object* o : boxes_) o->zomDestroy(1);
  // These objects were already destroyed in the constructor. Only their memory is left to free,
  // and a second zomDestroy would end them twice.
  for (ZOM_Object* o : dead_) ::operator delete(static_cast<void*>(o));
  if (stream_) stream_->zomDestroy(1);
  // A refusal set by stepHostRefuses() may not be used up yet. Resetting the counts keeps it from
  // reaching whoever uses the same host next.
  for (uint32_t k = 0; k < 3; ++k) host_->refuseNew(clid_[k], 0);
  for (uint32_t clid : {ZOM_CLID_STRING, ZOM_CLID_INTARRAY, ZOM_CLID_STRINGARRAY, ZOM_CLID_VALUEARRAY})
    host_->refuseNew(clid, 0);
}

// The result is null when the plug-in has no such symbol, and each caller tests for that before
// calling.
void* ScriptDriver::flat(const char* name) { return plugin_.symbol(name); }

ZOM_Object* ScriptDriver::newNumber(uint32_t kind) {
  return templates_[kind] ? at<ZOM_Object*>(templates_[kind], pos_new_object) : nullptr;
}

void ScriptDriver::putNumber(size_t index, ZOM_Object* made) {
  // Null leaves the slot as it was, so a refused creation does not empty the pool. The new object
  // must not already sit in a pool, or it would be destroyed twice.
  if (!made) return;
  if (numbers_[index]) at<void>(numbers_[index], pos_destroy, 1u);
  numbers_[index] = made;
}

void ScriptDriver::putString(size_t index, ZOM_String* made) {
  // The same rule as for numbers: a null result keeps the old string, and a new one takes over the
  // slot and ends the old.
  if (!made) return;
  if (strings_[index]) strings_[index]->zomDestroy(1);
  strings_[index] = made;
}

// A record the script got from a method: what it owns joins the pools.
void ScriptDriver::takeRecord(ZOM_Value& record) {
  if (record.type != ZOM_TYPE_STRING && record.type != ZOM_TYPE_OBJECT) {
    fail(str("record type %u", record.type));
    return;
  }
  // The flag has two legal values: 0 for a borrowed object and 1 for one the receiver must
  // destroy.
  if (record.deleteFlag > 1) fail(str("record delete flag %u", record.deleteFlag));
  // A null object is allowed, for instance when the host refused to create one, but then the
  // record must not claim ownership.
  if (!record.value.object) {
    if (record.deleteFlag) fail("a null record that owns");
    return;
  }
  // A borrowed object belongs to someone else, so it must neither enter a pool nor be destroyed.
  if (!record.deleteFlag) return;
  ZOM_Object* o = record.value.object;
  if (o->classID == ZOM_CLID_STRING) {
    // The new object displaces one in a randomly drawn slot, so pointers a step took from that
    // pool earlier may be dead after this call.
    putString(choices_.below(static_cast<uint32_t>(strings_.size())), static_cast<ZOM_String*>(o));
  } else if (o->classID == clid_[0] || o->classID == clid_[1] || o->classID == clid_[2]) {
    putNumber(choices_.below(static_cast<uint32_t>(numbers_.size())), o);
  } else {
    // Whatever else is owned, such as a list, has no pool and is released at once.
    o->zomDestroy(1);
  }
}

// --- choices ---

ZOM_Object* ScriptDriver::numberSlot(size_t* index) {
  // The caller gets a borrowed pointer. The index is for steps that go on to replace the slot
  // through putNumber().
  size_t i = choices_.below(static_cast<uint32_t>(numbers_.size()));
  if (index) *index = i;
  return numbers_[i];
}

ZOM_String* ScriptDriver::stringSlot(size_t* index) {
  size_t i = choices_.below(static_cast<uint32_t>(strings_.size()));
  if (index) *index = i;
  return strings_[i];
}

ZOM_Object* ScriptDriver::operand() {
  // Three of the nine cases give a number, so number with number is the most frequent pairing;
  // each other source has one case. The draw may return the receiver itself, even when the step
  // did not ask for that.
  switch (choices_.below(9)) {
    case 0:
    case 1:
    case 2: return numberSlot();
    case 3: return stringSlot();
    case 4: {
      scanning_->f = edgeFloat();
      // Half the design is in this line: d either equals f exactly or is drawn by itself, which
      // covers operators that read one width as well as those that read the other.
      scanning_->d = choices_.chance(2) ? scanning_->f : edgeDouble();
      return scanning_;
    }
    case 5: return boxes_[choices_.below(static_cast<uint32_t>(boxes_.size()))];
    case 6: return stream_;
    case 7: return dead_[choices_.below(static_cast<uint32_t>(dead_.size()))];
    default: return nullptr;
  }
}

int32_t ScriptDriver::code() {
  static const int32_t odd[] = {-1, 24, 25, 64, 255, 256, INT32_MAX, INT32_MIN, -23};
  // Every value in this list lies outside the 0 to 23 that the normal draw covers, so an operator
  // meets codes it has no meaning for.
  if (choices_.chance(8)) return odd[choices_.below(sizeof odd / sizeof odd[0])];
  return static_cast<int32_t>(choices_.below(24));
}

int32_t ScriptDriver::edgeInt() {
  static const int32_t edges[] = {0,  1,  -1, 2,  -2,  3,   7,   10,  16,  32,  36,  37,  61,  62,
                                  63, 64, -36, -37, -62, -63, 100, 1 << 16, 1 << 20, 1 << 28,
                                  (1 << 29) - 1, 1 << 29, (1 << 29) + 1, 1 << 30, INT32_MAX, INT32_MIN,
                                  INT32_MIN + 1, -(1 << 29), -(1 << 28), 65536, -65536, 0x7FFF, 1000000007};
  // Half the draws take a listed edge, a quarter any 32-bit pattern and a quarter a small number.
  // For the small ones, a draw of 0 gives -100 and 200 gives 100.
  switch (choices_.below(4)) {
    case 0: return static_cast<int32_t>(choices_.next());
    case 1: return static_cast<int32_t>(choices_.below(201)) - 100;
    default: return edges[choices_.below(sizeof edges / sizeof edges[0])];
  }
}

float ScriptDriver::edgeFloat() {
  static const float edges[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -2.5f, 3.0f,
                                std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                FLT_MIN, -FLT_MIN, std::numeric_limits<float>::denorm_min(), FLT_MAX, -FLT_MAX,
                                2147483648.0f, -2147483648.0f, 9.2233720e18f, -9.2233720e18f, 1e30f, 1e-30f};
  if (choices_.chance(4)) {
    // The bits are copied, not converted, so that NaN payloads, denormals and both signs can
    // occur. Converting the integer would give whole numbers only.
    uint32_t bits = choices_.next();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  return edges[choices_.below(sizeof edges / sizeof edges[0])];
}

double ScriptDriver::edgeDouble() {
  static const double edges[] = {0.0, -0.0, 1.0, -1.0, 0.1, -7.25, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                 DBL_MIN, std::numeric_limits<double>::denorm_min(), -5e-324, DBL_MAX, -DBL_MAX,
                                 9223372036854775808.0, -9223372036854775808.0, 18446744073709551616.0, 1e300,
                                 1e-300, 4294967296.0, 2147483647.5, -2147483648.5};
  switch (choices_.below(4)) {
    case 0: {
      // Two 32-bit draws fill the pattern, again copied bit by bit.
      uint64_t bits = uint64_t{choices_.next()} << 32 | choices_.next();
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return d;
    }
    // A widened float is a double that also fits the narrower type exactly, which random 64-bit
    // patterns seldom are.
    case 1: return edgeFloat();
    default: return edges[choices_.below(sizeof edges / sizeof edges[0])];
  }
}

std::string ScriptDriver::text() {
  static const char* const fixed[] = {
      "", "-", "+", "0", "-0", "1", "-1", "12", "1/0", "0/0", "-0/5", "1/-2", "-3/-4", "1/", "/1", "//", "1/2/3",
      "1e999999999999", "1e-999999999999", "-1E999999999999999999", "1@999999999999", "1@-999999999999",
      "1e536870911", "1e536870912", "1e-536870912", "1e161614248", "1e-161614249", "1@20000000", "0.5", ".", "-.",
      "e", "e5", "@", "@5", "1.5e+10", "1.5e", "1e+", "1e-", "1@", " 12", "12 ", "1 2", "zz", "ZZ", "Zz9",
      "0x10", "0b101", "1_000", "nan", "inf", "-inf", "\xff\xfe", "1.2.3", "--1", "+-1", "0.0000000000000001e-5",
      "123456789012345678901234567890/987654321098765432109876543210"};
  switch (choices_.below(6)) {
    case 0:
    case 1: return fixed[choices_.below(sizeof fixed / sizeof fixed[0])];
    case 2: {
      // Digits of a random radix, perhaps signed, fraction, point, exponent.
      static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
      // The radix runs from 2 to 62, matching the 62 characters of the table, so the index below
      // stays inside it. The text does not carry its radix, so the base set in the receiving
      // object may not fit the digits.
      uint32_t radix = 2 + choices_.below(61);
      std::string t = choices_.chance(3) ? "-" : "";
      uint32_t n = 1 + choices_.below(40);
      for (uint32_t i = 0; i < n; ++i) t += digits[choices_.below(radix)];
      // One case each appends a denominator, a point with one digit, or an exponent; the remaining
      // two leave a plain run of digits.
      switch (choices_.below(5)) {
        case 0: t += "/" + std::string(1, digits[choices_.below(radix)]); break;
        case 1: t += "." + std::string(1, digits[choices_.below(radix)]); break;
        case 2: t += choices_.chance(2) ? "@" : "e"; t += std::to_string(static_cast<int32_t>(choices_.next())); break;
        default: break;
      }
      return t;
    }
    case 3: {
      // A long run of digits, now and then with a fraction or exponent.
      uint32_t n = choices_.chance(8) ? 20000 + choices_.below(60000) : 100 + choices_.below(2000);
      std::string t(n, '9');
      // Every seventh digit is redrawn, so the number is not a plain row of nines. The first digit
      // is among them and can become 0.
      for (uint32_t i = 0; i < n; i += 7) t[i] = static_cast<char>('0' + choices_.below(10));
      // The denominator has half as many digits as the numerator, and the exponent may follow it,
      // which makes a text that mixes both forms.
      if (choices_.chance(3)) t += "/" + std::string(n / 2, '7');
      if (choices_.chance(3)) t += "e" + std::to_string(choices_.below(100000));
      return t;
    }
    default: {
      // Garbage bytes (no zero: the string would end there anyway).
      std::string t;
      uint32_t n = choices_.below(24);
      // The bytes are 1 to 255, so the text has no inner zero and its length is what was drawn.
      for (uint32_t i = 0; i < n; ++i) t += static_cast<char>(1 + choices_.below(255));
      return t;
    }
  }
}

// A BigFloat record, sound or not: header, fields and words from edges.
std::vector<uint8_t> ScriptDriver::recordBytes() {
  std::vector<uint8_t> b;
  auto put32 = [&b](uint32_t v) {
    // Words are stored with the lowest byte first: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // The record starts with a matching class name, another class's name, a name without its closing
  // zero, or no name at all.
  switch (choices_.below(5)) {
    case 0: b.insert(b.end(), {'B', 'i', 'g', 'F', 'l', 'o', 'a', 't', 0}); break;
    case 1: b.insert(b.end(), {'B', 'i', 'g', 'I', 'n', 't', 0}); break;
    case 2: b.insert(b.end(), {'B', 'i', 'g', 'F', 'l', 'o', 'a', 't'}); break;
    default: break;
  }
  static const int32_t precisions[] = {0, 1, 2, 3, 4, 5, 8, 33, -1, INT32_MIN, INT32_MAX, (1 << 24) + 1, (1 << 24) + 2};
  int32_t precision = choices_.chance(3) ? precisions[choices_.below(sizeof precisions / sizeof precisions[0])]
                                         : static_cast<int32_t>(1 + choices_.below(12));
  int32_t words = static_cast<int32_t>(choices_.below(16));
  // The word count is placed close to the precision, from one below to two above. The sum is done
  // unsigned because the precision may be INT32_MIN or INT32_MAX, where signed arithmetic would
  // overflow.
  if (choices_.chance(3)) words = static_cast<int32_t>(static_cast<uint32_t>(precision) + choices_.below(4) - 1);
  // The negation is unsigned for the same reason: INT32_MIN maps to itself.
  if (choices_.chance(3)) words = static_cast<int32_t>(0u - static_cast<uint32_t>(words));
  if (choices_.chance(16)) words = INT32_MIN;
  static const int32_t exponents[] = {0, 1, -1, 2, 1 << 24, (1 << 24) + 1, -(1 << 24), -(1 << 24) - 1,
                                      INT32_MAX, INT32_MIN, 1 << 23, 1 << 30};
  // The plain case gives exponents from -4 to 4.
  int32_t exponent = choices_.chance(2) ? exponents[choices_.below(sizeof exponents / sizeof exponents[0])]
                                        : static_cast<int32_t>(choices_.below(9)) - 4;
  put32(static_cast<uint32_t>(precision));
  put32(static_cast<uint32_t>(words));
  b.push_back(choices_.chance(6) ? static_cast<uint8_t>(choices_.below(256)) : 4);
  b.push_back(choices_.chance(6) ? static_cast<uint8_t>(choices_.below(256)) : 4);
  put32(static_cast<uint32_t>(exponent));
  uint32_t count = words < 0 ? 0u - static_cast<uint32_t>(words) : static_cast<uint32_t>(words);
  // The header may claim up to 2^31 words while at most 64 follow, so a reader meets records that
  // promise more than they hold.
  if (count > 64) count = 64;
  // Zero words are frequent on purpose of coverage: a zero in the top place makes a number that is
  // not normalised.
  for (uint32_t i = 0; i < count; ++i) put32(choices_.chance(4) ? 0 : choices_.next());
  // The cut may fall anywhere, from an empty record to the full length, and so also inside the
  // name or a header field.
  if (choices_.chance(3)) b.resize(choices_.below(static_cast<uint32_t>(b.size()) + 1));
  return b;
}

// --- checks ---

void ScriptDriver::fail(const std::string& message) {
  // run() stops on this flag. The message starts with step_, so a step has to set its description
  // before the first check that can fail.
  failed_ = true;
  sink_(step_ + ": " + message, context_);
}

void ScriptDriver::checkRecord(int32_t code, const ZOM_Value& record) {
  // An untouched record is accepted for every code, comparisons included, since an operator may
  // decline an operand.
  if (isPoisonedRecord(record)) return;
  if (!isComparison(code)) {
    fail(str("code %d wrote the record", code));
    return;
  }
  // A comparison result is an int of 0 or 1 that owns nothing.
  if (record.type != ZOM_TYPE_INT || record.deleteFlag != 0 || (record.value.i != 0 && record.value.i != 1))
    fail(str("comparison %d wrote type %u value %d delete %u", code, record.type, record.value.i, record.deleteFlag));
}

void ScriptDriver::checkText(ZOM_String* s, uint32_t ok, const char* what) {
  if (ok > 1) fail(str("%s answered %u", what, ok));
  // An answer of 0 means no text was delivered, so the string's content is not looked at.
  if (!ok || !s) return;
  // The order of the tests matters. The length is checked against the size before the last byte is
  // read, and strlen runs after that byte proved to be zero, so it cannot leave the buffer. The
  // length includes the zero: "12" has length 3. An inner zero makes the last test fail.
  if (!s->buffer || s->length == 0 || s->length > s->size() || s->buffer[s->length - 1] != 0 ||
      std::strlen(s->buffer) + 1 != s->length)
    fail(str("%s wrote no sound text (length %u, size %u)", what, s->length, s->size()));
}

void ScriptDriver::checkNumbers() {
  for (ZOM_Object* o : numbers_) {
    if (!o) continue;
    if (o->validity != ZOM_VALID_TAG) fail("a live number lost its validity tag");
    // BigInt has no check beyond the tag; BigRat and BigFloat have fields that must agree with
    // each other.
    if (o->classID == clid_[1]) {
      mpq_srcptr q = bigRatValue(o);
      if (mpz_sgn(mpq_denref(q)) <= 0) fail("a BigRat denominator is 0 or negative");
    } else if (o->classID == clid_[2]) {
      mpf_srcptr f = bigFloatValue(o);
      int size = f->_mp_size < 0 ? -f->_mp_size : f->_mp_size;
      // GMP lets an mpf value use one limb more than its precision field says.
      if (size > f->_mp_prec + 1) fail(str("a BigFloat holds %d limbs at precision %d", size, f->_mp_prec));
      // A nonzero mpf value is normalised, so its highest used limb is not 0. Limbs are stored
      // lowest first, which puts the top one at size - 1.
      if (size && f->_mp_d[size - 1] == 0) fail("a BigFloat's top limb is 0");
      // The range is not symmetric: with 64-bit limbs the exponent may go up to 8388608 and down
      // to -25165824.
      if (f->_mp_exp > max_exponent_limbs || f->_mp_exp < -3 * max_exponent_limbs)
        fail(str("a BigFloat exponent of %ld limbs", static_cast<long>(f->_mp_exp)));
      // Two limbs are allowed on top of the bound, which with 64-bit limbs makes 2^29 + 128 bits.
      if (mpf_get_prec(f) > max_result_bits + 2 * GMP_NUMB_BITS) fail("a BigFloat precision beyond the bound");
      if (bigFloatDigits(o) < 1) fail("BigFloat digits below 1");
    }
  }
}

// Keeps values small between steps, through the plug-in's own operations.
void ScriptDriver::tame() {
  for (ZOM_Object* o : numbers_) {
    if (!o) continue;
    bool large = false;
    if (o->classID == clid_[0]) {
      large = mpz_sizeinbase(bigIntValue(o), 2) > tame_bits;
    } else if (o->classID == clid_[1]) {
      mpq_srcptr q = bigRatValue(o);
      // Both parts count together, so a small numerator over a huge denominator is reduced as
      // well.
      large = mpz_sizeinbase(mpq_numref(q), 2) + mpz_sizeinbase(mpq_denref(q), 2) > tame_bits;
    } else if (o->classID == clid_[2]) {
      mpf_srcptr f = bigFloatValue(o);
      // A high precision is handled apart from a large value: it is lowered through the object's
      // own "setPrecision" method, found by name, and the value is kept unless its exponent is too
      // large.
      if (mpf_get_prec(f) > tame_bits) {
        void* setter = nullptr;
        uint32_t count = at<uint32_t>(o, pos_method_num);
        const char** names = at<const char**>(o, pos_method_names);
        for (uint32_t i = 0; i < count; ++i)
          if (std::strcmp(names[i], "setPrecision") == 0) setter = at<void**>(o, pos_method_adr)[i];
        ZOM_Cell cell;
        cell.word = 0;
        cell.i = 64;
        _zommemptr cells;
        cells.cells = &cell;
        if (setter) reinterpret_cast<void (*)(void*, _zommemptr)>(setter)(o, cells);
      }
      // f points at the object's own number, so the exponent tested here is the one that
      // "setPrecision" left behind.
      large = f->_mp_exp > tame_exponent_limbs || f->_mp_exp < -tame_exponent_limbs;
    }
    // The object gets the small value 3 through the plug-in and stays in its slot. The cast makes
    // the deduced argument type match the entry.
    if (large) at<void>(o, pos_value_of_i, static_cast<int32_t>(3));
  }
}

// --- steps ---

void ScriptDriver::stepOperator() {
  ZOM_Object* o = numberSlot();
  // Passing the receiver as its own operand tests operators that write the target before they have
  // finished reading the operand.
  ZOM_Object* x = choices_.chance(6) ? o : operand();
  int32_t c = code();
  // The description is set before the call, so a failure in the checks below is reported with the
  // code and operand that caused it.
  step_ = str("zomOperator(%d, %s)", c, x ? (x == o ? "itself" : "an object") : "null");
  ZOM_Value record = poisoned();
  at<void>(o, pos_operator, c, x, &record);
  checkRecord(c, record);
}

void ScriptDriver::stepOperatorI() {
  ZOM_Object* o = numberSlot();
  int32_t c = code();
  int32_t n = edgeInt();
  step_ = str("zomOperatorI(%d, %d)", c, n);
  // Division by 0 would trap and a shift this far passes the bound.
  bool refused = ((c == 4 || c == 5) && n == 0) || (c == 6 && n >= (1 << 30));
  // The snapshot copies the whole number, so it is taken just for the calls that must leave the
  // value alone.
  std::unique_ptr<ValueSnapshot> before(refused ? new ValueSnapshot(o, clid_) : nullptr);
  ZOM_Value record = poisoned();
  at<void>(o, pos_operator_i, c, n, &record);
  checkRecord(c, record);
  if (before && !before->unchanged()) fail("a refused operation changed the value");
}

void ScriptDriver::stepOperatorF32() {
  ZOM_Object* o = numberSlot();
  int32_t c = code();
  float f = edgeFloat();
  step_ = str("zomOperatorF32(%d, %a)", c, static_cast<double>(f));
  // Code 0 is assignment. NaN and the infinities have no counterpart in the number classes, so the
  // old value has to stay.
  bool refused = c == 0 && !std::isfinite(f);
  std::unique_ptr<ValueSnapshot> before(refused ? new ValueSnapshot(o, clid_) : nullptr);
  ZOM_Value record = poisoned();
  at<void>(o, pos_operator_f32, c, f, &record);
  checkRecord(c, record);
  if (before && !before->unchanged()) fail("a non-finite assignment changed the value");
}

void ScriptDriver::stepOperatorF64() {
  ZOM_Object* o = numberSlot();
  int32_t c = code();
  double d = edgeDouble();
  // The %a format shows the double exactly, as 0x1p-1 for 0.5, so a failing value can be
  // reproduced from the message.
  step_ = str("zomOperatorF64(%d, %a)", c, d);
  bool refused = c == 0 && !std::isfinite(d);
  std::unique_ptr<ValueSnapshot> before(refused ? new ValueSnapshot(o, clid_) : nullptr);
  // The record is poisoned for every code, because checkRecord() also has to notice a
  // non-comparison that writes.
  ZOM_Value record = poisoned();
  at<void>(o, pos_operator_f64, c, d, &record);
  checkRecord(c, record);
  if (before && !before->unchanged()) fail("a non-finite assignment changed the value");
}

void ScriptDriver::stepScriptOperator() {
  ZOM_Object* o = numberSlot();
  ZOM_Cell cells[2];
  // The script's entry takes its arguments as cells: the operator code in the first, the operand
  // in the second.
  cells[0].word = 0;
  cells[0].i = code();
  cells[1].object = choices_.chance(6) ? o : operand();
  step_ = str("\"operator\"(%d)", cells[0].i);
  const char** names = at<const char**>(o, pos_method_names);
  // stepMethod() also takes row 0 to be "operator" when it chooses arguments and checks the
  // record, so this test guards that assumption too.
  if (at<uint32_t>(o, pos_method_num) == 0 || std::strcmp(names[0], "operator") != 0) {
    fail("no \"operator\" method in row 0");
    return;
  }
  void* e = at<void**>(o, pos_method_adr)[0];
  _zommemptr m;
  m.cells = cells;
  ZOM_Value record = poisoned();
  // The entry convention is object, cells, result record, in this order.
  reinterpret_cast<void (*)(void*, _zommemptr, ZOM_Value*)>(e)(o, m, &record);
  checkRecord(cells[0].i, record);
}

void ScriptDriver::stepFixedOperator() {
  ZOM_Object* o = numberSlot();
  ZOM_Object* x = choices_.chance(6) ? o : operand();
  // The draw gives 37 to 42, the fixed positions that take their operand without an operator code.
  int pos = pos_operator_init + static_cast<int>(choices_.below(6));
  step_ = str("position %d", pos);
  // The first of the group has an extra pointer before the operand. Null is cast to void* so that
  // the deduced signature has a pointer there.
  if (pos == pos_operator_init)
    at<void>(o, pos, static_cast<void*>(nullptr), x);
  else
    at<void>(o, pos, x);
}

void ScriptDriver::stepScan() {
  ZOM_Object* o = numberSlot();
  uint32_t which = choices_.below(5);
  step_ = str("scan %u", which);
  uint32_t ok = 0;
  // Each target has the exact type its position writes, because the callee stores through the
  // pointer. The scanned value itself is not checked, just the answer of 0 or 1.
  switch (which) {
    case 0: {
      int32_t t = 0;
      ok = at<uint32_t>(o, pos_scan_i, &t);
      break;
    }
    case 1: {
      float t = 0;
      ok = at<uint32_t>(o, pos_scan_f32, &t);
      break;
    }
    case 2: {
      double t = 0;
      ok = at<uint32_t>(o, pos_scan_f64, &t);
      break;
    }
    case 3: {
      int64_t t = 0;
      ok = at<uint32_t>(o, pos_scan_i64, &t);
      break;
    }
    default: {
      // Through the flat entry point, with any box, the wrong kinds too.
      static const char* const names[] = {"zom_object_zomScanI32", "zom_object_zomScanI64", "zom_object_zomScanF32",
                                          "zom_object_zomScanF64"};
      using ScanFn = uint32_t (*)(ZOM_Object*, ZOM_Object*);
      auto fn = reinterpret_cast<ScanFn>(flat(names[choices_.below(4)]));
      // The target is often a box of another type than the function's name suggests, or no box at
      // all, since a script can pass any object.
      if (fn) ok = fn(o, choices_.chance(2) ? boxes_[choices_.below(static_cast<uint32_t>(boxes_.size()))] : operand());
      break;
    }
  }
  if (ok > 1) fail(str("a scan answered %u", ok));
}

void ScriptDriver::stepToString() {
  ZOM_Object* o = numberSlot();
  ZOM_String* s = stringSlot();
  bool through_flat = choices_.chance(2);
  // The old text is printed when a zero lies within the string's size. The pool also holds strings
  // without one, and %s could read past their end.
  step_ = str("%s into string \"%.20s\"", through_flat ? "zom_object_zomToString" : "zomToString",
              s->buffer && std::memchr(s->buffer, 0, s->size()) ? s->buffer : "(no text)");
  uint32_t ok;
  if (through_flat) {
    using Fn = uint32_t (*)(ZOM_Object*, ZOM_Object*);
    auto fn = reinterpret_cast<Fn>(flat("zom_object_zomToString"));
    // A symbol that is missing counts as an answer of 0, which checkText() accepts.
    ok = fn ? fn(o, s) : 0;
  } else {
    ok = at<uint32_t>(o, pos_to_string, s);
  }
  checkText(s, ok, "zomToString");
}

void ScriptDriver::stepValueOf() {
  ZOM_Object* o = numberSlot();
  switch (choices_.below(4)) {
    case 0: {
      int32_t n = edgeInt();
      step_ = str("zomValueOfI(%d)", n);
      at<void>(o, pos_value_of_i, n);
      break;
    }
    case 1: {
      float f = edgeFloat();
      step_ = str("zomValueOfF32(%a)", static_cast<double>(f));
      // The snapshot is taken before it is known to be needed, and compared only when the value is
      // not finite.
      ValueSnapshot before(o, clid_);
      at<void>(o, pos_value_of_f32, f);
      if (!std::isfinite(f) && !before.unchanged()) fail("a non-finite value changed the value");
      break;
    }
    case 2: {
      double d = edgeDouble();
      step_ = str("zomValueOfF64(%a)", d);
      ValueSnapshot before(o, clid_);
      at<void>(o, pos_value_of_f64, d);
      if (!std::isfinite(d) && !before.unchanged()) fail("a non-finite value changed the value");
      break;
    }
    default: {
      int64_t n = static_cast<int64_t>(uint64_t{choices_.next()} << 32 | choices_.next());
      // The two ends of the 64-bit range are mixed in because random patterns would hardly ever
      // hit them.
      if (choices_.chance(2)) n = choices_.chance(2) ? INT64_MIN : INT64_MAX;
      step_ = str("zomValueOfI64(%" PRId64 ")", n);
      at<void>(o, pos_value_of_i64, n);
      break;
    }
  }
}

// Any method of the object's table, found and called as a host does.
void ScriptDriver::stepMethod() {
  ZOM_Object* o = numberSlot();
  uint32_t count = at<uint32_t>(o, pos_method_num);
  if (count == 0) return;
  uint32_t i = choices_.below(count);
  const char* name = at<const char**>(o, pos_method_names)[i];
  uint32_t parameters = at<uint32_t*>(o, pos_method_num_parameters)[i];
  uint32_t* types = at<uint32_t**>(o, pos_method_parameter_types)[i];
  uint32_t returns = at<uint32_t*>(o, pos_method_return_types)[i];
  void* e = at<void**>(o, pos_method_adr)[i];
  // There is room for two cells, so a method that declares more is reported and not called.
  if (parameters > 2) {
    fail(str("method %s takes %u parameters", name, parameters));
    return;
  }
  ZOM_Cell cells[2];
  std::string args;
  for (uint32_t j = 0; j < parameters; ++j) {
    cells[j].word = 0;
    if (types[j] == ZOM_TYPE_INT) {
      // Row 0 is "operator", whose int is an operator code; other methods get an int from the
      // edges.
      cells[j].i = i == 0 ? code() : edgeInt();
      args += str(" %d", cells[j].i);
    } else if (types[j] == ZOM_TYPE_FLOAT) {
      cells[j].f = edgeFloat();
      args += " a float";
    } else {
      // Setters mostly get text; "swap" and the rest anything.
      cells[j].object = std::strncmp(name, "set", 3) == 0 && choices_.chance(2) ? stringSlot()
                        : choices_.chance(6)                                   ? o
                                                                               : operand();
      args += cells[j].object ? " an object" : " null";
    }
  }
  step_ = str("\"%s\"(%s) of %s", name, args.c_str(), o->classID == clid_[0] ? "BigInt" : o->classID == clid_[1] ? "BigRat" : "BigFloat");
  _zommemptr m;
  m.cells = cells;
  if (returns == ZOM_TYPE_STRING) {
    ZOM_Value record = poisoned();
    // The declared parameter count decides the signature. Without parameters the cells argument is
    // absent and the record moves up to second place.
    if (parameters)
      reinterpret_cast<void (*)(void*, _zommemptr, ZOM_Value*)>(e)(o, m, &record);
    else
      reinterpret_cast<void (*)(void*, ZOM_Value*)>(e)(o, &record);
    // "operator" may leave its record untouched, so it goes to checkRecord(). The other methods
    // must deliver something, and takeRecord() takes over what they hand out.
    if (i == 0)
      checkRecord(cells[0].i, record);
    else
      takeRecord(record);
  } else if (returns == ZOM_TYPE_INT) {
    if (parameters)
      reinterpret_cast<int32_t (*)(void*, _zommemptr)>(e)(o, m);
    else
      reinterpret_cast<int32_t (*)(void*)>(e)(o);
  } else {
    if (parameters)
      reinterpret_cast<void (*)(void*, _zommemptr)>(e)(o, m);
    else
      reinterpret_cast<void (*)(void*)>(e)(o);
  }
}

// A value's record through a memory stream, whole or damaged, into any
// number object.
void ScriptDriver::stepSerialize() {
  ZOM_Object* from = numberSlot();
  // The target is drawn independently, so it may be the source itself or a number of another
  // class.
  ZOM_Object* to = numberSlot();
  uint32_t flags = choices_.below(2);
  MemoryStream out;
  if (choices_.chance(4)) {
    at<void>(from, pos_serialize_class_name, static_cast<ZOM_Object*>(&out));
    // With the class name already written in front, the body is written with flags 0.
    flags = 0;
  }
  at<void>(from, pos_serialize, static_cast<ZOM_Object*>(&out), flags);
  // The damage is done to a copy of the bytes, which then feed a second stream.
  std::vector<uint8_t> bytes(out.data(), out.data() + out.dataSize());
  std::string damage = "whole";
  switch (choices_.below(4)) {
    case 0:
      // The cut can leave nothing or everything, as the draw includes the full size.
      bytes.resize(choices_.below(static_cast<uint32_t>(bytes.size()) + 1));
      damage = str("cut to %zu bytes", bytes.size());
      break;
    case 1:
      if (!bytes.empty()) {
        for (uint32_t k = 1 + choices_.below(4); k > 0; --k)
          bytes[choices_.below(static_cast<uint32_t>(bytes.size()))] = static_cast<uint8_t>(choices_.next());
        damage = "scrambled";
      }
      break;
    default: break;
  }
  // Now and then the record is read with the other flag, so the reader expects a name that is not
  // there or the reverse.
  uint32_t read_flags = choices_.chance(4) ? 1 - flags : flags;
  step_ = str("record (%s, flags %u) read with flags %u", damage.c_str(), flags, read_flags);
  MemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ValueSnapshot before(to, clid_);
  uint32_t ok = at<uint32_t>(to, pos_deserialize, static_cast<ZOM_Object*>(&in), read_flags);
  if (ok > 1) fail(str("zomDeserialize answered %u", ok));
  // A refused record must leave the target as it was. An accepted one may hold any value, and
  // checkNumbers() judges it after the step.
  if (!ok && !before.unchanged()) fail("a refused record changed the value");
}

// A record made up from edge fields: through zomDeserialize, or as the
// stream operand of a shift.
void ScriptDriver::stepDeserialize() {
  ZOM_Object* to = numberSlot();
  std::vector<uint8_t> bytes = recordBytes();
  // Refill the shared stream: a fresh one, the old released.
  stream_->zomDestroy(1);
  // stream_ must point at the new stream before anything else runs, because operand() hands it
  // out.
  stream_ = new MemoryStream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (choices_.chance(3)) {
    step_ = str("shift by a stream of %zu bytes", bytes.size());
    ZOM_Value record = poisoned();
    // Code 6 with a stream as operand makes the shift read the record, so the made-up bytes also
    // reach the reader by this way.
    at<void>(to, pos_operator, static_cast<int32_t>(6), static_cast<ZOM_Object*>(stream_), &record);
    checkRecord(6, record);
  } else {
    uint32_t flags = choices_.below(2);
    step_ = str("zomDeserialize(flags %u) of %zu made-up bytes", flags, bytes.size());
    ValueSnapshot before(to, clid_);
    uint32_t ok = at<uint32_t>(to, pos_deserialize, static_cast<ZOM_Object*>(stream_), flags);
    if (ok > 1) fail(str("zomDeserialize answered %u", ok));
    if (!ok && !before.unchanged()) fail("a refused record changed the value");
  }
}

void ScriptDriver::stepSetText() {
  size_t i;
  // The call is made for the index alone; the string in that slot is replaced, not changed.
  stringSlot(&i);
  std::string t = text();
  // The text is limited to 40 characters because str() cuts at 255, and the byte count would
  // otherwise be lost for long texts.
  step_ = str("string \"%.40s\" (%zu bytes)", t.c_str(), t.size());
  if (choices_.chance(8)) {
    putString(i, unterminated(t));
  } else {
    HostString* s = new HostString();
    s->copy(t.c_str());
    putString(i, s);
  }
}

void ScriptDriver::stepReplace() {
  size_t i;
  ZOM_Object* o = numberSlot(&i);
  uint32_t how = choices_.below(3);
  step_ = str("a new object by way %u", how);
  ZOM_Value record;
  // The record starts as void, so "nothing delivered", as after a refusal by the host, can be told
  // from a wrong result.
  record.type = ZOM_TYPE_VOID;
  record.deleteFlag = 0;
  record.value.word = 0;
  // The source is either a live number or a class template, since both can be asked for a new
  // object.
  ZOM_Object* source = choices_.chance(2) ? o : templates_[choices_.below(3)];
  switch (how) {
    case 0: putNumber(i, newNumber(choices_.below(3))); return;
    case 1: {
      using Fn = void (*)(ZOM_Object*, void*, ZOM_Value*);
      if (auto fn = reinterpret_cast<Fn>(flat("zom_object_zomNew"))) fn(source, nullptr, &record);
      break;
    }
    default: {
      using Fn = void (*)(ZOM_Object*, ZOM_Value*);
      if (auto fn = reinterpret_cast<Fn>(flat("zom_object_zomNewObject"))) fn(source, &record);
      break;
    }
  }
  // An owned object takes over the receiver's slot, and putNumber() destroys the receiver. That is
  // done last, because the receiver may have been the source of the call.
  if (record.type == ZOM_TYPE_OBJECT && record.deleteFlag == 1 && record.value.object)
    putNumber(i, record.value.object);
  else if (record.type != ZOM_TYPE_VOID)
    fail("no new object in the record");
}

// Names delivered as strings that borrow constant texts; then written into.
void ScriptDriver::stepFlat() {
  size_t i;
  stringSlot(&i);
  ZOM_Object* o = numberSlot();
  static const char* const names[] = {
      "zom_object_zomClassName", "zom_object_zomMetaClassName", "zom_object_zomMethodGetNames",
      "zom_object_zomMethodGetNumParameters", "zom_object_zomMethodGetReturnTypes", "zom_object_zomMethodGetAdr",
      "zom_object_zomMethodGetReturnObjectTypes", "zom_object_zomMethodGetParameterTypes",
      "zom_object_zomMethodGetParameterObjectTypes", "zom_object_zomConstantGetNames",
      "zom_object_zomConstantGetTypes", "zom_object_zomConstantGetValues", "zom_object_zomMemberGetNames"};
  // The two that hand out strings, as often as all the lists together.
  const char* name = names[choices_.chance(2) ? choices_.below(2) : choices_.below(sizeof names / sizeof names[0])];
  step_ = name;
  using Fn = void (*)(ZOM_Object*, ZOM_Value*);
  auto fn = reinterpret_cast<Fn>(flat(name));
  if (!fn) return;
  // takeRecord() reports a record that stays poisoned. These functions must therefore set a string
  // or object type even when they have nothing to give.
  ZOM_Value record = poisoned();
  fn(o, &record);
  takeRecord(record);
}

// x = "text": in some radix, through position 36 or the "operator" method.
void ScriptDriver::stepAssignText() {
  ZOM_Object* o = numberSlot();
  ZOM_String* s = stringSlot();
  int32_t base = 10;
  if (choices_.chance(2)) {
    static const int32_t bases[] = {2, 8, 16, 36, 37, 62, 63, -2, -16, -36, -37, -62, -63, 0, 1, -1, INT32_MIN, INT32_MAX};
    // The plain draw gives -64 to 64, which covers the valid radixes of both signs and a few just
    // outside.
    base = choices_.chance(2) ? static_cast<int32_t>(choices_.below(129)) - 64
                              : bases[choices_.below(sizeof bases / sizeof bases[0])];
    const char** names = at<const char**>(o, pos_method_names);
    uint32_t count = at<uint32_t>(o, pos_method_num);
    for (uint32_t i = 0; i < count; ++i) {
      // The method is looked up by name, because a class without "setBase" simply keeps its way of
      // reading text.
      if (std::strcmp(names[i], "setBase") != 0) continue;
      ZOM_Cell cell;
      cell.word = 0;
      cell.i = base;
      _zommemptr m;
      m.cells = &cell;
      reinterpret_cast<void (*)(void*, _zommemptr)>(at<void**>(o, pos_method_adr)[i])(o, m);
    }
  }
  step_ = str("assign \"%.40s\" in base %d", s->text() ? s->text() : "(no text)", base);
  ZOM_Value record = poisoned();
  // Code 0 with a string operand makes the receiver parse the text. Assignment must not write the
  // record, which the check below confirms.
  at<void>(o, pos_operator, static_cast<int32_t>(0), static_cast<ZOM_Object*>(s), &record);
  checkRecord(0, record);
  // The follow-up draws its own number and string and replaces step_ with its own description.
  if (choices_.chance(2)) stepToString();
}

// Bytes between the shared stream (or a number) and the host's buffer,
// through the module's flat copies.
void ScriptDriver::stepStreamCopy() {
  if (!buffer_) return;
  static const uint32_t counts[] = {0, 1, 4, 5, 17, 64, 4096, 65536};
  uint32_t count = counts[choices_.below(sizeof counts / sizeof counts[0])];
  // Now and then the source is a number, which is not a stream at all.
  ZOM_Object* from = choices_.chance(4) ? numberSlot() : static_cast<ZOM_Object*>(stream_);
  bool read = choices_.chance(2);
  step_ = str("%s %u bytes", read ? "zom_object_zomStreamRead" : "zom_object_zomStreamWrite", count);
  using Fn = uint32_t (*)(ZOM_Object*, ZOM_Object*, uint32_t);
  auto fn = reinterpret_cast<Fn>(flat(read ? "zom_object_zomStreamRead" : "zom_object_zomStreamWrite"));
  // Without the rewind the offset stays where earlier steps left it, so copies also start in the
  // middle or at the end.
  if (choices_.chance(2)) stream_->zomStreamSetOffset(0);
  uint32_t copied = fn ? fn(from, choices_.chance(8) ? operand() : buffer_, count) : 0;
  // A copy may fall short of the count, but it must not report more than was asked for.
  if (copied > count) fail(str("copied %u of %u bytes", copied, count));
}

// The host has no object to give for a while: strings or number objects.
void ScriptDriver::stepHostRefuses() {
  static const uint32_t others[] = {ZOM_CLID_STRING, ZOM_CLID_INTARRAY, ZOM_CLID_STRINGARRAY, ZOM_CLID_VALUEARRAY};
  uint32_t clid = choices_.chance(2) ? others[choices_.below(4)] : clid_[choices_.below(3)];
  uint32_t count = 1 + choices_.below(3);
  step_ = str("the host refuses %u objects of class %u", count, clid);
  // The refusal outlasts this step, so later steps meet it wherever they ask the host for an
  // object of that class.
  host_->refuseNew(clid, count);
}

void ScriptDriver::stepCopyEquals() {
  ZOM_Object* o = numberSlot();
  ZOM_Object* x = operand();
  bool copy = choices_.chance(2);
  step_ = copy ? "zomCopy" : "zomEquals";
  // Both positions share one signature, so a single call serves them. The answer must be 0 or 1,
  // whatever the operand was.
  uint32_t r = at<uint32_t>(o, copy ? pos_copy : pos_equals, x);
  if (r > 1) fail(str("%s answered %u", step_.c_str(), r));
}

// The bounds themselves: a value taken to the edge of what the guards
// allow, then used at once, before tame() brings it back.
void ScriptDriver::stepBoundary() {
  // Values at the bound are costly to compute with, so their number is limited. After that the
  // step turns into an ordinary integer operator and keeps its place in the draw.
  if (boundary_steps_left_ == 0) {
    stepOperatorI();
    return;
  }
  --boundary_steps_left_;
  ZOM_Object* o = numberSlot();
  // The counts lie just below, at and just above 2^29, the result bound in bits, with the int
  // extremes and values near 2^28 beside them.
  static const int32_t counts[] = {(1 << 29) - 64, (1 << 29) - 1, 1 << 29, (1 << 29) + 1, (1 << 28) + 12345,
                                   INT32_MAX, INT32_MIN, -(1 << 28)};
  int32_t n = counts[choices_.below(sizeof counts / sizeof counts[0])];
  int32_t c = choices_.chance(2) ? 6 : 7;
  step_ = str("to the bound: zomOperatorI(%d, %d), then", c, n);
  ZOM_Value record = poisoned();
  at<void>(o, pos_operator_i, c, n, &record);
  checkRecord(c, record);
  // The second step runs inside this one, before run() calls tame(), so it can still meet the huge
  // value. It draws its own receiver, so it does so when it picks the same object.
  switch (choices_.below(6)) {
    case 0: stepOperator(); break;
    case 1: stepToString(); break;
    case 2: stepMethod(); break;
    case 3: stepSerialize(); break;
    case 4: stepScan(); break;
    default: stepOperatorI(); break;
  }
  // The inner step has overwritten step_. Putting the first half back in front lets a failure in
  // checkNumbers() name both calls.
  step_ = str("to the bound: zomOperatorI(%d, %d), then ", c, n) + step_;
}

size_t ScriptDriver::run(size_t steps) {
  using Step = void (ScriptDriver::*)();
  // A step listed twice is drawn twice as often: stepOperator has 2 of the 25 entries, stepScan
  // has 1. The drawn number is an index into this list, so adding, removing or moving an entry
  // changes what a given input or seed does.
  static const Step all[] = {&ScriptDriver::stepOperator,      &ScriptDriver::stepOperator,
                             &ScriptDriver::stepOperatorI,     &ScriptDriver::stepOperatorI,
                             &ScriptDriver::stepOperatorF32,   &ScriptDriver::stepOperatorF64,
                             &ScriptDriver::stepScriptOperator, &ScriptDriver::stepFixedOperator,
                             &ScriptDriver::stepScan,          &ScriptDriver::stepToString,
                             &ScriptDriver::stepValueOf,       &ScriptDriver::stepMethod,
                             &ScriptDriver::stepMethod,        &ScriptDriver::stepSerialize,
                             &ScriptDriver::stepDeserialize,   &ScriptDriver::stepSetText,
                             &ScriptDriver::stepSetText,       &ScriptDriver::stepReplace,
                             &ScriptDriver::stepFlat,          &ScriptDriver::stepCopyEquals,
                             &ScriptDriver::stepAssignText,    &ScriptDriver::stepAssignText,
                             &ScriptDriver::stepHostRefuses,   &ScriptDriver::stepStreamCopy,
                             &ScriptDriver::stepBoundary};
  size_t taken = 0;
  // The run ends at the step limit, when the choices are used up, or after the first failure. The
  // failing step is counted in the result.
  for (; taken < steps && !choices_.done() && !failed_; ++taken) {
    (this->*all[choices_.below(sizeof all / sizeof all[0])])();
    // The check comes before tame(), which could replace a broken value with a sound one and hide
    // the damage.
    checkNumbers();
    tame();
  }
  return taken;
}
