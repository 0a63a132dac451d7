// The documents are kept true against the loaded plug-in: the method tables
// of docs/reference.md against the tables the plug-in answers with, and the
// examples of both documents (operators, text forms, precision, stream
// records, exported names) fed to it. The expected answers are the
// documents' own; the plug-in supplies the actual ones.
#include <gmp.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/memory_stream.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/positions.h"
#include "tests/support/rational_fixture.h"

namespace {

// A file that can't be opened gives an empty string, not an error, so callers must check for text
// or for rows; otherwise a loop over no rows would pass without testing anything.
std::string readDocument(const char* name) {
  std::ifstream in(std::string(RAVLO_SOURCE_DIR) + "/docs/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A cell as a reader sees it: without the spaces around it and without code
// quotes.
std::string clean(const std::string& cell) {
  // Quotes go before the trimming, so spaces just inside them are trimmed too: " ` int ` " becomes
  // "int". A cell of nothing but spaces and quotes becomes the empty string.
  std::string out;
  for (char c : cell)
    if (c != '`') out += c;
  size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  size_t last = out.find_last_not_of(' ');
  return out.substr(first, last - first + 1);
}

using Row = std::vector<std::string>;

// The body rows of the first table after the first line that starts with
// `marker`; empty when there is none.
std::vector<Row> tableAfter(const std::string& document, const std::string& marker) {
  // The marker is matched as a prefix at the start of a line, so a heading may go on after it, and
  // the first match wins.
  std::vector<Row> rows;
  std::istringstream lines(document);
  std::string line;
  bool found = false;
  while (std::getline(lines, line))
    if (line.compare(0, marker.size(), marker) == 0) {
      found = true;
      break;
    }
  if (!found) return rows;
  // Any prose between marker and table is skipped, headings too, so a section without a table of
  // its own would pick up the next section's. At the end of the document the next getline fails
  // and the result is empty.
  while (std::getline(lines, line) && line.rfind("|", 0) != 0) {
  }
  // `line` is the header row; the separator row follows.
  if (!std::getline(lines, line)) return rows;
  // The table ends at the first line that doesn't start with a bar.
  while (std::getline(lines, line) && line.rfind("|", 0) == 0) {
    Row row;
    std::string cell;
    // Dropping the leading bar avoids an empty first cell, and a bar that ends the line adds none:
    // "| a | b |" gives two cells. A bar inside a cell would split it.
    std::istringstream cells(line.substr(1));
    while (std::getline(cells, cell, '|')) row.push_back(clean(cell));
    rows.push_back(row);
  }
  return rows;
}

// Without a space, find gives npos and substr keeps the whole text, so "null" is its own first
// word while afterFirstWord gives "". "int -5" splits into "int" and "-5"; later spaces stay in
// the second part.
std::string firstWord(const std::string& text) { return text.substr(0, text.find(' ')); }
std::string afterFirstWord(const std::string& text) {
  size_t space = text.find(' ');
  return space == std::string::npos ? "" : text.substr(space + 1);
}

// The parameter types a row lists: the first word of each comma-separated
// parameter; none for a dash.
std::vector<std::string> listedTypes(const std::string& parameters) {
  // "int a, String b" gives {"int", "String"}: the split leaves a space before the second item,
  // which clean must remove or its first word would be empty.
  std::vector<std::string> types;
  if (parameters == "—") return types;
  std::istringstream items(parameters);
  std::string item;
  while (std::getline(items, item, ',')) types.push_back(firstWord(clean(item)));
  return types;
}

std::string hexBytes(const uint8_t* bytes, uint32_t count) {
  std::string out;
  // Room for a space, two digits and the terminator. Only the first byte goes without the space,
  // so {1, 255} gives "01 ff", the form the record tables use.
  char hex[4];
  for (uint32_t i = 0; i < count; ++i) {
    std::snprintf(hex, sizeof hex, i ? " %02x" : "%02x", bytes[i]);
    out += hex;
  }
  return out;
}

// The inverse of hexBytes. A word that doesn't start as a hex number makes stoul throw, which
// fails the test.
std::vector<uint8_t> parseHex(const std::string& text) {
  std::vector<uint8_t> bytes;
  std::istringstream in(text);
  std::string byte;
  while (in >> byte) bytes.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
  return bytes;
}

// Keeps the objects a test makes or is handed until TearDown, so an ASSERT that leaves a test
// early leaks none of them.
class DocumentTest : public PluginTest {
 protected:
  void TearDown() override {
    // Destroying calls into the objects' own code, which for most of them lies in the plug-in, so
    // it has to come before the base fixture's teardown.
    for (ZOM_Object* o : owned_) o->zomDestroy(1);
    owned_.clear();
    PluginTest::TearDown();
  }

  ZOM_Object* own(ZOM_Object* o) {
    // A null fails the test but isn't stored, since TearDown calls through each entry. The caller
    // still gets the null back.
    EXPECT_NE(o, nullptr);
    if (o) owned_.push_back(o);
    return o;
  }
  ZOM_Object* newObject(const std::string& class_name) { return own(make(class_name.c_str())); }

  int32_t setString(ZOM_Object* o, const std::string& text) {
    // The argument String belongs to the test and lives until TearDown, well past the call.
    return callObjectArg(o, "setString", own(hostString(text.c_str())));
  }
  // "getString"; a dash when the String it gives holds no text.
  std::string getString(ZOM_Object* o) {
    // The poison makes a method that writes no answer show up as a wrong type instead of as stale
    // data.
    ZOM_Value record = poisonedRecord();
    callRecord(o, "getString", &record);
    EXPECT_EQ(record.type, ZOM_TYPE_STRING);
    if (record.type != ZOM_TYPE_STRING || !record.value.string) return "?";
    // The String in the record is the caller's to destroy, so it joins the owned objects. Each
    // object may be added once only, or TearDown would destroy it twice.
    own(record.value.string);
    return record.value.string->buffer ? record.value.string->buffer : "—";
  }
  // The answer of operator code `code` with an object operand, or -1 for none.
  int32_t answer(ZOM_Object* o, int32_t code, ZOM_Object* operand) {
    // Untouched poison means no answer was given; -1 keeps that apart from the 0 and 1 of a
    // comparison. For equal, both 0 and -1 count as not equal.
    ZOM_Value record = poisonedRecord();
    callAt<void>(o, pos_zomOperator, code, operand, &record);
    return isPoisoned(record) ? -1 : record.value.i;
  }
  bool equal(ZOM_Object* a, ZOM_Object* b) { return answer(a, ZOM_OP_CEQ, b) == 1; }

  // A BigFloat read from `bytes` with flags 0: the read's answer.
  uint32_t readRecord(ZOM_Object* f, const std::vector<uint8_t>& bytes, uint32_t flags) {
    // The stream lives only for this call, so the object can't go on reading from it afterwards.
    MemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return callAt<uint32_t>(f, pos_zomDeserialize, static_cast<ZOM_Object*>(&stream), flags);
  }

 private:
  std::vector<ZOM_Object*> owned_;
};

std::string typeName(uint32_t type, const char* object_type) {
  // The fallback "type N" holds a space, which a word from listedTypes never does, so an
  // unexpected type code always shows as a mismatch.
  switch (type) {
    case ZOM_TYPE_INT: return "int";
    case ZOM_TYPE_OBJECT: return object_type && std::strcmp(object_type, "String") == 0 ? "String" : "object";
    default: return "type " + std::to_string(type);
  }
}

std::string resultName(uint32_t type) {
  switch (type) {
    case ZOM_TYPE_VOID: return "none";
    case ZOM_TYPE_INT: return "int";
    case ZOM_TYPE_STRING: return "value";
    default: return "type " + std::to_string(type);
  }
}

TEST_F(DocumentTest, ReferenceListsEveryMethodAsItsTableDeclaresIt) {
  std::string reference = readDocument("reference.md");
  ASSERT_FALSE(reference.empty()) << "docs/reference.md";
  for (const char* class_name : {"BigInt", "BigRat", "BigFloat"}) {
    SCOPED_TRACE(class_name);
    std::vector<Row> rows = tableAfter(reference, std::string("### ") + class_name + " methods");
    ZOM_Object* o = newObject(class_name);
    // The tables run in parallel: entry i of each describes method i, and counts[i] bounds the
    // inner arrays of types and object types.
    uint32_t count = callAt<uint32_t>(o, pos_zomMethodGetNum);
    const char** names = callAt<const char**>(o, pos_zomMethodGetNames);
    uint32_t* counts = callAt<uint32_t*>(o, pos_zomMethodGetNumParameters);
    uint32_t** types = callAt<uint32_t**>(o, pos_zomMethodGetParameterTypes);
    const char*** object_types = callAt<const char***>(o, pos_zomMethodGetParameterObjectTypes);
    uint32_t* results = callAt<uint32_t*>(o, pos_zomMethodGetReturnTypes);
    // Must stop the test on a difference, because the loop indexes rows up to count.
    ASSERT_EQ(rows.size(), count) << "methods listed";
    for (uint32_t i = 0; i < count; ++i) {
      SCOPED_TRACE(names[i]);
      ASSERT_GE(rows[i].size(), 4u);
      // The first column is the method's index from 0, so rows have to stand in the plug-in's
      // order. Cells after the fourth aren't compared.
      EXPECT_EQ(rows[i][0], std::to_string(i));
      EXPECT_EQ(rows[i][1], names[i]);
      std::vector<std::string> declared;
      for (uint32_t j = 0; j < counts[i]; ++j) declared.push_back(typeName(types[i][j], object_types[i][j]));
      EXPECT_EQ(listedTypes(rows[i][2]), declared) << rows[i][2];
      EXPECT_EQ(rows[i][3], resultName(results[i]));
    }
  }
}

TEST_F(DocumentTest, ReferenceTextFormsAreThePluginsOwn) {
  std::vector<Row> rows = tableAfter(readDocument("reference.md"), "### Examples of text forms");
  ASSERT_FALSE(rows.empty());
  for (const Row& row : rows) {
    ASSERT_EQ(row.size(), 6u);
    const std::string &class_name = row[0], &radix = row[1], &digits = row[2], &value = row[3], &text = row[4];
    SCOPED_TRACE(class_name + " " + value + " in radix " + radix);
    ZOM_Object* a = newObject(class_name);
    ZOM_Object* b = newObject(class_name);
    // Both are made, so the class radix is 10 until set.
    ASSERT_EQ(setString(a, value), 1);
    // Digits and radix are set after the value, which is written in radix 10, and before the text
    // is asked for.
    if (digits != "—") callIntArg(a, "setDigits", std::stoi(digits));
    callIntArg(a, "setBase", std::stoi(radix));
    EXPECT_EQ(getString(a), text);
    // A dash in the text column is fed back as an empty string. "no" covers both a refused text
    // and one that reads as another value; words after the yes or no are ignored.
    bool reads_back = setString(b, text == "—" ? "" : text) == 1 && equal(a, b);
    EXPECT_EQ(reads_back ? "yes" : "no", firstWord(row[5]));
  }
}

TEST_F(DocumentTest, ReferenceOperatorExamplesHold) {
  std::vector<Row> rows = tableAfter(readDocument("reference.md"), "## Operator examples");
  ASSERT_FALSE(rows.empty());
  for (const Row& row : rows) {
    ASSERT_EQ(row.size(), 6u);
    const std::string &class_name = row[0], &operand = row[3];
    SCOPED_TRACE(class_name + " " + row[1] + " [" + row[2] + "] " + operand);
    ZOM_Object* o = newObject(class_name);
    ASSERT_EQ(setString(o, row[1]), 1);
    int32_t code = std::stoi(row[2]);
    // "int 5" becomes kind "int" and x "5". The kind picks the operator position: one for int, one
    // for float, and the object one for everything else.
    std::string kind = firstWord(operand), x = afterFirstWord(operand);
    ZOM_Value record = poisonedRecord();
    if (kind == "int") {
      callAt<void>(o, pos_zomOperatorI, code, static_cast<int32_t>(std::stol(x)), &record);
    } else if (kind == "float") {
      callAt<void>(o, pos_zomOperatorF64, code, std::stod(x), &record);
    } else {
      // Stays null for the kind "null", which passes a null operand on purpose.
      ZOM_Object* right = nullptr;
      if (kind == "BigInt" || kind == "BigRat" || kind == "BigFloat") {
        right = newObject(kind);
        EXPECT_EQ(setString(right, x), 1);
      } else if (kind == "String") {
        right = own(hostString(x.c_str()));
      } else if (kind == "object") {
        right = own(x == "none" ? new ScanBox(0.0, 0) : new ScanBox(std::stod(x)));
      } else {
        // Stops on a misspelt kind, which would otherwise run as a null operand.
        ASSERT_EQ(kind, "null");
      }
      callAt<void>(o, pos_zomOperator, code, right, &record);
    }
    // The fifth column is the object's value after the operation, checked whether or not an answer
    // was given.
    EXPECT_EQ(textOf(o), row[4]);
    if (row[5] == "—") {
      EXPECT_TRUE(isPoisoned(record)) << "an answer was given";
    } else {
      EXPECT_EQ(record.type, ZOM_TYPE_INT);
      EXPECT_EQ(record.deleteFlag, 0u);
      EXPECT_EQ(record.value.i, std::stoi(row[5]));
    }
  }
}

TEST_F(DocumentTest, ReferencePrecisionsAreThoseOfThisBuild) {
  std::string reference = readDocument("reference.md");
  // The column of this build's word size.
  size_t column = GMP_NUMB_BITS == 64 ? 1 : 2;
  std::vector<Row> asked = tableAfter(reference, "## Precision");
  ASSERT_FALSE(asked.empty());
  for (const Row& row : asked) {
    SCOPED_TRACE("setPrecision(" + row[0] + ")");
    ZOM_Object* f = newObject("BigFloat");
    // Read before the request, since "unchanged" in the table means this object's own earlier
    // precision.
    int32_t before = callInt(f, "getPrecision");
    callIntArg(f, "setPrecision", std::stoi(row[0]));
    EXPECT_EQ(callInt(f, "getPrecision"), row[column] == "unchanged" ? before : std::stoi(row[column]));
  }
  std::vector<Row> read = tableAfter(reference, "**After reading a record.**");
  ASSERT_FALSE(read.empty());
  for (const Row& row : read) {
    SCOPED_TRACE("precision field " + row[0]);
    // Only the lowest byte of the precision field is filled, so the table's values must stay below
    // 256.
    uint8_t p = static_cast<uint8_t>(std::stoi(row[0]));
    // The value 1: one limb 1 at exponent 1.
    std::vector<uint8_t> record = {p, 0, 0, 0, 1, 0, 0, 0, 4, 4, 1, 0, 0, 0, 1, 0, 0, 0};
    ZOM_Object* f = newObject("BigFloat");
    ASSERT_EQ(readRecord(f, record, 0), 1u);
    EXPECT_EQ(callInt(f, "getPrecision"), std::stoi(row[column]));
  }
}

TEST_F(DocumentTest, HostRecordExamplesAreTheBytesThePluginWritesAndReads) {
  std::string guide = readDocument("host.md");
  std::vector<Row> rows = tableAfter(guide, "### Examples of records");
  ASSERT_FALSE(rows.empty());
  for (const Row& row : rows) {
    ASSERT_EQ(row.size(), 3u);
    SCOPED_TRACE(row[0] + ", flags " + row[1]);
    uint32_t flags = static_cast<uint32_t>(std::stoul(row[1]));
    ZOM_Object* f = newObject("BigFloat");
    ASSERT_EQ(setString(f, row[0]), 1);
    MemoryStream written;
    callAt<void>(f, pos_zomSerialize, static_cast<ZOM_Object*>(&written), flags);
    // Compared as text, so a failure prints both byte sequences in the document's own form.
    EXPECT_EQ(hexBytes(written.data(), written.dataSize()), row[2]);
    // Read back, the record gives a value that writes the same bytes again.
    ZOM_Object* back = newObject("BigFloat");
    EXPECT_EQ(readRecord(back, parseHex(row[2]), flags), 1u);
    MemoryStream again;
    callAt<void>(back, pos_zomSerialize, static_cast<ZOM_Object*>(&again), flags);
    EXPECT_EQ(hexBytes(again.data(), again.dataSize()), row[2]);
  }

  std::vector<Row> refused = tableAfter(guide, "### Records a reader refuses");
  ASSERT_FALSE(refused.empty());
  for (const Row& row : refused) {
    ASSERT_EQ(row.size(), 2u);
    SCOPED_TRACE(row[0]);
    ZOM_Object* f = newObject("BigFloat");
    ZOM_Object* seven = newObject("BigFloat");
    // A precision other than the default, set before the value, lets the last check notice a
    // refused read that had already altered it.
    callIntArg(f, "setPrecision", 200);
    ASSERT_EQ(setString(f, "7"), 1);
    ASSERT_EQ(setString(seven, "7"), 1);
    EXPECT_EQ(readRecord(f, parseHex(row[0]), 0), 0u);
    EXPECT_TRUE(equal(f, seven)) << "the value changed";
    // GMP rounds up to whole limbs and keeps one extra: 200 bits take (200 + 127) / 64 = 5 limbs,
    // reported as 4 * 64 = 256; with 32-bit limbs (200 + 63) / 32 = 8, reported as 7 * 32 = 224.
    EXPECT_EQ(callInt(f, "getPrecision"), GMP_NUMB_BITS == 64 ? 256 : 224) << "the precision changed";
  }
}

TEST_F(DocumentTest, HostListsEveryFlatEntryPointByItsExportedName) {
  std::string guide = readDocument("host.md");
  std::set<std::string> names;
  // A name ends at the first character that is no letter or digit, such as a bracket or a quote.
  // The set folds repeated mentions into one.
  std::regex flat("zom_object_[A-Za-z0-9]+");
  for (auto it = std::sregex_iterator(guide.begin(), guide.end(), flat); it != std::sregex_iterator(); ++it)
    names.insert(it->str());
  // Pins the number of distinct names, so that one dropped from the guide fails here; the loop
  // below could only notice names that are still listed.
  EXPECT_EQ(names.size(), 110u);
  for (const std::string& name : names) EXPECT_NE(plugin.symbol(name.c_str()), nullptr) << name;
}

}  // namespace
