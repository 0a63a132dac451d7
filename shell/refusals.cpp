// What the plug-in refuses without a word, made an error at its place. An
// operator answers nothing, and a refused one leaves its left operand as it
// was: the shell checks the counts it can check before the call (shifts,
// precisions, texts), and an operation whose result may be large (see
// sizes.h) runs on a copy of its left operand, so that a result still equal
// to it where it had to change shows the refusal; a bound that a result
// cannot show (a quotient may equal its operand) is checked before the call.
// Which bound it was comes from the plug-in's own numbers (bounds.h); below
// all of them, the plug-in ran out of memory.
#include <cmath>
#include <cstring>
#include <string>

#include "shell/bounds.h"
#include "shell/bridge.h"
#include "shell/runner.h"

namespace shell {

namespace {

std::string number(uint64_t n) { return std::to_string(n); }

std::string pastBound(uint64_t bound, const char* which = "the bound") {
  return std::string("past ") + which + " of " + number(bound) + " bits";
}

const char* operationName(Op op) {
  switch (op) {
    case Op::add: return "sum";
    case Op::sub: return "difference";
    case Op::mul: return "product";
    case Op::div: return "quotient";
    case Op::mod: return "remainder";
    case Op::shl:
    case Op::shr: return "shift";
    default: return "operation";
  }
}

// Quotes a text for an error message, with line ends, tabs, quotes and backslashes escaped. At
// most 40 characters are shown: a text of 40 is quoted whole, one of 41 as its first 40 and an
// ellipsis.
std::string shown(const std::string& text) {
  std::string s = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 40) return s + "...\"";
    char c = text[i];
    if (c == '\n') s += "\\n";
    else if (c == '\t') s += "\\t";
    else if (c == '"' || c == '\\') s += std::string("\\") + c;
    else s += c;
  }
  return s + "\"";
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Bits a digit of the radix holds, rounded up.
uint64_t digitBits(int32_t radix) {
  // Counts up to the first power of two that reaches the radix: 10 gives 4 bits, since 8 < 10 <=
  // 16, and 16 gives 4 as well. It stops at 6, which is enough for radix 62.
  uint64_t bits = 1;
  while (bits < 6 && (int64_t{1} << bits) < radix) ++bits;
  return bits;
}

}  // namespace

std::string outOfMemory() {
  // The plug-in refuses past its budget as where the heap gives no more.
  return "out of memory (the budget of live numbers is " + number(bounds::memory_bytes) + " bytes)";
}

// Six bits a character is the most digitBits gives, so the digits are bounded without knowing the
// radix: "123" counts as 18 bits.
uint64_t textBits(const Value& v) { return std::strlen(Bridge::stringText(v.obj)) * 6; }

// Throws, so nothing after a call to it runs. A size_limit_ of 0 means no limit, and the callers
// test for that first.
[[noreturn]] void Runner::failLimit(const Pos& p, const char* what, uint64_t bits) {
  (void)bits;  // an upper bound only: the message names the limit
  fail(p, std::string(what) + " refused: " + pastBound(size_limit_, "the shell's size limit"));
}

void Runner::checkPrecision(const Pos& p, int64_t bits) {
  // The caller has already refused counts below 1; converted to unsigned, a negative one would
  // look like a huge precision.
  uint64_t b = static_cast<uint64_t>(bits);
  if (size_limit_ && b > size_limit_) failLimit(p, "precision", b);
  if (b > bounds::result_bits) fail(p, "precision " + number(b) + " refused: " + pastBound(bounds::result_bits));
}

