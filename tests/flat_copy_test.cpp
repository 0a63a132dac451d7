// The two byte-copy loops between a stream and a host buffer, through the
// flat functions and the wrappers: where each stops.
#include <string>
#include <vector>

#include "host/host_buffer.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/member_call.h"
#include "tests/support/plugin_symbols.h"

namespace {

// A stream with a script: `available` bytes to read before its end, and an
// error code that turns non-zero after `fail_after` writes (or from the
// start).
class ScriptedStream : public ZOM_Object {
 public:
  ScriptedStream(std::vector<uint8_t> bytes, uint32_t fail_after, int32_t error = 0)
      : available(std::move(bytes)), fail_after(fail_after), error(error) {}
  void zomDestroy(uint32_t flags) override ZOM_DESTROY_BODY(ScriptedStream)

  uint32_t zomStreamEOF() override { return read < available.size() ? 0 : 1; }
  uint8_t zomStreamReadI8() override { return read < available.size() ? available[read++] : 0; }
  void zomStreamWriteI8(uint8_t byte) override {
    written.push_back(byte);
    if (written.size() >= fail_after) error = 5;
  }
  int32_t zomStreamGetErrorCode() override { return error; }

  std::vector<uint8_t> available;
  size_t read = 0;
  std::vector<uint8_t> written;
  uint32_t fail_after;
  int32_t error;
};

using CopyFn = AnyFunction<uint32_t, ZOM_Object*, ZOM_Object*, uint32_t>;

class FlatCopyTest : public PluginTest {
 protected:
  std::vector<std::pair<std::string, CopyFn>> forms(const std::string& name) {
    CopyFn flat = CopyFn::plain(plugin.symbol(("zom_object_" + name).c_str()));
    CopyFn wrapper = CopyFn::member(objectMemberAddress(plugin, "_" + name));
    EXPECT_TRUE(flat);
    EXPECT_TRUE(wrapper);
    return {{"zom_object_" + name, flat}, {"_" + name, wrapper}};
  }

  static std::vector<uint8_t> contents(HostBuffer& b) { return std::vector<uint8_t>(b.bytes, b.bytes + b.size); }
};

const uint32_t never = 0xFFFFFFFFu;

TEST_F(FlatCopyTest, StreamIntoBuffer) {
  const std::vector<uint8_t> four = {9, 8, 7, 6};
  struct {
    const char* what;
    uint32_t count;
    uint32_t copied;
  } cases[] = {
      {"the stream ends first", 10, 4},
      {"the count ends first", 3, 3},
      {"nothing asked: the buffer allocates nothing", 0, 0},
  };
  for (auto& c : cases) {
    for (auto& [form, fn] : forms("zomStreamRead")) {
      SCOPED_TRACE(form + ": " + c.what);
      ScriptedStream stream(four, never);
      HostBuffer buffer;
      EXPECT_EQ(fn(&stream, &buffer, c.count), c.copied);
      EXPECT_EQ(stream.read, c.copied);
      EXPECT_EQ(contents(buffer), std::vector<uint8_t>(four.begin(), four.begin() + c.copied));
    }
  }
}

TEST_F(FlatCopyTest, BufferIntoStream) {
  const std::vector<uint8_t> five = {1, 2, 3, 4, 5};
  struct {
    const char* what;
    uint32_t count;
    uint32_t fail_after;
    int32_t error_at_start;
    uint32_t copied;
  } cases[] = {
      {"the buffer's size ends first", 10, never, 0, 5},
      {"the count ends first", 3, never, 0, 3},
      {"the stream reports an error after two bytes", 10, 2, 0, 2},
      {"a stream in error takes nothing", 10, never, 7, 0},
  };
  for (auto& c : cases) {
    for (auto& [form, fn] : forms("zomStreamWrite")) {
      SCOPED_TRACE(form + ": " + c.what);
      ScriptedStream stream({}, c.fail_after, c.error_at_start);
      HostBuffer buffer;
      ASSERT_TRUE(buffer.assign(five.data(), 5));
      buffer.zomStreamSetOffset(5);  // copied from the start all the same
      EXPECT_EQ(fn(&stream, &buffer, c.count), c.copied);
      EXPECT_EQ(stream.written, std::vector<uint8_t>(five.begin(), five.begin() + c.copied));
    }
  }
}

// An object that keeps the base error code (not 0) never takes a byte.
TEST_F(FlatCopyTest, BaseErrorCodeStopsTheWrite) {
  ZOM_Object* number = make("BigInt");
  ASSERT_NE(number, nullptr);
  for (auto& [form, fn] : forms("zomStreamWrite")) {
    SCOPED_TRACE(form);
    HostBuffer buffer;
    const uint8_t bytes[] = {1, 2};
    ASSERT_TRUE(buffer.assign(bytes, 2));
    EXPECT_EQ(fn(number, &buffer, 2), 0u);
  }
  callAt<void>(number, 0, 1u);
}

// A buffer copied into another through the loops: the host buffer is a
// stream as well.
TEST_F(FlatCopyTest, BufferToBuffer) {
  CopyFn read = forms("zomStreamRead")[0].second;
  CopyFn write = forms("zomStreamWrite")[0].second;
  HostBuffer source, middle, target;
  const uint8_t bytes[] = {0x10, 0x20, 0x30};
  ASSERT_TRUE(source.assign(bytes, 3));
  EXPECT_EQ(read(&source, &middle, 8), 3u);
  EXPECT_EQ(write(&target, &middle, 8), 3u);
  EXPECT_EQ(contents(target), std::vector<uint8_t>(bytes, bytes + 3));
}

}  // namespace
