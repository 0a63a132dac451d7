/*
 * Turns the tokens of one source into an expression and statement tree by recursive descent,
 * resolving names to slots and function indices as it goes. A first scan numbers the functions,
 * the parse then fills in their bodies and the unit's statements, and call arities are checked
 * last. Function definitions and constants reach the program only after all that has passed, while
 * global names are added during the parse and taken back on an error. Errors are thrown as
 * ScriptError and abandon the whole unit.
 */
#include "shell/parser.h"

#include <string>
#include <utility>

#include "shell/bounds.h"
#include "shell/bridge.h"
#include "shell/lexer.h"

namespace shell {

const char* opText(Op op) {
  // ORDER OP
  static const char* const texts[] = {"+", "-", "*", "/", "%", "<<", ">>", "<", "<=", ">", ">=", "==", "!=",
                                      "&", "^", "|", "&&", "||", "=", "-", "**"};
  // The enum value is the index, so a new operator needs its text at the same place in the table.
  return texts[static_cast<int>(op)];
}

// Relies on the six comparisons standing together in the enum, from lt to ne.
bool isComparison(Op op) { return op >= Op::lt && op <= Op::ne; }

// True for +, -, * and / only; % and the shifts come after div in the enum.
bool isArithmetic(Op op) { return op <= Op::div; }

namespace {

// Precedence of the binary operators, as in C: higher binds tighter.
struct Infix {
  // Precedences start at 1, because expression() takes only operators above its minimum, which is
  // 0 for a whole expression.
  Tok tok;
  Op op;
  int prec;
};
const Infix infixes[] = {
    {Tok::oror, Op::lor, 1},  {Tok::andand, Op::land, 2}, {Tok::pipe, Op::bor, 3},  {Tok::caret, Op::bxor, 4},
    {Tok::amp, Op::band, 5},  {Tok::eq, Op::eq, 6},       {Tok::ne, Op::ne, 6},     {Tok::lt, Op::lt, 7},
    {Tok::le, Op::le, 7},     {Tok::gt, Op::gt, 7},       {Tok::ge, Op::ge, 7},     {Tok::shl, Op::shl, 8},
    {Tok::shr, Op::shr, 8},   {Tok::plus, Op::add, 9},    {Tok::minus, Op::sub, 9}, {Tok::star, Op::mul, 10},
    {Tok::slash, Op::div, 10}, {Tok::percent, Op::mod, 10},
};

// Null means the token cannot continue an expression, which is how expression() finds its end.
// `**` is not in the table, since power() handles it below the unary operators.
const Infix* infixFor(Tok t) {
  for (const Infix& i : infixes)
    if (i.tok == t) return &i;
  return nullptr;
}

// A compound assignment token and the binary operator it applies; statement() looks for it right
// after a name.
struct CompoundAssign {
  Tok tok;
  Op op;
};
const CompoundAssign compound_assigns[] = {
    {Tok::plus_assign, Op::add},  {Tok::minus_assign, Op::sub},   {Tok::star_assign, Op::mul},
    {Tok::slash_assign, Op::div}, {Tok::percent_assign, Op::mod}, {Tok::shl_assign, Op::shl},
    {Tok::shr_assign, Op::shr},   {Tok::amp_assign, Op::band},    {Tok::caret_assign, Op::bxor},
    {Tok::pipe_assign, Op::bor},
};

// The built-in functions; `help` is what `help NAME` shows in the REPL.
struct BuiltinInfo {
  const char* name;
  Builtin builtin;
  // The fewest arguments accepted, and also the most while `most` is 0.
  size_t args;
  const char* help = nullptr;
  size_t most = 0;  // the most arguments, when optional ones follow `args`
};
// How the BigFloat functions choose their precision, for their help lines.
#define AT_PRECISION \
  ", rounded to nearest at x's precision (a BigFloat's\nown, else 64 bits) or at bits"

// Searched by name in nameExpression() only after script functions and plug-in classes, so either
// of these hides a built-in of the same name.
const BuiltinInfo builtins[] = {
    {"save", Builtin::save, 2,
     "save(f, path): writes the BigFloat f to the file path as its stream record; the file is\n"
     "replaced only once the whole record is written, and is left as it was otherwise"},
    {"load", Builtin::load, 1, "load(path): the BigFloat that save() wrote to the file path"},
    {"read", Builtin::read, 1,
     "read(path): the text of the file path as a string (at most 256 MiB); BigInt(read(path))\n"
     "takes a number from a file"},
    {"classname", Builtin::classname, 1, "classname(x): the class of x as a string: int, double, string or the plug-in's"},
    {"digits", Builtin::digits, 1, "digits(n): the number of decimal digits of an int or a BigInt, without its sign"},
    {"time", Builtin::time, 0, "time(): seconds from a fixed moment, as a double, to time a computation"},
    // the math library (math_library.h)
    {"abs", Builtin::abs, 1, "abs(x): the magnitude of x, of x's kind"},
    {"min", Builtin::min, 2, "min(a, b): the smaller of a and b"},
    {"max", Builtin::max, 2, "max(a, b): the larger of a and b"},
    {"sign", Builtin::sign, 1, "sign(x): -1, 0 or 1"},
    {"gcd", Builtin::gcd, 2, "gcd(a, b): the greatest common divisor of two integers, 0 or above"},
    {"lcm", Builtin::lcm, 2, "lcm(a, b): the least common multiple of two integers, 0 or above"},
    {"powmod", Builtin::powmod, 3, "powmod(b, e, m): b^e modulo m, with the sign of m"},
    {"isqrt", Builtin::isqrt, 1, "isqrt(n): the integer square root of n >= 0, rounded down"},
    {"factorial", Builtin::factorial, 1, "factorial(n): n! for an integer n >= 0"},
    {"binomial", Builtin::binomial, 2, "binomial(n, k): n choose k, for n, k >= 0"},
    {"isprime", Builtin::isprime, 1, "isprime(n): 1 when n is prime, else 0; exact below 3.3e24, a probable-prime test above"},
    {"floor", Builtin::floor, 1, "floor(x): the largest integer <= x"},
    {"ceil", Builtin::ceil, 1, "ceil(x): the smallest integer >= x"},
    {"round", Builtin::round, 1, "round(x): the nearest integer, halves to even"},
    {"trunc", Builtin::trunc, 1, "trunc(x): the integer part of x, toward zero"},
    {"num", Builtin::num, 1, "num(x): the numerator of x in lowest terms"},
    {"den", Builtin::den, 1, "den(x): the denominator of x in lowest terms, above 0"},
    {"sqrt", Builtin::sqrt, 1,
     "sqrt(x[, bits]): the square root as a BigFloat" AT_PRECISION, 2},
    {"exp", Builtin::exp, 1,
     "exp(x[, bits]): e to the power x as a BigFloat" AT_PRECISION, 2},
    {"log", Builtin::log, 1,
     "log(x[, bits]): the natural logarithm as a BigFloat" AT_PRECISION, 2},
    {"sin", Builtin::sin, 1,
     "sin(x[, bits]): the sine (x in radians) as a BigFloat" AT_PRECISION, 2},
    {"cos", Builtin::cos, 1,
     "cos(x[, bits]): the cosine (x in radians) as a BigFloat" AT_PRECISION, 2},
    {"atan", Builtin::atan, 1,
     "atan(x[, bits]): the arc tangent, in radians as a BigFloat" AT_PRECISION, 2},
    {"pi", Builtin::pi, 1, "pi(bits): pi as a BigFloat of that precision, rounded to nearest"},
    {"e", Builtin::e, 1, "e(bits): e as a BigFloat of that precision, rounded to nearest"},
};
#undef AT_PRECISION

// Bounds the recursion of the parser and the depth of the trees it builds; blocks and expressions
// count against the same limit.
constexpr int max_nesting = 400;
constexpr size_t max_parameters = 32;

// A function being compiled, or the top level.
struct Scope {
  // False for a function body, whose names are then looked up in `locals` instead of the program's
  // globals.
  bool top = true;
  std::unordered_map<std::string, uint32_t> locals;
  // Parameters, local variables and temporaries draw from this one counter, so its final value is
  // the frame size. At the top level only temporaries use it, since globals have their own
  // indices.
  uint32_t slot_count = 0;
  // How many loops enclose the current statement; break and continue are refused at 0.
  int loops = 0;
};

// A call whose arity is checked once every function of the unit is known.
struct PendingCall {
  Pos pos;
  uint32_t function;
  size_t args;
  std::string name;
};

// Compiles one source and is then done with. Until commit() it owns the constants and function
// bodies it makes.
class Compiler {
 public:
  Compiler(Program& program, Bridge& bridge, const Source& source, bool repl)
      : program_(program), bridge_(bridge), tokens_(tokenize(source)), repl_(repl) {}

