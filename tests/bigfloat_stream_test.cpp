// The BigFloat record through the loaded plug-in: the exact bytes of a table
// of values on every build, round trips, the class-name header, width
// warnings, and records that must be refused.
#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "host/file_stream.h"
#include "host/memory_stream.h"
#include "tests/support/child_process.h"
#include "tests/support/number_layout.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/stream_bytes.h"
#include "tests/support/temp_file.h"

namespace {

// "BigFloat" and its zero, as the header puts it in front of the fields.
const char* const header_hex = "426967466c6f617400";

// The raw fields of a value, to tell whether a read left it alone.
struct Snapshot {
  explicit Snapshot(mpf_srcptr v)
      : prec(v->_mp_prec), size(v->_mp_size), exp(v->_mp_exp), limbs(v->_mp_d),
        content(v->_mp_d, v->_mp_d + (v->_mp_size < 0 ? -v->_mp_size : v->_mp_size)) {}
  bool operator==(const Snapshot& o) const {
    return prec == o.prec && size == o.size && exp == o.exp && limbs == o.limbs && content == o.content;
  }
  int prec;
  int size;
  mp_exp_t exp;
  mp_limb_t* limbs;
  std::vector<mp_limb_t> content;
};

void setPow(mpf_ptr v, unsigned long base, unsigned long power, bool negative) {
  mpz_t z;
  mpz_init(z);
  mpz_ui_pow_ui(z, base, power);
  if (negative) mpz_neg(z, z);
  mpf_set_z(v, z);
  mpz_clear(z);
}

class BigFloatStreamTest : public PluginTest {
 protected:
  void TearDown() override {
    for (ZOM_Object* o : owned) callAt<void>(o, at::destroy, 1u);
    owned.clear();
    PluginTest::TearDown();
  }

  // A new BigFloat, released at the end of the test.
  ZOM_Object* newFloat() {
    ZOM_Object* o = make("BigFloat");
    EXPECT_NE(o, nullptr);
    owned.push_back(o);
    return o;
  }

  static void write(ZOM_Object* f, ZOM_Object* stream, uint32_t flags) {
    callAt<void>(f, at::serialize, stream, flags);
  }
  static uint32_t read(ZOM_Object* f, ZOM_Object* stream, uint32_t flags) {
    return callAt<uint32_t>(f, at::deserialize, stream, flags);
  }
  static std::string recordOf(ZOM_Object* f, uint32_t flags) {
    MemoryStream s;
    write(f, &s, flags);
    return hexOf(s);
  }

