// The slowest operations a script can make, each at the largest size the
// bounds of this build admit (numbers/limits.h: the bounds depend on the word
// size), called as a host calls them, through the loaded plug-in's table.
// Each should take well under 10 s. The values are made through the plug-in
// as well (texts in radix 16, shifts and "or"), so the program needs only the
// host and runs on every build, the DLL under wine too.
//
// Run: build/ravlo-time-bounds-bench [WORD...] (make bench-time,
// bench-time32, bench-time-win32): every case, or those whose name holds one
// of the words; minutes and a few GB for all of them.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_string.h"
#include "host/plugin_loader.h"
#include "interface/object.h"
#include "interface/object_positions.h"
#include "numbers/limits.h"
#include "tests/support/member_call.h"

namespace {

// A string holds at most 2^24 - 1 bytes with its zero.
constexpr uint32_t string_bytes = 0x00FFFFFF;
// The exponent range: values lie below 2^range_bits in magnitude.
constexpr uint64_t range_bits = max_result_bits;
constexpr int32_t limb_bits = GMP_NUMB_BITS;

template <class R, class... A>
R callAt(void* object, int pos, A... args) {
  using Fn = MemberFunction<R, void*, A...>;
  return reinterpret_cast<Fn>((*reinterpret_cast<void***>(object))[pos])(object, args...);
}

void destroy(ZOM_Object* o) { callAt<void>(o, pos_zomDestroy, 1u); }

struct Plugin {
  Host host;
  PluginLoader loader;
  uint64_t seed = 0x9E3779B97F4A7C15u;

  Plugin() {
    if (!loader.open(defaultPluginPath())) {
      std::fprintf(stderr, "%s\n", loader.error().c_str());
      std::exit(1);
    }
    loader.init(&host);
  }

  ZOM_Object* make(const char* name) {
    ZOM_Object* templ = host.zomGetClassTemplateByID(host.zomGetClassIDByName(name));
    return templ ? callAt<ZOM_Object*>(templ, pos_zomNewObject) : nullptr;
  }

  // A method's entry by name; method entries are plain functions.
  static void* entry(ZOM_Object* o, const char* name) {
    uint32_t count = callAt<uint32_t>(o, pos_zomMethodGetNum);
    const char** names = callAt<const char**>(o, pos_zomMethodGetNames);
    void** entries = callAt<void**>(o, pos_zomMethodGetAdr);
    for (uint32_t i = 0; i < count; ++i)
      if (std::strcmp(names[i], name) == 0) return entries[i];
    std::fprintf(stderr, "no method %s\n", name);
    std::exit(1);
  }
  static int32_t withInt(ZOM_Object* o, const char* name, int32_t n) {
    ZOM_Cell cell;
    cell.word = 0;
    cell.i = n;
    _zommemptr cells;
    cells.cells = &cell;
    return reinterpret_cast<int32_t (*)(void*, _zommemptr)>(entry(o, name))(o, cells);
  }
  static int32_t withObject(ZOM_Object* o, const char* name, ZOM_Object* argument) {
    ZOM_Cell cell;
    cell.word = 0;
    cell.object = argument;
    _zommemptr cells;
    cells.cells = &cell;
    return reinterpret_cast<int32_t (*)(void*, _zommemptr)>(entry(o, name))(o, cells);
  }
  static void plain(ZOM_Object* o, const char* name) { reinterpret_cast<void (*)(void*)>(entry(o, name))(o); }

  // `digits` random hex digits, the first of them not 0 when `top` is set.
  std::string hex(size_t digits, bool top) {
    std::string s(digits, '0');
    for (size_t i = 0; i < digits; ++i) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      s[i] = "0123456789abcdef"[seed >> 60];
    }
    if (top && digits) s[0] = "89abcdef"[seed >> 61];
    return s;
  }

  // A random BigInt of exactly `bits` bits (a multiple of 4), read in
  // pieces of 2^24 bits.
  ZOM_Object* bigInt(uint64_t bits) {
    ZOM_Object* a = make("BigInt");
    ZOM_Object* piece = make("BigInt");
    withInt(a, "setBase", 16);
    constexpr uint64_t piece_bits = uint64_t{1} << 24;
    HostString text;
    for (uint64_t done = 0; done < bits; done += piece_bits) {
      uint64_t now = bits - done < piece_bits ? bits - done : piece_bits;
      text.copy(hex(static_cast<size_t>(now / 4), done == 0).c_str());
      operate(piece, ZOM_OP_ASSIGN, &text);
      operate(a, ZOM_OP_SHL, static_cast<int32_t>(now));
      operate(a, ZOM_OP_OR, piece);
    }
    withInt(a, "setBase", 10);
    destroy(piece);
    return a;
  }

