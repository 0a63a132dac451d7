// The shell's language and program, as tables of small scripts with the
// output they must print or the error (message, line, column) they must
// stop at. Expected numbers were worked out by hand or with Python.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "shell/shell.h"
#include "tests/fuzz/shell_fuzz_limits.h"

// The plug-in's bounds on this build, as the messages name them (figures
// from docs/reference.md, Bounds and Time bounds, written out per word size).
#if UINTPTR_MAX > 0xFFFFFFFFu
#define GCD_BOUND "33554432"
#define PART_BOUND "268435456"
#define DIVISION_BOUND "268435456"
#define INT_DIVISION_BOUND "402653184"
#define TEXT_POWER_BOUND "134217728"
#define FLOAT_OF_PARTS "268435200"
#define GCD_POWER "2^25"
#else
#define GCD_BOUND "16777216"
#define PART_BOUND "134217728"
#define DIVISION_BOUND "100663296"
#define INT_DIVISION_BOUND "201326592"
#define TEXT_POWER_BOUND "50331648"
#define FLOAT_OF_PARTS "134217600"
#define GCD_POWER "2^24"
#endif

namespace {

struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

std::string slurp(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

Outcome runScript(const std::string& source, ShellOptions options = ShellOptions()) {
  options.out = std::tmpfile();
  options.err = std::tmpfile();
  Outcome o;
  {
    Shell shell(options);
    EXPECT_TRUE(shell.loaded());
    o.status = shell.run(source, "t.rv");
    int finished = shell.finish();
    if (options.check) o.status = o.status * 10 + finished;
  }
  o.out = slurp(options.out);
  o.err = slurp(options.err);
  return o;
}

std::string tempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  static const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::string(dir && *dir ? dir : "/tmp") + "/ravlo_shell_test_" + std::to_string(stamp) + "_" + name;
}

struct OutputCase {
  const char* source;
  const char* output;
};

TEST(ShellLanguage, ScriptsPrintWhatTheyCompute) {
  const OutputCase cases[] = {
      {"print 1 + 2 * 3, (1 + 2) * 3", "7 9\n"},
      {"print 1 + 2 << 1, 1 < 2 == 1, 2 * 3 % 4, 1 | 2 ^ 3 & 1", "6 1 2 3\n"},
      // ints: exact, floor division, BigInt when a result leaves 32 bits
      {"print -7 / 2, -7 % 2, 7 / -2, 7 % -2", "-4 1 -4 -1\n"},
      {"print 2147483647 + 1, -2147483648 - 1, 65536 * 65536", "2147483648 -2147483649 4294967296\n"},
      {"print classname(2147483647 + 1), classname(2147483646 + 1)", "BigInt int\n"},
      {"print -2147483648 / -1, -(-2147483648)", "2147483648 2147483648\n"},
      {"print 1 << 40, 1 << 31, 3 << 100, -1 >> 40, -8 >> 1", "1099511627776 2147483648 3802951800684688204490109616128 -1 -4\n"},
      {"print 1 && 0, 0 || 2, !0, !5, 6 ^ 3", "0 1 1 0 5\n"},
      // literals
      {"print 0x10, 0x7fffffff, 0xffffffff, 0x100000000, -0x80000000, classname(-0x80000000)",
       "16 2147483647 4294967295 4294967296 -2147483648 int\n"},
      {"print 0x123456789abcdef0123456789, -0xFFFFFFFFFF", "90144042682896311822508713865 -1099511627775\n"},
      {"print 123456789012345678901234567890, -2147483648, classname(-2147483648)",
       "123456789012345678901234567890 -2147483648 int\n"},
      {"print 1.5, 2e-3, 0.1, 1 / 2.0, 7 % 2.5", "1.5 0.002 0.10000000000000001 0.5 2\n"},
      {"print .5, 5., 5.e1, .5e-1, 1e5, 1E+2, 2. * 3", "0.5 5 50 0.050000000000000003 100000 100 6\n"},
      // a double to an int power, rounded once as the math library's pow rounds (Python's ** of floats)
      {"print 1.1 ** 10, 0.99 ** 1000, (-1.5) ** -7", "2.5937424601000023 4.3171247410657862e-05 -0.058527663465935069\n"},
      {"print \"a\\tb\\\"c\\\\\", \"x\\ny\"", "a\tb\"c\\ x\ny\n"},
      {"print", "\n"},
      {"# a comment\nprint 1; print 2 # and another\n\n", "1\n2\n"},
      // construction and the operators on objects
      {"print BigInt(2) << 100, BigInt(1) << 100", "2535301200456458802993406410752 1267650600228229401496703205376\n"},
      {"print BigInt(\"-123\"), BigInt(2.9), BigRat(0.75), BigFloat(0.5), BigFloat(1000)", "-123 2 3/4 5.E-1 1.E3\n"},
      // a text with white space around it, and a method that keeps its own answer
      {"print BigInt(\"  12\\n\"), BigRat(\"\\t1/3 \"), BigFloat(\" 2.5\\t\\n\")", "12 1/3 2.5\n"},
      {"x = BigInt(10)\nprint x.setString(\"abc\"), x, x.setString(\"5\"), x", "0 10 1 5\n"},
      {"print BigInt(0) << 2147483647, BigRat(0) << 268435457, BigFloat(0) << 2147483647, BigInt(-1) >> 5", "0 0 0. -1\n"},
      // large enough to be checked, and not refused: what leaves a value as
      // it was is no refusal
      {"x = BigInt(1) << 2100000\ny = x * x\nprint y == BigInt(1) << 4200000, (y >> 4199999) - x * 0", "1 2\n"},
      {"x = BigInt(1) << 2100000\nx *= 1\nx += 0\nx <<= 0\nx -= BigInt(0)\ny = x * 1\nz = 0 * x\n"
       "print x == BigInt(1) << 2100000, y == x, z",
       "1 1 0\n"},
      {"q = BigRat(1) << 2100000\nq *= 1\nq /= 1\nq += 0\nq >>= 0\nprint q == BigRat(1) << 2100000, (q + 1) > q", "1 1\n"},
      {"print BigRat(\"1/3\") + BigRat(\"1/6\"), BigRat(1) / 3 * 3, 1 + BigRat(\"1/2\")", "1/2 1 3/2\n"},
      {"x = BigInt(1) + BigRat(\"1/2\")\nprint classname(x), x", "BigRat 3/2\n"},
      {"print classname(BigRat(1) * BigFloat(2)), classname(3 * BigInt(2)), 3 - BigInt(5)", "BigFloat BigInt -2\n"},
      {"print BigInt(3) < 5, BigInt(3) == 3, 5 > BigInt(3), BigRat(\"1/2\") < BigInt(1), BigInt(2) != 2",
       "1 1 1 1 0\n"},
      {"print -BigInt(3), -BigRat(\"1/2\"), !BigInt(0), !BigInt(7)", "-3 -1/2 1 0\n"},
      {"print BigInt(6) & 3, BigInt(6) | 3, BigInt(6) ^ 3, BigInt(-7) / 2, BigInt(-7) % 3", "2 7 5 -4 2\n"},
      // a function that prints while a print gathers its line
      {"fn f() { print \"c\"; return 7 }\nprint 1, f()\nprint f() + f()", "c\n1 7\nc\nc\n14\n"},
      // variables hold values: assignment copies, op= works in place
      {"x = BigInt(5)\ny = x\nx += 1\nprint y, x", "5 6\n"},
      {"x = BigInt(10)\nx /= 3\nprint x\nx %= 2\nprint x\nx -= 5\nx *= -2\nx <<= 3\nprint x", "3\n1\n64\n"},
      {"x = 5\nx += BigRat(\"1/2\")\nprint x, classname(x)", "11/2 BigRat\n"},
      // in place: a negative int divisor floors, a double takes part exactly
      {"x = BigInt(-7)\nx /= -2\ny = BigInt(7)\ny %= -2\nprint x, y, BigInt(-7) % -2147483648", "3 -1 -7\n"},
      {"x = BigRat(1)\nx -= 0.75\ny = BigFloat(1)\ny *= 0.1\nz = BigInt(3)\nz /= 0.5\nprint x, y == 0.1, z, classname(z)",
       "1/4 1 6. BigFloat\n"},
      {"x = BigInt(1)\nx += BigFloat(0.5)\nprint classname(x)", "BigFloat\n"},
      // a BigFloat result keeps the precision of its operands
      {"x = BigFloat(1, 1000)\ny = x / 3\ny.setDigits(60)\nprint y, x.getPrecision() == y.getPrecision()",
       "3.33333333333333333333333333333333333333333333333333333333333E-1 1\n"},
      {"x = BigFloat(1, 100)\ny = BigFloat(1, 1000) / 3\nz = (x * 1) + y\nz.setDigits(60)\nprint z",
       "1.33333333333333333333333333333333333333333333333333333333333\n"},
      {"x = BigFloat(2, 300)\nx.setDigits(30)\ny = x\nprint y, y.getDigits(), y.getPrecision() == x.getPrecision()",
       "2. 30 1\n"},
      {"print BigFloat(1, 1000).getPrecision() >= 1000, BigFloat(1).getPrecision()", "1 64\n"},
      // methods, through the method table
      {"x = BigInt(255)\nx.setBase(16)\nprint x, x.getString(), x.getBase()", "ff ff 16\n"},
      {"x = BigInt(0)\nprint x.setString(\"123\"), x, x.setString(\"zz\")", "1 123 0\n"},
      {"q = BigRat(\"6/4\")\nprint q.getNumerator(), q, q.getNumerator(), classname(q.getDenumerator())",
       "6 3/2 3 BigInt\n"},
      {"x = BigInt(1)\ny = BigInt(2)\nx.swap(y)\nprint x, y", "2 1\n"},
      {"x = BigInt(7)\nr = x.operator(8, BigInt(7))\nprint r", "1\n"},
      {"x = BigInt(1)\nfor i in 1..101 { x *= i }\nprint digits(x), digits(-12345), digits(0)", "158 5 1\n"},
      {"x = BigInt(255)\nx.setBase(16)\nprint digits(x), x", "3 ff\n"},
      // the radix a script sets stays while the shell makes objects
      {"x = BigInt(255)\nfor i in 0..2 { x.setBase(16)\n print x + 1, BigInt(10), x.getBase() }",
       "100 a 16\n100 a 16\n"},
      {"f = BigFloat(2.5)\nf.setBase(2)\ng = f * 2\nprint g, BigRat(\"3/4\"), g.getBase()", "1.01E2 3/4 2\n"},
      // statements
      {"for i in 0..10 { if i == 3 { continue } if i == 6 { break } print i }", "0\n1\n2\n4\n5\n"},
      {"for i in 5..2 { print i }\nprint \"none\"", "none\n"},
      {"x = 5\nif x < 3 { print \"a\" } else if x < 7 { print \"b\" } else { print \"c\" }", "b\n"},
      {"if 0 {\n  print 1\n}\nelse {\n  print 2\n}", "2\n"},
      {"i = 0; s = 0\nwhile i < 100 { i += 1; s += i }\nprint s", "5050\n"},
      {"if BigInt(0) { print 1 } else { print 0 }\nif \"\" { print 1 } else { print 0 }", "0\n0\n"},
      // functions: own locals, recursion, values not references
      {"fn gcd(a, b) { while b != 0 { t = a % b; a = b; b = t } return a }\nprint gcd(1071, 462)", "21\n"},
      {"fn fib(n) { if n < 2 { return n } return fib(n - 1) + fib(n - 2) }\nprint fib(20)", "6765\n"},
      {"print twice(21)\nfn twice(n) { return n * 2 }", "42\n"},
      {"x = 1\nfn f() { x = 2\n return x }\nprint f(), x", "2 1\n"},
      {"fn inc(v) { v += 1\n return v }\na = BigInt(5)\nb = inc(a)\nprint a, b", "5 6\n"},
      {"fn f(n) { if n > 0 { return } print \"no\" }\nf(1)\nf(0)", "no\n"},
      {"fn id(v) { return v }\na = BigInt(1)\nb = id(a)\nb += 1\nc = (a + 0) * 5 + 1\nprint a, b, c", "1 2 6\n"},
      {"fn fact(n) { if n < 2 { return BigInt(1) } return n * fact(n - 1) }\nprint digits(fact(1000))", "2568\n"},
      {"fn p(a,\n b) {\n return a +\n b }\nprint p(\n1,\n2)", "3\n"},
      // a quotient by a one-word divisor at any size
      {"x = BigInt(1) << 402653200\ny = x / (BigInt(1) << 20)\nprint y == BigInt(1) << 402653180", "1\n"},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.source);
    Outcome o = runScript(c.source);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.output);
  }
}