// Throws for a shift whose count alone shows that it must fail; a count that is not an int is left
// to the class. A left operand of 0 passes the upper bounds at any count, because it stays 0.
void Runner::checkShift(const Pos& p, const ClassInfo& c, Op op, const Value& a, const Value& count) {
  if (count.kind != Kind::integer) return;
  // Held in 64 bits, so that the negation below has room for the smallest int, -2^31.
  int64_t n = count.i;
  if (c.family == Family::floating) {
    // A negative count scales the other way; past the exponent range only 0 stays.
    uint64_t magnitude = static_cast<uint64_t>(n < 0 ? -n : n);
    // The comparison with 0 is a call into the plug-in, so it comes second and is made only for a
    // count past the range.
    if (magnitude > bounds::shift_range_bits && !(a.kind == Kind::object && bridge_.operate(a.obj, Op::eq, int32_t{0})))
      fail(p, "shift count " + number(magnitude) + " refused: past the exponent range of 2^29 bits");
    return;
  }
  if (c.family != Family::integer && c.family != Family::fraction) return;
  if (n < 0) fail(p, "negative shift count");
  uint64_t bound = c.family == Family::integer ? bounds::result_bits : bounds::part_bits;
  // A right shift makes an integer smaller, so its count has no upper bound. In a fraction either
  // direction adds bits to one of the parts: 1/3 shifted right by 4 is 1/48.
  bool grows = op == Op::shl || c.family == Family::fraction;
  if (grows && static_cast<uint64_t>(n) > bound) {
    bool zero = a.kind == Kind::integer ? a.i == 0 : a.kind == Kind::object && bridge_.operate(a.obj, Op::eq, int32_t{0});
    if (!zero) fail(p, "shift count " + number(static_cast<uint64_t>(n)) + " refused: " + pastBound(bound));
  }
}

// Tells whether -2^k < o < 2^k, both ends excluded: for k = 3, 7 and -7 are below, 8 and -8 are
// not. The two powers are made at the first question for a k and kept in scales_ until the
// destructor. False may also mean that the powers could not be made, so callers must read it as
// "may be larger".
bool Runner::below(ZOM_Object* o, uint64_t k) {
  Scale* scale = nullptr;
  for (Scale& s : scales_)
    if (s.k == k) scale = &s;
  if (!scale) {
    if (!bigint_) return false;
    ZOM_Object* plus = bridge_.make(*bigint_);
    ZOM_Object* minus = bridge_.make(*bigint_);
    // One of the two may exist when the other does not. Nothing goes into scales_ then, so a later
    // call tries again.
    if (!plus || !minus) {
      bridge_.destroy(plus);
      bridge_.destroy(minus);
      return false;
    }
    bridge_.operate(plus, Op::assign, int32_t{1});
    bridge_.operate(plus, Op::shl, static_cast<int32_t>(k));
    bridge_.operate(minus, Op::assign, plus);
    bridge_.operate(minus, Op::negate, int32_t{0});
    scales_.push_back({k, plus, minus});
    scale = &scales_.back();
  }
  return bridge_.operate(o, Op::lt, scale->plus) && bridge_.operate(o, Op::gt, scale->minus);
}

// True when |o| >= 2^k: for k = 3, 9 leaves 1 after the shift and 7 leaves 0. Without a copy to
// work on the answer is false, and the callers go on as for a smaller number.
bool Runner::atLeastPower(ZOM_Object* o, uint64_t k) {
  // On a copy shifted right by k: nothing as large as 2^k stays cached.
  ZOM_Object* shifted = bigint_ ? bridge_.make(*bigint_) : nullptr;
  if (!shifted) return false;
  bridge_.operate(shifted, Op::assign, o);
  // The sign has to go first: a right shift rounds toward minus infinity, so -1 would stay -1 at
  // any count and pass for a large number.
  if (bridge_.operate(shifted, Op::lt, int32_t{0})) bridge_.operate(shifted, Op::negate, int32_t{0});
  bridge_.operate(shifted, Op::shr, static_cast<int32_t>(k));
  bool larger = bridge_.operate(shifted, Op::ne, int32_t{0}) != 0;
  bridge_.destroy(shifted);
  return larger;
}

// Gives the first power tried that lies above |integer|, an upper bound and not the exact size.
// With watch_bits_ at 4096 and no size limit the tries are 2048, 4096 and so on to 65536: a number
// of 5000 bits fails the first two and gets 8192. Past the last try the answer is unknown_bits.
uint64_t Runner::powerAbove(ZOM_Object* integer) {
  // Powers of two from half the watched size up, as far as a sixteenfold of
  // it (or the size limit): past that the operations cost far more than the
  // comparisons.
  uint64_t top = larger(watch_bits_ * 16, size_limit_);
  for (uint64_t k = watch_bits_ / 2; k <= top; k *= 2)
    if (below(integer, k)) return k;
  return unknown_bits;
}