  // A BigRat of random parts, the denominator odd; not known to be in
  // lowest terms (set by the setters), so that its gcds run.
  ZOM_Object* bigRat(uint64_t numerator_bits, uint64_t denominator_bits) {
    ZOM_Object* n = bigInt(numerator_bits);
    ZOM_Object* d = bigInt(denominator_bits);
    operate(d, ZOM_OP_OR, 1);
    ZOM_Object* r = make("BigRat");
    bool set = withObject(r, "setNumerator", n) && withObject(r, "setDenumerator", d);
    destroy(n);
    destroy(d);
    if (!set) {
      std::fprintf(stderr, "a part beyond the part bound\n");
      std::exit(1);
    }
    return r;
  }

  // A BigFloat at `precision` bits whose mantissa fills it, times 2^shift
  // (2^(precision + shift) in magnitude).
  ZOM_Object* bigFloat(uint64_t precision, int64_t shift) {
    ZOM_Object* f = make("BigFloat");
    withInt(f, "setPrecision", static_cast<int32_t>(precision));
    ZOM_Object* m = bigInt((precision + 3) / 4 * 4);
    operate(f, ZOM_OP_ASSIGN, m);
    destroy(m);
    operate(f, shift >= 0 ? ZOM_OP_SHL : ZOM_OP_SHR, static_cast<int32_t>(shift >= 0 ? shift : -shift));
    return f;
  }

  static void operate(ZOM_Object* o, int32_t code, ZOM_Object* operand, ZOM_Value* record = nullptr) {
    callAt<void>(o, pos_zomOperator, code, operand, record);
  }
  static void operate(ZOM_Object* o, int32_t code, int32_t n) {
    callAt<void>(o, pos_zomOperatorI, code, n, static_cast<ZOM_Value*>(nullptr));
  }
  static bool equal(ZOM_Object* a, ZOM_Object* b) {
    ZOM_Value record;
    record.deleteFlag = 0;
    operate(a, ZOM_OP_CEQ, b, &record);
    return record.value.i == 1;
  }
  // A copy of o, of its class, to tell afterwards whether o changed.
  ZOM_Object* copy(ZOM_Object* o, const char* name) {
    ZOM_Object* c = make(name);
    if (std::strcmp(name, "BigFloat") == 0) withInt(c, "setPrecision", precision(o));
    operate(c, ZOM_OP_ASSIGN, o);
    return c;
  }
  static int32_t precision(ZOM_Object* f) {
    return reinterpret_cast<int32_t (*)(void*)>(entry(f, "getPrecision"))(f);
  }
};

Plugin& plugin() {
  static Plugin* instance = new Plugin();
  return *instance;
}

double seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// What a case measured: the seconds of the one call, and whether the
// plug-in carried it out (a refusal shows a bound set wrong).
struct Outcome {
  double seconds;
  bool done;
};

// Times `call`, which answers whether the operation was carried out.
template <class Call>
Outcome timed(Call call) {
  double start = seconds();
  bool done = call();
  return {seconds() - start, done};
}

// An operator applied to `a`, which must change it.
Outcome changing(ZOM_Object* a, const char* name, int32_t code, ZOM_Object* b) {
  Plugin& p = plugin();
  ZOM_Object* before = p.copy(a, name);
  Outcome o = timed([&] {
    Plugin::operate(a, code, b);
    return true;
  });
  o.done = !Plugin::equal(a, before);
  destroy(before);
  return o;
}

// The text form into a host string.
Outcome text(ZOM_Object* a) {
  HostString s;
  return timed([&] { return callAt<uint32_t>(a, pos_zomToString, static_cast<ZOM_String*>(&s)) != 0; });
}

// "setString" with `chars`.
Outcome reading(ZOM_Object* a, const std::string& chars) {
  HostString s;
  s.copy(chars.c_str());
  return timed([&] { return Plugin::withObject(a, "setString", &s) == 1; });
}

