// Memory that cannot be had refuses the operation: the sweep fails the
// N-th allocation the plug-in asks of the C heap, for N = 1, 2, ... until
// an operation completes with none failing, over every operator code with an
// int, a double and every kind of object operand, every method and every
// conversion of the three classes, each at a small size and at one where
// GMP takes its temporaries from the heap. Each refused run must leave the
// value as it was bit for bit, give the refusal's answer (a record left
// alone, a scan or setter answering 0, a getter's null object or String
// without text), keep the module's object count and give back every block
// it took; under AddressSanitizer its leak check watches as well. The
// completed run must give what a run without any failure gives.
//
// Linux only: the plug-in's calls of malloc, realloc and free bind to this
// program's (tests/support/heap_watch.h). The DLL keeps the imports it was
// linked with; its refusals are tested through its budget and its address
// space (address_space_test).
#include "tests/support/heap_watch.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "host/host_string.h"
#include "tests/support/number_layout.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/positions.h"
#include "tests/support/rational_fixture.h"

namespace {

// Every bit of a value as the plug-in holds it: sizes, exponent, precision
// and limbs.
std::string limbsOf(mpz_srcptr z) {
  std::string out = std::to_string(z->_mp_size) + ":";
  size_t n = mpz_size(z);
  for (size_t i = 0; i < n; ++i) out += std::to_string(z->_mp_d[i]) + ",";
  return out;
}

// A fraction by the number it stands for: the text form may put it in
// lowest terms on the way (that keeps its value), and a refusal after that
// leaves it so. Read with this program's GMP into values of its own.
std::string fractionOf(mpq_srcptr q) {
  mpq_t copy;
  mpq_init(copy);
  mpq_set(copy, q);
  mpq_canonicalize(copy);
  std::string out = limbsOf(mpq_numref(copy)) + "/" + limbsOf(mpq_denref(copy));
  mpq_clear(copy);
  return out;
}

std::string exactly(ZOM_Object* o, const std::string& class_name) {
  if (class_name == "BigInt") return limbsOf(bigIntValue(o));
  if (class_name == "BigRat") return fractionOf(bigRatValue(o));
  mpf_srcptr f = bigFloatValue(o);
  std::string out = std::to_string(f->_mp_prec) + "p" + std::to_string(f->_mp_exp) + "e" +
                    std::to_string(f->_mp_size) + ":";
  int n = f->_mp_size < 0 ? -f->_mp_size : f->_mp_size;
  for (int i = 0; i < n; ++i) out += std::to_string(f->_mp_d[i]) + ",";
  return out;
}

// Short enough to print: the length and a hash of the exact form.
std::string snapshot(ZOM_Object* o, const std::string& class_name) {
  std::string s = exactly(o, class_name);
  return std::to_string(s.size()) + "#" + std::to_string(std::hash<std::string>()(s));
}

// A decimal text of about `bits` bits: small ones stay on GMP's stack,
// large ones take its temporaries from the heap.
std::string digits(int bits, char lead) {
  std::string s(1, lead);
  for (int i = 1; i < bits * 3 / 10; ++i) s += static_cast<char>('0' + (i * 7 + 3) % 10);
  return s;
}

constexpr int small_bits = 100;
constexpr int large_bits = 200000;

// What a case may ask for: the receiver, objects of every kind, a string.
struct Operands {
  ZOM_Object* receiver;
  ZOM_Object* bigint;
  ZOM_Object* bigrat;
  ZOM_Object* bigfloat;
  ZOM_Object* text;  // a host string with a number in it
  ZOM_Object* box;   // an object only a float scan reads
};

struct Case {
  std::string name;
  std::function<void(const Operands&, ZOM_Value*)> call;
};

class HeapFailure : public PluginTest {
 protected:
  // The receiver and operands of one run, made through the plug-in itself,
  // so that every block they hold is the plug-in's.
  Operands makeOperands(const std::string& class_name, int bits) {
    Operands o{};
    o.receiver = make(class_name.c_str());
    o.bigint = make("BigInt");
    o.bigrat = make("BigRat");
    o.bigfloat = make("BigFloat");
    HostString* value_text = hostString(digits(bits, '7').c_str());
    HostString* other_text = hostString((digits(bits / 2, '3') + "").c_str());
    HostString* fraction = hostString((digits(bits / 2, '9') + "/" + digits(bits / 2, '4')).c_str());
    if (class_name == "BigFloat") {
      ZOM_Cell cell;
      cell.i = bits;
      callVoidWith(o.receiver, "setPrecision", &cell);
    }
    ZOM_Cell prec;
    prec.i = bits;
    callVoidWith(o.bigfloat, "setPrecision", &prec);
    callAt<void>(o.receiver, pos_zomOperator, ZOM_OP_ASSIGN, class_name == "BigRat" ? fraction : value_text,
                 nullptr);
    callAt<void>(o.bigint, pos_zomOperator, ZOM_OP_ASSIGN, other_text, nullptr);
    callAt<void>(o.bigrat, pos_zomOperator, ZOM_OP_ASSIGN, fraction, nullptr);
    callAt<void>(o.bigfloat, pos_zomOperator, ZOM_OP_ASSIGN, other_text, nullptr);
    value_text->zomDestroy(1);
    other_text->zomDestroy(1);
    fraction->zomDestroy(1);
    o.text = hostString(digits(bits / 2, '5').c_str());
    o.box = new ScanBox(2.5);
    return o;
  }