struct ErrorCase {
  const char* source;
  const char* message;
  unsigned line;
  unsigned column;
};

TEST(ShellLanguage, ErrorsNameTheirPlace) {
  const ErrorCase cases[] = {
      {"print y", "unknown name 'y'", 1, 7},
      {"print 1 +", "expected an expression, found end of input", 1, 10},
      {"print $", "unexpected character '$'", 1, 7},
      {"print \"abc", "unterminated string", 1, 7},
      {"print \"a\\q\"", "unknown escape in string (use \\n \\t \\\" \\\\)", 1, 9},
      {"if 1 { print 1 ", "expected '}' before the end of input", 1, 16},
      {"x = 1 2", "expected end of statement, found integer", 1, 7},
      {"break", "'break' outside a loop", 1, 1},
      {"return 1", "'return' outside a function", 1, 1},
      {"if 1 { fn f() { } }", "functions are defined at the top level only", 1, 8},
      {"fn f(a) { return a }\nprint f(1, 2)", "function 'f' takes 1 argument, given 2", 2, 7},
      {"fn f() { return g }", "unknown name 'g'", 1, 17},
      {"x = 1\nfn f() { return x }", "unknown name 'x' (a function sees only its parameters and own variables)", 2, 17},
      {"print frob(1)", "unknown function 'frob'", 1, 7},
      {"print 1 / 0", "division by zero", 1, 9},
      {"print 1 % 0", "remainder by zero", 1, 9},
      {"print 1.5 / 0.0", "division by zero", 1, 11},
      {"x = BigInt(7)\nx %= 0", "remainder by zero", 2, 3},
      {"x = 7\nx /= 0", "division by zero", 2, 3},
      {"x = BigFloat(1)\nx /= 0", "division by zero", 2, 3},
      {"x = BigFloat(1)\nx = x / 0", "division by zero", 2, 7},
      {"x = BigInt(7)\nx /= 0.0", "division by zero", 2, 3},
      {"x = 7\nx += \"a\"", "'+' does not apply to a string", 2, 3},
      {"x = BigInt(7)\ny = x / BigInt(0)", "division by zero", 2, 7},
      {"x = BigRat(7)\ny = 1 / x.getNumerator() / BigRat(0)", "division by zero", 2, 26},
      {"x = BigInt(7)\nx.frob(1)",
       "BigInt has no method 'frob'; its methods: operator, setInt, getInt, setBase, getBase, setString, getString, swap",
       2, 3},
      {"x = BigInt(7)\nx.setInt(1, 2)", "BigInt.setInt takes 1 argument, given 2", 2, 3},
      {"x = BigInt(7)\nx.setInt(\"a\")", "argument 1 of BigInt.setInt must be an int, not a string", 2, 10},
      {"x = BigInt(7)\nx.swap(1)", "argument 1 of BigInt.swap must be an object or a string, not an int", 2, 8},
      {"x = BigInt(7)\ny = x.setInt(1) + 1", "method 'setInt' gives no value", 2, 7},
      {"print 5.5.foo()", "a double has no methods", 1, 11},
      {"x = \"a\" + 1", "'+' does not apply to a string", 1, 9},
      {"print 1.5 << 1", "'<<' needs ints or objects, not a double", 1, 11},
      {"print 1 << -1", "negative shift count", 1, 9},
      // powers: the exponent, and what the result would need against the bounds
      {"print 2 ** 1.5", "'**' takes an int or a BigInt exponent, not a double", 1, 9},
      {"print BigInt(2) ** BigRat(2)", "'**' takes an int or a BigInt exponent, not a BigRat", 1, 17},
      {"print 3 ** (BigInt(1) << 31)", "the exponent of '**' does not fit in an int", 1, 9},
      {"print \"a\" ** 2", "'**' does not apply to a string", 1, 11},
      {"print 0 ** -1", "division by zero: 0 to a negative power", 1, 9},
      {"print BigFloat(0) ** -2", "division by zero: 0 to a negative power", 1, 19},
      {"print 2 ** 536870800", "power refused: the result would have 536870801 bits, past the bound of 536870912 bits", 1, 9},
      {"print (BigInt(1) << 100) ** 6000000",
       "power refused: the result would have 600000001 bits, past the bound of 536870912 bits", 1, 26},
      {"print 3 ** -22000000",
       "power refused: the parts together would have 34869176 bits, past the gcd bound of " GCD_BOUND " bits", 1, 9},
      {"print BigRat(\"5/3\") ** 12000000",
       "power refused: the parts together would have 46882688 bits, past the gcd bound of " GCD_BOUND " bits", 1, 21},
      {"x = BigFloat(1, 268435456)\ny = x ** 5",
#if UINTPTR_MAX > 0xFFFFFFFFu
       "power refused: 3 products at a precision of 268435456 bits take longer than one at the bound of 536870912 bits",
#else
       "power refused: a product at a precision of 268435456 bits, past the float product bound of 201326592 bits",
#endif
       2, 7},
      {"x = BigFloat(3, 268435520)\ny = x ** -1",
       "power refused: a negative power divides, at a precision of 268435520 bits, past the division bound of " DIVISION_BOUND
       " bits", 2, 7},
      {"print BigFloat(3) ** 400000000", "power refused: the result would leave the exponent range of 2^29 bits", 1, 19},
      {"print BigFloat(0.25) ** 300000000", "power refused: the result would leave the exponent range of 2^29 bits", 1, 22},
      // a double meets an object: arithmetic only, and only with a finite value
      {"print BigInt(7) % 2.5", "'%' does not apply to a double and a BigInt", 1, 17},
      {"print 1.5 & BigRat(1)", "'&' does not apply to a double and a BigRat", 1, 11},
      {"x = BigFloat(1)\nx <<= 1.0", "'<<' does not apply to a double and a BigFloat", 2, 3},
      {"print BigFloat(1) + 1e308 * 10", "a BigFloat cannot hold an infinity", 1, 19},
      {"inf = 1e308 * 10\nx = BigRat(1)\nx -= inf - inf", "a BigRat cannot hold NaN", 3, 3},
      {"print BigInt(1) * -(1e308 * 10)", "a BigFloat cannot hold an infinity", 1, 17},
      {"x = 1e308 * 10\ny = BigInt(x - x)", "a BigInt cannot hold NaN", 2, 14},
      {"print (1e308 * 10) / BigInt(2)", "a BigFloat cannot hold an infinity", 1, 20},
      {"for i in 0..2.5 { }", "a range runs over ints, and this is a double", 1, 13},
      {"x = BigFloat(1, 0)", "the precision must be at least 1 bit", 1, 17},
      // beyond what the plug-in takes (2^29 bits), and far beyond
      {"x = BigFloat(1, 536870913)", "precision 536870913 refused: past the bound of 536870912 bits", 1, 17},
      {"x = 1\ny = BigFloat(x, 2147483647)", "precision 2147483647 refused: past the bound of 536870912 bits", 2, 17},
      {"x = BigInt(1, 2)", "BigInt() takes one value, given 2 arguments", 1, 5},
      {"x = BigFloat()", "BigFloat() takes a value and optionally a precision in bits, given 0 arguments", 1, 5},
      {"fn f() { return f() }\nf()", "calls nested too deeply (a recursion without end?)", 1, 17},
      {"fn f() { }\nprint f() + 1", "function 'f' returned no value", 2, 7},
      {"if 0 { y = 1 }\nprint y", "'y' has no value", 2, 7},
      {"save(BigInt(1), \"x\")", "save() writes a BigFloat, not a BigInt", 1, 6},
      {"save(BigFloat(1), 5)", "save() needs a file name (a string), not an int", 1, 19},
      {"print load(\"/nonexistent/ravlo\")", "cannot open '/nonexistent/ravlo': No such file or directory", 1, 12},
      {"x = BigInt(1)\nprint x\nx.setBase(99)\nprint 1, x",
       "BigInt gave no text (a radix without digits, or a text too long for a string)", 4, 10},
      {"print digits(BigRat(1))", "digits() counts the digits of a BigInt, not of a BigRat", 1, 14},
      {"print time(1)", "time() takes 0 arguments, given 1", 1, 7},
      // what the plug-in refuses without a word: a text, a shift count, a
      // result past a bound (docs/reference.md, Bounds)
      {"print BigInt(\"12abc\")", "BigInt refused the text \"12abc\": not an integer in radix 10", 1, 14},
      {"x = BigInt(1)\nx.setBase(16)\ny = BigInt(\"fg\")", "BigInt refused the text \"fg\": not an integer in radix 16", 3, 12},
      {"print BigRat(\"1/0\")", "BigRat refused the text \"1/0\": a zero denominator", 1, 14},
      {"print BigFloat(\"abc\")", "BigFloat refused the text \"abc\": not a number in radix 10", 1, 16},
      {"print BigFloat(\"1e-536870911\", 64)",
       "BigFloat refused the text \"1e-536870911\": not a number in radix 10, or an exponent past the range of 2^29 bits", 1, 16},
      {"y = BigFloat(\"0.5\", 268435520)",
       "BigFloat refused the text \"0.5\": a power of the radix at a precision of 268435520 bits, past the text power bound "
       "of " TEXT_POWER_BOUND " bits",
       1, 14},
      {"print 1 << 2147483647", "shift refused: the result would have 2147483648 bits, past the bound of 536870912 bits", 1, 9},
      {"print 3 << 536870911", "shift refused: the result would have 536870913 bits, past the bound of 536870912 bits", 1, 9},
      {"x = BigInt(10)\nx <<= -1", "negative shift count", 2, 3},
      {"x = BigInt(10)\ny = x >> -1", "negative shift count", 2, 7},
      {"x = BigRat(3)\nx >>= -2", "negative shift count", 2, 3},
      {"x = BigInt(3) << 2147483647", "shift count 2147483647 refused: past the bound of 536870912 bits", 1, 15},
      {"x = BigRat(3) << 268435457", "shift count 268435457 refused: past the bound of " PART_BOUND " bits", 1, 15},
      {"x = BigInt(1) << 536870000\ny = x << 1000",
       "shift refused: the result would be past the bound of 536870912 bits", 2, 7},
      {"x = BigInt(1) << 268435500\nx *= x", "product refused: the operands together are past the bound of 536870912 bits", 2, 3},
      // sizes that grow in place, by an int and by the value itself, until a product passes a bound
      {"q = BigRat(1)\nfor i in 0..20000 { q /= 2147483647 }\nfor i in 0..6 { q *= q }",
       "product refused: the parts together are past the gcd bound of " GCD_BOUND " bits", 3, 19},
      {"q = BigRat(1) / 3\nfor i in 0..30 { q *= q }",
       "product refused: the parts together are past the gcd bound of " GCD_BOUND " bits", 2, 20},
      {"x = BigInt(1) << 268435500\ny = -x * (x + 1)",
       "product refused: the operands together are past the bound of 536870912 bits", 2, 8},
      // a BigInt quotient or remainder by more than a word, past the integer division bound
      {"x = BigInt(1) << 402653200\ny = x / ((BigInt(1) << 64) + 1)",
       "quotient refused: the dividend is past the integer division bound of " INT_DIVISION_BOUND
       " bits, for a divisor of more than one word", 2, 7},
      {"x = -(BigInt(1) << 402653184)\nx %= BigInt(1) << 100",
       "remainder refused: the dividend is past the integer division bound of " INT_DIVISION_BOUND
       " bits, for a divisor of more than one word", 2, 3},
#if UINTPTR_MAX <= 0xFFFFFFFFu
      // bounds that lie below the precision and size bounds on 32-bit words only
      {"x = BigFloat(3, 201326656)\ny = x * x",
       "product refused: a precision of 201326656 bits, past the float product bound of 201326592 bits", 2, 7},
      {"x = BigFloat(3, 201326656)\nx *= 1.5", "product refused: a precision of 201326656 bits, past the float product bound of 201326592 bits", 2, 3},
      {"x = BigFloat(3, 201326656)\ny = x ** 2",
       "power refused: a product at a precision of 201326656 bits, past the float product bound of 201326592 bits", 2, 7},
      {"x = BigInt(1) << 25165824\nprint x", "BigInt gave no text in radix 10: past the radix text bound of 25165824 bits", 2, 7},
      {"x = BigInt(1) << 25165824\nx.setBase(16)\nprint digits(x)",
       "BigInt gave no text in radix 10: past the radix text bound of 25165824 bits", 3, 14},
#endif
      {"x = BigFloat(1) << 2147483647", "shift count 2147483647 refused: past the exponent range of 2^29 bits", 1, 17},
      {"x = BigFloat(1) << 536870912", "shift refused: the result would leave the exponent range of 2^29 bits", 1, 17},
      {"x = BigFloat(1, 268435520)\nx /= BigFloat(3)",
       "division refused: a precision of 268435520 bits, past the division bound of " DIVISION_BOUND " bits", 2, 3},
      // the math library: domains, kinds and bounds, at the argument
      {"print sqrt(-1)", "sqrt() of a negative number", 1, 12},
      {"print log(0)", "log() of 0", 1, 11},
      {"print log(BigRat(-1) / 2)", "log() of a negative number", 1, 22},
      {"print gcd(1.5, 2)", "gcd() takes integers (ints or BigInts), not a double", 1, 11},
      {"print lcm(2, BigRat(1))", "lcm() takes integers (ints or BigInts), not a BigRat", 1, 14},
      {"print factorial(-1)", "factorial() is defined for 0 and above, not for a negative number", 1, 17},
      {"print factorial(1000000000)",
       "factorial() takes n up to 5000000 (a time bound; n! then has 104054022 bits)", 1, 17},
      {"print isqrt(-4)", "isqrt() of a negative number", 1, 13},
      {"print powmod(2, -1, 5)", "powmod() takes an exponent of 0 or above", 1, 17},
      {"print powmod(2, 3, 0)", "powmod() with a modulus of 0", 1, 20},
      {"print powmod(3, BigInt(1) << 40000000, 7)",
       "powmod() is bounded in work: the exponent's bits times (the modulus's 64-bit words)^1.5 may be at most "
       "3*10^7", 1, 7},
      {"print binomial(-1, 2)", "binomial(n, k) is defined for n and k of 0 and above", 1, 7},
      {"print binomial(3000000, 1500000)", "binomial(n, k) takes min(k, n - k) up to 200000 (a time bound)", 1, 7},
      {"x = BigInt(1) << 20000000\nprint gcd(x, x + 1)",
       "gcd() works within the gcd bound: the two numbers may hold " GCD_POWER " bits together", 2, 7},
      {"print isprime((BigInt(1) << 5000) + 1)", "isprime() tests numbers of up to 2^12 bits", 1, 35},
      {"print exp(1e9)", "exp() of this argument lies beyond a BigFloat's exponent range (2^29 bits)", 1, 11},
      {"print sqrt(2, 0)", "the precision must be at least 1 bit", 1, 15},
      {"print sqrt(2, 536870913)", "precision 536870913 is past the precision bound of 2^29 bits", 1, 15},
      {"print sqrt(2, 100000000)",
       "sqrt() computes at up to 16777216 bits of precision (a time bound), not 100000000", 1, 15},
      {"print exp(1, 300000)", "exp() computes at up to 131072 bits of precision (a time bound), not 300000", 1, 14},
      {"print e(20000000)", "e() computes at up to 4194304 bits of precision (a time bound), not 20000000", 1, 9},
      {"print sin(BigFloat(1) << 300000)", "sin() reduces arguments below 2^131072", 1, 23},
      {"print cos(1e308 * 10)", "cos() of a double that is not finite", 1, 17},
      {"print sqrt(\"a\")", "sqrt() takes a number, not a string", 1, 12},
      {"print pi(2.5)", "the precision is an int number of bits, not a double", 1, 10},
      {"print num(BigFloat(1, 300000000))",
       "a BigFloat of more than " FLOAT_OF_PARTS " bits of precision is beyond the part bound of its exact value", 1, 11},
      {"print min(1)", "min() takes 2 arguments, given 1", 1, 7},
      {"print sqrt(1, 2, 3)", "sqrt() takes 1 or 2 arguments, given 3", 1, 7},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.source);
    Outcome o = runScript(c.source);
    EXPECT_EQ(o.status, 1);
    char expected[512];
    std::snprintf(expected, sizeof expected, "t.rv:%u:%u: error: %s\n", c.line, c.column, c.message);
    EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1), expected) << o.err;
    // The line itself and a caret under the column (the third line: the
    // message and the source may hold a '^' of their own).
    size_t source_end = o.err.find('\n', o.err.find('\n') + 1);
    size_t caret = o.err.find('^', source_end == std::string::npos ? 0 : source_end);
    ASSERT_NE(caret, std::string::npos);
    size_t line_start = o.err.rfind('\n', caret) + 1;
    EXPECT_EQ(caret - line_start, c.column - 1 + 2);
  }
}

