// The class-name header as a host meets it: zomSerializeClassName by table
// position, and the exported zomCanDeserializeClass called as a host calls
// a member: the object first, in the convention of members.
#include <cstring>
#include <string>
#include <vector>

#include "host/memory_stream.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/stream_bytes.h"

namespace {

// A memory stream that also notes the string writes and seeks it receives.
class RecordingStream : public MemoryStream {
 public:
  using MemoryStream::MemoryStream;
  void zomDestroy(uint32_t flags) override ZOM_DESTROY_BODY(RecordingStream)

  int32_t zomStreamWriteString(ZOM_String* string, uint32_t offset, uint32_t count) override {
    writes.push_back({offset, count});
    return MemoryStream::zomStreamWriteString(string, offset, count);
  }
  void zomStreamSeek(int32_t by, uint32_t mode) override {
    seeks.push_back({by, mode});
    MemoryStream::zomStreamSeek(by, mode);
  }

  struct Write {
    uint32_t offset, count;
  };
  struct Seek {
    int32_t by;
    uint32_t mode;
  };
  std::vector<Write> writes;
  std::vector<Seek> seeks;
};

// An object with a metaclass name, which the module's own classes lack.
class Named : public ZOM_Object {
 public:
  explicit Named(const char* meta) : meta_(meta) {}
  void zomDestroy(uint32_t flags) override ZOM_DESTROY_BODY(Named)
  const char* zomClassName() override { return "Test"; }
  const char* zomMetaClassName() override { return meta_; }

 private:
  const char* meta_;
};

std::string hexOfText(const char* text, size_t count) { return hexOf(reinterpret_cast<const uint8_t*>(text), count); }

class ClassHeaderTest : public PluginTest {
 protected:
  uint32_t canDeserialize(ZOM_Object* object, ZOM_Object* stream) {
    using Fn = MemberFunction<uint32_t, ZOM_Object*, ZOM_Object*>;
    Fn fn = reinterpret_cast<Fn>(plugin.symbol("_ZN10ZOM_Object22zomCanDeserializeClassEPS_"));
    EXPECT_NE(fn, nullptr);
    return fn ? fn(object, stream) : 0;
  }
};

TEST_F(ClassHeaderTest, SerializeClassNameWritesTheNameWithItsZero) {
  for (const char* name : {"BigInt", "BigRat", "BigFloat"}) {
    SCOPED_TRACE(name);
    ZOM_Object* object = make(name);
    RecordingStream s;
    uint32_t objects = moduleObjectCount();
    callAt<void>(object, at::serializeClassName, static_cast<ZOM_Object*>(&s));
    EXPECT_EQ(moduleObjectCount(), objects);
    ASSERT_EQ(s.writes.size(), 1u);
    EXPECT_EQ(s.writes[0].offset, 0u);
    EXPECT_EQ(s.writes[0].count, std::strlen(name) + 1);
    EXPECT_EQ(hexOf(s), hexOfText(name, std::strlen(name) + 1));
    callAt<void>(object, at::destroy, 1u);
  }

  // The module's plain ZOM_Object, made by its exported constructor in
  // storage of ours, writes the base class name.
  alignas(ZOM_Object) unsigned char storage[sizeof(ZOM_Object)];
  auto construct = reinterpret_cast<void(ZOM_MEMBER_CALL*)(void*)>(plugin.symbol("_ZN10ZOM_ObjectC1Ev"));
  ASSERT_NE(construct, nullptr);
  uint32_t objects = moduleObjectCount();
  construct(storage);
  ZOM_Object* plain = reinterpret_cast<ZOM_Object*>(storage);
  RecordingStream s;
  callAt<void>(plain, at::serializeClassName, static_cast<ZOM_Object*>(&s));
  ASSERT_EQ(s.writes.size(), 1u);
  EXPECT_EQ(s.writes[0].count, 5u);
  EXPECT_EQ(hexOf(s), hexOfText("null", 5));
  callAt<void>(plain, at::destroy, 0u);
  EXPECT_EQ(moduleObjectCount(), objects);
}

TEST_F(ClassHeaderTest, AMismatchStepsBackByWhatTheReadGave) {
  const std::string too_long(70, 'x');
  struct {
    const char* name;
    const char* number_class;  // else a Named object with this metaclass name
    const char* meta;
    std::string stream;
    uint32_t answer;
    uint32_t offset;  // where the stream is left
    int32_t seek;     // the one relative seek of a mismatch; 0 for none
  } cases[] = {
      {"its own name", "BigFloat", nullptr, hexOfText("BigFloat\0\3", 10), 1, 9, 0},
      {"another class", "BigFloat", nullptr, hexOfText("BigInt", 7), 0, 0, -7},
      {"a prefix of the name", "BigFloat", nullptr, hexOfText("BigFloa", 8), 0, 0, -8},
      {"the name and more", "BigFloat", nullptr, hexOfText("BigFloatX", 10), 0, 0, -10},
      {"no zero within the limit", "BigFloat", nullptr, hexOfText(too_long.c_str(), 70), 0, 0, -64},
      // A stream that delivers no text leaves the string without text,
      // which compares equal to every name.
      {"no text", "BigFloat", nullptr, "", 1, 0, 0},
      {"the class name", nullptr, "Meta", hexOfText("Test", 5), 1, 5, 0},
      {"the metaclass name", nullptr, "Meta", hexOfText("Meta", 5), 1, 5, 0},
      {"neither", nullptr, "Meta", hexOfText("Other", 6), 0, 0, -6},
      {"no metaclass name to match", nullptr, nullptr, hexOfText("Meta", 5), 0, 0, -5},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Named named(c.meta);
    ZOM_Object* object = c.number_class ? make(c.number_class) : &named;
    std::vector<uint8_t> bytes = bytesOfHex(c.stream);
    RecordingStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint32_t objects = moduleObjectCount();
    EXPECT_EQ(canDeserialize(object, &s), c.answer);
    EXPECT_EQ(moduleObjectCount(), objects);
    EXPECT_EQ(s.zomStreamGetOffset(), c.offset);
    if (c.seek) {
      ASSERT_EQ(s.seeks.size(), 1u);
      EXPECT_EQ(s.seeks[0].by, c.seek);
      EXPECT_EQ(s.seeks[0].mode, 1u);
    } else {
      EXPECT_TRUE(s.seeks.empty());
    }
    if (c.number_class) callAt<void>(object, at::destroy, 1u);
  }
}

}  // namespace