  static void release(Operands& o) {
    for (ZOM_Object* x : {o.receiver, o.bigint, o.bigrat, o.bigfloat}) callAt<void>(x, pos_zomDestroy, 1u);
    o.text->zomDestroy(1);
    o.box->zomDestroy(1);
  }

  // What a record ends up holding, and its release.
  static std::string settle(ZOM_Value& record, const std::string& class_of_object) {
    if (isPoisoned(record)) return "untouched";
    std::string out = "type " + std::to_string(record.type);
    if (record.type == ZOM_TYPE_INT) out += " " + std::to_string(record.value.i);
    if (record.type == ZOM_TYPE_STRING || record.type == ZOM_TYPE_OBJECT) {
      ZOM_Object* held = record.value.object;
      if (!held)
        out += " null";
      else if (record.type == ZOM_TYPE_STRING)
        out += " " + std::string(static_cast<ZOM_String*>(held)->text() ? static_cast<ZOM_String*>(held)->text()
                                                                          : "(no text)");
      else
        out += " " + snapshot(held, class_of_object);
    }
    if (record.owns()) record.unset();
    return out;
  }

  // Runs one case at one size, failing allocation 1, 2, ... in turn.
  void sweep(const std::string& class_name, int bits, const Case& c) {
    SCOPED_TRACE(class_name + " " + std::to_string(bits) + " bits: " + c.name);
    // The answer without any failure.
    Operands o = makeOperands(class_name, bits);
    ZOM_Value record = poisonedRecord();
    heap_watch::start();
    c.call(o, &record);
    uint64_t needed = heap_watch::stop();
    std::string expected_value = snapshot(o.receiver, class_name);
    std::string expected_answer = settle(record, "BigInt");
    release(o);
    for (uint64_t n = 1;; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
      ASSERT_LE(n, needed + 1) << "the allocations change from run to run";
      int64_t blocks = heap_watch::liveBlocks();
      Operands run = makeOperands(class_name, bits);
      std::string before = snapshot(run.receiver, class_name);
      uint32_t objects = moduleObjectCount();
      ZOM_Value answer = poisonedRecord();
      heap_watch::start(n);
      c.call(run, &answer);
      heap_watch::stop();
      bool failed = heap_watch::failed();
      std::string after = snapshot(run.receiver, class_name);
      std::string got = settle(answer, "BigInt");
      if (!failed) {
        EXPECT_EQ(after, expected_value);
        EXPECT_EQ(got, expected_answer);
        release(run);
        return;
      }
      EXPECT_EQ(after, before) << "a refused operation changed the value";
      EXPECT_TRUE(got == "untouched" || got == "type " + std::to_string(ZOM_TYPE_INT) + " 0" ||
                  got.find(" null") != std::string::npos || got.find("(no text)") != std::string::npos)
          << got;
      EXPECT_EQ(moduleObjectCount(), objects);
      release(run);
      EXPECT_EQ(heap_watch::liveBlocks(), blocks) << "a refused operation leaked";
    }
  }

  void sweepAll(const std::string& class_name, const std::vector<Case>& cases) {
    for (int bits : {small_bits, large_bits})
      for (const Case& c : cases) sweep(class_name, bits, c);
  }