// `digits` decimal digits, not starting with 0.
std::string decimal(size_t digits) {
  std::string s(digits, '0');
  for (size_t i = 0; i < digits; ++i) s[i] = static_cast<char>('1' + (i * 7 + i / 3) % 9);
  return s;
}

// The largest exponent k of a base in which 1@k (1 times base^k) lies
// within the range, less a little.
int64_t topExponent(int base) {
  return static_cast<int64_t>(static_cast<double>(range_bits - 2 * limb_bits) / std::log2(base));
}

std::string radixDigits(int radix, size_t digits) {
  static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string s(digits, '1');
  for (size_t i = 0; i < digits; ++i) s[i] = alphabet[1 + (i * 7 + i / 3) % (radix - 1)];
  return s;
}

// The most digits of a radix in a text that a bound (in bits) admits, within
// what a string holds, with `room` bytes kept for the rest of the text.
size_t textDigits(int radix, size_t room, uint64_t bound = max_radix_text_bits) {
  double digits = static_cast<double>(bound) / std::log2(radix) - static_cast<double>(room);
  size_t most = string_bytes - room;
  return digits < static_cast<double>(most) ? static_cast<size_t>(digits) : most;
}

struct Case {
  const char* name;
  const char* bound;
  Outcome (*run)();
};

// --- BigInt ---

Outcome bigIntDivision() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigInt(max_int_division_bits);
  ZOM_Object* b = p.bigInt(max_int_division_bits / 2);
  Outcome o = changing(a, "BigInt", ZOM_OP_DIV, b);
  destroy(a);
  destroy(b);
  return o;
}

Outcome bigIntUnbalancedDivision() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigInt(max_int_division_bits);
  ZOM_Object* b = p.bigInt(max_int_division_bits / 16);
  Outcome o = changing(a, "BigInt", ZOM_OP_MOD, b);
  destroy(a);
  destroy(b);
  return o;
}

Outcome bigIntProduct() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigInt(max_result_bits / 2 - limb_bits);
  ZOM_Object* b = p.bigInt(max_result_bits / 2 - limb_bits);
  Outcome o = changing(a, "BigInt", ZOM_OP_MUL, b);
  destroy(a);
  destroy(b);
  return o;
}

Outcome bigIntTextIn(int radix) {
  Plugin& p = plugin();
  // The largest value whose text the bound admits, within a string.
  size_t digits = textDigits(radix, 2);
  uint64_t bits = static_cast<uint64_t>(static_cast<double>(digits) * std::log2(radix)) / 4 * 4 - 4;
  if (bits > max_radix_text_bits) bits = max_radix_text_bits / 4 * 4;
  ZOM_Object* a = p.bigInt(bits);
  Plugin::withInt(a, "setBase", radix);
  Outcome o = text(a);
  destroy(a);
  return o;
}

Outcome bigIntReadingIn(int radix) {
  Plugin& p = plugin();
  ZOM_Object* a = p.make("BigInt");
  Plugin::withInt(a, "setBase", radix);
  Outcome o = reading(a, radixDigits(radix, textDigits(radix, 2)));
  destroy(a);
  return o;
}

Outcome bigIntText10() { return bigIntTextIn(10); }
Outcome bigIntText37() { return bigIntTextIn(37); }
Outcome bigIntText62() { return bigIntTextIn(62); }
Outcome bigIntReading10() { return bigIntReadingIn(10); }
Outcome bigIntReading62() { return bigIntReadingIn(62); }

// --- BigRat ---

Outcome bigRatSum() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigRat(max_gcd_bits / 4 - limb_bits, max_gcd_bits / 4 - limb_bits);
  ZOM_Object* b = p.bigRat(max_gcd_bits / 4 - limb_bits, max_gcd_bits / 4 - limb_bits);
  Outcome o = changing(a, "BigRat", ZOM_OP_ADD, b);
  destroy(a);
  destroy(b);
  return o;
}

// The cross gcds on the larger parts: numerator of one, denominator of the other.
Outcome bigRatProduct() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigRat(max_gcd_bits / 2 - 2 * limb_bits, 4);
  ZOM_Object* b = p.bigRat(4, max_gcd_bits / 2 - 2 * limb_bits);
  Outcome o = changing(a, "BigRat", ZOM_OP_MUL, b);
  destroy(a);
  destroy(b);
  return o;
}