  std::unique_ptr<Unit> run() {
    // Marks where this unit's new globals begin, for the rollback below.
    size_t globals_before = program_.global_names.size();
    try {
      // Must run before any statement, since nameExpression() recognizes a call to a later
      // function only by the index given here.
      declareFunctions();
      auto unit = std::make_unique<Unit>();
      skipSeparators();
      while (!at(Tok::end)) {
        // A function definition yields null: its body is kept in `pending_` and adds nothing to
        // run at this point.
        if (auto s = statement()) unit->body.push_back(std::move(s));
        endOfStatement();
        skipSeparators();
      }
      unit->slot_count = top_.slot_count;
      // Checked before commit(), so that a wrong argument count leaves the program's functions as
      // they were.
      checkCalls();
      commit();
      return unit;
    } catch (...) {
      // New globals sit at the tail of the list, so everything from the mark on belongs to this
      // unit. The map entries go first, because their keys are read from the names that the resize
      // drops.
      for (size_t i = globals_before; i < program_.global_names.size(); ++i)
        program_.globals.erase(program_.global_names[i]);
      program_.global_names.resize(globals_before);
      for (ZOM_Object* c : constants_) bridge_.destroy(c);
      throw;
    }
  }

 private:
  // --- tokens ---
  const Token& peek(size_t ahead = 0) const {
    // Looking past the end gives the last token, so lookahead needs no bounds check by its
    // callers.
    size_t k = pos_ + ahead;
    return k < tokens_.size() ? tokens_[k] : tokens_.back();
  }
  bool at(Tok t) const { return peek().kind == t; }
  const Token& next() {
    const Token& t = peek();
    // Stays on the last token once there. The returned reference remains valid after later calls,
    // because the token list does not change during the parse.
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
  }
  bool accept(Tok t) {
    if (!at(t)) return false;
    next();
    return true;
  }
  [[noreturn]] void fail(const Pos& p, const std::string& message) { throw ScriptError{p, message}; }
  std::string found() const {
    const Token& t = peek();
    if (t.kind == Tok::name) return "'" + t.text + "'";
    return tokenName(t.kind);
  }
  const Token& expect(Tok t, const char* what) {
    if (!at(t)) fail(peek().pos, std::string("expected ") + what + ", found " + found());
    return next();
  }
  void skipSeparators() {
    while (at(Tok::newline) || at(Tok::semicolon)) next();
  }
  void skipNewlines() {
    while (at(Tok::newline)) next();
  }
  // Checks for a separator but consumes none; the caller skips them. A closing brace also ends a
  // statement, so `{ x = 1 }` needs no newline, and block() still finds the brace.
  void endOfStatement() {
    // A statement that ends with a block needs no separator after it.
    if (pos_ > 0 && tokens_[pos_ - 1].kind == Tok::rbrace) return;
    if (at(Tok::newline) || at(Tok::semicolon) || at(Tok::end) || at(Tok::rbrace)) return;
    fail(peek().pos, "expected end of statement, found " + found());
  }

