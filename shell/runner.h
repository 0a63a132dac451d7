// The runner: walks the tree. Names are slots (globals, or locals of the
// running frame); each value-making node writes into its own temporary slot,
// whose object is made once and reassigned on later runs, so that a loop in
// its steady state allocates nothing. An assignment takes a temporary over
// by exchanging objects, and `x op= y` works on x's object in place.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "shell/diagnostics.h"
#include "shell/sizes.h"
#include "shell/tree.h"
#include "shell/values.h"

class ZOM_Object;

namespace shell {

class Bridge;
struct ClassInfo;
struct MathClasses;

// The reason of a refusal below every other bound.
std::string outOfMemory();

class Runner {
 public:
  // `step_limit`: the steps one run may take (0: no limit); `size_limit`:
  // the most bits an operation may give a number, below the plug-in's own
  // bounds (0: those alone).
  Runner(Bridge& bridge, Program& program, std::FILE* out, std::FILE* err, uint64_t step_limit,
         uint64_t size_limit = 0);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Runs a compiled unit; throws ScriptError at the first error.
  void run(const Unit& unit);
  // A global's value (none before it is first assigned).
  const Value* global(uint32_t index) const { return index < globals_.size() ? &globals_[index] : nullptr; }
  // Releases every object the runner holds (globals, frames, spares).
  void releaseAll();
  // The steps left before the runner next looks at its budget and for
  // Ctrl-C; platform::catchInterrupts zeroes it to make it look at once.
  std::atomic<int32_t>& tick() { return tick_; }

 private:
  enum class Flow { normal, break_loop, continue_loop, return_value };
  using Frame = std::vector<Value>;

  Flow execBlock(const Block& block);
  Flow exec(const Stmt& s);
  Value& eval(const Expr& e);

  Value& slot(const Slot& s) { return s.global ? globals_[s.index] : locals_[s.index]; }
  Value& temp(uint32_t index) { return locals_[index]; }
  Value& need(const Expr& e, Value& v);
  // An operand's value: constants and variables without a call, the rest
  // through eval; never nothing.
  Value& operand(const Expr& e) {
    if (e.kind == ExprKind::constant) return const_cast<Value&>(e.constant);
    if (e.kind == ExprKind::variable) {
      Value& v = slot(e.var);
      if (v.kind != Kind::none) return v;
    }
    return need(e, eval(e));
  }
  [[noreturn]] void fail(const Pos& p, const std::string& message);

  // One step: a statement, a pass of a loop or a call. The hot path is one
  // decrement and test; every few thousand steps (or at once after Ctrl-C)
  // the runner looks at the budget and for an interrupt.
  void step(const Pos& p) {
    int32_t left = tick_.load(std::memory_order_relaxed) - 1;
    tick_.store(left, std::memory_order_relaxed);
    if (__builtin_expect(left < 0, 0)) nextSteps(p);
  }
  void nextSteps(const Pos& p);
  void startSteps();
  // Counts `steps` more at once, for a built-in function whose work is worth
  // that many (only a step limit sees it).
  void charge(const Pos& p, uint64_t steps);

  // Values.
  void release(Value& v);
  void copyInto(Value& dst, const Value& src, const Pos& p);
  void setString(Value& dst, const char* text);
  bool truth(const Expr& e, Value& v);
  void printValue(std::string& line, const Value& v, const Pos& p);
  // An object's text form into text_; an error when it gives none.
  const char* objectText(const Value& v, const Pos& p);
  std::string describe(const Value& v) const;

  // Objects.
  const ClassInfo& classOf(const Value& v) const;
  // Makes `t` hold an object of `cls`, reusing the one it has when it is of
  // that class; its settings follow `a` and `b` (operands of that class) or
  // the class's defaults.
  ZOM_Object* prepare(Value& t, const ClassInfo& cls, const Value* a, const Value* b, const Pos& p);
  // The settings of `o` (of class cls): the largest of a's and b's of that
  // class, or the class's defaults.
  void adjustSettings(ZOM_Object* o, const ClassInfo& cls, const Value* a, const Value* b);
  // One operator call; the answer of a comparison (0 otherwise).
  int32_t apply(ZOM_Object* target, Op op, const Value& operand);
  // Division or remainder by zero is an error, checked before the call.
  void checkDivisor(const Pos& at, Op op, const Value& divisor);