#if UINTPTR_MAX <= 0xFFFFFFFFu
TEST(ShellLanguage, AMemoryRefusalNamesTheBudget) {
  // Copies of a 64 MiB number, held in variables, until the 1 GiB of live
  // numbers a 32-bit build grants is spent (or the heap gives out first).
  std::string source = "x = BigInt(1) << 536870000\n";
  for (int i = 1; i <= 24; ++i) source += "v" + std::to_string(i) + " = x + " + std::to_string(i) + "\n";
  source += "print 0\n";
  Outcome o = runScript(source);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find(" refused: out of memory (the budget of live numbers is 1073741824 bytes)\n"), std::string::npos)
      << o.err;
}
#endif

TEST(ShellLanguage, ALiteralPastTheTextBoundIsAnError) {
  // 20,000,000 digits: more than a text may hold (16,777,215 bytes with its zero).
  Outcome o = runScript("print 1\nx = " + std::string(20000000, '7'));
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1),
            "t.rv:2:5: error: integer literal of 20000000 digits refused: past the 16777214 bytes a text may hold\n");
}

TEST(ShellLanguage, AScriptStopsAtItsFirstError) {
  // A compile error stops it before it runs; a run-time error where it is.
  Outcome o = runScript("print 1\nprint nope\nprint 3");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "t.rv:2:7: error: unknown name 'nope'\n  print nope\n        ^\n");
  o = runScript("print 1\nprint 2 % 0\nprint 3");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "1\n");
  EXPECT_EQ(o.err, "t.rv:2:9: error: remainder by zero\n  print 2 % 0\n          ^\n");
}