  // --- functions ---
  // Every `fn NAME` of the unit is known before any call is compiled, so that
  // functions may call each other in any order.
  void declareFunctions() {
    // Counts braces so that only top-level definitions are numbered; one inside a block is left
    // for functionDefinition() to report.
    int depth = 0;
    for (size_t i = 0; i + 1 < tokens_.size(); ++i) {
      Tok k = tokens_[i].kind;
      if (k == Tok::lbrace) ++depth;
      if (k == Tok::rbrace) --depth;
      if (k != Tok::kw_fn || depth != 0 || tokens_[i + 1].kind != Tok::name) continue;
      const std::string& name = tokens_[i + 1].text;
      if (pending_index_.count(name)) fail(tokens_[i + 1].pos, "function '" + name + "' is defined twice");
      auto found_at = program_.function_index.find(name);
      // A redefined function keeps its index, so the new body takes the old one's place. New ones
      // are numbered past the end: with 3 functions known, redefining number 1 and adding two
      // gives 1, 3 and 4.
      uint32_t index = found_at != program_.function_index.end()
                           ? found_at->second
                           : static_cast<uint32_t>(program_.functions.size() + new_functions_);
      if (found_at == program_.function_index.end()) ++new_functions_;
      pending_index_[name] = index;
      // The body stays null until functionDefinition() reaches the definition.
      pending_.emplace_back(index, nullptr);
    }
  }
  // A definition in this unit wins over the one already in the program, so calls are checked
  // against the parameters the function will have after commit().
  uint32_t paramCountOf(uint32_t index) const {
    for (const auto& p : pending_)
      if (p.first == index && p.second) return p.second->param_count;
    return index < program_.functions.size() && program_.functions[index] ? program_.functions[index]->param_count
                                                                          : 0;
  }
  void checkCalls() {
    for (const PendingCall& c : calls_) {
      uint32_t n = paramCountOf(c.function);
      if (n != c.args)
        fail(c.pos, "function '" + c.name + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") +
                        ", given " + std::to_string(c.args));
    }
  }
  void commit() {
    // Makes room for the new indices first; the loop below stores by index.
    program_.functions.resize(program_.functions.size() + new_functions_);
    for (auto& p : pending_) {
      if (!p.second) continue;
      // The name must be read before the next line moves the function away.
      program_.function_index[p.second->name] = p.first;
      program_.functions[p.first] = std::move(p.second);
    }
    // From here the program holds the constants. Clearing the list ends this object's claim on
    // them, so they are not destroyed twice.
    for (ZOM_Object* c : constants_) program_.constants.push_back(c);
    constants_.clear();
  }