  std::vector<ZOM_Object*> owned;
};

// ---------------------------------------------------------------------------
// Golden records: these exact bytes on every build, and every build reads
// them back to the value it wrote.

struct Golden {
  const char* name;
  void (*set)(mpf_ptr);
  const char* record;  // flags 0
  bool exact;          // the record holds the whole value on every build
};

const Golden golden[] = {
    {"zero", [](mpf_ptr) {}, "03000000 00000000 04 04 00000000", true},
    {"one", [](mpf_ptr v) { mpf_set_si(v, 1); }, "03000000 01000000 04 04 01000000 01000000", true},
    {"minus three", [](mpf_ptr v) { mpf_set_si(v, -3); }, "03000000 ffffffff 04 04 01000000 03000000", true},
    {"two and a half", [](mpf_ptr v) { mpf_set_d(v, 2.5); },
     "03000000 02000000 04 04 01000000 00000080 02000000", true},
    {"two to the minus 100",
     [](mpf_ptr v) {
       mpf_set_ui(v, 1);
       mpf_div_2exp(v, v, 100);
     },
     "03000000 01000000 04 04 fdffffff 00000010", true},
    // A 64-bit build holds more of 0.1 than a 32-bit one: the record keeps
    // what a 32-bit value of that precision holds.
    {"a tenth", [](mpf_ptr v) { mpf_set_str(v, "0.1", 10); },
     "03000000 04000000 04 04 00000000 99999999 99999999 99999999 99999919", false},
    // -(5 * 2^96 + 3 * 2^64): zero low limbs on either build, none in the record.
    {"negative with low zero limbs",
     [](mpf_ptr v) {
       mpz_t z;
       mpz_init_set_ui(z, 5);
       mpz_mul_2exp(z, z, 32);
       mpz_add_ui(z, z, 3);
       mpz_mul_2exp(z, z, 64);
       mpz_neg(z, z);
       mpf_set_prec(v, 256);
       mpf_set_z(v, z);
       mpz_clear(z);
     },
     "09000000 feffffff 04 04 04000000 03000000 05000000", true},
    {"1000 bits",
     [](mpf_ptr v) {
       mpf_set_prec(v, 1000);
       setPow(v, 3, 630, false);
       mpf_div_2exp(v, v, 500);
     },
     "21000000 20000000 04 04 10000000 "
     "0090f99a ce64b3ed d7b52645 e0cdf849 4dfa0f30 2564c05e 6b9ef10a 46f194da "
     "eb602dc8 0aa3e232 7f4894b8 94f12194 348b6a9e 0446d14c ceae9328 046d2d4c "
     "f21a5522 e115b7c0 e2b241fb d964ac50 2ec60aab c1bf03c0 4f158895 26a8a766 "
     "ed67b858 533fe52a 50afa1a5 89bc3b3d da3e4556 5b5b0380 e185579a dfc20500",
     true},
    {"long string",
     [](mpf_ptr v) {
       mpf_set_prec(v, 256);
       mpf_set_str(v, "-123456789012345678901234567890123456789012345678901234567890.0625", 10);
     },
     "09000000 f8ffffff 04 04 07000000 "
     "00000010 d20a3fce 96f1cf8c 9cb4378c 37a4873f 17621ebc e404f5aa 13000000",
     true},
    // More digits than the precision holds: each build rounds the text to
    // its value, and both records agree.
    {"pi from a long string",
     [](mpf_ptr v) {
       mpf_set_prec(v, 256);
       mpf_set_str(v, "3.14159265358979323846264338327950288419716939937510582097494459", 10);
     },
     "09000000 0a000000 04 04 01000000 "
     "11016430 06eeda50 8e072e08 d0319f29 223809a4 44737003 2e8a1913 d308a385 "
     "886a3f24 03000000",
     false},
};

const Golden& goldenNamed(const std::string& name) {
  for (const Golden& g : golden)
    if (name == g.name) return g;
  return golden[0];
}

TEST_F(BigFloatStreamTest, GoldenRecordsWithAndWithoutTheHeader) {
  for (const Golden& g : golden) {
    SCOPED_TRACE(g.name);
    ZOM_Object* f = newFloat();
    g.set(bigFloatValue(f));
    uint32_t objects = moduleObjectCount();
    EXPECT_EQ(recordOf(f, 0), plainHex(g.record));
    EXPECT_EQ(recordOf(f, 1), header_hex + plainHex(g.record));
    EXPECT_EQ(moduleObjectCount(), objects);  // the header's string is gone again
  }
}

TEST_F(BigFloatStreamTest, GoldenRecordsReadBackOnEveryBuild) {
  for (const Golden& g : golden) {
    for (uint32_t flags : {0u, 1u}) {
      SCOPED_TRACE(testing::Message() << g.name << ", flags " << flags);
      ZOM_Object* written = newFloat();
      g.set(bigFloatValue(written));
      ZOM_Object* f = newFloat();
      mpf_set_si(bigFloatValue(f), 7);
      bigFloatDigits(f) = 5;
      std::vector<uint8_t> bytes = bytesOfHex((flags ? header_hex : "") + plainHex(g.record));
      MemoryStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
      EXPECT_EQ(read(f, &s, flags), 1u);
      EXPECT_EQ(s.zomStreamGetOffset(), bytes.size());
      // Sign, exponent, limbs and precision: the reader writes the same record.
      EXPECT_EQ(recordOf(f, 0), plainHex(g.record));
      EXPECT_EQ(mpf_get_prec(bigFloatValue(f)), mpf_get_prec(bigFloatValue(written)));
      if (g.exact) {
        EXPECT_EQ(mpf_cmp(bigFloatValue(f), bigFloatValue(written)), 0);
      }
      EXPECT_EQ(bigFloatDigits(f), 5);
    }
  }
}

// Only a 32-bit build writes an even precision (here 2^32 / 3 at 96 bits);
// a 64-bit build reads it by padding its limbs at both ends, at the
// precision it can give: 128 bits.
TEST_F(BigFloatStreamTest, ARecordOnlyA32BitBuildWritesReadsOnEvery) {
  const char* record = "04000000 04000000 04 04 01000000 55555555 55555555 55555555 55555555";
  if (GMP_LIMB_BITS == 32) {
    ZOM_Object* third = newFloat();
    mpf_ptr v = bigFloatValue(third);
    mpf_set_prec(v, 96);
    mpf_set_ui(v, 1);
    mpf_div_ui(v, v, 3);
    mpf_mul_2exp(v, v, 32);
    EXPECT_EQ(recordOf(third, 0), plainHex(record));
  }
  ZOM_Object* f = newFloat();
  std::vector<uint8_t> bytes = bytesOfHex(record);
  MemoryStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(read(f, &s, 0), 1u);
  mpf_t expected;
  mpf_init2(expected, 256);
  mpf_set_str(expected, "55555555.555555555555555555555555", 16);
  EXPECT_EQ(mpf_cmp(bigFloatValue(f), expected), 0);
  EXPECT_EQ(mpf_get_prec(bigFloatValue(f)), GMP_LIMB_BITS == 32 ? 96u : 128u);
  mpf_clear(expected);
}

// ---------------------------------------------------------------------------
// Randomised: fixed seed, RAVLO_SEED overrides it.

uint32_t testSeed() {
  const char* text = std::getenv("RAVLO_SEED");
  return text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : 20251222u;
}

// The record of `words` (least significant first) with the given precision,
// size sign and exponent.
std::string recordHex(int32_t precision, int32_t size, int32_t exponent, const std::vector<uint32_t>& words) {
  MemoryStream s;
  s.zomStreamWriteI32(precision);
  s.zomStreamWriteI32(size);
  s.zomStreamWriteI8(4);
  s.zomStreamWriteI8(4);
  s.zomStreamWriteI32(exponent);
  for (uint32_t w : words) s.zomStreamWriteI32(static_cast<int32_t>(w));
  return hexOf(s);
}

// What a record stands for, computed apart from the reader: the words as one
// integer, times 2^(32 * (exponent - count)).
void valueOfWords(mpf_ptr to, bool negative, int32_t exponent, const std::vector<uint32_t>& words) {
  mpz_t z;
  mpz_init(z);
  mpz_import(z, words.size(), -1, sizeof(uint32_t), 0, 0, words.data());
  if (negative) mpz_neg(z, z);
  mpf_set_prec(to, 32 * (words.size() + 4));
  mpf_set_z(to, z);
  long shift = 32L * (exponent - static_cast<long>(words.size()));
  if (shift >= 0)
    mpf_mul_2exp(to, to, static_cast<mp_bitcnt_t>(shift));
  else
    mpf_div_2exp(to, to, static_cast<mp_bitcnt_t>(-shift));
  mpz_clear(z);
}

// The largest record of each precision, at every exponent parity, fills the
// value exactly as far as it may (a 64-bit build pads at both ends); one
// word more is refused.
TEST_F(BigFloatStreamTest, EveryPrecisionTakesPPlusOneLimbsAndNoMore) {
  uint32_t seed = testSeed();
  SCOPED_TRACE(testing::Message() << "RAVLO_SEED=" << seed);
  std::mt19937 random(seed);
  mpf_t expected;
  mpf_init(expected);
  for (int32_t p = 1; p <= 40; ++p) {
    for (int32_t exponent = -3; exponent <= 3; ++exponent) {
      SCOPED_TRACE(testing::Message() << "precision " << p << ", exponent " << exponent);
      std::vector<uint32_t> words(p + 1);
      for (uint32_t& w : words) w = random();
      words.back() |= 1u << (random() % 32);
      bool negative = random() & 1;
      int32_t size = negative ? -(p + 1) : p + 1;
      ZOM_Object* f = make("BigFloat");
      std::vector<uint8_t> bytes = bytesOfHex(recordHex(p, size, exponent, words));
      MemoryStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
      EXPECT_EQ(read(f, &s, 0), 1u);
      valueOfWords(expected, negative, exponent, words);
      EXPECT_EQ(mpf_cmp(bigFloatValue(f), expected), 0);

      words.push_back(1);
      Snapshot before(bigFloatValue(f));
      bytes = bytesOfHex(recordHex(p, negative ? size - 1 : size + 1, exponent, words));
      MemoryStream longer(bytes.data(), static_cast<uint32_t>(bytes.size()));
      EXPECT_EQ(read(f, &longer, 0), 0u);
      EXPECT_TRUE(Snapshot(bigFloatValue(f)) == before);
      callAt<void>(f, at::destroy, 1u);
    }
  }
  mpf_clear(expected);
}

// Values of random precision, sign and exponent, written one after another
// into one stream and read back in order.
// What a record keeps of a value of precision p words (mpf_get_prec / 32 +
// 1): its p + 1 most significant 32-bit words, counted from the highest
// word that is not zero, truncated toward zero below them. A 32-bit value
// of that precision holds no more; a 64-bit one may hold two words more.
void keptByARecord(mpf_ptr kept, mpf_srcptr v) {
  mpf_init2(kept, mpf_get_prec(v) + 8 * GMP_NUMB_BITS);
  mpf_set(kept, v);
  if (mpf_sgn(v) == 0) return;
  long words = static_cast<long>(mpf_get_prec(v) / 32 + 1) + 1;
  long size = std::labs(static_cast<long>(v->_mp_size));
  long top = static_cast<long>(v->_mp_exp) * GMP_NUMB_BITS;  // the value lies below 2^top
  if (GMP_NUMB_BITS == 64 && (v->_mp_d[size - 1] >> 32) == 0) top -= 32;
  long low = top - 32 * words;  // bits below 2^low go
  if (low >= 0)
    mpf_div_2exp(kept, kept, static_cast<mp_bitcnt_t>(low));
  else
    mpf_mul_2exp(kept, kept, static_cast<mp_bitcnt_t>(-low));
  mpf_trunc(kept, kept);
  if (low >= 0)
    mpf_mul_2exp(kept, kept, static_cast<mp_bitcnt_t>(low));
  else
    mpf_div_2exp(kept, kept, static_cast<mp_bitcnt_t>(-low));
}

TEST_F(BigFloatStreamTest, RandomValuesRoundTripThroughOneStream) {
  uint32_t seed = testSeed();
  SCOPED_TRACE(testing::Message() << "RAVLO_SEED=" << seed);
  std::mt19937 random(seed);
  gmp_randstate_t state;
  gmp_randinit_default(state);
  gmp_randseed_ui(state, seed);
  mpz_t z;
  mpz_init(z);
  const int count = 200;
  std::vector<ZOM_Object*> written;
  std::vector<uint32_t> flags;
  MemoryStream s;
  for (int i = 0; i < count; ++i) {
    ZOM_Object* f = newFloat();
    mpf_ptr v = bigFloatValue(f);
    mpf_set_prec(v, 1 + random() % 2000);
    // Half the values have no more bits than the precision: exact on every
    // build. The others fill every limb the value has, which holds more
    // bits than the precision on a 64-bit build.
    bool full = random() & 1;
    mpz_urandomb(z, state, full ? mpf_get_prec(v) + 3 * GMP_NUMB_BITS : 1 + random() % mpf_get_prec(v));
    if (random() & 1) mpz_neg(z, z);
    mpf_set_z(v, z);
    long shift = static_cast<long>(random() % 6001) - 3000;
    if (shift >= 0)
      mpf_mul_2exp(v, v, static_cast<mp_bitcnt_t>(shift));
    else
      mpf_div_2exp(v, v, static_cast<mp_bitcnt_t>(-shift));
    written.push_back(f);
    flags.push_back(random() & 1);
    write(f, &s, flags.back());
  }
  s.zomStreamSeek(0, 0);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    ZOM_Object* f = newFloat();
    ASSERT_EQ(read(f, &s, flags[i]), 1u);
    mpf_t expected;
    keptByARecord(expected, bigFloatValue(written[i]));
    EXPECT_EQ(mpf_cmp(bigFloatValue(f), expected), 0);
    mpf_clear(expected);
    EXPECT_EQ(mpf_get_prec(bigFloatValue(f)), mpf_get_prec(bigFloatValue(written[i])));
  }
  EXPECT_EQ(s.zomStreamEOF(), 1u);
  mpz_clear(z);
  gmp_randclear(state);
}