TEST(ShellLanguage, InputThatNeverEndsIsRefusedNotFollowed) {
  const std::string cases[] = {
      std::string(100000, '('),
      "x = " + std::string(100000, '-') + "1",
      [] {
        std::string s;
        for (int i = 0; i < 5000; ++i) s += "if 1 {";
        return s;
      }(),
      "print " + std::string(3000, '!') + "1",
      [] {
        std::string s = "x = 1";
        for (int i = 0; i < 100000; ++i) s += " + 1";
        return s;
      }(),
      [] {
        std::string s = "x = BigInt(1)\nx";
        for (int i = 0; i < 100000; ++i) s += ".getBase()";
        return s;
      }(),
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c.substr(0, 20));
    Outcome o = runScript(c);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("nested too deeply"), std::string::npos) << o.err;
  }
}

// Steps are counted by hand: one per statement run, per pass of a loop and
// per call; the step after the last allowed one is the error.
TEST(ShellProgram, AStepLimitStopsARunWhereItIs) {
  struct StepCase {
    const char* source;
    uint64_t limit;
    const char* output;
    unsigned line, column;  // of the error; 0: the script ends
  } cases[] = {
      {"while 1 { }", 100, "", 1, 1},
      // for (1), then per pass: the pass and the print; the fourth pass is step 8
      {"for i in 0..1000 { print i }", 7, "0\n1\n2\n", 1, 1},
      // f(0) (1), its call (2), then a return and a call per level
      {"fn f(n) { return f(n + 1) }\nf(0)", 10, "", 1, 11},
      {"fn f(n) { return f(n + 1) }\nf(0)", 11, "", 1, 18},
      // 23 steps: s = 0, the for, 10 passes, 10 additions, the print
      {"s = 0\nfor i in 0..10 { s += i }\nprint s", 23, "45\n", 0, 0},
      {"s = 0\nfor i in 0..10 { s += i }\nprint s", 22, "", 3, 1},
      {"i = 0\nwhile i < 3 { i += 1 }\nprint i", 9, "3\n", 0, 0},
      // a built-in's work counts: n! takes n / 64 steps besides the statement's
      {"x = factorial(63936)\nprint x > 0", 1001, "1\n", 0, 0},
      {"x = factorial(64064)\nprint x > 0", 1001, "", 1, 5},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " / " + std::to_string(c.limit));
    ShellOptions options;
    options.step_limit = c.limit;
    Outcome o = runScript(c.source, options);
    EXPECT_EQ(o.out, c.output);
    if (c.line == 0) {
      EXPECT_EQ(o.status, 0) << o.err;
      continue;
    }
    EXPECT_EQ(o.status, 1);
    char expected[128];
    std::snprintf(expected, sizeof expected, "t.rv:%u:%u: error: step limit reached\n", c.line, c.column);
    EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1), expected) << o.err;
  }

  // The error unwinds calls holding objects (100 deep: four steps a level,
  // within a 1 MiB stack) and leaves none behind.
  ShellOptions options;
  options.step_limit = 400;
  options.check = true;
  Outcome o = runScript("fn f(x) { y = x * 3\n return f(y + 1) }\nprint f(BigInt(1))", options);
  EXPECT_EQ(o.status, 10);
  EXPECT_NE(o.err.find("step limit reached"), std::string::npos) << o.err;

  // The limit is per run: each REPL line has its own.
  options = ShellOptions();
  options.step_limit = 4;
  options.out = std::tmpfile();
  options.err = std::tmpfile();
  {
    Shell shell(options);
    ASSERT_TRUE(shell.loaded());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shell.runLine("for i in 0..1 { x = i }\n"), 0) << i;
    EXPECT_EQ(shell.runLine("for i in 0..2 { x = i }\n"), 1);
  }
  std::fclose(options.out);
  std::fclose(options.err);
}