// Tightens the size kept with v, an upper bound that the estimates push up from one operation to
// the next. A bound of half the watched size or less is left alone, because powerAbove starts
// there and could not lower it.
void Runner::measure(Value& v) {
  if (v.kind != Kind::object || bitsOf(v) <= watch_bits_ / 2) return;
  const ClassInfo& c = classOf(v);
  switch (c.family) {
    case Family::integer: {
      uint64_t bits = powerAbove(v.obj);
      // Stored only when lower: powerAbove may answer unknown_bits, which would throw away a bound
      // already known.
      if (bits < bitsOf(v)) setBits(v, bits);
      return;
    }
    case Family::fraction: {
      const Method* parts[] = {c.method("getNumerator"), c.method("getDenumerator")};
      uint64_t bits = 0;
      for (const Method* m : parts) {
        // Without a getter of the expected form the old bound simply stays.
        if (!m || m->param_count != 0) return;
        Answer part = bridge_.call(v.obj, *m, nullptr);
        const ClassInfo* pc = part.kind == Answer::Kind::object ? bridge_.classOf(part.object) : nullptr;
        // A fraction's size is that of both parts together, and a part that is no integer of a
        // known class counts as unknown.
        bits = atMost(bits + (pc && pc->family == Family::integer ? powerAbove(part.object) : unknown_bits));
        if (part.owned) bridge_.destroy(part.object);
      }
      if (bits < bitsOf(v)) setBits(v, bits);
      return;
    }
    case Family::floating:
      for (const ClassInfo::Setting& s : c.settings)
        if (s.get->name == "getPrecision") setBits(v, static_cast<uint64_t>(bridge_.callInt(v.obj, *s.get, 0)));
      return;
    case Family::other: return;
  }
}

// The first estimate is built on kept bounds, which may have drifted far above the real sizes in a
// long loop. Measuring both operands first shows whether the operation is really large.
uint64_t Runner::remeasure(Op op, Value& a, Value& b) {
  measure(a);
  measure(b);
  return estimate(op, a, b);
}

// Answers whether a result equal to the left operand proves nothing, because the operation may
// rightly give it (a + 0, a * 1, 0 << 5) or because the case is not judged. guardedBinary takes
// false as proof of a refusal, so a case in doubt must answer true.
bool Runner::leftAlone(Family f, Op op, const Value& a, const Value& b) {
  auto is = [&](const Value& v, int32_t n) {
    switch (v.kind) {
      case Kind::integer: return v.i == n;
      case Kind::real: return v.d == n;
      case Kind::object: return bridge_.operate(v.obj, Op::eq, n) != 0;
      default: return false;
    }
  };
  // A float may round a result back to its left operand, and an integer's
  // quotient and right shift may equal it (-1 / 2): those are not checked.
  bool scaling = op == Op::shl || op == Op::shr;
  if ((f == Family::floating && !scaling) || (f == Family::integer && (op == Op::div || op == Op::shr))) return true;
  if (b.kind == Kind::string) return true;  // read as the class reads a text, or not at all
  switch (op) {
    case Op::add:
    case Op::sub: return is(b, 0);
    case Op::mul: return is(a, 0) || is(b, 1);
    case Op::div: return is(a, 0) || is(b, 1);
    case Op::shl:
    case Op::shr: return b.kind != Kind::integer || b.i == 0 || is(a, 0);
    default: return true;
  }
}