  // Refusals (refusals.cpp): what the plug-in refuses without a word, found
  // by the shell and made an error at its place.
  // A shift count the class refuses, before the call.
  void checkShift(const Pos& p, const ClassInfo& c, Op op, const Value& a, const Value& count);
  // `a op b` whose estimated result passes gate_words_: the operands' sizes
  // measured again, and the new estimate.
  uint64_t remeasure(Op op, Value& a, Value& b);
  void measure(Value& v);
  // A power of two above |integer| (a BigInt), or unknown_bits.
  uint64_t powerAbove(ZOM_Object* integer);
  // Whether |o| < 2^k, o a BigInt.
  bool below(ZOM_Object* o, uint64_t k);
  // Whether |o| >= 2^k, o a BigInt, for a k at a bound: at the cost of a
  // copy of o, where below() would keep a number of k bits.
  bool atLeastPower(ZOM_Object* o, uint64_t k);
  // A large `a op b` in class c into t, on a copy of a, then checked for a
  // refusal (the result left as a where it had to change).
  void guardedBinary(const Pos& p, Op op, const ClassInfo& c, Value& a, Value& b, Value& t, uint64_t estimate);
  // The bounds of a large `a op b` that the result cannot show: a precision
  // past a BigFloat's division or product bound, a BigInt's quotient.
  void checkBeforeCall(const Pos& p, Op op, const ClassInfo& c, Value& a, Value& b);
  bool leftAlone(Family f, Op op, const Value& a, const Value& b);
  std::string refusal(const ClassInfo& c, Op op, const Value& a, const Value& b, uint64_t estimate) const;
  // A large copy that did not take.
  void checkCopy(const Pos& p, const Value& dst, const Value& src);
  // A precision the plug-in would refuse, before it is set.
  void checkPrecision(const Pos& p, int64_t bits);
  // Construction from a text: white space around it dropped, a refused
  // text an error.
  void assignText(const Expr& e, const ClassInfo& c, ZOM_Object* o, const Value& text);
  std::string textRefusal(const ClassInfo& c, ZOM_Object* o, const std::string& text);
  // Why an object gave no text form in `radix` (0: its own): the bound it
  // is past, where the shell can tell, or what it may be.
  std::string noText(const Value& v, int32_t radix = 0);
  // Under a size limit: after a method, a number past it is an error.
  void checkLimit(const Pos& p, Value& v);
  [[noreturn]] void failLimit(const Pos& p, const char* what, uint64_t bits);
  // Under a size limit, large work pays steps, so that the step limit
  // bounds the work too: an operation one, and one for each watch_bits_ of its size,
  // a text one for each 256 characters.
  void pay(const Pos& p, uint64_t steps) {
    for (; steps > 0; --steps) step(p);
  }
  void paySize(const Pos& p, uint64_t bits) { pay(p, 1 + (bits < size_limit_ ? bits : size_limit_) / watch_bits_); }
  void payText(const Pos& p, const char* text) {
    if (size_limit_) pay(p, std::strlen(text) / 256);
  }

  // Operators.
  // `a_is_temp`: a is the temporary of the left operand's node, which the
  // operator may take over.
  void binary(const Pos& p, Op op, Value& a, Value& b, Value& t, bool a_is_temp);
  // The rest: powers, doubles, and operands an operator does not apply to.
  void mixedBinary(const Pos& p, Op op, Value& a, Value& b, Value& t, bool a_is_temp);
  void objectBinary(const Pos& p, Op op, Value& a, Value& b, Value& t, bool a_is_temp);
  void intBinary(const Pos& p, Op op, int32_t a, int32_t b, Value& t);
  void realBinary(const Pos& p, Op op, double a, double b, Value& t);
  void bigFrom(Value& t, int64_t n, const Pos& p);
  void negate(const Pos& p, Value& a, Value& t);
  // A BigInt divides by a negative int as by the BigInt of it, so that `/`
  // and `%` floor for every integer: the divisor to use with `cls`.
  Value& divisorFor(const ClassInfo& cls, Op op, Value& b, const Pos& p);
  // `x op= y` on x's object, with b for y; large ones checked (runner.cpp
  // only).
  inline void applyInPlace(const Stmt& s, Value& x, Value& b);

