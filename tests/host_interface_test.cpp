// ZOM_Host: the plug-in's plain host answers every position 1..109 with its
// default; construction leaves the matrix alone and copies take all of it;
// printf hands the host at most its buffer's worth of text, whatever it is
// asked to print.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "host/host.h"
#include "interface/host_interface.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/table_calls.h"

namespace {

// Drops the body parameter, since an entry needs only the position, answer type, name and
// parameters to make the call.
#define HOST_ENTRY_X(pos, ret, name, params, body) ZOM_TABLE_ENTRY_X(ZOM_Host, pos, ret, name, params)
#define HOST_ENTRY_R(pos, name) ZOM_TABLE_ENTRY_X(ZOM_Host, pos, void, name, ())
// The same list of operations is expanded into entries here, so the test below walks positions
// taken from the list and not a copy kept by hand.
const TableEntry host_entries[] = {ZOM_HOST_OPERATIONS(HOST_ENTRY_X, HOST_ENTRY_X, HOST_ENTRY_R)};

// A host that counts what reaches zomPrint.
class CountingHost : public Host {
 public:
  // Counts before passing the text on, so output still gathers it. The count tells a print of
  // empty text from no print at all, which the output alone cannot.
  void zomPrint(const char* text) override {
    ++prints;
    Host::zomPrint(text);
  }
  void zomDestroy(uint32_t flags) override ZOM_DESTROY_BODY(CountingHost)
  int prints = 0;
};

using PrintfFunction = void (*)(ZOM_Host*, const char*, ...);

}  // namespace

class HostInterfaceTest : public PluginTest {
 protected:
  // The plug-in's own ZOM_Host::printf, as another module would call it.
  PrintfFunction pluginPrintf() {
    // The mangled name is that of ZOM_Host::printf(const char*, ...), the closing z standing for
    // the ellipsis. The object goes in as an explicit first argument, where the member function
    // expects its this pointer.
    return reinterpret_cast<PrintfFunction>(plugin.symbol("_ZN8ZOM_Host6printfEPKcz"));
  }
};

TEST_F(HostInterfaceTest, PlainHostAnswersEveryPositionWithItsDefault) {
  ASSERT_EQ(sizeof host_entries / sizeof host_entries[0], 109u);
  auto make = reinterpret_cast<void (ZOM_MEMBER_CALL*)(void*)>(plugin.symbol("_ZN8ZOM_HostC1Ev"));
  ASSERT_NE(make, nullptr);
  // Raw memory and not a new expression, which would run this program's constructor in place of
  // the plug-in's. The fill comes first so that a byte the constructor writes can be told from one
  // it leaves.
  void* storage = ::operator new(sizeof(ZOM_Host));
  std::memset(storage, 0x5A, sizeof(ZOM_Host));
  make(storage);
  // The constructor sets the table and leaves the matrix as it found it.
  const auto* matrix = static_cast<const unsigned char*>(storage) + sizeof(void*);
  size_t untouched = 0;
  for (size_t i = 0; i < 65536; ++i) untouched += matrix[i] == 0x5A;
  EXPECT_EQ(untouched, 65536u);

  // The positions whose default is not zero; a number from anywhere else must be 0. Position 6
  // answers unsigned, so its all-ones value widens to 4294967295, while the signed ones stay -1.
  struct Special {
    int pos;
    int64_t number;
  } specials[] = {{1, 255}, {6, 0xFFFFFFFFll}, {91, -1}, {92, -1}, {94, -1}};
  for (const TableEntry& entry : host_entries) {
    SCOPED_TRACE(testing::Message() << "position " << entry.pos << " " << entry.name);
    int64_t expected = 0;
    for (const Special& s : specials)
      if (s.pos == entry.pos) expected = s.number;
    // Made anew for each entry, so a write through a pointer argument is reported under the
    // position that did it.
    Scratch scratch;
    Answer answer = entry.call(storage, scratch);
    switch (answer.kind) {
      case Answer::kNothing:
        break;
      case Answer::kNumber:
        EXPECT_EQ(answer.number, expected);
        break;
      case Answer::kReal:
        ADD_FAILURE() << "no host operation answers a float";
        break;
      case Answer::kPointer:
        EXPECT_EQ(answer.pointer, nullptr);
        break;
    }
    EXPECT_TRUE(scratch.untouchedFrom(0)) << "wrote through a pointer argument";
  }
  callAt<void>(storage, 0, 1u);
}