  // --- scopes and slots ---
  Scope& scope() { return fn_scope_ ? *fn_scope_ : top_; }
  // Slots are handed out once and not reused within a scope, so temporaries of nested expressions
  // cannot overlap.
  uint32_t newTemp() { return scope().slot_count++; }
  // The slot of a name being assigned: made on first assignment.
  Slot bind(const std::string& name) {
    // Inside a function a name new to it becomes a local, even when a global has the same name;
    // functions therefore cannot assign globals.
    Scope& s = scope();
    if (!s.top) {
      auto it = s.locals.find(name);
      if (it != s.locals.end()) return Slot{false, it->second};
      uint32_t index = s.slot_count++;
      s.locals[name] = index;
      return Slot{false, index};
    }
    auto it = program_.globals.find(name);
    if (it != program_.globals.end()) return Slot{true, it->second};
    // The index is the name's position in `global_names`, so the list must grow together with the
    // map.
    uint32_t index = static_cast<uint32_t>(program_.global_names.size());
    program_.global_names.push_back(name);
    program_.globals[name] = index;
    return Slot{true, index};
  }
  // Unlike bind(), creates nothing: reading a name that has no slot yet is a compile error.
  Slot lookup(const std::string& name, const Pos& p) {
    Scope& s = scope();
    if (!s.top) {
      auto it = s.locals.find(name);
      if (it != s.locals.end()) return Slot{false, it->second};
      std::string hint = program_.globals.count(name) ? " (a function sees only its parameters and own variables)" : "";
      fail(p, "unknown name '" + name + "'" + hint);
    }
    auto it = program_.globals.find(name);
    if (it == program_.globals.end()) fail(p, "unknown name '" + name + "'");
    return Slot{true, it->second};
  }

  std::unique_ptr<Expr> node(ExprKind kind, const Pos& p) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->pos = p;
    // The temporary comes from the scope being compiled at this moment, so a node must be made
    // while its own function's scope is current.
    if (e->movable()) e->temp = newTemp();
    return e;
  }

  // --- statements ---
  std::unique_ptr<Stmt> stmt(StmtKind kind, const Pos& p) {
    auto s = std::make_unique<Stmt>();
    s->kind = kind;
    s->pos = p;
    return s;
  }

  void block(Block& into) {
    // The count does more than limit depth: functionDefinition() and the REPL display test it to
    // tell whether they are outside every block. It is not restored on an error, since that ends
    // the compilation.
    if (++nesting_ > max_nesting) fail(peek().pos, "blocks nested too deeply");
    expect(Tok::lbrace, "'{'");
    skipSeparators();
    while (!at(Tok::rbrace)) {
      if (at(Tok::end)) fail(peek().pos, "expected '}' before the end of input");
      // No null can arrive here, because a definition inside a block is refused before statement()
      // could return one.
      into.push_back(statement());
      endOfStatement();
      skipSeparators();
    }
    next();
    --nesting_;
  }