  // Every operator code with every kind of operand, as a table of cases.
  std::vector<Case> operatorCases() {
    std::vector<Case> cases;
    for (int32_t code = 0; code <= ZOM_OP_NEG + 1; ++code) {
      std::string k = "code " + std::to_string(code);
      for (int32_t n : {5, -7})
        cases.push_back({k + " int " + std::to_string(n), [code, n](const Operands& o, ZOM_Value* r) {
                           callAt<void>(o.receiver, pos_zomOperatorI, code, n, r);
                         }});
      cases.push_back({k + " double", [code](const Operands& o, ZOM_Value* r) {
                         callAt<void>(o.receiver, pos_zomOperatorF64, code, 2.5, r);
                       }});
      cases.push_back({k + " BigInt", [code](const Operands& o, ZOM_Value* r) {
                         callAt<void>(o.receiver, pos_zomOperator, code, o.bigint, r);
                       }});
      cases.push_back({k + " BigRat", [code](const Operands& o, ZOM_Value* r) {
                         callAt<void>(o.receiver, pos_zomOperator, code, o.bigrat, r);
                       }});
      cases.push_back({k + " BigFloat", [code](const Operands& o, ZOM_Value* r) {
                         callAt<void>(o.receiver, pos_zomOperator, code, o.bigfloat, r);
                       }});
      cases.push_back({k + " itself", [code](const Operands& o, ZOM_Value* r) {
                         callAt<void>(o.receiver, pos_zomOperator, code, o.receiver, r);
                       }});
      cases.push_back({k + " String", [code](const Operands& o, ZOM_Value* r) {
                         callAt<void>(o.receiver, pos_zomOperator, code, o.text, r);
                       }});
      cases.push_back({k + " float object", [code](const Operands& o, ZOM_Value* r) {
                         callAt<void>(o.receiver, pos_zomOperator, code, o.box, r);
                       }});
    }
    return cases;
  }

  // The conversions every class has, and the factory.
  std::vector<Case> conversionCases() {
    std::vector<Case> cases = {
        {"zomToString", [](const Operands& o, ZOM_Value* r) {
           // The answer goes into the record as an int; the text is checked
           // through getString.
           HostString* s = new HostString();
           s->copy("before");
           uint32_t got = callAt<uint32_t>(o.receiver, pos_zomToString, static_cast<ZOM_String*>(s));
           // A refused text leaves the string as it was, or without text
           // where the string's own buffer could not be had.
           const char* text = s->text();
           if (!got && text && std::string(text) != "before") r->initInt(-1);
           else r->initInt(static_cast<int32_t>(got));
           s->zomDestroy(1);
         }},
        {"zomScanF64", [](const Operands& o, ZOM_Value* r) {
           double x = 0;
           uint32_t got = callAt<uint32_t>(o.receiver, pos_zomScanF64, &x);
           r->initInt(got ? static_cast<int32_t>(x != 0) + 1 : 0);
         }},
        {"zomScanI", [](const Operands& o, ZOM_Value* r) {
           int32_t x = 0;
           r->initInt(static_cast<int32_t>(callAt<uint32_t>(o.receiver, pos_zomScanI, &x)));
         }},
        {"zomScanI64", [](const Operands& o, ZOM_Value* r) {
           int64_t x = 0;
           r->initInt(static_cast<int32_t>(callAt<uint32_t>(o.receiver, pos_zomScanI64, &x)));
         }},
        {"zomScanF32", [](const Operands& o, ZOM_Value* r) {
           float x = 0;
           r->initInt(static_cast<int32_t>(callAt<uint32_t>(o.receiver, pos_zomScanF32, &x)));
         }},
        {"zomValueOfI", [](const Operands& o, ZOM_Value*) { callAt<void>(o.receiver, pos_zomValueOfI, -99); }},
        {"zomValueOfF32", [](const Operands& o, ZOM_Value*) { callAt<void>(o.receiver, pos_zomValueOfF32, 1.5f); }},
        {"zomValueOfF64", [](const Operands& o, ZOM_Value*) { callAt<void>(o.receiver, pos_zomValueOfF64, 1e300); }},
        {"zomValueOfI64", [](const Operands& o, ZOM_Value*) {
           callAt<void>(o.receiver, pos_zomValueOfI64, -(int64_t{1} << 40));
         }},
        {"zomNewObject", [](const Operands& o, ZOM_Value* r) {
           ZOM_Object* made = callAt<ZOM_Object*>(o.receiver, pos_zomNewObject);
           r->initInt(made ? 1 : 0);
           if (made) callAt<void>(made, pos_zomDestroy, 1u);
         }},
    };
    return cases;
  }