Outcome bigRatCanonicalize() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigRat(max_gcd_bits / 2 - limb_bits, max_gcd_bits / 2 - limb_bits);
  Outcome o = timed([&] {
    Plugin::plain(a, "canonicalize");
    return true;
  });
  destroy(a);
  return o;
}

Outcome bigRatText() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigRat(max_gcd_bits / 2 - limb_bits, max_gcd_bits / 2 - limb_bits);
  Outcome o = text(a);
  destroy(a);
  return o;
}

Outcome bigRatComparison() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigRat(max_part_bits, max_part_bits);
  ZOM_Object* b = p.bigRat(max_part_bits, max_part_bits);
  Outcome o = timed([&] {
    ZOM_Value record;
    record.deleteFlag = 0;
    record.type = 0;
    Plugin::operate(a, ZOM_OP_CLT, b, &record);
    return record.type == ZOM_TYPE_INT;
  });
  destroy(a);
  destroy(b);
  return o;
}

// --- BigFloat ---

Outcome bigFloatDivision() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigFloat(max_division_bits, -static_cast<int64_t>(max_division_bits / 2));
  ZOM_Object* b = p.bigFloat(max_division_bits, -static_cast<int64_t>(max_division_bits / 2));
  Outcome o = changing(a, "BigFloat", ZOM_OP_DIV, b);
  destroy(a);
  destroy(b);
  return o;
}

Outcome bigFloatFraction() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigFloat(max_division_bits, 0);
  ZOM_Object* q = p.bigRat(max_part_bits, max_part_bits);
  Outcome o = changing(a, "BigFloat", ZOM_OP_ASSIGN, q);
  destroy(a);
  destroy(q);
  return o;
}

Outcome bigFloatProduct() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigFloat(max_float_product_bits, -static_cast<int64_t>(max_float_product_bits / 2));
  ZOM_Object* b = p.bigFloat(max_float_product_bits, -static_cast<int64_t>(max_float_product_bits / 2));
  Outcome o = changing(a, "BigFloat", ZOM_OP_MUL, b);
  destroy(a);
  destroy(b);
  return o;
}

// The longest text the radix bound and a string admit (digits + 17 bytes),
// of a value at the largest precision near the top of the range.
Outcome bigFloatTextIn(int radix) {
  Plugin& p = plugin();
  uint64_t precision = max_result_bits;
  ZOM_Object* a = p.bigFloat(precision, static_cast<int64_t>(range_bits - precision) - 2 * limb_bits);
  Plugin::withInt(a, "setBase", radix);
  Plugin::withInt(a, "setDigits", static_cast<int32_t>(textDigits(radix, 17, max_float_text_bits)));
  Outcome o = text(a);
  destroy(a);
  return o;
}

Outcome bigFloatText10() { return bigFloatTextIn(10); }
Outcome bigFloatText62() { return bigFloatTextIn(62); }

// The longest decimal text with no digits after the point, at the largest
// precision that reads a power of ten.
Outcome bigFloatReadingLongest() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigFloat(max_text_power_bits, 0);
  Outcome o = reading(a, decimal(textDigits(10, 16)) + "e123456");
  destroy(a);
  return o;
}

// Digits after the point and a negative exponent: one division by a power
// of ten.
Outcome bigFloatReadingDividing() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigFloat(max_text_power_bits, 0);
  std::string digits = decimal(textDigits(10, 16));
  Outcome o = reading(a, digits.substr(0, 1) + "." + digits.substr(1) + "e-123456");
  destroy(a);
  return o;
}

// 1 times the largest power of a base within the range, at the largest
// precision that reads a power.
Outcome bigFloatReadingTopIn(int base) {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigFloat(max_text_power_bits, 0);
  Plugin::withInt(a, "setBase", base);
  ZOM_Object* k = p.make("BigInt");
  Plugin::withInt(k, "setBase", base);
  Plugin::operate(k, ZOM_OP_ASSIGN, static_cast<int32_t>(topExponent(base)));
  HostString exponent;
  callAt<uint32_t>(k, pos_zomToString, static_cast<ZOM_String*>(&exponent));
  destroy(k);
  Plugin::withInt(a, "setBase", base);
  Outcome o = reading(a, std::string("1@") + exponent.buffer);
  destroy(a);
  return o;
}

