// Our host's memory and file streams, called by table position as the
// module calls them: one contract for both kinds, then what only files do.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/file_stream.h"
#include "host/host_string.h"
#include "host/memory_stream.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/stream_bytes.h"
#include "tests/support/temp_file.h"

namespace {

// Each call asks for a path of its own; whoever takes it also removes the file, which both
// fixtures do in TearDown.
std::string newTempPath() { return newTempFile("ravlo-stream"); }

// Everything a stream holds, read through its own operations; the offset is
// left where it was.
std::string contents(ZOM_Object* s) {
  // Offset and size are taken before the seek and the read below move the stream.
  uint32_t offset = callAt<uint32_t>(s, at::getOffset);
  uint32_t size = callAt<uint32_t>(s, at::getSize);
  std::vector<uint8_t> bytes(size);
  callAt<void>(s, at::seek, int32_t{0}, uint32_t{0});
  int32_t got = callAt<int32_t>(s, at::read, bytes.data(), size);
  // Repositioning also clears a recorded end error, as the seek test checks, so a test that wants
  // to see that error has to ask for it before calling contents.
  callAt<void>(s, at::setOffset, offset);
  // A short read fails the test but still returns size bytes, with zeros where nothing was read.
  EXPECT_EQ(got, static_cast<int32_t>(size));
  return hexOf(bytes);
}

// The length set by visit counts the closing zero, so "ab" puts three bytes into the stream.
void writeString(ZOM_Object* s, const char* text) {
  ZOM_String string;
  string.visit(text);
  callAt<int32_t>(s, at::writeString, &string, uint32_t{0}, string.length);
}

// Declared without a body: a stream kind that has no specialisation below fails to compile instead
// of running with a wrong setup.
template <class S>
struct Opened;

template <>
struct Opened<MemoryStream> {
  // The path stays empty, which tells TearDown that there is no file to remove.
  static ByteStream* make(std::string&) { return new MemoryStream(); }
};

template <>
struct Opened<FileStream> {
  // The stream comes back open for writing, and the contract tests also read through it, so
  // open_write has to allow both. The path goes out by reference for the later removal.
  static ByteStream* make(std::string& path) {
    path = newTempPath();
    FileStream* f = new FileStream();
    EXPECT_EQ(callAt<uint32_t>(f, at::openLocal, path.c_str(), FileStream::open_write), 1u);
    return f;
  }
};

// Runs each contract test once per stream kind, on a new, empty stream. The tests see a ByteStream
// and its table positions, so whatever they check must hold for memory and file alike.
template <class S>
class StreamContract : public ::testing::Test {
 protected:
  void SetUp() override { stream = Opened<S>::make(path); }
  void TearDown() override {
    // The flag 1 asks for the memory to be freed as well, which is why make uses new. The stream
    // goes before its file, since an open file may refuse removal.
    callAt<void>(stream, at::destroy, 1u);
    if (!path.empty()) std::remove(path.c_str());
  }
  ByteStream* stream = nullptr;
  std::string path;
};

using StreamKinds = ::testing::Types<MemoryStream, FileStream>;
// A further kind needs an entry in StreamKinds and its own Opened specialisation.
TYPED_TEST_SUITE(StreamContract, StreamKinds);

TYPED_TEST(StreamContract, FieldsAreLittleEndianAndReadBackInOrder) {
  ZOM_Object* s = this->stream;
  EXPECT_EQ(callAt<uint32_t>(s, at::isStream), 1u);
  EXPECT_EQ(callAt<int32_t>(s, at::getErrorCode), 0);
  callAt<void>(s, at::writeI8, uint8_t{0xAB});
  callAt<void>(s, at::writeI16, uint16_t{0x1234});
  callAt<void>(s, at::writeI32, int32_t{-2});
  callAt<void>(s, at::writeI64, int64_t{0x0102030405060708});
  callAt<void>(s, at::writeF32, 1.5f);
  callAt<void>(s, at::writeF64, -2.0);
  // The fields lie packed without padding: 1 + 2 + 4 + 8 + 4 + 8 = 27 bytes. For example, -2 is
  // stored as feffffff and 1.5f, 0x3FC00000, as 0000c03f.
  EXPECT_EQ(contents(s), plainHex("ab 3412 feffffff 0807060504030201 0000c03f 00000000000000c0"));
  EXPECT_EQ(callAt<uint32_t>(s, at::getSize), 27u);
  EXPECT_EQ(callAt<uint32_t>(s, at::getOffset), 27u);
  // Standing at the end is enough for eof; no read has to fail first, and the error code stays 0
  // even after the last field is read exactly.
  EXPECT_EQ(callAt<uint32_t>(s, at::eof), 1u);

  callAt<void>(s, at::seek, int32_t{0}, uint32_t{0});
  EXPECT_EQ(callAt<uint32_t>(s, at::eof), 0u);
  EXPECT_EQ(callAt<uint8_t>(s, at::readI8), 0xAB);
  EXPECT_EQ(callAt<uint16_t>(s, at::readI16), 0x1234);
  // The 32-bit read is unsigned, so the -2 written above returns as 0xFFFFFFFE.
  EXPECT_EQ(callAt<uint32_t>(s, at::readI32), 0xFFFFFFFEu);
  EXPECT_EQ(callAt<uint64_t>(s, at::readI64), 0x0102030405060708u);
  EXPECT_EQ(callAt<float>(s, at::readF32), 1.5f);
  EXPECT_EQ(callAt<double>(s, at::readF64), -2.0);
  EXPECT_EQ(callAt<int32_t>(s, at::getErrorCode), 0);

  // Writing inside the stream overwrites and keeps the size.
  callAt<void>(s, at::seek, int32_t{1}, uint32_t{0});
  // Bytes 1 and 2 change from 3412 to efbe; the 14 hex digits compared next are the first seven
  // bytes, which shows both neighbours untouched.
  callAt<void>(s, at::writeI16, uint16_t{0xBEEF});
  EXPECT_EQ(contents(s).substr(0, 14), "abefbefeffffff");
  EXPECT_EQ(callAt<uint32_t>(s, at::getSize), 27u);
}

TYPED_TEST(StreamContract, StringsKeepTheirZeroAndSeekBackByTheirLength) {
  ZOM_Object* s = this->stream;
  writeString(s, "BigFloat");
  writeString(s, "ab");
  // The literal holds a zero in the middle and one at its end: 9 bytes for the first string and 3
  // for the second.
  EXPECT_EQ(contents(s), hexOf(reinterpret_cast<const uint8_t*>("BigFloat\0ab"), 12));

  // The limit counts bytes taken from the stream. With 9 the zero is among them; with 3 the read
  // takes "Big" and the terminator is added behind the counted length.
  struct {
    uint32_t limit;
    int32_t read;   // bytes consumed, and the string's length
    const char* text;
  } cases[] = {{64, 9, "BigFloat"}, {9, 9, "BigFloat"}, {3, 3, "Big"}, {1, 1, "B"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.limit);
    callAt<void>(s, at::seek, int32_t{0}, uint32_t{0});
    ZOM_String string;
    EXPECT_EQ(callAt<int32_t>(s, at::readString, &string, c.limit), c.read);
    EXPECT_EQ(string.length, static_cast<uint32_t>(c.read));
    ASSERT_NE(string.buffer, nullptr);
    EXPECT_STREQ(string.buffer, c.text);  // terminated even when the limit cut it
    // Length equals bytes consumed, so going back by it from the current offset returns to the
    // string's start. The cast precedes the minus because length is unsigned.
    callAt<void>(s, at::seek, -static_cast<int32_t>(string.length), uint32_t{1});
    EXPECT_EQ(callAt<uint32_t>(s, at::getOffset), 0u);
  }

  // The next string follows its predecessor's zero; at the end there is no text.
  HostString string;
  string.copy("previous");
  // Offset 9 is just past the eight letters of "BigFloat" and their zero.
  callAt<void>(s, at::seek, int32_t{9}, uint32_t{0});
  EXPECT_EQ(callAt<int32_t>(s, at::readString, static_cast<ZOM_String*>(&string), uint32_t{64}), 3);
  EXPECT_STREQ(string.buffer, "ab");
  EXPECT_EQ(callAt<int32_t>(s, at::readString, static_cast<ZOM_String*>(&string), uint32_t{64}), 0);
  EXPECT_EQ(string.length, 0u);
  EXPECT_EQ(string.buffer, nullptr);
  EXPECT_EQ(callAt<int32_t>(s, at::getErrorCode), ByteStream::error_end);

  // A string that borrows a constant text of the very size a read needs
  // gets a buffer of its own; the constant is never written.
  static const char constant[] = "123456789";
  ZOM_String borrowing;
  borrowing.visit(constant);
  callAt<void>(s, at::seek, int32_t{0}, uint32_t{0});
  // The constant occupies 10 bytes with its zero, and a limit of 9 plus a terminator needs 10 too,
  // so comparing sizes alone would wrongly allow reuse.
  EXPECT_EQ(callAt<int32_t>(s, at::readString, &borrowing, uint32_t{9}), 9);
  EXPECT_STREQ(borrowing.buffer, "BigFloat");
  EXPECT_STREQ(constant, "123456789");

  // A write takes only bytes the string holds.
  ZOM_String name;
  name.visit("Float");
  callAt<void>(s, at::seek, int32_t{0}, uint32_t{2});
  // "Float" has length 6 with its zero; starting at 2 leaves "oat" and the zero, so 4 of the 100
  // requested bytes are written. A start of 6 leaves none.
  EXPECT_EQ(callAt<int32_t>(s, at::writeString, &name, uint32_t{2}, uint32_t{100}), 4);
  EXPECT_EQ(callAt<int32_t>(s, at::writeString, &name, uint32_t{6}, uint32_t{1}), 0);
  EXPECT_EQ(callAt<int32_t>(s, at::writeString, static_cast<ZOM_String*>(nullptr), uint32_t{0}, uint32_t{1}), 0);
  EXPECT_EQ(callAt<uint32_t>(s, at::getSize), 16u);
  // Two hex digits per byte: position 24 is byte 12, where the appended text begins.
  EXPECT_EQ(contents(s).substr(24), hexOf(reinterpret_cast<const uint8_t*>("oat"), 4));
}

TYPED_TEST(StreamContract, SeeksStayInsideAndReadsPastTheEndAnswerZero) {
  ZOM_Object* s = this->stream;
  const uint8_t ten[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(callAt<int32_t>(s, at::write, ten, uint32_t{10}), 10);
  // Each row starts from the offset the previous one left. Mode 0 counts from the start, 1 from
  // the current offset, 2 from the end; results are held within 0 to 10. The unknown mode 7 leaves
  // the offset at 9.
  struct {
    int32_t by;
    uint32_t mode;
    uint32_t offset;
  } seeks[] = {{4, 0, 4}, {3, 1, 7}, {-2, 2, 8}, {-100, 1, 0}, {100, 0, 10}, {-1, 1, 9}, {5, 7, 9}, {1, 2, 10}};
  for (auto& c : seeks) {
    SCOPED_TRACE(testing::Message() << c.by << " mode " << c.mode);
    callAt<void>(s, at::seek, c.by, c.mode);
    EXPECT_EQ(callAt<uint32_t>(s, at::getOffset), c.offset);
  }
  callAt<void>(s, at::setOffset, uint32_t{1000});
  EXPECT_EQ(callAt<uint32_t>(s, at::getOffset), 10u);

  // Two bytes left: a 32-bit read gets none of them as a value, and says so.
  callAt<void>(s, at::setOffset, uint32_t{8});
  // The failed read still moves to the end, as the eof check shows; the seek after it clears the
  // error.
  EXPECT_EQ(callAt<uint32_t>(s, at::readI32), 0u);
  EXPECT_EQ(callAt<int32_t>(s, at::getErrorCode), ByteStream::error_end);
  EXPECT_EQ(callAt<uint32_t>(s, at::eof), 1u);
  callAt<void>(s, at::seek, int32_t{6}, uint32_t{0});
  EXPECT_EQ(callAt<int32_t>(s, at::getErrorCode), 0);

  uint8_t block[8] = {};
  // Unlike a field read, a block read delivers what is there: offsets 6 to 9 give 4 bytes, and the
  // error records the shortfall.
  EXPECT_EQ(callAt<int32_t>(s, at::read, block, uint32_t{8}), 4);
  EXPECT_EQ(hexOf(block, 4), "0708090a");
  EXPECT_EQ(callAt<int32_t>(s, at::getErrorCode), ByteStream::error_end);
  callAt<void>(s, at::setOffset, uint32_t{0});
  EXPECT_EQ(callAt<int32_t>(s, at::getErrorCode), 0);
  EXPECT_EQ(callAt<uint8_t>(s, at::readI8), 1);
  // Nine bytes remain here, so the 0 comes from the null target and not from the end.
  EXPECT_EQ(callAt<int32_t>(s, at::read, static_cast<uint8_t*>(nullptr), uint32_t{1}), 0);
}

class FileStreamTest : public ::testing::Test {
 protected:
  void TearDown() override { std::remove(path.c_str()); }
  std::string path = newTempPath();
};

TEST_F(FileStreamTest, AnotherStreamReadsWhatOneWrote) {
  FileStream* writer = new FileStream();
  ASSERT_EQ(callAt<uint32_t>(writer, at::openLocal, path.c_str(), FileStream::open_write), 1u);
  EXPECT_EQ(writer->classID, FileStream::class_id);
  callAt<void>(writer, at::writeI32, int32_t{0x11223344});
  writeString(writer, "name");
  callAt<void>(writer, at::close);
  // A closed stream reports size 0 although 9 bytes went into the file.
  EXPECT_EQ(callAt<uint32_t>(writer, at::getSize), 0u);
  callAt<void>(writer, at::writeI8, uint8_t{1});  // closed: nothing is stored
  EXPECT_EQ(callAt<int32_t>(writer, at::getErrorCode), ByteStream::error_write);
  callAt<void>(writer, at::destroy, 1u);

  FileStream reader;
  ASSERT_EQ(callAt<uint32_t>(&reader, at::openLocal, path.c_str(), FileStream::open_read), 1u);
  // Four bytes for the integer and five for "name" with its zero; the byte written after close is
  // absent.
  EXPECT_EQ(callAt<uint32_t>(&reader, at::getSize), 9u);
  EXPECT_EQ(callAt<uint32_t>(&reader, at::readI32), 0x11223344u);
  ZOM_String name;
  EXPECT_EQ(callAt<int32_t>(&reader, at::readString, &name, uint32_t{64}), 5);
  EXPECT_STREQ(name.buffer, "name");
  // Read only: a write is refused and recorded.
  callAt<void>(&reader, at::writeI8, uint8_t{1});
  EXPECT_EQ(callAt<int32_t>(&reader, at::getErrorCode), ByteStream::error_write);
}

TEST_F(FileStreamTest, UpdateWritesInPlaceBetweenReads) {
  {
    // The inner block ends this writer's life before the same file is opened for update.
    FileStream f;
    ASSERT_EQ(callAt<uint32_t>(&f, at::openLocal, path.c_str(), FileStream::open_write), 1u);
    for (int32_t i = 1; i <= 3; ++i) callAt<void>(&f, at::writeI32, i);
  }
  FileStream f;
  ASSERT_EQ(callAt<uint32_t>(&f, at::openLocal, path.c_str(), FileStream::open_update), 1u);
  EXPECT_EQ(callAt<uint32_t>(&f, at::readI32), 1u);
  // Reads and writes share one offset: the first read leaves it at 4, this write replaces bytes 4
  // to 7, and the next read finds the third integer at 8.
  callAt<void>(&f, at::writeI32, int32_t{20});
  EXPECT_EQ(callAt<uint32_t>(&f, at::readI32), 3u);
  EXPECT_EQ(contents(&f), plainHex("01000000 14000000 03000000"));
  EXPECT_EQ(callAt<int32_t>(&f, at::getErrorCode), 0);
}

TEST_F(FileStreamTest, OpeningFailsForAMissingFileOrAnUnknownMode) {
  FileStream f;
  std::string missing = path + ".missing";
  EXPECT_EQ(callAt<uint32_t>(&f, at::openLocal, missing.c_str(), FileStream::open_read), 0u);
  // Update expects an existing file and does not create one.
  EXPECT_EQ(callAt<uint32_t>(&f, at::openLocal, missing.c_str(), FileStream::open_update), 0u);
  EXPECT_EQ(callAt<uint32_t>(&f, at::openLocal, path.c_str(), int32_t{7}), 0u);
  EXPECT_EQ(callAt<uint32_t>(&f, at::openLocal, static_cast<const char*>(nullptr), FileStream::open_read), 0u);
  // After the refused openings the same object behaves like an empty stream: reads give zero and
  // eof holds.
  EXPECT_EQ(callAt<uint32_t>(&f, at::readI32), 0u);
  EXPECT_EQ(callAt<uint32_t>(&f, at::eof), 1u);
}

}  // namespace