// Works back from the operands to the bound that was passed, after the operation has failed. It
// only builds the message; the caller throws it.
std::string Runner::refusal(const ClassInfo& c, Op op, const Value& a, const Value& b, uint64_t estimate) const {
  std::string what = std::string(operationName(op)) + " refused: ";
  // Each operand is rounded up to whole words before the two are added. Were a word 32 bits,
  // operands of 33 and 1 bits would count as 2 + 1 words, which is 96 bits and not 34.
  uint64_t words = (sizeOf(a) + bounds::word_bits - 1) / bounds::word_bits + (sizeOf(b) + bounds::word_bits - 1) / bounds::word_bits;
  switch (c.family) {
    case Family::integer:
      if (op == Op::mul && words * bounds::word_bits > bounds::result_bits)
        return what + "the operands together are " + pastBound(bounds::result_bits);
      if (op == Op::shl && estimate > bounds::result_bits) return what + "the result would be " + pastBound(bounds::result_bits);
      break;
    case Family::fraction:
      if ((op == Op::shl || op == Op::shr) && estimate > bounds::part_bits)
        return what + "a part would be " + pastBound(bounds::part_bits, "the part bound");
      if (op != Op::shl && op != Op::shr && words * bounds::word_bits > bounds::gcd_bits)
        return what + "the parts together are " + pastBound(bounds::gcd_bits, "the gcd bound");
      break;
    case Family::floating:
      if ((op == Op::shl || op == Op::shr)) return what + "the result would leave the exponent range of 2^29 bits";
      break;
    case Family::other: break;
  }
  return what + outOfMemory();
}

// Throws for the refusals that the comparison in guardedBinary cannot show: float products and
// quotients, and integer division and remainder.
void Runner::checkBeforeCall(const Pos& p, Op op, const ClassInfo& c, Value& a, Value& b) {
  bool by_object = b.kind == Kind::object;
  if (c.family == Family::floating && ((op == Op::div && by_object) || (op == Op::mul && b.kind != Kind::integer))) {
    // Division and a product by more than a word are bounded by the
    // precision, which the result takes from both.
    uint64_t precision = 0;
    for (Value* v : {&a, &b}) {
      if (v->kind != Kind::object || classOf(*v).family != Family::floating) continue;
      // measure skips a value whose kept bound is small. Setting it to unknown first makes sure
      // that the precision is read from the object itself.
      setBits(*v, unknown_bits);
      measure(*v);
      precision = larger(precision, bitsOf(*v));
    }
    if (op == Op::div && precision > bounds::division_bits)
      fail(p, "division refused: a precision of " + number(precision) + " bits, " +
                  pastBound(bounds::division_bits, "the division bound"));
    if (op == Op::mul && precision > bounds::float_product_bits)
      fail(p, "product refused: a precision of " + number(precision) + " bits, " +
                  pastBound(bounds::float_product_bits, "the float product bound"));
  }
  // The tests run from cheap to costly: the kept bound, a comparison of the divisor with one word,
  // then the copy and shift in atLeastPower. The kept bound alone cannot decide, as it may lie
  // above the real size.
  if (c.family == Family::integer && (op == Op::div || op == Op::mod) && by_object && a.kind == Kind::object &&
      classOf(b).family == Family::integer && bitsOf(a) > bounds::int_division_bits &&
      !below(b.obj, bounds::word_bits) && atLeastPower(a.obj, bounds::int_division_bits))
    // A quotient may equal its left operand: the size decides, as it does
    // for the plug-in (a divisor of one word divides at any size).
    fail(p, std::string(operationName(op)) + " refused: the dividend is " +
                pastBound(bounds::int_division_bits, "the integer division bound") +
                ", for a divisor of more than one word");
}

// The slow path for what may be large: limits and steps are settled, a is copied into t, and the
// operator runs on the copy. t must not be the same value as a, which is needed unchanged for the
// comparison at the end.
void Runner::guardedBinary(const Pos& p, Op op, const ClassInfo& c, Value& a, Value& b, Value& t, uint64_t bits) {
  // Only operations that can give more bits than they got are held to the size limit. Dividing
  // fractions multiplies their parts crosswise, so it counts as one of them.
  bool grows = op == Op::add || op == Op::sub || op == Op::mul || op == Op::shl || op == Op::assign ||
               (c.family == Family::fraction && (op == Op::div || op == Op::shr));
  if (size_limit_) {
    if (grows && bits > size_limit_) failLimit(p, operationName(op), bits);
    paySize(p, larger(bits, larger(sizeOf(a), sizeOf(b))));
  }
  checkBeforeCall(p, op, c, a, b);
  ZOM_Object* o = prepare(t, c, &a, &b, p);
  apply(o, Op::assign, a);
  t.kind = Kind::object;
  setBits(t, sizeOf(a));
  // Compared only when the copy needed no conversion: a BigInt copied into a float may be rounded
  // and rightly differ.
  if (a.kind == Kind::object && Bridge::sameClass(a.obj, o)) checkCopy(p, t, a);
  apply(o, op, b);
  setBits(t, bits);
  if (c.family == Family::floating) {
    setBits(t, unknown_bits);
    measure(t);
  }
  bool checked = op == Op::add || op == Op::sub || op == Op::mul || op == Op::div || op == Op::shl || op == Op::shr;
  // For example, 5 << 3 must give 40; if t still equals 5 here, the shift was refused.
  if (checked && apply(o, Op::eq, a) && !leftAlone(c.family, op, a, b)) fail(p, refusal(c, op, a, b, bits));
}