// The same at the bottom of the range: a division.
Outcome bigFloatReadingBottomIn(int base) {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigFloat(max_text_power_bits, 0);
  ZOM_Object* k = p.make("BigInt");
  Plugin::withInt(k, "setBase", base);
  Plugin::operate(k, ZOM_OP_ASSIGN, static_cast<int32_t>(topExponent(base)));
  HostString exponent;
  callAt<uint32_t>(k, pos_zomToString, static_cast<ZOM_String*>(&exponent));
  destroy(k);
  Plugin::withInt(a, "setBase", base);
  Outcome o = reading(a, std::string("1@-") + exponent.buffer);
  destroy(a);
  return o;
}

// The longest mantissa the radix bound admits times the largest power of
// ten within the range.
Outcome bigFloatReadingLongTop() {
  Plugin& p = plugin();
  ZOM_Object* a = p.bigFloat(max_text_power_bits, 0);
  size_t digits = textDigits(10, 16);
  Outcome o = reading(a, decimal(digits) + "e" + std::to_string(topExponent(10) - static_cast<int64_t>(digits)));
  destroy(a);
  return o;
}

Outcome bigFloatReadingTop10() { return bigFloatReadingTopIn(10); }
Outcome bigFloatReadingTop62() { return bigFloatReadingTopIn(62); }
Outcome bigFloatReadingBottom10() { return bigFloatReadingBottomIn(10); }
Outcome bigFloatReadingBottom62() { return bigFloatReadingBottomIn(62); }

const Case cases[] = {
    {"BigInt division, 2^b by 2^(b-1) bits", "int division", bigIntDivision},
    {"BigInt remainder, 2^b by 2^(b-4) bits", "int division", bigIntUnbalancedDivision},
    {"BigInt product of two halves", "int product", bigIntProduct},
    {"BigInt text, radix 10", "radix text", bigIntText10},
    {"BigInt text, radix 37", "radix text", bigIntText37},
    {"BigInt text, radix 62", "radix text", bigIntText62},
    {"BigInt reading, radix 10", "radix text", bigIntReading10},
    {"BigInt reading, radix 62", "radix text", bigIntReading62},
    {"BigRat sum, four parts of b/4", "gcd", bigRatSum},
    {"BigRat product, cross gcds on b/2", "gcd", bigRatProduct},
    {"BigRat canonicalize, parts of b/2", "gcd", bigRatCanonicalize},
    {"BigRat text, parts of b/2", "gcd", bigRatText},
    {"BigRat comparison, parts at the bound", "part", bigRatComparison},
    {"BigFloat division", "division", bigFloatDivision},
    {"BigFloat assigning a fraction", "division", bigFloatFraction},
    {"BigFloat reading a text that divides", "text power", bigFloatReadingDividing},
    {"BigFloat reading 1@-k, base 10", "text power", bigFloatReadingBottom10},
    {"BigFloat reading 1@-k, base 62", "text power", bigFloatReadingBottom62},
    {"BigFloat product", "float product", bigFloatProduct},
    {"BigFloat reading the longest text", "text power", bigFloatReadingLongest},
    {"BigFloat reading 1@k, base 10", "text power", bigFloatReadingTop10},
    {"BigFloat reading a long mantissa times 10^k", "text power", bigFloatReadingLongTop},
    {"BigFloat reading 1@k, base 62", "text power", bigFloatReadingTop62},
    {"BigFloat text at the top of the range, radix 10", "float text", bigFloatText10},
    {"BigFloat text at the top of the range, radix 62", "float text", bigFloatText62},
};

bool selected(const char* name, int argc, char** argv) {
  if (argc < 2) return true;
  for (int i = 1; i < argc; ++i)
    if (std::strstr(name, argv[i])) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("%d-bit limbs\n", limb_bits);
  int refused = 0;
  for (const Case& c : cases) {
    if (!selected(c.name, argc, argv)) continue;
    Outcome o = c.run();
    std::printf("%-52s %-14s %6.2f s%s\n", c.name, c.bound, o.seconds, o.done ? "" : "  REFUSED");
    std::fflush(stdout);
    if (!o.done) ++refused;
  }
  return refused ? 1 : 0;
}