TEST(ShellLanguage, SaveAndLoadABigFloat) {
  std::string path = tempPath("f.bin");
  Outcome o = runScript("f = BigFloat(1, 512)\nf /= 3\nsave(f, \"" + path + "\")\ng = load(\"" + path +
                        "\")\nprint g == f, g.getPrecision() == f.getPrecision(), classname(g)");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "1 1 BigFloat\n");

  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("BigRat\n", f);
  std::fclose(f);
  o = runScript("g = load(\"" + path + "\")");
  EXPECT_EQ(o.err.substr(0, o.err.find('\n')), "t.rv:1:10: error: '" + path + "' holds no BigFloat record");

  // The header alone: the record that should follow it is missing, and the
  // plug-in reads no value from it.
  f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite("BigFloat", 1, 9, f);
  std::fclose(f);
  o = runScript("g = load(\"" + path + "\")");
  EXPECT_EQ(o.err.substr(0, o.err.find('\n')), "t.rv:1:10: error: '" + path + "' holds no BigFloat record");
  std::remove(path.c_str());
}

// Inputs that once held fuzz-shell past its timeout (tests/fuzz/corpus/shell/)
// stop within a few seconds under the harness's limits, where they stop.
TEST(ShellProgram, SlowFuzzInputsStopUnderTheHarnessLimits) {
  struct SlowCase {
    const char* file;
    const char* error;  // the first line of it, from the message on
  } cases[] = {
      // 137 s under a step limit alone: a square near the bound, then a
      // refused one copied again on every pass.
      {"slow_square_at_the_bound", "t.rv:1:15: error: shift refused: past the shell's size limit of 65536 bits"},
      // Where a budget of steps runs out depends on what each step paid.
      // 190 small divisions a statement, texts of 19,566 digits.
      {"many_small_divisions", "error: step limit reached"},
      {"many_long_texts", "error: step limit reached"},
  };
  for (const SlowCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::FILE* f = std::fopen((std::string(RAVLO_SOURCE_DIR) + "/tests/fuzz/corpus/shell/" + c.file).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string source = slurp(f);
    ShellOptions options;
    fuzz_shell::limit(options);
    auto start = std::chrono::steady_clock::now();
    Outcome o = runScript(source, options);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(o.status, 1);
    std::string first = o.err.substr(0, o.err.find('\n'));
    EXPECT_EQ(first.substr(first.size() - std::min(first.size(), std::strlen(c.error))), c.error);
    EXPECT_LT(seconds, 3.0);
  }
}

TEST(ShellProgram, TraceShowsEveryCallIntoThePlugin) {
  ShellOptions options;
  options.trace = true;
  Outcome o = runScript("x = BigInt(5)\nx += 3\nprint x < 10\ny = BigInt(1)\ny <<= 2\nprint y", options);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "1\n4\n");
  for (const char* line : {
           "[trace] 3 zomNewObject(BigInt) -> BigInt\n",
           "[trace] 50 zomOperatorI(BigInt, ZOM_OP_ASSIGN, 5) -> (none)\n",
           "[trace] 50 zomOperatorI(BigInt, ZOM_OP_ADD, 3) -> (none)\n",
           "[trace] 50 zomOperatorI(BigInt, ZOM_OP_CLT, 10) -> int 1\n",
           "[trace] 50 zomOperatorI(BigInt, ZOM_OP_SHL, 2) -> (none)\n",
           "[trace] 48 zomToString(BigInt, String) -> 1 \"4\"\n",
           "[trace] 0 zomDestroy(BigInt, 1) -> (none)\n",
           "[trace] ZOM_Exit\n",
       }) {
    EXPECT_NE(o.err.find(line), std::string::npos) << line << o.err;
  }
  Outcome m = runScript("x = BigFloat(1)\nx.setDigits(5)\nprint x.getString()", options);
  EXPECT_NE(m.err.find("[trace] method 3 setDigits(BigFloat, 5) -> (none)\n"), std::string::npos) << m.err;
  EXPECT_NE(m.err.find("[trace] method 8 getString(BigFloat) -> string \"1.\" (owned)\n"), std::string::npos) << m.err;
}

