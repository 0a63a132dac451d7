// A double that meets a number object. The plug-in's operators take a
// double as its integer part; the shell first makes the double, exactly,
// into an object of the class the result will have: a BigRat of its exact
// fraction, a BigFloat of its 53 bits. A BigInt and a double give a BigFloat
// wide enough for both. Comparisons are exact.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "shell/bridge.h"
#include "shell/runner.h"
#include "shell/sizes.h"

namespace shell {

namespace {

// The widest precision a BigFloat takes (2^29 bits).
constexpr int64_t max_precision = int64_t{1} << 29;
// A double's 53 bits fit every BigFloat, whose precision is at least 64.
constexpr int32_t real_bits = 64;

// a op b as b op' a.
Op mirrored(Op op) {
  switch (op) {
    case Op::lt: return Op::gt;
    case Op::le: return Op::ge;
    case Op::gt: return Op::lt;
    case Op::ge: return Op::le;
    default: return op;
  }
}

int hexValue(char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c - 'A' + 10; }

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

const char* nonFinite(double d) { return std::isnan(d) ? "NaN" : "an infinity"; }

}  // namespace

void Runner::refuseNonFinite(double d, const ClassInfo& cls, const Pos& p) {
  if (!std::isfinite(d)) fail(p, "a " + cls.name + " cannot hold " + nonFinite(d));
}

Value& Runner::exactly(double d, const ClassInfo& cls, const Pos& p) {
  refuseNonFinite(d, cls, p);
  bool floating = &cls == bigfloat_;
  Value& s = floating ? float_scratch_ : rat_scratch_;
  ZOM_Object* o = prepare(s, cls, nullptr, nullptr, p);
  // One digit, so that the result's digit count is the other operand's.
  if (floating) setDigits(o, 1);
  bridge_.operate(o, Op::assign, d);
  s.kind = Kind::object;
  setBits(s, floating ? real_bits : double_bits);
  return s;
}

Value& Runner::widened(const Value& bigint, int32_t bits, const Pos& p) {
  ZOM_Object* o = prepare(wide_scratch_, *bigfloat_, nullptr, nullptr, p);
  setPrecision(o, bits);  // and the class's digit count: the result's
  apply(o, Op::assign, bigint);
  wide_scratch_.kind = Kind::object;
  setBits(wide_scratch_, static_cast<uint64_t>(bits));
  return wide_scratch_;
}

void Runner::setDigits(ZOM_Object* o, int32_t digits) {
  for (const ClassInfo::Setting& s : bigfloat_->settings)
    if (s.set->name == "setDigits") bridge_.callInt(o, *s.set, digits);
}

void Runner::setPrecision(ZOM_Object* o, int32_t bits) {
  for (const ClassInfo::Setting& s : bigfloat_->settings)
    if (s.set->name == "setPrecision" && bridge_.callInt(o, *s.get, 0) != bits) bridge_.callInt(o, *s.set, bits);
}

int32_t Runner::precisionOf(ZOM_Object* o) {
  for (const ClassInfo::Setting& s : bigfloat_->settings)
    if (s.get->name == "getPrecision") return bridge_.callInt(o, *s.get, 0);
  return real_bits;
}

int32_t Runner::compareWithReal(Op op, const Value& object, double d, const Pos& p) {
  // An object is finite: NaN is unordered and equal to nothing, and the
  // infinities lie beyond every object.
  if (std::isnan(d)) return op == Op::ne;
  if (std::isinf(d)) {
    bool below = d > 0;  // the object lies below d
    switch (op) {
      case Op::lt: case Op::le: return below;
      case Op::gt: case Op::ge: return !below;
      default: return op == Op::ne;
    }
  }
  const ClassInfo& c = classOf(object);
  if (&c != bigint_) return apply(object.obj, op, exactly(d, c, p));
  // A BigInt against a fraction gives no numeric answer: ask the fraction.
  if (!bigrat_) fail(p, "comparing a BigInt with a double needs the BigRat class, and none is loaded");
  return apply(exactly(d, *bigrat_, p).obj, mirrored(op), object);
}

void Runner::realObjectBinary(const Pos& p, Op op, Value& a, Value& b, Value& t, bool a_is_temp) {
  bool real_left = a.kind == Kind::real;
  Value& object = real_left ? b : a;
  double d = real_left ? a.d : b.d;
  if (isComparison(op)) {
    int32_t answer = compareWithReal(real_left ? mirrored(op) : op, object, d, p);
    t.kind = Kind::integer;
    t.i = answer;
    return;
  }
  if (!isArithmetic(op)) fail(p, std::string("'") + opText(op) + "' does not apply to a double and " + describe(object));
  if (op == Op::div) checkDivisor(p, op, b);
  const ClassInfo& c = classOf(object);
  if (&c != bigint_) {
    Value& x = exactly(d, c, p);
    return real_left ? objectBinary(p, op, x, b, t, false) : objectBinary(p, op, a, x, t, a_is_temp);
  }
  // A BigInt and a double: a BigFloat as wide as the BigInt, and at least
  // as wide as the double (the plug-in would take the BigInt at 64 bits).
  if (!bigfloat_) fail(p, "a BigInt and a double make a BigFloat, and no BigFloat class is loaded");
  Value& x = exactly(d, *bigfloat_, p);
  double bits = withinInt(object) ? real_bits : static_cast<double>(static_cast<int64_t>(log2Size(object, p)) + 2);
  Value& wide = widened(object, static_cast<int32_t>(bits > max_precision ? max_precision : bits < real_bits ? real_bits : bits), p);
  return real_left ? objectBinary(p, op, x, wide, t, false) : objectBinary(p, op, wide, x, t, false);
}

bool Runner::withinInt(const Value& bigint) {
  return get_int_ && !bridge_.operate(bigint.obj, Op::gt, INT32_MAX) && !bridge_.operate(bigint.obj, Op::lt, INT32_MIN);
}

double Runner::log2Size(const Value& v, const Pos& p) {
  const ClassInfo& c = classOf(v);
  bool switch_base = c.get_base && c.set_base;
  int32_t base = switch_base ? bridge_.callInt(v.obj, *c.get_base, 0) : 16;
  if (base != 16 && switch_base) bridge_.callInt(v.obj, *c.set_base, 16);
  const char* text = bridge_.toText(v.obj, text_);
  if (base != 16 && switch_base) bridge_.callInt(v.obj, *c.set_base, base);
  if (!text) fail(p, "this " + c.name + " gave no text to measure its size by");
  // Each part: its leading hexadecimal digits as a double, and four bits
  // for every digit after them.
  double size = 0;
  for (const char* q = text; *q;) {
    if (!isHexDigit(*q) || *q == '0') {
      ++q;
      continue;
    }
    double lead = 0;
    int64_t rest = 0;
    for (int k = 0; isHexDigit(*q); ++q, ++k) {
      if (k < 13)
        lead = lead * 16 + hexValue(*q);
      else
        ++rest;
    }
    size += std::log2(lead) + 4.0 * static_cast<double>(rest);
  }
  return size;
}

double Runner::log2Of(const Value& v, const Pos& p) {
  // The text in base 2 with 53 digits: "-1.0101E-12".
  const ClassInfo& c = classOf(v);
  const Method* get_digits = c.method("getDigits");
  const Method* set_digits = c.method("setDigits");
  if (!c.get_base || !c.set_base || !get_digits || !set_digits)
    fail(p, c.name + " has no base-2 text to measure its size by");
  int32_t base = bridge_.callInt(v.obj, *c.get_base, 0);
  int32_t digits = bridge_.callInt(v.obj, *get_digits, 0);
  bridge_.callInt(v.obj, *c.set_base, 2);
  bridge_.callInt(v.obj, *set_digits, 53);
  const char* text = bridge_.toText(v.obj, text_);
  std::string copy = text ? text : "";
  bridge_.callInt(v.obj, *c.set_base, base);
  bridge_.callInt(v.obj, *set_digits, digits);
  const char* q = copy.c_str();
  if (*q == '-') ++q;
  double mantissa = 0, weight = 1;
  for (; *q == '0' || *q == '1' || *q == '.'; ++q) {
    if (*q == '.') continue;
    mantissa += (*q - '0') * weight;
    weight /= 2;
  }
  long exponent = *q == 'E' || *q == 'e' ? std::strtol(q + 1, nullptr, 10) : 0;
  if (mantissa == 0) fail(p, "this " + c.name + " gave no text to measure its size by");
  return static_cast<double>(exponent) + std::log2(mantissa);
}

}  // namespace shell