  std::unique_ptr<Stmt> statement() {
    const Token& t = peek();
    Pos p = t.pos;
    switch (t.kind) {
      case Tok::kw_print: {
        next();
        auto s = stmt(StmtKind::print, p);
        // A bare `print` is allowed and leaves the item list empty.
        if (!(at(Tok::newline) || at(Tok::semicolon) || at(Tok::end) || at(Tok::rbrace))) {
          s->items.push_back(expression());
          while (accept(Tok::comma)) {
            skipNewlines();  // a list goes on after a comma at the end of a line
            s->items.push_back(expression());
          }
        }
        return s;
      }
      case Tok::kw_if: return ifStatement();
      case Tok::kw_while: {
        next();
        auto s = stmt(StmtKind::while_, p);
        s->expr = expression();
        // Raised only around the body and lowered right after it, so a break following the loop is
        // refused again.
        ++scope().loops;
        block(s->body);
        --scope().loops;
        return s;
      }
      case Tok::kw_for: {
        next();
        auto s = stmt(StmtKind::for_, p);
        const Token& name = expect(Tok::name, "a loop variable name");
        s->name = name.text;
        expect(Tok::kw_in, "'in'");
        s->expr = expression();
        expect(Tok::dotdot, "'..'");
        s->expr2 = expression();
        // Bound after both limits are compiled, so they cannot refer to the new variable: `for i
        // in i..10` fails as an unknown name unless i existed before.
        s->target = bind(s->name);
        ++scope().loops;
        block(s->body);
        --scope().loops;
        return s;
      }
      case Tok::kw_break:
      case Tok::kw_continue: {
        next();
        if (scope().loops == 0)
          fail(p, std::string("'") + (t.kind == Tok::kw_break ? "break" : "continue") + "' outside a loop");
        return stmt(t.kind == Tok::kw_break ? StmtKind::break_ : StmtKind::continue_, p);
      }
      case Tok::kw_return: {
        next();
        if (scope().top) fail(p, "'return' outside a function");
        auto s = stmt(StmtKind::return_, p);
        if (!(at(Tok::newline) || at(Tok::semicolon) || at(Tok::end) || at(Tok::rbrace))) s->expr = expression();
        return s;
      }
      case Tok::kw_fn: {
        functionDefinition();
        return nullptr;
      }
      case Tok::name: {
        // One token of lookahead separates an assignment from an expression that starts with a
        // name; nothing is consumed until the choice is made.
        const Token& after = peek(1);
        if (after.kind == Tok::assign) {
          std::string name = t.text;
          next();
          next();
          auto s = stmt(StmtKind::assign, p);
          s->name = name;
          s->expr = expression();  // the value first: `x = x + 1` needs x already
          s->target = bind(name);
          return s;
        }
        for (const CompoundAssign& c : compound_assigns) {
          if (after.kind != c.tok) continue;
          std::string name = t.text;
          Pos at_name = t.pos;
          Pos at_op = after.pos;
          next();
          next();
          auto s = stmt(StmtKind::op_assign, p);
          s->name = name;
          s->op = c.op;
          s->op_pos = at_op;
          // Uses lookup() and not bind(), since `x += 1` needs an x that already has a value to
          // start from.
          s->target = lookup(name, at_name);
          s->expr = expression();
          s->temp = newTemp();
          return s;
        }
        break;
      }
      case Tok::kw_else: fail(p, "'else' without 'if'");
      default: break;
    }
    auto s = stmt(StmtKind::expr, p);
    s->expr = expression();
    // Only an expression statement typed directly at the REPL's top level is shown, not one inside
    // a block or a function.
    s->show = repl_ && scope().top && nesting_ == 0;
    // Bound after the expression is compiled, so using `_` before anything was shown is an unknown
    // name.
    if (s->show) s->target = bind("_");  // the value shown last
    return s;
  }

  std::unique_ptr<Stmt> ifStatement() {
    Pos p = next().pos;
    auto s = stmt(StmtKind::if_, p);
    s->expr = expression();
    block(s->body);
    // An `else` may stand on a later line, so newlines are skipped to look for it. Without one the
    // position goes back to just after the brace, where endOfStatement() accepts the end of the
    // statement; left past the newlines, it would reject the next statement's first token.
    size_t save = pos_;
    skipNewlines();
    if (accept(Tok::kw_else)) {
      if (at(Tok::kw_if)) {
        // Each `else if` recurses and nests one level deeper in the tree, so a long chain counts
        // as nesting too.
        if (++nesting_ > max_nesting) fail(peek().pos, "blocks nested too deeply");
        s->else_body.push_back(ifStatement());
        --nesting_;
      } else {
        block(s->else_body);
      }
    } else {
      pos_ = save;
    }
    return s;
  }