TEST(ShellProgram, CheckCountsWhatIsStillAlive) {
  ShellOptions options;
  options.check = true;
  // Objects made on the way to an error are released too.
  Outcome clean = runScript("x = BigInt(1)\ny = (x + 1) * (BigRat(x) / 0)", options);
  EXPECT_EQ(clean.status, 10);
  EXPECT_NE(clean.err.find("ravlo-shell: check: no objects alive at exit\n"), std::string::npos) << clean.err;

  options.leak_for_test = 2;
  Outcome leaked = runScript("print 1", options);
  EXPECT_EQ(leaked.status, 1);
  EXPECT_NE(leaked.err.find("ravlo-shell: check: 2 plug-in objects and 0 host objects still alive at exit\n"),
            std::string::npos)
      << leaked.err;
}

TEST(ShellProgram, TemporariesAreMadeOnceNotPerRun) {
  ShellOptions options;
  options.trace = true;
  Outcome o = runScript(
      "x = BigInt(1)\na = BigInt(1103515245)\nm = BigInt(2147483648)\n"
      "for i in 0..200 { x = (x * a + 12345) % m\n y = x\n x += 1 }\nprint x",
      options);
  EXPECT_EQ(o.status, 0) << o.err;
  // From Python: x = 1; 200 times: x = (x * 1103515245 + 12345) % 2**31; x += 1
  EXPECT_EQ(o.out, "1195765649\n");
  size_t made = 0;
  for (size_t at = o.err.find("zomNewObject"); at != std::string::npos; at = o.err.find("zomNewObject", at + 1))
    ++made;
  EXPECT_LE(made, 10u);
}