// ---------------------------------------------------------------------------
// The header, and reading through the base operator.

TEST_F(BigFloatStreamTest, TheHeaderDecidesWhetherTheRecordIsRead) {
  const std::string record = plainHex("03000000 01000000 04 04 01000000 07000000");
  struct {
    const char* name;
    std::string stream;
    uint32_t result;
    uint32_t offset;  // where the stream is left
  } cases[] = {
      {"its own class", header_hex + record, 1, 27},
      {"another class", hexOf(reinterpret_cast<const uint8_t*>("BigInt"), 7) + record, 0, 0},
      {"no header at all", record, 0, 0},
      // No text passes the header check; then the fields run out.
      {"an empty stream", "", 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZOM_Object* f = newFloat();
    mpf_set_d(bigFloatValue(f), 2.5);
    Snapshot before(bigFloatValue(f));
    std::vector<uint8_t> bytes = bytesOfHex(c.stream);
    MemoryStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint32_t objects = moduleObjectCount();
    EXPECT_EQ(read(f, &s, 1), c.result);
    EXPECT_EQ(s.zomStreamGetOffset(), c.offset);
    EXPECT_EQ(moduleObjectCount(), objects);
    if (c.result)
      EXPECT_EQ(mpf_cmp_ui(bigFloatValue(f), 7), 0);
    else
      EXPECT_TRUE(Snapshot(bigFloatValue(f)) == before);
  }
  EXPECT_EQ(host->output, "[ravlo] Initialised.\n");
}

TEST_F(BigFloatStreamTest, ShiftLeftByAStreamReadsTheObjectWithItsHeader) {
  ZOM_Object* source = newFloat();
  mpf_set_d(bigFloatValue(source), -2.5);
  MemoryStream s;
  write(source, &s, 1);
  s.zomStreamSeek(0, 0);
  ZOM_Object* f = newFloat();
  ZOM_Value record = poisonedRecord();
  callAt<void>(f, at::operatorGeneral, int32_t{ZOM_OP_SHL}, static_cast<ZOM_Object*>(&s), &record);
  EXPECT_EQ(mpf_cmp_d(bigFloatValue(f), -2.5), 0);
  EXPECT_TRUE(isPoisoned(record));
  EXPECT_EQ(s.zomStreamEOF(), 1u);
}

// ---------------------------------------------------------------------------
// Width bytes, and records that must be refused.

TEST_F(BigFloatStreamTest, WidthBytesOtherThanFourWarnOnceEachInOrder) {
  const std::string exp_warning = "[ravlo] Warning! Exp Size mismatch in BigFloat::Deserialize detected!\n";
  const std::string limb_warning = "[ravlo] Warning! Limb Size mismatch in BigFloat::Deserialize detected!\n";
  struct {
    const char* record;
    std::string output;
    int value;
  } cases[] = {
      {"03000000 01000000 08 04 01000000 05000000", exp_warning, 5},
      {"03000000 01000000 04 02 01000000 05000000", limb_warning, 5},
      {"03000000 ffffffff 00 08 01000000 05000000", exp_warning + limb_warning, -5},
      {"03000000 00000000 04 ff 00000000", limb_warning, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.record);
    host->output.clear();
    ZOM_Object* f = newFloat();
    std::vector<uint8_t> bytes = bytesOfHex(c.record);
    MemoryStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(read(f, &s, 0), 1u);
    EXPECT_EQ(mpf_cmp_si(bigFloatValue(f), c.value), 0);
    EXPECT_EQ(host->output, c.output);
  }
}

TEST_F(BigFloatStreamTest, MalformedRecordsAreRefusedAndLeaveTheValue) {
  struct {
    const char* name;
    const char* record;
  } cases[] = {
      {"precision 0", "00000000 01000000 04 04 01000000 01000000"},
      {"precision -1", "ffffffff 01000000 04 04 01000000 01000000"},
      {"the lowest precision", "00000080 01000000 04 04 01000000 01000000"},
      {"a precision beyond 2^29 bits", "02000001 01000000 04 04 01000000 01000000"},
      {"the highest precision", "ffffff7f 01000000 04 04 01000000 01000000"},
      {"more limbs than the precision holds", "01000000 03000000 04 04 01000000 01000000 01000000 01000000"},
      {"as many, negative", "01000000 fdffffff 04 04 01000000 01000000 01000000 01000000"},
      {"the lowest size", "03000000 00000080 04 04 01000000 01000000"},
      {"a most significant limb of 0", "03000000 02000000 04 04 01000000 01000000 00000000"},
      {"an exponent beyond 2^24 words", "03000000 01000000 04 04 01000001 01000000"},
      {"an exponent below -2^24 words", "03000000 01000000 04 04 fffffffe 01000000"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZOM_Object* f = newFloat();
    mpf_set_d(bigFloatValue(f), 2.5);
    Snapshot before(bigFloatValue(f));
    std::vector<uint8_t> bytes = bytesOfHex(c.record);
    MemoryStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(read(f, &s, 0), 0u);
    EXPECT_TRUE(Snapshot(bigFloatValue(f)) == before);
  }
  ZOM_Object* f = newFloat();
  EXPECT_EQ(read(f, nullptr, 1), 0u);
  write(f, nullptr, 1);
  EXPECT_EQ(host->output, "[ravlo] Initialised.\n");
}

TEST_F(BigFloatStreamTest, OddButSoundRecordsAreTaken) {
  // Zero is kept as GMP keeps it, whatever exponent the record gave it.
  ZOM_Object* f = newFloat();
  std::vector<uint8_t> bytes = bytesOfHex("03000000 00000000 04 04 05000000");
  MemoryStream zero(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(read(f, &zero, 0), 1u);
  EXPECT_EQ(mpf_sgn(bigFloatValue(f)), 0);
  EXPECT_EQ(bigFloatValue(f)->_mp_exp, 0);
  EXPECT_EQ(recordOf(f, 0), plainHex("03000000 00000000 04 04 00000000"));

  // A zero low limb is part of the value; the writer drops it again.
  bytes = bytesOfHex("03000000 02000000 04 04 01000000 00000000 01000000");
  MemoryStream low_zero(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(read(f, &low_zero, 0), 1u);
  EXPECT_EQ(mpf_cmp_ui(bigFloatValue(f), 1), 0);
  EXPECT_EQ(recordOf(f, 0), plainHex("03000000 01000000 04 04 01000000 01000000"));

  // The largest precision a record may ask: 2^29 bits.
  bytes = bytesOfHex("01000001 01000000 04 04 01000000 03000000");
  MemoryStream widest(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(read(f, &widest, 0), 1u);
  EXPECT_EQ(mpf_get_prec(bigFloatValue(f)), mp_bitcnt_t{1} << 29);
  EXPECT_EQ(mpf_cmp_ui(bigFloatValue(f), 3), 0);

  // The largest exponent a record may give: 2^24 words, 2^29 bits.
  bytes = bytesOfHex("03000000 01000000 04 04 00000001 01000000");
  MemoryStream highest(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(read(f, &highest, 0), 1u);
  mpf_t expected;
  mpf_init_set_ui(expected, 1);
  mpf_mul_2exp(expected, expected, 32 * ((1 << 24) - 1));
  EXPECT_EQ(mpf_cmp(bigFloatValue(f), expected), 0);
  mpf_clear(expected);
}

// Every prefix of a record is refused and leaves the value; the whole record
// is read.
TEST_F(BigFloatStreamTest, RecordsCutShortAreRefused) {
  const char* records[] = {"03000000 00000000 04 04 00000000",
                           "03000000 fdffffff 04 04 02000000 01000000 02000000 03000000"};
  for (const char* record : records) {
    for (uint32_t flags : {0u, 1u}) {
      std::vector<uint8_t> bytes = bytesOfHex((flags ? header_hex : "") + plainHex(record));
      for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << record << ", flags " << flags << ", " << cut << " bytes");
        ZOM_Object* f = make("BigFloat");
        mpf_set_d(bigFloatValue(f), 2.5);
        Snapshot before(bigFloatValue(f));
        MemoryStream s(bytes.data(), static_cast<uint32_t>(cut));
        uint32_t whole = cut == bytes.size() ? 1 : 0;
        EXPECT_EQ(read(f, &s, flags), whole);
        if (!whole) {
          EXPECT_TRUE(Snapshot(bigFloatValue(f)) == before);
        }
        callAt<void>(f, at::destroy, 1u);
      }
    }
  }
}

// A record of a few bytes that claims the largest word count is refused
// without reading the millions of words its stream does not have.
TEST_F(BigFloatStreamTest, ARecordClaimingMillionsOfWordsStopsWhereItsStreamEnds) {
  struct CountingStream : MemoryStream {
    CountingStream(const void* bytes, uint32_t count) : MemoryStream(bytes, count) {}
    uint32_t zomStreamReadI32() override {
      ++reads;
      return MemoryStream::zomStreamReadI32();
    }
    uint32_t reads = 0;
  };
  // Precision 2^24 + 1 words, as many words and one more, one word given.
  std::vector<uint8_t> bytes = bytesOfHex("01000001 02000001 04 04 01000000 05000000");
  ZOM_Object* f = newFloat();
  mpf_set_d(bigFloatValue(f), 2.5);
  Snapshot before(bigFloatValue(f));
  CountingStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(read(f, &s, 0), 0u);
  EXPECT_TRUE(Snapshot(bigFloatValue(f)) == before);
  EXPECT_LT(s.reads, 5000u);
}

// A 64-bit exponent beyond what the record's 32-bit field holds is written
// as a record that every reader refuses, never as another value.
TEST_F(BigFloatStreamTest, AnExponentTheRecordCannotHoldIsWrittenAsARefusedRecord) {
  if (sizeof(mp_exp_t) == 4) GTEST_SKIP() << "every exponent fits on this build";
  ZOM_Object* f = newFloat();
  mpf_ptr v = bigFloatValue(f);
  mpf_set_ui(v, 1);
  v->_mp_exp = static_cast<mp_exp_t>(int64_t{1} << 31);
  MemoryStream s;
  write(f, &s, 0);
  EXPECT_EQ(hexOf(s), plainHex("00000000 00000000 04 04 00000000"));
  s.zomStreamSeek(0, 0);
  EXPECT_EQ(read(newFloat(), &s, 0), 0u);
}

// ---------------------------------------------------------------------------
// Through a file, from one process to another.

TEST_F(BigFloatStreamTest, AFileWrittenByOneProcessIsReadByAnother) {
  std::string path = newTempFile("ravlo-bigfloat");
  ASSERT_FALSE(path.empty());
  const Golden& g = goldenNamed("1000 bits");

  // The child writes a value made as here (made again when the child is this
  // test run anew) into the file it is given.
  ZOM_Object* written = newFloat();
  g.set(bigFloatValue(written));
  int status = runInChildProcess(
      [](const std::string& to, void* value) {
        FileStream out;
        int ok = out.zomStreamOpenLocal(to.c_str(), FileStream::open_write);
        write(static_cast<ZOM_Object*>(value), &out, 1);
        out.zomStreamClose();
        return ok && out.zomStreamGetErrorCode() == 0 ? 0 : 1;
      },
      written, path);
  ASSERT_EQ(status, 0);

  FileStream in;
  ASSERT_EQ(in.zomStreamOpenLocal(path.c_str(), FileStream::open_read), 1u);
  ZOM_Object* f = newFloat();
  EXPECT_EQ(read(f, &in, 1), 1u);
  ZOM_Object* expected = newFloat();
  g.set(bigFloatValue(expected));
  EXPECT_EQ(mpf_cmp(bigFloatValue(f), bigFloatValue(expected)), 0);
  EXPECT_EQ(mpf_get_prec(bigFloatValue(f)), 1024u);
  EXPECT_EQ(in.zomStreamEOF(), 1u);
  std::remove(path.c_str());
}

}  // namespace