// Has to run right after the assignment, before dst is changed any further, since it compares the
// two values.
void Runner::checkCopy(const Pos& p, const Value& dst, const Value& src) {
  if (!bridge_.operate(dst.obj, Op::eq, src.obj)) fail(p, "copy refused: " + outOfMemory());
}

void Runner::checkLimit(const Pos& p, Value& v) {
  if (v.kind != Kind::object) return;
  const ClassInfo& c = classOf(v);
  bool past = false;
  switch (c.family) {
    // Passes while |v| < 2^(limit + 1): with a limit of 1000, 2^1000 still passes and 2^1001 does
    // not.
    case Family::integer: past = !below(v.obj, size_limit_ + 1); break;
    case Family::fraction:
      setBits(v, unknown_bits);
      measure(v);
      // The figure adds up both parts, and each may use the whole limit.
      past = bitsOf(v) > 2 * size_limit_;
      break;
    case Family::floating:
      measure(v);
      past = bitsOf(v) > size_limit_;
      break;
    case Family::other: break;
  }
  if (past) fail(p, c.name + " refused: " + pastBound(size_limit_, "the shell's size limit"));
  setBits(v, unknown_bits);
}

// Reads a text into o, which must be the object in e's temporary. setString is called rather than
// the assignment because it answers 0 for a text it refuses, which can then be reported at the
// argument.
void Runner::assignText(const Expr& e, const ClassInfo& c, ZOM_Object* o, const Value& text_value) {
  const char* full = Bridge::stringText(text_value.obj);
  const char* begin = full;
  const char* end = full + std::strlen(full);
  while (begin < end && isSpace(*begin)) ++begin;
  while (end > begin && isSpace(end[-1])) --end;
  std::string text(begin, end);
  int32_t radix = c.get_base ? bridge_.callInt(o, *c.get_base, 0) : 10;
  // An upper bound from the length: "12345" in radix 10 counts as 5 * 4 = 20 bits, though the
  // number needs 14. A float keeps the figure it had, as its size is its precision.
  uint64_t bits = text.size() * digitBits(radix);
  Value& t = temp(e.temp);
  setBits(t, c.family == Family::floating ? bitsOf(t) : bits);
  if (size_limit_ && bits > size_limit_ && c.family != Family::floating) failLimit(e.args[0]->pos, "text", bits);
  const Method* set = c.method("setString");
  if (!set || set->param_count != 1 || set->params[0] != Param::object || set->result != Result::integer) {
    apply(o, Op::assign, text_value);
    return;
  }
  bool trimmed = begin != full || *end != 0;
  Argument arg;
  // The plug-in takes whole string objects, so a text with spaces around it goes in as a shortened
  // one, made for this call and destroyed right after it.
  arg.object = trimmed ? bridge_.newString(text.c_str()) : text_value.obj;
  Answer answer = bridge_.call(o, *set, &arg);
  if (trimmed) bridge_.destroy(arg.object);
  forwardPrinted();
  if (answer.kind == Answer::Kind::integer && answer.i == 0) fail(e.args[0]->pos, textRefusal(c, o, text));
}

