/*
 * Runs a parsed script by walking its tree: exec takes statements, eval answers with a reference
 * to a variable, a constant or a temporary, and binary sends operators to int, double or plug-in
 * object arithmetic. A Value owns its plug-in object and keeps it as a spare when it turns into
 * another kind, so release goes by the pointer. Objects carry an upper bound of their size;
 * operations past the gate take the guarded path, the others call the plug-in directly. Errors
 * leave as exceptions from fail, so slots must be valid wherever it is called. run must set up
 * globals, frame and steps first.
 */
#include "shell/runner.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "shell/bounds.h"
#include "shell/bridge.h"
#include "shell/math_numbers.h"
#include "shell/platform.h"

namespace shell {

namespace {

// How much of the machine stack script calls may use, and how deep they may
// nest, before the runner refuses another call: what the thread has below
// the start of a run, less a reserve for the deepest expression and the
// plug-in's own calls (a quarter, at least 256 KiB); 1 MiB when the system
// does not say.
constexpr uintptr_t stack_reserve = 256u << 10;
constexpr uintptr_t stack_unknown = 1u << 20;
constexpr size_t max_depth = 100000;

// `room`: the stack below the start of the run.
uintptr_t stackBudget(uintptr_t room) {
  // With 8 MiB of room the reserve is a quarter, 2 MiB, and the budget 6 MiB. With 512 KiB a
  // quarter would be too little, so 256 KiB are kept back and 256 KiB remain. Room no larger than
  // the reserve gives 0.
  if (room == 0) return stack_unknown;
  uintptr_t reserve = room / 4 > stack_reserve ? room / 4 : stack_reserve;
  return room > reserve ? room - reserve : 0;
}
constexpr size_t max_arguments = 32;
// Steps between two looks at the budget and for Ctrl-C.
constexpr int32_t steps_per_look = 4096;

std::string plural(size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Decides whether a 64-bit result stays an int or has to become a BigInt.
bool fitsInt(int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; }

}  // namespace

Runner::Runner(Bridge& bridge, Program& program, std::FILE* out, std::FILE* err, uint64_t step_limit,
               uint64_t size_limit)
    : bridge_(bridge), program_(program), out_(out), err_(err), step_limit_(step_limit), size_limit_(size_limit) {
  // Under a size limit, every operation is checked and pays steps, one and
  // one more for each 256th of the limit it holds (refusals.cpp).
  watch_bits_ = size_limit && size_limit / 256 < bounds::watch_bits ? size_limit / 256 + 1 : bounds::watch_bits;
  // Under a size limit the gate is 0 words, so an operation estimated at one word or more leaves
  // the quick path and is measured.
  gate_words_ = size_limit ? 0 : static_cast<uint32_t>(watch_bits_ / 64);
  // A size is stored as unknown_words less its words, so two stored sizes add up to 2 *
  // unknown_words less the words of both. A sum that reaches quick_room_ therefore means fewer
  // than gate_words_ words together. With a gate of 0 no sum can reach it.
  quick_room_ = 2 * unknown_words + 1 - gate_words_;
  // Frame 0 belongs to the top level, frame n to calls at depth n. The frames are held by pointer,
  // so adding one leaves the slots of the running calls where they are.
  frames_.push_back(std::make_unique<Frame>());
  text_ = bridge_.newString("");
  bigint_ = bridge_.classNamed("BigInt");
  bigrat_ = bridge_.classNamed("BigRat");
  bigfloat_ = bridge_.classNamed("BigFloat");
  get_int_ = bigint_ ? bigint_->method("getInt") : nullptr;
  // getInt is kept only in the form the runner can call, without parameters and with an int
  // answer; otherwise it counts as absent.
  if (get_int_ && (get_int_->param_count != 0 || get_int_->result != Result::integer)) get_int_ = nullptr;
}

// Gives objects back through bridge_, which is held by reference and so must outlive the runner.
Runner::~Runner() {
  releaseAll();
  bridge_.destroy(text_);
  for (Scale& s : scales_) {
    bridge_.destroy(s.plus);
    bridge_.destroy(s.minus);
  }
}

void Runner::release(Value& v) {
  // Tests the pointer and not the kind: an int or an empty slot may still hold a spare object from
  // an earlier value.
  if (v.obj) bridge_.destroy(v.obj);
  v.obj = nullptr;
  v.kind = Kind::none;
}

void Runner::releaseAll() {
  for (Value& v : globals_) release(v);
  for (auto& frame : frames_)
    for (Value& v : *frame) release(v);
  release(return_value_);
  for (Value* v : {&int_scratch_, &rat_scratch_, &float_scratch_, &wide_scratch_}) release(*v);
}

// May be called again and again on the same runner, as for the lines of a REPL: globals and the
// top frame only grow, so earlier values stay.
void Runner::run(const Unit& unit) {
  if (globals_.size() < program_.global_names.size()) globals_.resize(program_.global_names.size());
  Frame& top = *frames_[0];
  if (top.size() < unit.slot_count) top.resize(unit.slot_count);
  // Taken after the resize, which may have moved the slots.
  locals_ = top.data();
  depth_ = 0;
  char marker = 0;
  // The address of a local marks where the run's stack use begins; callFunction measures its
  // distance from here.
  stack_base_ = reinterpret_cast<uintptr_t>(&marker);
  stack_budget_ = 0;  // asked of the system at the first call only
  startSteps();
  line_.clear();  // what an error left of a line
  for (const auto& s : unit.body) {
    exec(*s);
    // A Ctrl-C that came during the statement's last call into the plug-in,
    // with no step after it to see it, stops the run here.
    if (platform::interruptPending() && platform::takeInterrupt()) fail(s->pos, "interrupted");
  }
}

void Runner::startSteps() {
  steps_left_ = step_limit_;
  tick_.store(0, std::memory_order_relaxed);  // the first step takes the first steps
}

// Takes extra steps for costly work, first from steps_left_, then from those already handed to the
// counter. With 10 left and the counter at 100, a charge of 30 leaves 0 and 80; a charge of 111
// would fail. Without a step limit nothing is charged.
void Runner::charge(const Pos& p, uint64_t steps) {
  if (!step_limit_ || steps == 0) return;
  int32_t tick = tick_.load(std::memory_order_relaxed);
  uint64_t in_tick = tick > 0 ? static_cast<uint64_t>(tick) : 0;
  if (steps > steps_left_ + in_tick) fail(p, "step limit reached");
  if (steps <= steps_left_) {
    steps_left_ -= steps;
    return;
  }
  tick_.store(tick - static_cast<int32_t>(steps - steps_left_), std::memory_order_relaxed);
  steps_left_ = 0;
}

void Runner::nextSteps(const Pos& p) {
  // A Ctrl-C that came while the counter was being written may have lost
  // its zero; the flag stays and is seen here, a few thousand steps later.
  if (platform::takeInterrupt()) fail(p, "interrupted");
  // A limit of 5000 is handed out as 4096 steps and then 904; the look after those finds nothing
  // left and fails.
  int32_t steps = steps_per_look;
  if (step_limit_) {
    if (steps_left_ == 0) fail(p, "step limit reached");
    if (steps_left_ < static_cast<uint64_t>(steps)) steps = static_cast<int32_t>(steps_left_);
    steps_left_ -= static_cast<uint64_t>(steps);
  }
  tick_.store(steps - 1, std::memory_order_relaxed);  // this step is the first of them
}

[[noreturn]] void Runner::fail(const Pos& p, const std::string& message) { throw ScriptError{p, message}; }

// Returns v itself when it holds a value; otherwise the kind of expression decides the message, so
// that a function without a return is named as such.
Value& Runner::need(const Expr& e, Value& v) {
  if (v.kind != Kind::none) return v;
  switch (e.kind) {
    case ExprKind::variable: fail(e.pos, "'" + e.name + "' has no value");
    case ExprKind::call: fail(e.pos, "function '" + e.name + "' returned no value");
    case ExprKind::method: fail(e.pos, "method '" + e.name + "' gives no value");
    default: fail(e.pos, "this gives no value");
  }
}

std::string Runner::describe(const Value& v) const {
  switch (v.kind) {
    case Kind::integer: return "an int";
    case Kind::real: return "a double";
    case Kind::string: return "a string";
    case Kind::object: {
      const ClassInfo* c = bridge_.classOf(v.obj);
      return "a " + (c ? c->name : std::string("object"));
    }
    case Kind::none: break;
  }
  return "nothing";
}

// Writes line_ from position `from` on; what lies before it belongs to an outer print that is not
// finished yet.
void Runner::write(const Pos& p, size_t from) {
  // Cleared first, because a short write need not set errno, and an old value would then give a
  // false reason.
  errno = 0;
  if (std::fwrite(line_.data() + from, 1, line_.size() - from, out_) == line_.size() - from) return;
  int error = errno;
  // Resets the stream's error mark, so that one failed write does not stand against later ones.
  std::clearerr(out_);
  fail(p, std::string("cannot write the output: ") + (error ? std::strerror(error) : "the write failed"));
}

void Runner::keepShown(const Stmt& s, Value& v) {
  // `_`: the value the REPL showed last.
  Value& last = slot(s.target);
  if (&last == &v) return;
  // A temporary can give its object away by a swap; a variable must keep its own, so its value is
  // copied.
  if (s.expr->movable())
    std::swap(last, v);
  else
    copyInto(last, v, s.pos);
}

// What the plug-in printed during a call goes to err_, apart from the script's own output in out_.
void Runner::forwardPrinted() {
  std::string printed = bridge_.takePrinted();
  if (!printed.empty()) std::fputs(printed.c_str(), err_);
}

// --- values ---

void Runner::setString(Value& dst, const char* text) {
  // A string object already in the slot is reused, while a spare of another class has to go first.
  if (!Bridge::isString(dst.obj)) {
    if (dst.obj) bridge_.destroy(dst.obj);
    dst.obj = bridge_.newString(text);
  } else {
    Bridge::setStringText(dst.obj, text);
  }
  dst.kind = Kind::string;
}

// Makes dst an independent copy of src. For an int or a double only kind and number change, so an
// object dst held stays behind as a spare.
void Runner::copyInto(Value& dst, const Value& src, const Pos& p) {
  switch (src.kind) {
    case Kind::integer:
      dst.kind = Kind::integer;
      dst.i = src.i;
      return;
    case Kind::real:
      dst.kind = Kind::real;
      dst.d = src.d;
      return;
    case Kind::string: {
      std::string text = Bridge::stringText(src.obj);
      setString(dst, text.c_str());
      return;
    }
    case Kind::object: {
      // src is passed as an operand so that settings such as the precision are matched before the
      // assignment; a spare with a lower precision would round the copy.
      ZOM_Object* o = prepare(dst, classOf(src), &src, nullptr, p);
      apply(o, Op::assign, src);
      dst.kind = Kind::object;
      setBits(dst, bitsOf(src));
      if (bitsOf(src) > watch_bits_) checkCopy(p, dst, src);
      return;
    }
    case Kind::none: break;
  }
  fail(p, "this has no value");
}

// Zero and the empty string are false. A string is judged by its length and not as a number, so
// "0" is true; a NaN is unequal to 0 and so true as well.
bool Runner::truth(const Expr& e, Value& v) {
  need(e, v);
  switch (v.kind) {
    case Kind::integer: return v.i != 0;
    case Kind::real: return v.d != 0.0;
    case Kind::string: return *Bridge::stringText(v.obj) != 0;
    case Kind::object: return bridge_.operate(v.obj, Op::ne, int32_t{0}) != 0;
    case Kind::none: break;
  }
  return false;
}

const char* Runner::objectText(const Value& v, const Pos& p) {
  const char* text = bridge_.toText(v.obj, text_);
  if (!text) fail(p, noText(v));
  payText(p, text);
  return text;
}

void Runner::printValue(std::string& line, const Value& v, const Pos& p) {
  if (size_limit_) pay(p, 1);
  char number[40];
  switch (v.kind) {
    case Kind::integer:
      std::snprintf(number, sizeof number, "%d", static_cast<int>(v.i));
      line += number;
      return;
    case Kind::real:
      // 17 significant digits are enough to read back the same double, at the price of 0.1 showing
      // as 0.10000000000000001.
      std::snprintf(number, sizeof number, "%.17g", v.d);
      line += number;
      return;
    case Kind::string: line += Bridge::stringText(v.obj); return;
    case Kind::object: line += objectText(v, p); return;
    case Kind::none: return;
  }
}

// --- objects ---

const ClassInfo& Runner::classOf(const Value& v) const {
  // Every object value comes from a registered class's factory.
  return *bridge_.classOf(v.obj);
}

// Gives t an object of class cls, reusing the one it has when the class fits, with settings
// matched to the operands a and b. The object may still hold an old value and t an old kind, so
// the caller must assign a value and set the kind.
ZOM_Object* Runner::prepare(Value& t, const ClassInfo& cls, const Value* a, const Value* b, const Pos& p) {
  ZOM_Object* o = t.obj;
  if (!o || bridge_.classOf(o) != &cls) {
    if (o) bridge_.destroy(o);
    // Emptied before make, because the fail below would otherwise leave a pointer to a destroyed
    // object in the slot.
    t.obj = nullptr;
    t.kind = Kind::none;
    o = bridge_.make(cls);
    if (!o) fail(p, "the plug-in made no " + cls.name);
    t.obj = o;
  }
  setBits(t, unknown_bits);  // until the caller knows better
  adjustSettings(o, cls, a, b);
  return o;
}

// Gives o, for each setting of the class, the largest value found among the operands of that
// class: precisions of 100 and 200 bits give 200. Without such an operand the initial value is
// set, so a reused object does not pass on what an earlier result needed.
void Runner::adjustSettings(ZOM_Object* o, const ClassInfo& cls, const Value* a, const Value* b) {
  for (const ClassInfo::Setting& s : cls.settings) {
    bool any = false;
    int32_t want = 0;
    for (const Value* v : {a, b}) {
      if (!v || v->kind != Kind::object || bridge_.classOf(v->obj) != &cls) continue;
      int32_t x = bridge_.callInt(v->obj, *s.get, 0);
      want = any && want > x ? want : x;
      any = true;
    }
    if (!any) want = s.initial;
    if (bridge_.callInt(o, *s.get, 0) != want) bridge_.callInt(o, *s.set, want);
  }
}

// Hands the operand to the plug-in in the form its kind calls for; strings go as objects. A value
// of kind none calls nothing and answers 0.
int32_t Runner::apply(ZOM_Object* target, Op op, const Value& operand) {
  switch (operand.kind) {
    case Kind::integer: return bridge_.operate(target, op, operand.i);
    case Kind::real: return bridge_.operate(target, op, operand.d);
    case Kind::string:
    case Kind::object: return bridge_.operate(target, op, operand.obj);
    case Kind::none: break;
  }
  return 0;
}

// Must run before the plug-in divides, so that a zero divisor becomes an error at its place. A
// double of -0.0 equals 0.0 and is refused too.
void Runner::checkDivisor(const Pos& at, Op op, const Value& divisor) {
  const char* message = op == Op::div ? "division by zero" : "remainder by zero";
  switch (divisor.kind) {
    case Kind::integer:
      if (divisor.i == 0) fail(at, message);
      return;
    case Kind::real:
      if (divisor.d == 0.0) fail(at, message);
      return;
    case Kind::object:
      if (bridge_.operate(divisor.obj, Op::eq, int32_t{0})) fail(at, message);
      return;
    default: return;
  }
}

// --- operators ---

void Runner::binary(const Pos& p, Op op, Value& a, Value& b, Value& t, bool a_is_temp) {
  // The common cases first, as calls that need no frame here.
  if (a.kind == Kind::object || b.kind == Kind::object) {
    // Powers, and doubles together with objects, need a conversion first and go the longer way
    // through mixedBinary.
    if (op != Op::pow && a.kind != Kind::real && b.kind != Kind::real) return objectBinary(p, op, a, b, t, a_is_temp);
  } else if (a.kind == Kind::integer && b.kind == Kind::integer) {
    return intBinary(p, op, a.i, b.i, t);
  }
  mixedBinary(p, op, a, b, t, a_is_temp);
}

// The order matters: a power takes operands of any kind, then a pair with an object is converted,
// then two plain numbers are computed as doubles. What is left has a string without an object
// beside it.
void Runner::mixedBinary(const Pos& p, Op op, Value& a, Value& b, Value& t, bool a_is_temp) {
  if (op == Op::pow) return power(p, a, b, t);
  if (a.kind == Kind::object || b.kind == Kind::object) return realObjectBinary(p, op, a, b, t, a_is_temp);
  bool a_number = a.kind == Kind::integer || a.kind == Kind::real;
  bool b_number = b.kind == Kind::integer || b.kind == Kind::real;
  if (a_number && b_number)
    return realBinary(p, op, a.kind == Kind::integer ? a.i : a.d, b.kind == Kind::integer ? b.i : b.d, t);
  // Names the operand that is not a number: for 1 + "a" that is the string on the right.
  const Value& odd = a_number ? b : a;
  fail(p, std::string("'") + opText(op) + "' does not apply to " + describe(odd));
}

void Runner::objectBinary(const Pos& p, Op op, Value& a, Value& operand, Value& t, bool a_is_temp) {
  const ClassInfo* ca = a.kind == Kind::object ? bridge_.classOf(a.obj) : nullptr;
  const ClassInfo* cb = operand.kind == Kind::object ? bridge_.classOf(operand.obj) : nullptr;
  const ClassInfo* c = ca;
  // The class of higher priority sets the class of the result, and on a tie the left operand's
  // class wins.
  if (cb && (!ca || cb->priority > ca->priority)) c = cb;
  Value* divisor = &operand;
  if (op == Op::div || op == Op::mod) {
    checkDivisor(p, op, operand);
    if (operand.kind == Kind::integer && operand.i < 0 && c == bigint_) divisor = &divisorFor(*c, op, operand, p);
  }
  Value& b = *divisor;
  if (op == Op::shl || op == Op::shr) checkShift(p, *c, op, a, b);
  // Needs the left operand to be of the deciding class already; otherwise it is first converted
  // into t, and the comparison runs there.
  if (isComparison(op) && ca == c) {
    // A comparison leaves its left operand as it was: no copy needed.
    int32_t answer = apply(a.obj, op, b);
    t.kind = Kind::integer;
    t.i = answer;
    return;
  }
  // Zero means that the quick estimate could not clear the operation. Comparisons give no large
  // result, so they get a value other than zero and skip the estimates.
  uint32_t stored = comparing(op) ? unknown_words : quickStored(op, a, b);
  if (__builtin_expect(stored == 0, 0)) {
    uint32_t words = estimateWords(op, a, b);
    if (words > gate_words_) {
      // The estimate passed the gate, so the operands are measured; only if the new figure is
      // still too large does the operation take the guarded path.
      uint64_t bits = remeasure(op, a, b);
      if (bits > gate_words_ * 64) return guardedBinary(p, op, *c, a, b, t, bits);
      words = static_cast<uint32_t>(bits / 64);
    }
    stored = unknown_words - words;
  }
  if (a_is_temp && ca == c && !isComparison(op)) {
    // The left operand is a temporary no one else reads: take its object
    // over and work on it in place, without the copy.
    std::swap(t, a);
    // t now holds the left operand, so its settings are raised to fit both sides before the
    // operator runs on it.
    adjustSettings(t.obj, *c, &t, &b);
    apply(t.obj, op, b);
    setObjectStored(t, stored);
    return;
  }
  ZOM_Object* o = prepare(t, *c, &a, &b, p);
  apply(o, Op::assign, a);
  int32_t answer = apply(o, op, b);
  if (isComparison(op)) {
    t.kind = Kind::integer;
    t.i = answer;
  } else {
    setObjectStored(t, stored);
  }
}

// Returns b itself unless it is a negative int dividing a BigInt; then it is turned into a BigInt
// in int_scratch_. That slot is shared, so the result holds only until the next such divisor.
Value& Runner::divisorFor(const ClassInfo& cls, Op op, Value& b, const Pos& p) {
  if (&cls != bigint_ || b.kind != Kind::integer || b.i >= 0 || (op != Op::div && op != Op::mod)) return b;
  ZOM_Object* o = prepare(int_scratch_, cls, nullptr, nullptr, p);
  bridge_.operate(o, Op::assign, b.i);
  int_scratch_.kind = Kind::object;
  setBits(int_scratch_, intBits(b.i));
  return int_scratch_;
}

void Runner::bigFrom(Value& t, int64_t n, const Pos& p) {
  if (!bigint_) fail(p, "the result does not fit in an int, and no BigInt class is loaded");
  ZOM_Object* o = prepare(t, *bigint_, nullptr, nullptr, p);
  // n = hi * 2^32 + lo, with 0 <= lo < 2^32, in steps that fit an int.
  int32_t hi = static_cast<int32_t>(n >> 32);
  // The low half is added in two pieces of 16 bits, because a value from 2^31 up would not fit an
  // int. For n = -2147483649, hi is -1 and lo 0x7FFFFFFF: -1 * 65536 + 32767 = -32769, then -32769
  // * 65536 + 65535 = -2147483649.
  uint32_t lo = static_cast<uint32_t>(static_cast<uint64_t>(n) & 0xFFFFFFFFu);
  bridge_.operate(o, Op::assign, hi);
  bridge_.operate(o, Op::shl, int32_t{16});
  bridge_.operate(o, Op::add, static_cast<int32_t>(lo >> 16));
  bridge_.operate(o, Op::shl, int32_t{16});
  bridge_.operate(o, Op::add, static_cast<int32_t>(lo & 0xFFFFu));
  t.kind = Kind::object;
  setBits(t, 64);
}

void Runner::intBinary(const Pos& p, Op op, int32_t a, int32_t b, Value& t) {
  // In 64 bits no sum or product of two ints can overflow, as the largest product is 2^62. Whether
  // the result is still an int is asked once, at the end.
  int64_t x = a, y = b, r = 0;
  switch (op) {
    case Op::add: r = x + y; break;
    case Op::sub: r = x - y; break;
    case Op::mul: r = x * y; break;
    case Op::div:
      // Rounded toward minus infinity, as BigInt divides.
      if (b == 0) fail(p, "division by zero");
      // C++ cuts toward zero, so -7 / 2 gives -3 with remainder -1; the signs differ and the
      // quotient is lowered to -4.
      r = x / y;
      if (x % y != 0 && ((x < 0) != (y < 0))) --r;
      break;
    case Op::mod:
      if (b == 0) fail(p, "remainder by zero");
      // The remainder takes the sign of the divisor, to match the quotient: -7 % 2 gives -1 in
      // C++, and adding 2 makes 1, so that -4 * 2 + 1 = -7.
      r = x % y;
      if (r != 0 && ((r < 0) != (y < 0))) r += y;
      break;
    case Op::shl:
      if (b < 0) fail(p, "negative shift count");
      if (a == 0) {
        r = 0;
      } else if (b < 32) {
        // A product, which is defined for negative x too, and at most 2^31 * 2^31 = 2^62 in size.
        r = x * (int64_t{1} << b);
      } else {
        if (!bigint_) fail(p, "the result does not fit in an int, and no BigInt class is loaded");
        uint64_t bits = intBits(a) + static_cast<uint64_t>(b);
        if (size_limit_ && bits > size_limit_) failLimit(p, "shift", bits);
        if (bits > bounds::result_bits)
          fail(p, "shift refused: the result would have " + std::to_string(bits) + " bits, past the bound of " +
                      std::to_string(bounds::result_bits) + " bits");
        ZOM_Object* o = prepare(t, *bigint_, nullptr, nullptr, p);
        bridge_.operate(o, Op::assign, a);
        bridge_.operate(o, Op::shl, b);
        t.kind = Kind::object;
        setBits(t, bits);
        // a is not 0 and the count is at least 32, so a result that still equals a can only be a
        // refused shift.
        if (bits > watch_bits_ && bridge_.operate(o, Op::eq, a)) fail(p, "shift refused: " + outOfMemory());
        return;
      }
      break;
    case Op::shr:
      if (b < 0) fail(p, "negative shift count");
      // Counts of 32 and more are answered directly, since C++ does not define a shift of 64 bits
      // or more: what remains is the sign, -1 or 0.
      r = b >= 32 ? (x < 0 ? -1 : 0) : (x >> b);
      break;
    case Op::lt: r = x < y; break;
    case Op::le: r = x <= y; break;
    case Op::gt: r = x > y; break;
    case Op::ge: r = x >= y; break;
    case Op::eq: r = x == y; break;
    case Op::ne: r = x != y; break;
    case Op::band: r = x & y; break;
    case Op::bxor: r = x ^ y; break;
    case Op::bor: r = x | y; break;
    case Op::land: r = a && b; break;
    case Op::lor: r = a || b; break;
    case Op::assign: r = y; break;
    case Op::negate: r = -x; break;
    case Op::pow: return intPower(p, a, b, t);
  }
  if (fitsInt(r)) {
    t.kind = Kind::integer;
    t.i = static_cast<int32_t>(r);
  } else {
    bigFrom(t, r, p);
  }
}

void Runner::realBinary(const Pos& p, Op op, double a, double b, Value& t) {
  double r = 0.0;
  switch (op) {
    case Op::add: r = a + b; break;
    case Op::sub: r = a - b; break;
    case Op::mul: r = a * b; break;
    case Op::div:
      if (b == 0.0) fail(p, "division by zero");
      r = a / b;
      break;
    case Op::mod:
      if (b == 0.0) fail(p, "remainder by zero");
      // fmod takes the sign of the dividend, so it is corrected as for ints: -7.5 and 2 give -1.5,
      // then 0.5.
      r = std::fmod(a, b);
      if (r != 0.0 && ((r < 0) != (b < 0))) r += b;
      break;
    case Op::lt: case Op::le: case Op::gt: case Op::ge: case Op::eq: case Op::ne: {
      bool c = op == Op::lt ? a < b : op == Op::le ? a <= b : op == Op::gt ? a > b
             : op == Op::ge ? a >= b : op == Op::eq ? a == b : a != b;
      t.kind = Kind::integer;
      t.i = c;
      return;
    }
    default: fail(p, std::string("'") + opText(op) + "' needs ints or objects, not a double");
  }
  t.kind = Kind::real;
  t.d = r;
}

void Runner::negate(const Pos& p, Value& a, Value& t) {
  switch (a.kind) {
    case Kind::integer:
      // 2147483648 does not fit an int, so negating the smallest int gives a BigInt.
      if (a.i == INT32_MIN) return bigFrom(t, -int64_t{INT32_MIN}, p);
      t.kind = Kind::integer;
      t.i = -a.i;
      return;
    case Kind::real:
      t.kind = Kind::real;
      t.d = -a.d;
      return;
    case Kind::object: {
      ZOM_Object* o = prepare(t, classOf(a), &a, nullptr, p);
      apply(o, Op::assign, a);
      t.kind = Kind::object;
      setBits(t, bitsOf(a));
      // Checked before the sign changes, because afterwards the two values differ anyway. The
      // negation runs on the copy in t, so a variable keeps its value.
      if (bitsOf(a) > watch_bits_) checkCopy(p, t, a);
      bridge_.operate(o, Op::negate, int32_t{0});
      return;
    }
    default: fail(p, "'-' does not apply to " + describe(a));
  }
}

// --- the tree ---

Value& Runner::eval(const Expr& e) {
  switch (e.kind) {
    // The reference leads into the tree itself: a write through it would change the constant for
    // each later evaluation.
    case ExprKind::constant: return const_cast<Value&>(e.constant);
    case ExprKind::variable: {
      Value& v = slot(e.var);
      if (v.kind == Kind::none) fail(e.pos, "'" + e.name + "' has no value");
      return v;
    }
    case ExprKind::binary: {
      Value& a = operand(*e.left);
      Value& b = operand(*e.right);
      Value& t = temp(e.temp);
      // The last argument tells binary that the left value is a temporary, whose object may be
      // taken over.
      binary(e.pos, e.op, a, b, t, e.left->movable());
      return t;
    }
    case ExprKind::logical: {
      bool l = truth(*e.left, eval(*e.left));
      // The right side is evaluated only when the left one does not settle the answer, and the
      // result is 0 or 1, not one of the operands.
      bool r = e.op == Op::land ? l && truth(*e.right, eval(*e.right)) : l || truth(*e.right, eval(*e.right));
      Value& t = temp(e.temp);
      t.kind = Kind::integer;
      t.i = r;
      return t;
    }
    case ExprKind::negate: {
      Value& a = need(*e.left, eval(*e.left));
      Value& t = temp(e.temp);
      negate(e.pos, a, t);
      return t;
    }
    case ExprKind::logical_not: {
      bool v = truth(*e.left, eval(*e.left));
      Value& t = temp(e.temp);
      t.kind = Kind::integer;
      t.i = !v;
      return t;
    }
    case ExprKind::call: callFunction(e, temp(e.temp)); return temp(e.temp);
    case ExprKind::method: callMethod(e, temp(e.temp)); return temp(e.temp);
    case ExprKind::construct: construct(e, temp(e.temp)); return temp(e.temp);
    case ExprKind::builtin: builtin(e, temp(e.temp)); return temp(e.temp);
  }
  fail(e.pos, "unknown expression");
}

// Stops at the first statement that breaks, continues or returns, and hands that on for the loop
// or call around it to act on.
Runner::Flow Runner::execBlock(const Block& block) {
  for (const auto& s : block) {
    Flow f = exec(*s);
    if (f != Flow::normal) return f;
  }
  return Flow::normal;
}

SHELL_INLINE void Runner::applyInPlace(const Stmt& s, Value& x, Value& b) {
  uint32_t words = estimateWords(s.op, x, b);
  uint64_t bits = 0;
  if (__builtin_expect(words > gate_words_, 0)) {
    bits = remeasure(s.op, x, b);
    // unknown_words serves as a mark above the gate, which sends the operation to the guarded path
    // below.
    words = bits > gate_words_ * 64 ? unknown_words : static_cast<uint32_t>(bits / 64);
  }
  if (__builtin_expect(words <= gate_words_, 1)) {
    apply(x.obj, s.op, b);
    setWords(x, words);
    return;
  }
  // Large enough to be refused: on a copy, which shows whether it was.
  Value& t = temp(s.temp);
  guardedBinary(s.op_pos, s.op, *bridge_.classOf(x.obj), x, b, t, bits);
  // Swapped only after success: a refusal throws before this line, and x keeps its old value.
  std::swap(x, t);
}

Runner::Flow Runner::exec(const Stmt& s) {
  step(s.pos);
  switch (s.kind) {
    case StmtKind::expr: {
      Value& v = eval(*s.expr);
      if (s.show && v.kind != Kind::none) {
        line_.clear();
        printValue(line_, v, s.expr->pos);
        line_ += '\n';
        write(s.pos);
        line_.clear();
        keepShown(s, v);
      }
      return Flow::normal;
    }
    case StmtKind::assign: {
      Value& v = operand(*s.expr);
      Value& dst = slot(s.target);
      // With x = x both names are the same slot, and there is nothing to copy.
      if (&v == &dst) return Flow::normal;
      if (s.expr->movable())
        std::swap(dst, v);  // the temporary's object becomes the variable's, and the old one a spare
      else
        copyInto(dst, v, s.pos);
      return Flow::normal;
    }
    case StmtKind::op_assign: {
      Value& x = slot(s.target);
      if (x.kind == Kind::none) fail(s.pos, "'" + s.name + "' has no value");
      Value& y = operand(*s.expr);
      if (x.kind == Kind::object) {
        // The common cases first: a positive int or an object of x's class,
        // with an operator but a shift, whose result stays under the gate.
        if (__builtin_expect((y.kind == Kind::integer && y.i > 0) ||
                                 (y.kind == Kind::object && Bridge::sameClass(y.obj, x.obj)),
                             1)) {
          if (uint32_t stored = quickStored(s.op, x, y)) {
            if (y.kind == Kind::integer) {
              bridge_.operate(x.obj, s.op, y.i);
            } else {
              // A positive int needs no test for zero, an object does.
              if (s.op == Op::div || s.op == Op::mod) checkDivisor(s.op_pos, s.op, y);
              bridge_.operate(x.obj, s.op, y.obj);
            }
            setObjectStored(x, stored);
            return Flow::normal;
          }
        }
        // In place when the result is of x's class: a double makes a
        // BigInt a BigFloat, and takes part in arithmetic only, as an
        // object of x's class; a BigInt takes a negative int divisor as a
        // BigInt.
        if (__builtin_expect(y.kind == Kind::real, 0)) {
          if (&classOf(x) != bigint_ && isArithmetic(s.op)) {
            if (s.op == Op::div) checkDivisor(s.op_pos, s.op, y);
            applyInPlace(s, x, exactly(y.d, classOf(x), s.op_pos));
            return Flow::normal;
          }
        } else if (y.kind != Kind::object || Bridge::sameClass(y.obj, x.obj) ||
                   bridge_.classOf(y.obj)->priority <= bridge_.classOf(x.obj)->priority) {
          if (s.op == Op::div || s.op == Op::mod) {
            checkDivisor(s.op_pos, s.op, y);
            if (__builtin_expect(y.kind == Kind::integer && y.i < 0, 0)) {
              applyInPlace(s, x, divisorFor(classOf(x), s.op, y, s.op_pos));
              return Flow::normal;
            }
          }
          if (s.op == Op::shl || s.op == Op::shr) checkShift(s.op_pos, *bridge_.classOf(x.obj), s.op, x, y);
          applyInPlace(s, x, y);
          return Flow::normal;
        }
      }
      Value& t = temp(s.temp);
      // x is passed as no temporary, so that it keeps its value if the operation fails; the result
      // replaces it by the swap.
      binary(s.op_pos, s.op, x, y, t, false);
      std::swap(x, t);
      return Flow::normal;
    }
    case StmtKind::print: {
      // An item may call a function that prints: its line goes after ours
      // in the buffer, is written from there and taken off again.
      size_t start = line_.size();
      for (size_t i = 0; i < s.items.size(); ++i) {
        Value& v = need(*s.items[i], eval(*s.items[i]));
        if (i) line_ += ' ';
        printValue(line_, v, s.items[i]->pos);
      }
      line_ += '\n';
      write(s.pos, start);
      line_.resize(start);
      return Flow::normal;
    }
    case StmtKind::if_:
      if (truth(*s.expr, eval(*s.expr))) return execBlock(s.body);
      return execBlock(s.else_body);
    case StmtKind::while_:
      while (truth(*s.expr, eval(*s.expr))) {
        // Each round pays a step, so that a loop with an empty body still meets the step limit and
        // Ctrl-C.
        step(s.pos);
        Flow f = execBlock(s.body);
        if (f == Flow::break_loop) break;
        if (f == Flow::return_value) return f;
      }
      return Flow::normal;
    case StmtKind::for_: {
      Value& a = need(*s.expr, eval(*s.expr));
      if (a.kind != Kind::integer) fail(s.expr->pos, "a range runs over ints, and this is " + describe(a));
      // Taken out before the second bound is evaluated, because that may change the variable a
      // refers to.
      int32_t from = a.i;
      Value& b = need(*s.expr2, eval(*s.expr2));
      if (b.kind != Kind::integer) fail(s.expr2->pos, "a range runs over ints, and this is " + describe(b));
      int32_t to = b.i;
      // The upper end is left out: from 0 to 3 the body runs for 0, 1 and 2. The count is kept in
      // k and written to the variable each round, so a body that assigns to the variable does not
      // change the number of rounds.
      for (int64_t k = from; k < to; ++k) {
        Value& i = slot(s.target);
        i.kind = Kind::integer;
        i.i = static_cast<int32_t>(k);
        step(s.pos);
        Flow f = execBlock(s.body);
        if (f == Flow::break_loop) break;
        if (f == Flow::return_value) return f;
      }
      return Flow::normal;
    }
    case StmtKind::break_: return Flow::break_loop;
    case StmtKind::continue_: return Flow::continue_loop;
    case StmtKind::return_: {
      if (!s.expr) {
        return_value_.kind = Kind::none;
        return Flow::return_value;
      }
      Value& v = need(*s.expr, eval(*s.expr));
      // A local variable ends with the call, so its object can be moved out like a temporary's. A
      // global lives on and is copied.
      bool dying = s.expr->movable() || (s.expr->kind == ExprKind::variable && !s.expr->var.global);
      if (dying)
        std::swap(return_value_, v);
      else
        copyInto(return_value_, v, s.pos);
      return Flow::return_value;
    }
  }
  return Flow::normal;
}

// --- calls ---

void Runner::callFunction(const Expr& e, Value& t) {
  step(e.pos);
  if (e.function >= program_.functions.size() || !program_.functions[e.function])
    fail(e.pos, "function '" + e.name + "' is not defined");
  const Function& f = *program_.functions[e.function];
  if (e.args.size() != f.param_count)
    fail(e.pos, "function '" + e.name + "' takes " + plural(f.param_count, "argument") + ", given " +
                    std::to_string(e.args.size()));
  char marker = 0;
  uintptr_t here = reinterpret_cast<uintptr_t>(&marker);
  // Taken as a distance, so it holds whichever way the stack grows.
  uintptr_t used = stack_base_ > here ? stack_base_ - here : here - stack_base_;
  if (!stack_budget_) {
    // The system is asked at the first call of a run. It tells the room below this point, so what
    // the run has used already is added to get the room below its start.
    size_t room = platform::stackRoom(&marker);
    stack_budget_ = stackBudget(room ? room + used : 0);
  }
  if (used > stack_budget_ || depth_ + 1 >= max_depth)
    fail(e.pos, "calls nested too deeply (a recursion without end?)");
  Value* args[max_arguments];
  // The arguments are evaluated before the new frame is filled: they read the caller's locals, and
  // a call among them uses the same frame at depth_ + 1.
  for (size_t i = 0; i < e.args.size() && i < max_arguments; ++i) args[i] = &need(*e.args[i], eval(*e.args[i]));

  if (frames_.size() <= depth_ + 1) frames_.push_back(std::make_unique<Frame>());
  Frame& frame = *frames_[depth_ + 1];
  if (frame.size() < f.slot_count) frame.resize(f.slot_count);
  // Leaving the call, by return or by error, empties its frame; the objects
  // stay as spares for the next call at this depth.
  struct Leave {
    Runner& r;
    Frame& frame;
    uint32_t count;
    Value* caller;
    ~Leave() {
      for (uint32_t k = 0; k < count; ++k) frame[k].kind = Kind::none;
      r.locals_ = caller;
      --r.depth_;
    }
  } leave{*this, frame, f.slot_count, locals_};
  // Raised only once the guard above exists, so that its decrement is matched even when copying an
  // argument fails.
  ++depth_;
  for (size_t i = 0; i < f.param_count; ++i) {
    if (e.args[i]->movable())
      std::swap(frame[i], *args[i]);
    else
      copyInto(frame[i], *args[i], e.args[i]->pos);
  }
  locals_ = frame.data();
  return_value_.kind = Kind::none;
  // A body that ends without a return gives no value; that is an error only where the caller needs
  // one.
  if (execBlock(f.body) != Flow::return_value) return_value_.kind = Kind::none;
  std::swap(t, return_value_);
}

void Runner::callMethod(const Expr& e, Value& t) {
  Value& receiver = need(*e.left, eval(*e.left));
  if (receiver.kind != Kind::object) fail(e.pos, describe(receiver) + " has no methods");
  const ClassInfo* c = bridge_.classOf(receiver.obj);
  const Method* m = e.cached_method;
  // The tree remembers the last class and method found at this place, so that a loop looks the
  // name up once. A receiver of another class replaces the pair.
  if (e.cached_class != c) {
    m = c->method(e.name);
    if (!m) fail(e.pos, c->name + " has no method '" + e.name + "'; its methods: " + c->methodList());
    e.cached_class = c;
    e.cached_method = m;
  }
  auto full = [&] { return c->name + "." + m->name; };
  if (e.args.size() != m->param_count)
    fail(e.pos, full() + " takes " + plural(m->param_count, "argument") + ", given " + std::to_string(e.args.size()));
  if (m->result == Result::unsupported)
    fail(e.pos, full() + " answers in a way the shell cannot take (return type " + std::to_string(m->return_type) + ")");
  Argument args[max_arguments];
  // A method may change its receiver and its object arguments (swap) as it
  // likes: their sizes are unknown from here on.
  setBits(receiver, unknown_bits);
  for (size_t i = 0; i < e.args.size(); ++i) {
    Value& v = operand(*e.args[i]);
    if (v.kind == Kind::object) setBits(v, unknown_bits);
    if (m->params[i] == Param::integer) {
      if (v.kind != Kind::integer)
        fail(e.args[i]->pos, "argument " + std::to_string(i + 1) + " of " + full() + " must be an int, not " + describe(v));
      args[i].i = v.i;
    } else if (m->params[i] == Param::object) {
      if (v.kind != Kind::object && v.kind != Kind::string)
        fail(e.args[i]->pos,
             "argument " + std::to_string(i + 1) + " of " + full() + " must be an object or a string, not " + describe(v));
      // The object itself is passed and not a copy, so changes the method makes reach the script's
      // variable.
      args[i].object = v.obj;
    } else {
      fail(e.args[i]->pos, "argument " + std::to_string(i + 1) + " of " + full() + " has a type the shell cannot pass");
    }
  }
  Answer a = bridge_.call(receiver.obj, *m, args);
  forwardPrinted();
  takeAnswer(e, a, t);
  // The size after a method call cannot be estimated beforehand, so receiver and answer are held
  // to the limit afterwards.
  if (size_limit_) {
    checkLimit(e.pos, receiver);
    if (t.kind == Kind::object) checkLimit(e.pos, t);
  }
}

// Moves a method's answer into t. An owned object is taken over and replaces the one in t, while
// one still owned elsewhere is copied and left alone.
void Runner::takeAnswer(const Expr& e, Answer& a, Value& t) {
  switch (a.kind) {
    case Answer::Kind::integer:
      t.kind = Kind::integer;
      t.i = a.i;
      return;
    case Answer::Kind::real:
      t.kind = Kind::real;
      t.d = a.d;
      return;
    case Answer::Kind::string:
      if (a.owned && Bridge::isString(a.object)) {
        if (t.obj) bridge_.destroy(t.obj);
        t.obj = a.object;
        t.kind = Kind::string;
      } else {
        // Copied out before the object that holds the text is destroyed.
        std::string text = Bridge::stringText(a.object);
        if (a.owned) bridge_.destroy(a.object);
        setString(t, text.c_str());
      }
      return;
    case Answer::Kind::object: {
      const ClassInfo* c = bridge_.classOf(a.object);
      if (!c) {
        // Destroyed before the throw, as no slot holds the object yet and nothing else would free
        // it.
        if (a.owned) bridge_.destroy(a.object);
        fail(e.pos, "method '" + e.name + "' gave an object of a class the shell does not know");
      }
      if (a.owned) {
        if (t.obj) bridge_.destroy(t.obj);
        t.obj = a.object;
        t.kind = Kind::object;
        setBits(t, unknown_bits);
      } else {
        Value borrowed;
        borrowed.kind = Kind::object;
        borrowed.obj = a.object;
        copyInto(t, borrowed, e.pos);
      }
      return;
    }
    case Answer::Kind::none: break;
  }
  t.kind = Kind::none;
}

void Runner::construct(const Expr& e, Value& t) {
  Value& v = need(*e.args[0], eval(*e.args[0]));
  if (v.kind == Kind::real) refuseNonFinite(v.d, *e.cls, e.args[0]->pos);
  // 0 stands for "no precision given", which is why a precision of 0 in the script is refused
  // below.
  int32_t bits = 0;
  if (e.args.size() == 2) {
    Value& b = need(*e.args[1], eval(*e.args[1]));
    if (b.kind != Kind::integer) fail(e.args[1]->pos, "the precision is an int number of bits, not " + describe(b));
    if (b.i <= 0) fail(e.args[1]->pos, "the precision must be at least 1 bit");
    checkPrecision(e.args[1]->pos, b.i);
    bits = b.i;
  }
  // Made without operands, so the settings start at their initial values. The precision has to be
  // set before the value is assigned, or the value would be rounded to the old one.
  ZOM_Object* o = prepare(t, *e.cls, nullptr, nullptr, e.pos);
  int32_t precision = 0;
  for (const ClassInfo::Setting& s : e.cls->settings) {
    if (s.set->name != "setPrecision") continue;
    if (bits) bridge_.callInt(o, *s.set, bits);
    // The plug-in may round a precision up; one it refuses leaves the
    // object's as it was, below what was asked.
    precision = bridge_.callInt(o, *s.get, 0);
    if (precision < bits) fail(e.args[1]->pos, "precision " + std::to_string(bits) + " refused by the plug-in");
  }
  t.kind = Kind::object;
  if (v.kind == Kind::string) {
    assignText(e, *e.cls, o, v);
  } else {
    // An int, a double or an object of another class is converted by the plug-in's own assignment.
    apply(o, Op::assign, v);
    // A float's value as a fraction or an integer may be as large as its exponent.
    bool from_float = v.kind == Kind::object && classOf(v).family == Family::floating;
    setBits(t, from_float && e.cls->family != Family::floating ? unknown_bits : sizeOf(v));
    if (v.kind == Kind::object && Bridge::sameClass(v.obj, o) && bitsOf(v) > watch_bits_) checkCopy(e.pos, t, v);
  }
  // A float's size is the precision it really got, whatever the size of the value or text it was
  // made from.
  if (e.cls->family == Family::floating && precision > 0) setBits(t, static_cast<uint64_t>(precision));
  if (size_limit_) paySize(e.pos, bitsOf(t));
}

}  // namespace shell