  void functionDefinition() {
    Pos p = next().pos;
    // Both tests are needed: the scope is still the top one inside a top-level block, and only the
    // nesting count shows it.
    if (!scope().top || nesting_ > 0) fail(p, "functions are defined at the top level only");
    const Token& name = expect(Tok::name, "a function name");
    auto fn = std::make_unique<Function>();
    fn->name = name.text;
    fn->pos = name.pos;
    Scope s;
    s.top = false;
    expect(Tok::lparen, "'('");
    if (!at(Tok::rparen)) {
      do {
        const Token& param = expect(Tok::name, "a parameter name");
        if (s.locals.count(param.text)) fail(param.pos, "parameter '" + param.text + "' appears twice");
        // Tested before the parameter is added, so exactly `max_parameters` are still accepted.
        if (s.locals.size() >= max_parameters) fail(param.pos, "too many parameters");
        // Parameters take the first slots in order: for `fn f(a, b)` a is 0 and b is 1, and locals
        // and temporaries start at 2.
        s.locals[param.text] = s.slot_count++;
      } while (accept(Tok::comma));
    }
    expect(Tok::rparen, "')'");
    fn->param_count = s.slot_count;
    fn_scope_ = &s;
    // A plain pointer is kept because ownership moves into `pending_` before the body is compiled.
    Function* f = fn.get();
    uint32_t index = pending_index_[fn->name];
    // Names are unique within the unit and so are their indices, which means the move happens for
    // one entry only.
    for (auto& pending : pending_)
      if (pending.first == index) pending.second = std::move(fn);
    block(f->body);
    // Read after the body, when its locals and temporaries have all been counted.
    f->slot_count = s.slot_count;
    fn_scope_ = nullptr;
  }

  // --- expressions ---
  std::unique_ptr<Expr> expression(int min_prec = 0) {
    if (++nesting_ > max_nesting) fail(peek().pos, "expression nested too deeply");
    std::unique_ptr<Expr> left = unary();
    int chain = 0;
    for (;;) {
      const Infix* in = infixFor(peek().kind);
      // Equal precedence stops here too, which makes operators left-associative: in `a - b - c`
      // the right side of the first minus ends before the second.
      if (!in || in->prec <= min_prec) break;
      Pos p = next().pos;
      // A line may end after an operator and go on below; a newline before an operator ends the
      // expression instead.
      skipNewlines();
      // Each operator of a chain adds a level below the next one.
      if (++nesting_ > max_nesting) fail(p, "expression nested too deeply");
      ++chain;
      // && and || get a node kind of their own, apart from the other binary operators.
      auto e = node(in->op == Op::land || in->op == Op::lor ? ExprKind::logical : ExprKind::binary, p);
      e->op = in->op;
      e->left = std::move(left);
      e->right = expression(in->prec);
      left = std::move(e);
    }
    // Gives back this call's own level and one for each operator taken: 3 for `a + b + c`.
    nesting_ -= chain + 1;
    return left;
  }

  std::unique_ptr<Expr> unary() {
    const Token& t = peek();
    if (t.kind == Tok::minus) {
      Pos p = next().pos;
      const Token& lit = peek();
      // A minus directly before a literal is folded into the constant, which is how the smallest
      // int can be written at all. Before a method call or `**` it is not folded, so it applies to
      // the result.
      bool literal = lit.kind == Tok::integer || lit.kind == Tok::big || lit.kind == Tok::real;
      // `-2 ** 2` is -(2 ** 2): the power binds tighter.
      if (literal && peek(1).kind != Tok::dot && peek(1).kind != Tok::starstar) return negativeLiteral(p);
      if (++nesting_ > max_nesting) fail(p, "expression nested too deeply");
      auto e = node(ExprKind::negate, p);
      e->left = unary();
      --nesting_;
      return e;
    }
    if (t.kind == Tok::bang) {
      Pos p = next().pos;
      if (++nesting_ > max_nesting) fail(p, "expression nested too deeply");
      auto e = node(ExprKind::logical_not, p);
      e->left = unary();
      --nesting_;
      return e;
    }
    return power();
  }

  // `a ** b`, right-associative; the exponent may carry a sign of its own
  // (`2 ** -1`).
  std::unique_ptr<Expr> power() {
    std::unique_ptr<Expr> base = postfix(primary());
    if (!at(Tok::starstar)) return base;
    Pos p = next().pos;
    skipNewlines();
    if (++nesting_ > max_nesting) fail(p, "expression nested too deeply");
    auto e = node(ExprKind::binary, p);
    e->op = Op::pow;
    e->left = std::move(base);
    // Parsing the exponent with unary() gives the right-associativity: `2 ** 3 ** 2` reads `3 **
    // 2` first and is 2 to the 9th, 512.
    e->right = unary();
    --nesting_;
    return e;
  }

  // Each call wraps what came before as its receiver, so `x.a().b()` is b called on the result of
  // a. The levels are given back at the end, as in expression().
  std::unique_ptr<Expr> postfix(std::unique_ptr<Expr> e) {
    int chain = 0;
    while (at(Tok::dot)) {
      if (++nesting_ > max_nesting) fail(peek().pos, "expression nested too deeply");
      ++chain;
      next();
      const Token& name = expect(Tok::name, "a method name after '.'");
      auto m = node(ExprKind::method, name.pos);
      m->name = name.text;
      m->left = std::move(e);
      expect(Tok::lparen, "'(' after the method name");
      arguments(m->args);
      e = std::move(m);
    }
    nesting_ -= chain;
    return e;
  }

