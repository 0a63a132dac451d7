// The tree that the parser builds and the runner walks. Every name is
// already a slot here: a global, or a local of the running function's frame;
// every node that makes a value has a temporary slot of its own in the frame,
// which keeps its object from one run of the statement to the next.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/diagnostics.h"
#include "shell/values.h"

namespace shell {

struct ClassInfo;
struct Method;

// The operators of the language, and the two that only the runner applies
// (assign, negate). The bridge maps each to the plug-in's operator code, but
// for pow, which has none: the runner computes it by multiplying.
// ORDER OP: bridge.h (codeOf) and parser.cpp (opText) follow this order.
enum class Op : uint8_t { add, sub, mul, div, mod, shl, shr, lt, le, gt, ge, eq, ne, band, bxor, bor, land, lor,
                          assign, negate, pow };

const char* opText(Op op);
bool isComparison(Op op);
bool isArithmetic(Op op);  // + - * /

struct Slot {
  bool global = false;
  uint32_t index = 0;
};

enum class Builtin : uint8_t { save, load, read, classname, digits, time,
                               // the math library (math_library.h)
                               abs, min, max, sign, gcd, lcm, powmod, isqrt, factorial, binomial, isprime,
                               floor, ceil, round, trunc, num, den, sqrt, exp, log, sin, cos, atan, pi, e };

enum class ExprKind : uint8_t { constant, variable, binary, logical, negate, logical_not, call, method, construct, builtin };

struct Expr {
  ExprKind kind;
  Pos pos;
  Value constant;   // constant: its value (an object is owned by the program)
  Slot var;         // variable
  std::string name; // variable, method or function name, for messages
  Op op = Op::add;  // binary, logical
  std::unique_ptr<Expr> left, right;        // operands; the receiver of a method
  std::vector<std::unique_ptr<Expr>> args;  // call, method, construct, builtin
  uint32_t temp = 0;                        // the node's own local slot
  uint32_t function = 0;                    // call
  const ClassInfo* cls = nullptr;           // construct
  Builtin builtin = Builtin::time;
  // Method lookup, done once per receiver class and remembered.
  mutable const ClassInfo* cached_class = nullptr;
  mutable const Method* cached_method = nullptr;

  // Whether the node's value is its own temporary, which an assignment may
  // take over instead of copying.
  bool movable() const { return kind != ExprKind::constant && kind != ExprKind::variable; }
};

enum class StmtKind : uint8_t { expr, assign, op_assign, print, if_, while_, for_, break_, continue_, return_ };

struct Stmt;
using Block = std::vector<std::unique_ptr<Stmt>>;

struct Stmt {
  StmtKind kind;
  Pos pos;
  Slot target;       // assign, op_assign, for_
  std::string name;  // its name
  Op op = Op::add;   // op_assign
  Pos op_pos;        // op_assign: the operator, where its errors point
  uint32_t temp = 0; // op_assign when the result is not made in place
  std::unique_ptr<Expr> expr, expr2;           // value; condition; range start and end
  std::vector<std::unique_ptr<Expr>> items;    // print
  Block body, else_body;
  bool show = false;  // expr: the REPL prints the value of a bare expression
};

struct Function {
  std::string name;
  Pos pos;
  uint32_t param_count = 0;
  uint32_t slot_count = 0;  // parameters, locals and temporaries
  Block body;
};

// What survives from one unit to the next (the REPL's lines): globals,
// functions, the sources they came from, and constant objects.
struct Program {
  std::vector<std::string> global_names;
  std::unordered_map<std::string, uint32_t> globals;
  std::vector<std::unique_ptr<Function>> functions;
  std::unordered_map<std::string, uint32_t> function_index;
  std::vector<std::unique_ptr<Source>> sources;
  std::vector<ZOM_Object*> constants;  // released with the program, through the bridge
};

// One compiled source: its top-level statements and the size of the frame
// they run in (their temporaries).
struct Unit {
  Block body;
  uint32_t slot_count = 0;
};

}  // namespace shell