TEST(ShellProgram, ReplKeepsVariablesAndFunctionsAndGoesOnAfterErrors) {
  ShellOptions options;
  options.out = std::tmpfile();
  options.err = std::tmpfile();
  {
    Shell shell(options);
    ASSERT_TRUE(shell.loaded());
    EXPECT_EQ(shell.runLine("x = BigInt(5)\n"), 0);
    EXPECT_EQ(shell.runLine("x * 2\n"), 0);
    EXPECT_EQ(shell.runLine("fn sq(a) {\n  return a * a\n}\n"), 0);
    EXPECT_EQ(shell.runLine("sq(x)\n"), 0);
    EXPECT_EQ(shell.runLine("print nope\n"), 1);
    EXPECT_EQ(shell.runLine("x.setInt(3)\n"), 0);
    EXPECT_EQ(shell.runLine("x\n"), 0);
    EXPECT_EQ(shell.runLine("fn sq(a) { return a * a * a }\n"), 0);
    EXPECT_EQ(shell.runLine("sq(2)\n"), 0);
    EXPECT_EQ(shell.runLine("classes\n"), 0);
    // A hex literal is read in radix 16 and leaves the class's radix as it was.
    EXPECT_EQ(shell.runLine("x.setBase(3)\n"), 0);
    EXPECT_EQ(shell.runLine("print x.getBase(), 0x10000000000000000 > x, x\n"), 0);
    EXPECT_EQ(shell.finish(), 0);
  }
  std::string out = slurp(options.out);
  std::string err = slurp(options.err);
  EXPECT_EQ(out.substr(0, out.find("BigInt (")), "10\n25\n3\n8\n");
  EXPECT_NE(out.find("BigFloat (class 66, priority 0x7003)\n  operator(int, object) -> value\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("  setString(String) -> int\n"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 7), "3 1 10\n");
  EXPECT_EQ(err, "<stdin>:7:7: error: unknown name 'nope'\n  print nope\n        ^\n");
}

// A REPL shell writing to scratch files, and what it wrote.
struct ReplShell {
  ReplShell() {
    options.out = std::tmpfile();
    options.err = std::tmpfile();
    shell = std::make_unique<Shell>(options);
  }
  ~ReplShell() {
    shell.reset();
    std::fclose(options.out);
    std::fclose(options.err);
  }
  // What was written to f since the last look.
  std::string take(std::FILE* f) {
    long& seen = f == options.out ? out_seen : err_seen;
    std::fflush(f);
    std::fseek(f, seen, SEEK_SET);
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    seen = std::ftell(f);
    std::fseek(f, 0, SEEK_END);  // the shell writes on from the end
    return s;
  }
  long out_seen = 0;
  long err_seen = 0;
  ShellOptions options;
  std::unique_ptr<Shell> shell;
};

TEST(ShellRepl, ALineThatEndsEarlyWaitsForTheNext) {
  // Each case in pieces, as typed: every piece but the last ends early and
  // runs nothing; with the last the whole runs and prints.
  const std::vector<std::vector<const char*>> cases = {
      {"x = 1 +\n", "41\n", "print x\n"},
      {"print (1 +\n", "2) *\n", "3\n"},
      {"print 1,\n", "2,\n", "3\n"},
      {"if 1 {\n", "print 5\n", "}\n"},
      {"fn f(a,\n", "b) {\n", "return a - b }\n", "print f(9,\n", "4)\n"},
      {"print \"a\n", "b\"\n"},
      {"print 7 \\\n", "+ 1\n"},
  };
  const char* outputs[] = {"42\n", "9\n", "1 2 3\n", "5\n", "5\n", "a\nb\n", "8\n"};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i][0]);
    ReplShell r;
    std::string input;
    for (const char* piece : cases[i]) {
      input += piece;
      int status = r.shell->runLine(input, true);
      if (status == Shell::incomplete) continue;
      EXPECT_EQ(status, 0) << r.take(r.options.err);
      input.clear();
    }
    EXPECT_EQ(input, "") << "still waiting";
    EXPECT_EQ(r.take(r.options.out), outputs[i]);
  }
  // A whole line with an error runs at once, and the error names the place
  // where the text is: the second line of the entry, in the session's count.
  ReplShell r;
  EXPECT_EQ(r.shell->runLine("x = 1\n", true), 0);
  EXPECT_EQ(r.shell->runLine("y = (x +\n", true), Shell::incomplete);
  EXPECT_EQ(r.shell->runLine("y = (x +\n) 2\n", true), 1);
  EXPECT_EQ(r.take(r.options.err), "<stdin>:3:1: error: expected an expression, found ')'\n  ) 2\n  ^\n");
  // At the end of input (not more_may_follow) what is missing is the error.
  EXPECT_EQ(r.shell->runLine("print 1 +\n"), 1);
  EXPECT_EQ(r.take(r.options.err).substr(0, 60), "<stdin>:5:1: error: expected an expression, found end of inp");
}

TEST(ShellRepl, UnderscoreIsTheValueShownLast) {
  ReplShell r;
  for (const char* line : {"BigInt(6) * 7\n", "_ + 1\n", "x = _\n", "3.5\n", "print _, x\n", "_ * 2\n", "x\n",
                           "BigRat(1) / 3\n", "_ + _\n"})
    EXPECT_EQ(r.shell->runLine(line), 0) << line << r.take(r.options.err);
  // print and assignments show nothing and leave _ as it was; a copy is a copy.
  EXPECT_EQ(r.take(r.options.out), "42\n43\n3.5\n3.5 43\n7\n43\n1/3\n2/3\n");
}

TEST(ShellRepl, TabCompletesNamesAndMethods) {
  ReplShell r;
  ASSERT_EQ(r.shell->runLine("big = BigInt(5)\nfn bigger(a) { return a }\nq = BigRat(1)\nn = 3\n"), 0);
  using Words = std::vector<std::string>;
  struct Case {
    const char* word;
    Words words;
  } cases[] = {
      {"wh", {"while"}},
      {"re", {"read", "return"}},
      {"Big", {"BigFloat", "BigInt", "BigRat"}},
      {"bi", {"big", "bigger", "binomial"}},
      {"cl", {"classes", "classname"}},
      {"big.getB", {"big.getBase"}},
      {"big.s", {"big.setBase", "big.setInt", "big.setString", "big.swap"}},
      {"q.getN", {"q.getNumerator"}},
      {"n.get", {}},       // an int has no methods
      {"nope.get", {}},    // nor an unknown name
      {"zz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(r.shell->completions(c.word), c.words);
  }
}

TEST(ShellRepl, HelpExplainsOneName) {
  ReplShell r;
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"help read\n", "read(path): the text of the file path as a string"},
      {"help while\n", "while c { ... }: runs the block while c is true"},
      {"help BigFloat\n", "BigFloat(x, bits) at a precision of that many bits"},
      {"help BigInt\n", "  setBase(int)\n"},
      {"help frob\n", "help: no built-in, keyword or class is called 'frob'"},
      {"help\n", "cannot be cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(r.shell->runLine(c.line), 0);
    std::string out = r.take(r.options.out);
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
  // Every built-in function has its line of help.
  for (const char* name : {"save", "load", "read", "classname", "digits", "time"})
    EXPECT_EQ(r.shell->helpOn(name).compare(0, std::strlen(name) + 1, std::string(name) + "("), 0) << name;
}

TEST(ShellLanguage, ReadGivesTheTextOfAFile) {
  std::string path = tempPath("text.txt");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(" 123456789012345678901234567890\n", f);
  std::fclose(f);
  Outcome o = runScript("t = read(\"" + path + "\")\nprint classname(t), t, \"!\"\nprint BigInt(t) + 1");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "string  123456789012345678901234567890\n !\n123456789012345678901234567891\n");
  // A zero byte: no text.
  f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite("12\0" "3", 1, 4, f);
  std::fclose(f);
  o = runScript("t = read(\"" + path + "\")");
  EXPECT_EQ(o.err.substr(0, o.err.find('\n')),
            "t.rv:1:10: error: '" + path + "' holds a zero byte (at offset 2): it is not a text");
  std::remove(path.c_str());
  o = runScript("t = read(\"" + path + "\")");
  EXPECT_EQ(o.err.substr(0, o.err.find('\n')),
            "t.rv:1:10: error: cannot open '" + path + "': No such file or directory");
  o = runScript("t = read(5)");
  EXPECT_EQ(o.err.substr(0, o.err.find('\n')), "t.rv:1:10: error: read() needs a file name (a string), not an int");
}