  // Expects the opening parenthesis to be consumed already. Newlines are free between arguments,
  // but a comma must be followed by another argument, so `f(a,)` is an error.
  void arguments(std::vector<std::unique_ptr<Expr>>& into) {
    skipNewlines();
    if (!accept(Tok::rparen)) {
      do {
        skipNewlines();
        into.push_back(expression());
        skipNewlines();
      } while (accept(Tok::comma));
      expect(Tok::rparen, "',' or ')'");
    }
  }

  std::unique_ptr<Expr> constantInt(const Pos& p, int32_t n) {
    auto e = node(ExprKind::constant, p);
    e->constant.kind = Kind::integer;
    e->constant.i = n;
    return e;
  }

  // `digits` may start with a minus sign. The object is built at compile time, and the constant
  // node refers to it without owning it.
  std::unique_ptr<Expr> bigConstant(const Pos& p, const std::string& digits, int32_t radix) {
    const ClassInfo* big = bridge_.classNamed("BigInt");
    if (!big) fail(p, "integer literal too large for an int, and no BigInt class is loaded");
    // The text is read in the class's radix: set the literal's for the
    // assignment, then put it back.
    int32_t base = big->get_base ? bridge_.callInt(big->templ, *big->get_base, 0) : 10;
    ZOM_Object* o = bridge_.make(*big);
    if (!o) fail(p, "the plug-in made no BigInt for this literal");
    // Registered as soon as it exists, so that an error further down still gets it destroyed by
    // run().
    constants_.push_back(o);
    // The sign is left out of the count, which serves the error message and the size estimate.
    size_t length = digits.size() - (digits[0] == '-' ? 1 : 0);
    if (digits.size() + 1 > bounds::text_bytes)
      fail(p, "integer literal of " + std::to_string(length) + " digits refused: past the " +
                  std::to_string(bounds::text_bytes - 1) + " bytes a text may hold");
    ZOM_Object* text = bridge_.newString(digits.c_str());
    if (big->set_base) bridge_.callInt(o, *big->set_base, radix);
    const Method* set = big->method("setString");
    bool read = true;
    // setString is preferred when it has the expected form, because its result tells whether the
    // text was read. Plain assignment gives no such answer, and `read` then stays true.
    if (set && set->param_count == 1 && set->params[0] == Param::object && set->result == Result::integer) {
      Argument arg;
      arg.object = text;
      read = bridge_.call(o, *set, &arg).i != 0;
    } else {
      bridge_.operate(o, Op::assign, text);
    }
    // Put back before the result is tested, so a refused literal does not leave the changed radix
    // behind.
    if (big->set_base) bridge_.callInt(o, *big->set_base, base);
    bridge_.destroy(text);
    if (!read) fail(p, "integer literal refused by the plug-in");
    // The size noted below is an upper bound worked out from the length alone: 10 decimal digits
    // give 33220 / 1000 + 1 = 34 bits, and 9999999999 is below 2^34.
    auto e = node(ExprKind::constant, p);
    e->constant.kind = Kind::object;
    e->constant.obj = o;
    // Digits of radix 10 hold under 3.33 bits each, of radix 16 four.
    setBits(e->constant, radix == 16 ? length * 4 : length * 3322 / 1000 + 1);
    return e;
  }

  // Called with the minus consumed and a numeric literal next, so next() needs no check.
  std::unique_ptr<Expr> negativeLiteral(const Pos& p) {
    const Token& lit = next();
    if (lit.kind == Tok::real) {
      auto e = node(ExprKind::constant, p);
      e->constant.kind = Kind::real;
      e->constant.d = -lit.real;
      return e;
    }
    if (lit.kind == Tok::integer) return constantInt(p, -lit.number);
    // The magnitude of INT32_MIN does not fit an int and so arrives as a big token, whose `number`
    // is its radix. With the sign it fits, and stays an int instead of becoming a BigInt.
    if (lit.text == (lit.number == 16 ? "80000000" : "2147483648")) return constantInt(p, INT32_MIN);
    return bigConstant(p, "-" + lit.text, lit.number);
  }