  // A double that meets an object (double_operands.cpp): made exactly into
  // an object of the result's class first.
  void realObjectBinary(const Pos& p, Op op, Value& a, Value& b, Value& t, bool a_is_temp);
  int32_t compareWithReal(Op op, const Value& object, double d, const Pos& p);
  // d exactly as an object of `cls` (BigRat or BigFloat), in a scratch
  // value of the runner's; an error for NaN and the infinities.
  Value& exactly(double d, const ClassInfo& cls, const Pos& p);
  // A BigInt as a BigFloat of `bits` precision, exactly.
  Value& widened(const Value& bigint, int32_t bits, const Pos& p);
  void refuseNonFinite(double d, const ClassInfo& cls, const Pos& p);
  void setPrecision(ZOM_Object* o, int32_t bits);
  void setDigits(ZOM_Object* o, int32_t digits);
  int32_t precisionOf(ZOM_Object* o);
  // log2 of a BigInt's magnitude, or the sum for a BigRat's two parts,
  // from the hexadecimal text form (0 for 0).
  double log2Size(const Value& v, const Pos& p);
  // Whether a BigInt lies within an int, for getInt to read (false
  // without getInt).
  bool withinInt(const Value& bigint);
  // log2 |v| of a BigFloat other than 0, to about 53 bits.
  double log2Of(const Value& v, const Pos& p);

  // `a ** b` (power.cpp).
  void power(const Pos& p, Value& a, Value& b, Value& t);
  int64_t exponentOf(const Pos& p, const Value& b);
  void intPower(const Pos& p, int32_t base, int64_t e, Value& t);
  void objectPower(const Pos& p, Value& a, int64_t e, Value& t);
  // acc, holding base^1 (or its reciprocal), becomes base^e (its
  // reciprocal) by squaring: `by` is mul (div) with `base`.
  void raise(ZOM_Object* acc, uint32_t e, Op by, const Value& base);
  void forwardPrinted();
  // line_ from `from` on to the output; an error at p when it cannot be
  // written.
  void write(const Pos& p, size_t from = 0);
  // A value the REPL showed becomes `_` (s.target).
  void keepShown(const Stmt& s, Value& v);

  // Calls.
  void callFunction(const Expr& e, Value& t);
  void callMethod(const Expr& e, Value& t);
  void construct(const Expr& e, Value& t);
  void builtin(const Expr& e, Value& t);
  void mathBuiltin(const Expr& e, Value& t);  // math_builtins.cpp
  void takeAnswer(const Expr& e, struct Answer& a, Value& t);

  Bridge& bridge_;
  Program& program_;
  std::FILE* out_;
  std::FILE* err_;
  std::vector<Value> globals_;
  std::vector<std::unique_ptr<Frame>> frames_;  // frames_[0]: the top level's temporaries
  Value* locals_ = nullptr;
  size_t depth_ = 0;
  Value return_value_;
  ZOM_Object* text_ = nullptr;  // the host string objects write their text into
  std::string line_;
  const ClassInfo* bigint_ = nullptr;
  const ClassInfo* bigrat_ = nullptr;
  const ClassInfo* bigfloat_ = nullptr;
  const Method* get_int_ = nullptr;  // BigInt's getInt, for an exponent
  // Operands the runner makes for an operator: a BigInt divisor, and a
  // double as a BigRat or a BigFloat.
  Value int_scratch_, rat_scratch_, float_scratch_, wide_scratch_;
  std::unique_ptr<MathClasses> math_;  // made at the first call of the math library
  uintptr_t stack_base_ = 0;
  uintptr_t stack_budget_ = 0;
  std::atomic<int32_t> tick_{0};
  uint64_t step_limit_ = 0;
  uint64_t steps_left_ = 0;  // of the limit, beyond those in tick_
  uint64_t size_limit_ = 0;
  uint64_t watch_bits_ = 0;  // sizes above it are large: measured, checked, paid for
  uint32_t gate_words_ = 0;  // results above it go the checked way
  // The least sum of two operands' stored sizes (sizes.h) whose estimate
  // stays under the gate: above 2 unknown_words when every result is checked.
  uint32_t quick_room_ = 2 * unknown_words + 1;
  // The stored size of `a op b` (a an object, b an object or an int, op no
  // shift) when its estimate stays under the gate; 0 (unknown) otherwise, and
  // then the estimate takes the slow way.
  uint32_t quickStored(Op op, const Value& a, const Value& b) const {
    if (op == Op::shl || op == Op::shr) return 0;
    uint32_t sum = storedOperand(a) + storedOperand(b);
    return sum >= quick_room_ ? sum - unknown_words - 1 : 0;
  }
  struct Scale {
    uint64_t k;
    ZOM_Object* plus;  // 2^k and -2^k, BigInts
    ZOM_Object* minus;
  };
  std::vector<Scale> scales_;
};

}  // namespace shell