TEST_F(HostInterfaceTest, CopiesTakeTheWholeMatrix) {
  // Each row holds all 256 byte values, shifted by 7 from the row before: [0][1] is 1, [1][0] is
  // 7, [37][0] is 259 cut to 3. A row left out, repeated or swapped with a column therefore shows
  // in the comparison.
  for (uint32_t i = 0; i < 256; ++i)
    for (uint32_t j = 0; j < 256; ++j) host->isA[i][j] = static_cast<uint8_t>(i * 7 + j);
  auto copy = reinterpret_cast<void (ZOM_MEMBER_CALL*)(void*, const ZOM_Host*)>(plugin.symbol("_ZN8ZOM_HostC1ERKS_"));
  auto assign = reinterpret_cast<void* (ZOM_MEMBER_CALL*)(void*, const ZOM_Host*)>(plugin.symbol("_ZN8ZOM_HostaSERKS_"));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(assign, nullptr);

  void* constructed = ::operator new(sizeof(ZOM_Host));
  copy(constructed, host);
  EXPECT_EQ(std::memcmp(static_cast<ZOM_Host*>(constructed)->isA, host->isA, sizeof host->isA), 0);
  // This is the plain host's default for position 6, as in the table of the test above.
  EXPECT_EQ(callAt<uint32_t>(constructed, 6, static_cast<const char*>("BigInt")), 0xFFFFFFFFu)
      << "a copy has the base table, not the source's";

  void* assigned = ::operator new(sizeof(ZOM_Host));
  // Assignment needs a constructed object, whose table is already set. The matrix is then zeroed,
  // as construction leaves it unset, so that a match can only come from the assignment.
  reinterpret_cast<void (ZOM_MEMBER_CALL*)(void*)>(plugin.symbol("_ZN8ZOM_HostC1Ev"))(assigned);
  std::memset(static_cast<ZOM_Host*>(assigned)->isA, 0, sizeof host->isA);
  // The table pointer is the first word of the object; it is kept here to be compared after the
  // assignment.
  void* table = *static_cast<void**>(assigned);
  EXPECT_EQ(assign(assigned, host), assigned);
  EXPECT_EQ(std::memcmp(static_cast<ZOM_Host*>(assigned)->isA, host->isA, sizeof host->isA), 0);
  EXPECT_EQ(*static_cast<void**>(assigned), table) << "assignment keeps the table";

  callAt<void>(constructed, 0, 1u);
  callAt<void>(assigned, 0, 1u);
}

TEST_F(HostInterfaceTest, PrintfHandsTheHostAtMostItsBuffer) {
  const size_t limit = ZOM_PRINT_BUFFER_SIZE - 1;  // characters before the zero
  const std::string fits(limit, 'f');
  const std::string one_more(limit + 1, 'o');
  const std::string far_more(3 * ZOM_PRINT_BUFFER_SIZE, 'x');
  struct Case {
    const char* name;
    const char* format;
    const char* argument;  // for the one %s, or null
    int prints;
    // In the last case the opening bracket takes one character of the limit, so limit - 1 of the
    // x's follow and the closing bracket is cut off.
    std::string expected;
  } cases[] = {
      {"integer", "%d", nullptr, 1, "42"},
      {"null format", nullptr, nullptr, 0, ""},
      {"exactly the buffer", "%s", fits.c_str(), 1, fits},
      {"one more", "%s", one_more.c_str(), 1, one_more.substr(0, limit)},
      {"far more", "[%s]", far_more.c_str(), 1, "[" + far_more.substr(0, limit - 1)},
  };
  // The formats come from the table.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  PrintfFunction from_plugin = pluginPrintf();
  ASSERT_NE(from_plugin, nullptr);
  // The plug-in's printf and the host's own copy of it.
  for (bool plugin_copy : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (plugin_copy ? "plug-in: " : "host copy: ") << c.name);
      // A new host for each run, so that count and output start from nothing.
      CountingHost* counting = new CountingHost();
      if (c.argument) {
        // The plug-in's code gets the object as a ZOM_Host and reaches the counting override
        // through its table.
        if (plugin_copy)
          from_plugin(counting, c.format, c.argument);
        else
          counting->printf(c.format, c.argument);
      } else if (c.format) {
        if (plugin_copy)
          from_plugin(counting, c.format, 42);
        else
          counting->printf(c.format, 42);
      } else {
        const char* none = nullptr;
        if (plugin_copy)
          from_plugin(counting, none);
        else
          counting->printf(none);
      }
      EXPECT_EQ(counting->prints, c.prints);
      // Size and text are checked apart, and the text as a plain truth value, so a failure prints
      // two numbers and not two long strings.
      EXPECT_EQ(counting->output.size(), c.expected.size());
      EXPECT_TRUE(counting->output == c.expected);
      counting->zomDestroy(1);
    }
  }
#pragma GCC diagnostic pop
}