  std::unique_ptr<Expr> primary() {
    const Token& t = peek();
    Pos p = t.pos;
    switch (t.kind) {
      case Tok::integer: next(); return constantInt(p, t.number);
      case Tok::big: next(); return bigConstant(p, t.text, t.number);
      case Tok::real: {
        next();
        auto e = node(ExprKind::constant, p);
        e->constant.kind = Kind::real;
        e->constant.d = t.real;
        return e;
      }
      case Tok::string: {
        next();
        auto e = node(ExprKind::constant, p);
        ZOM_Object* s = bridge_.newString(t.text.c_str());
        // Strings share the constants list with big integers: destroyed if compilation fails,
        // handed to the program otherwise.
        constants_.push_back(s);
        e->constant.kind = Kind::string;
        e->constant.obj = s;
        return e;
      }
      case Tok::lparen: {
        next();
        skipNewlines();
        auto e = expression();
        skipNewlines();
        expect(Tok::rparen, "')'");
        return e;
      }
      case Tok::name: return nameExpression();
      default: break;
    }
    fail(p, "expected an expression, found " + found());
  }

  // A name without a parenthesis is a variable. With one it is tried as a script function, then as
  // a plug-in class, then as a built-in, and the first match wins.
  std::unique_ptr<Expr> nameExpression() {
    const Token& t = next();
    Pos p = t.pos;
    std::string name = t.text;
    if (!at(Tok::lparen)) {
      auto e = node(ExprKind::variable, p);
      e->name = name;
      e->var = lookup(name, p);
      return e;
    }
    next();
    auto fn = pending_index_.find(name);
    auto known = program_.function_index.find(name);
    if (fn != pending_index_.end() || known != program_.function_index.end()) {
      auto e = node(ExprKind::call, p);
      e->name = name;
      // The index is stored, not the function itself, whose body may not have been compiled yet.
      e->function = fn != pending_index_.end() ? fn->second : known->second;
      arguments(e->args);
      // Recorded for checkCalls(), since the parameter count of a function defined further down is
      // not known here.
      calls_.push_back(PendingCall{p, e->function, e->args.size(), name});
      return e;
    }
    if (const ClassInfo* cls = bridge_.classNamed(name)) {
      auto e = node(ExprKind::construct, p);
      e->name = name;
      e->cls = cls;
      arguments(e->args);
      // A second argument is accepted only for classes that have a setPrecision setting.
      bool has_precision = false;
      for (const auto& s : cls->settings) has_precision |= s.set->name == "setPrecision";
      size_t most = has_precision ? 2 : 1;
      if (e->args.empty() || e->args.size() > most)
        fail(p, name + "() takes " + (most == 2 ? "a value and optionally a precision in bits" : "one value") +
                    ", given " + std::to_string(e->args.size()) + " argument" + (e->args.size() == 1 ? "" : "s"));
      return e;
    }
    for (const BuiltinInfo& b : builtins) {
      if (name != b.name) continue;
      auto e = node(ExprKind::builtin, p);
      e->name = name;
      e->builtin = b.builtin;
      arguments(e->args);
      // With `most` at 0 the count is exact, as with 2 for gcd; sqrt has 1 and 2, so either is
      // accepted.
      size_t most = b.most > b.args ? b.most : b.args;
      if (e->args.size() < b.args || e->args.size() > most)
        fail(p, name + "() takes " + std::to_string(b.args) + (most > b.args ? " or " + std::to_string(most) : "") +
                    " argument" + (most == 1 ? "" : "s") + ", given " + std::to_string(e->args.size()));
      return e;
    }
    fail(p, "unknown function '" + name + "'");
  }

  Program& program_;
  Bridge& bridge_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
  bool repl_;
  // Open levels of blocks and expressions together; it is back at 0 between top-level statements.
  int nesting_ = 0;
  Scope top_;
  // Points at the scope of the function being compiled and is null at the top level, where scope()
  // falls back to `top_`.
  Scope* fn_scope_ = nullptr;
  size_t new_functions_ = 0;
  std::unordered_map<std::string, uint32_t> pending_index_;
  // This unit's functions by index, in source order; a null body means the definition has not been
  // reached yet.
  std::vector<std::pair<uint32_t, std::unique_ptr<Function>>> pending_;
  std::vector<PendingCall> calls_;
  // Objects made for literals, owned here until commit() passes them on.
  std::vector<ZOM_Object*> constants_;
};

}  // namespace

std::vector<NameHelp> builtinFunctions() {
  std::vector<NameHelp> names;
  // A built-in without a help text is still listed, with an empty string in place of the null
  // pointer.
  for (const BuiltinInfo& b : builtins) names.push_back(NameHelp{b.name, b.help ? b.help : ""});
  return names;
}

// Throws ScriptError at the first error found. Index numbers of functions and globals refer to
// `program`, so the unit is meaningful only together with it.
std::unique_ptr<Unit> compile(Program& program, Bridge& bridge, const Source& source, bool repl) {
  return Compiler(program, bridge, source, repl).run();
}

}  // namespace shell