// Explains a conversion to text that gave nothing; radix 0 stands for the object's own. An
// integer's size can be tested, so there the cause may be named; otherwise the possible ones are
// listed.
std::string Runner::noText(const Value& v, int32_t radix) {
  const ClassInfo& c = classOf(v);
  if (radix == 0) radix = c.get_base ? bridge_.callInt(v.obj, *c.get_base, 0) : 10;
  if (radix < 0) radix = -radix;
  // A power of two has a single bit set: 16 & 15 is 0, while 10 & 9 is 8.
  bool linear = radix > 0 && (radix & (radix - 1)) == 0;
  std::string what = c.name + " gave no text";
  std::string in_radix = " in radix " + std::to_string(radix);
  if (c.family == Family::integer && !linear && radix >= 2 && radix <= 62 && atLeastPower(v.obj, bounds::radix_text_bits))
    return what + in_radix + ": " + pastBound(bounds::radix_text_bits, "the radix text bound");
  std::string reasons = "a radix without digits, or a text too long for a string";
  if (c.family == Family::fraction)
    reasons += "; or parts " + pastBound(bounds::gcd_bits, "the gcd bound") + " not in lowest terms" +
               (linear ? "" : ", or " + pastBound(bounds::radix_text_bits, "the radix text bound") + in_radix);
  if (c.family == Family::floating && !linear)
    reasons += "; or digits " + pastBound(bounds::float_text_bits, "the float text bound") + in_radix;
  return what + " (" + reasons + ")";
}

// Looks for the cause once setString has refused. The first test that fits decides, and the
// general "not a number of this radix" is left for last.
std::string Runner::textRefusal(const ClassInfo& c, ZOM_Object* o, const std::string& text) {
  int32_t radix = c.get_base ? bridge_.callInt(o, *c.get_base, 0) : 10;
  std::string what = c.name + " refused the text " + shown(text) + ": ";
  if (text.size() + 1 > bounds::text_bytes)
    return what + number(text.size()) + " bytes, past the " + number(bounds::text_bytes - 1) + " bytes a text may hold";
  size_t slash = text.find('/');
  // "3/00" has nothing but zeros after the slash and is caught here; "3/" has nothing at all there
  // and goes on to the general message.
  if (c.family == Family::fraction && slash != std::string::npos && slash + 1 < text.size() &&
      text.find_first_not_of('0', slash + 1) == std::string::npos)
    return what + "a zero denominator";
  int32_t magnitude = radix < 0 ? -radix : radix;
  bool linear = magnitude > 0 && (magnitude & (magnitude - 1)) == 0;
  // Uses the real bits of a digit, not digitBits: 1000 decimal digits are about 3322 bits here,
  // where 4 bits a digit would make 4000 and could blame the wrong bound.
  if (!linear && magnitude >= 2 && static_cast<double>(text.size()) * std::log2(static_cast<double>(magnitude)) >
                     static_cast<double>(bounds::radix_text_bits))
    return what + number(text.size()) + " digits in radix " + std::to_string(magnitude) + ", " +
           pastBound(bounds::radix_text_bits, "the radix text bound");
  if (c.family == Family::fraction && text.size() * digitBits(radix) > bounds::gcd_bits)
    return what + "its parts may hold up to " + number(text.size() * digitBits(radix)) + " bits together, " +
           pastBound(bounds::gcd_bits, "the gcd bound");
  std::string kind = c.family == Family::integer    ? "an integer"
                     : c.family == Family::fraction ? "a fraction"
                                                    : "a number";
  std::string reason = "not " + kind + " in radix " + std::to_string(radix);
  if (c.family == Family::floating) {
    int32_t precision = 0;
    for (const ClassInfo::Setting& s : c.settings)
      if (s.get->name == "getPrecision") precision = bridge_.callInt(o, *s.get, 0);
    // Past radix 10 the letter e may itself be a digit, as in radix 16, so there only @ is taken
    // as the mark of an exponent.
    if (static_cast<uint64_t>(precision) > bounds::text_power_bits &&
        text.find_first_of(magnitude > 10 ? ".@" : ".eE@") != std::string::npos)
      return what + "a power of the radix at a precision of " + number(static_cast<uint64_t>(precision)) + " bits, " +
             pastBound(bounds::text_power_bits, "the text power bound");
    if (text.find_first_of(radix > 10 ? "@" : "eE@") != std::string::npos)
      reason += ", or an exponent past the range of 2^29 bits";
  }
  return what + reason;
}

}  // namespace shell