  // A method by name with one cell, or none, by its entry: it answers
  // nothing, an int, or into the record.
  enum class Returns { nothing, integer, record };
  static Case method(const std::string& label, const char* name, std::function<void(const Operands&, ZOM_Cell*)> fill,
                     Returns returns) {
    return {label, [name, fill, returns](const Operands& o, ZOM_Value* r) {
              ZOM_Cell cells[2];
              cells[0].object = nullptr;
              cells[1].object = nullptr;
              fill(o, cells);
              void* at = methodEntry(o.receiver, name);
              ASSERT_NE(at, nullptr) << name;
              _zommemptr p;
              p.cells = cells;
              switch (returns) {
                case Returns::nothing:
                  reinterpret_cast<void (*)(void*, _zommemptr)>(at)(o.receiver, p);
                  break;
                case Returns::integer:
                  r->initInt(reinterpret_cast<int32_t (*)(void*, _zommemptr)>(at)(o.receiver, p));
                  break;
                case Returns::record:
                  reinterpret_cast<void (*)(void*, ZOM_Value*)>(at)(o.receiver, r);
                  break;
              }
            }};
  }

  static void* methodEntry(ZOM_Object* object, const char* name) {
    uint32_t n = callAt<uint32_t>(object, pos_zomMethodGetNum);
    const char** names = callAt<const char**>(object, pos_zomMethodGetNames);
    void** entries = callAt<void**>(object, pos_zomMethodGetAdr);
    for (uint32_t i = 0; i < n; ++i)
      if (std::string(names[i]) == name) return entries[i];
    return nullptr;
  }
};

// Setters and getters by their entries, with every kind of argument.
using Fill = std::function<void(const Operands&, ZOM_Cell*)>;
Fill none() {
  return [](const Operands&, ZOM_Cell*) {};
}
Fill integer(int32_t n) {
  return [n](const Operands&, ZOM_Cell* c) { c[0].i = n; };
}
Fill object(ZOM_Object* Operands::*which) {
  return [which](const Operands& o, ZOM_Cell* c) { c[0].object = o.*which; };
}

TEST_F(HeapFailure, BigIntRefusesWhatItCannotHave) {
  std::vector<Case> cases = operatorCases();
  for (Case& c : conversionCases()) cases.push_back(c);
  cases.push_back(method("setInt", "setInt", integer(-5), Returns::nothing));
  cases.push_back(method("setString", "setString", object(&Operands::text), Returns::integer));
  cases.push_back(method("getString", "getString", none(), Returns::record));
  cases.push_back(method("swap", "swap", object(&Operands::bigint), Returns::nothing));
  sweepAll("BigInt", cases);
}

TEST_F(HeapFailure, BigRatRefusesWhatItCannotHave) {
  std::vector<Case> cases = operatorCases();
  for (Case& c : conversionCases()) cases.push_back(c);
  cases.push_back(method("setString", "setString", object(&Operands::text), Returns::integer));
  cases.push_back(method("getString", "getString", none(), Returns::record));
  cases.push_back(method("canonicalize", "canonicalize", none(), Returns::nothing));
  cases.push_back(method("getNumerator", "getNumerator", none(), Returns::record));
  cases.push_back(method("getDenumerator", "getDenumerator", none(), Returns::record));
  for (auto which : {&Operands::bigint, &Operands::bigrat, &Operands::bigfloat, &Operands::text, &Operands::box}) {
    cases.push_back(method("setNumerator", "setNumerator", object(which), Returns::integer));
    cases.push_back(method("setDenumerator", "setDenumerator", object(which), Returns::integer));
  }
  sweepAll("BigRat", cases);
}

TEST_F(HeapFailure, BigFloatRefusesWhatItCannotHave) {
  std::vector<Case> cases = operatorCases();
  for (Case& c : conversionCases()) cases.push_back(c);
  cases.push_back(method("setString", "setString", object(&Operands::text), Returns::integer));
  cases.push_back(method("getString", "getString", none(), Returns::record));
  cases.push_back(method("setPrecision up", "setPrecision", integer(large_bits * 2), Returns::nothing));
  cases.push_back(method("setPrecision down", "setPrecision", integer(64), Returns::nothing));
  sweepAll("BigFloat", cases);
}

}  // namespace