#if !defined(_WIN32)
// The program itself: a script file, -e, standard input, and its exit status.
std::string runProgram(const std::string& arguments, int& status) {
  std::string command = std::string(RAVLO_SHELL_PATH) + " " + arguments + " 2>&1";
  std::FILE* p = popen(command.c_str(), "r");
  std::string out;
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int raw = pclose(p);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

TEST(ShellProgram, RunsFilesOneLinersAndStandardInput) {
  std::string path = tempPath("script.rv");
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("x = BigInt(3)\nprint x ** * 2\n", f);
  std::fclose(f);
  struct Case {
    std::string arguments;
    std::string output;
    int status;
  } cases[] = {
      {"-e 'print BigInt(2) << 100'", "2535301200456458802993406410752\n", 0},
      {"--check -e 'print 1'", "1\nravlo-shell: check: no objects alive at exit\n", 0},
      {"< /dev/null", "", 0},
      {"-e 'print 1' --frob", "ravlo-shell: unexpected argument '--frob'\n", 2},
      {"--steps 3 -e 'while 1 { }'", "-e:1:1: error: step limit reached\n", 1},
      {"--steps 3x -e 'print 1'", "ravlo-shell: --steps takes a number of steps (at least 1), not '3x'\n", 2},
      {"/nonexistent/script.rv", "ravlo-shell: cannot open '/nonexistent/script.rv': No such file or directory\n", 1},
      {path, path + ":2:12: error: expected an expression, found '*'\n  print x ** * 2\n             ^\n", 1},
      {"--plugin /nonexistent/ravlo.so -e 'print 1'", "ravlo-shell: cannot load the plug-in /nonexistent/ravlo.so", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    int status = -1;
    std::string out = runProgram(c.arguments, status);
    EXPECT_EQ(out.substr(0, c.output.size()), c.output);
    EXPECT_EQ(status, c.status);
  }
  int status = -1;
  std::string out = runProgram("< " + path.substr(0, path.size()) + " -e 'print 6 * 7'", status);
  EXPECT_EQ(out, "42\n");
  std::remove(path.c_str());
  f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("print 6 * 7\n", f);
  std::fclose(f);
  out = runProgram("< " + path, status);
  EXPECT_EQ(out, "42\n");
  EXPECT_EQ(status, 0);
  std::remove(path.c_str());
}

std::string fileBytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "(none)";
  return slurp(f);
}

// Each case runs through sh in a scratch directory that holds old.bin, the
// record of BigFloat(1), and the directory ro/ (read-only) with its own
// old.bin; a failed save must leave both as they were, and leave nothing
// beside them. Errors name the place of the file name. Under root a
// read-only directory is no bar, so the program runs as nobody there.
TEST(ShellProgram, OutputAndFilesNeverReportAFailureAsSuccess) {
  std::string dir = tempPath("files");
  std::string shell = RAVLO_SHELL_PATH;
  std::string as_user = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  std::string big = dir + "/big.rv";
  struct Case {
    std::string command;
    std::string says;  // the start of standard error
    int status;
  } cases[] = {
      // standard output that cannot be written
      {shell + " -e 'print 1' > /dev/full", "-e: error: cannot write the output: No space left on device\n", 1},
      {shell + " -e 'print 1' >&-", "-e: error: cannot write the output: Bad file descriptor\n", 1},
      // standard error that cannot be written: the check's message is lost, not its status
      {shell + " --check -e 'print 1' 2>/dev/full >/dev/null", "", 1},
      {shell + " -e 'for i in 0..100000 { print i }' > /dev/full",
       "-e:1:22: error: cannot write the output: No space left on device\n", 1},
      // inputs that are not texts, or too large to read
      {shell + " /dev/zero", "ravlo-shell: '/dev/zero' is neither a regular file nor a pipe\n", 1},
      {shell + " < /dev/zero", "ravlo-shell: standard input is neither a regular file nor a pipe\n", 1},
      {shell + " .", "ravlo-shell: '.' is a directory\n", 1},
      {shell + " " + big, "ravlo-shell: '" + big + "' is larger than the shell reads (256 MiB)\n", 1},
      {"head -c 268435457 /dev/zero | " + shell, "ravlo-shell: standard input is larger than the shell reads (256 MiB)\n", 1},
      {shell + " -e 'print load(\"/dev/zero\")'", "-e:1:12: error: '/dev/zero' is neither a regular file nor a pipe\n", 1},
      {shell + " -e 'print read(\"big.rv\")'", "-e:1:12: error: 'big.rv' is larger than the shell reads (256 MiB)\n", 1},
      {shell + " -e 'print read(\".\")'", "-e:1:12: error: '.' is a directory\n", 1},
      // save: full disk, a directory, no permission, the size limit
      {shell + " -e 'save(BigFloat(2), \"/dev/full\")'",
       "-e:1:19: error: could not write '/dev/full': No space left on device\n", 1},
      {shell + " -e 'save(BigFloat(2), \"ro\")'", "-e:1:19: error: cannot write 'ro': it is a directory\n", 1},
      {as_user + shell + " -e 'save(BigFloat(2), \"ro/old.bin\")'", "-e:1:19: error: cannot write 'ro/old.bin': cannot make", 1},
      {"ulimit -f 1; " + shell + " -e 'save(BigFloat(1, 100000) / 3, \"old.bin\")'",
       "-e:1:31: error: could not write 'old.bin' (it is as it was): File too large\n", 1},
      // and one that works, for the contrast
      {shell + " -e 'print load(\"old.bin\")'", "", 0},
  };
  ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir + "/ro && cd " + dir + " && " + shell +
                         " -e 'save(BigFloat(1), \"old.bin\")' && cp old.bin ro/ && chmod 555 ro && truncate -s 268435457 " +
                         big)
                            .c_str()),
            0);
  std::string old = fileBytes(dir + "/old.bin");
  ASSERT_GT(old.size(), 8u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::string command = "cd " + dir + " && (" + c.command + ") 2>&1 >/dev/null";
    if (c.command.find('>') != std::string::npos) command = "cd " + dir + " && (" + c.command + ") 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string err;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) err.append(buf, n);
    int raw = pclose(p);
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << err;
    EXPECT_EQ(err.substr(0, c.says.size()), c.says);
    EXPECT_EQ(fileBytes(dir + "/old.bin"), old);
    EXPECT_EQ(fileBytes(dir + "/ro/old.bin"), old);
  }
  // Nothing was left beside the files.
  std::FILE* p = popen(("ls -A " + dir + " " + dir + "/ro").c_str(), "r");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(slurp(p), dir + ":\nbig.rv\nold.bin\nro\n\n" + dir + "/ro:\nold.bin\n");
  // A save that works replaces the file with the new record, and keeps its
  // permissions.
  ASSERT_EQ(chmod((dir + "/old.bin").c_str(), 0600), 0);
  int status = -1;
  runProgram("-e 'save(BigFloat(5), \"" + dir + "/old.bin\")'", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(fileBytes(dir + "/old.bin"), old);
  struct stat st;
  ASSERT_EQ(stat((dir + "/old.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string out = runProgram("-e 'print load(\"" + dir + "/old.bin\")'", status);
  EXPECT_EQ(out, "5.\n");
  std::system(("chmod 755 " + dir + "/ro && rm -rf " + dir).c_str());
}
#endif

}  // namespace
