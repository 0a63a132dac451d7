// The metadata lists and names on the three number classes, through the
// flat functions and the wrappers, compared with what each object's own
// table operations answer; and what happens when the host has no array, no
// inner array, no string or no room.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/host_arrays.h"
#include "interface/flat_entry.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/member_call.h"
#include "tests/support/plugin_symbols.h"
#include "tests/support/probe_object.h"

namespace {

using RecordFn = AnyFunction<void, ZOM_Object*, ZOM_Value*>;

// MethodNamesOfTheFinishedTables indexes its expected lists by position in this array, so the two
// orders must stay in step.
const char* const number_classes[] = {"BigInt", "BigRat", "BigFloat"};

// Ints are compared as 32-bit words, Addresses as pointers cut to 32 bits, and Names as the text
// pointers held by the strings of a string array.
enum ListKind { Ints, Addresses, Names };

// Ties one list function to the two table operations it should agree with: count_pos answers how
// many entries there are, table_pos answers the raw table. Both are positions handed to callAt.
struct ListCase {
  const char* name;
  int count_pos;
  int table_pos;
  ListKind kind;
};

// Lists about the same things share a count: 4 for members, 9 for methods, 17 for constants. The
// parameter lists are nested, one inner array per method, so they are left to
// ParameterListsAndTheirTrace.
const ListCase list_cases[] = {
    {"zomMemberGetTypes", 4, 6, Ints},
    {"zomMemberGetOffsets", 4, 8, Ints},
    {"zomMethodGetNumParameters", 9, 11, Ints},
    {"zomMethodGetReturnTypes", 9, 14, Ints},
    {"zomMethodGetAdr", 9, 16, Addresses},
    {"zomConstantGetTypes", 17, 19, Ints},
    {"zomMemberGetNames", 4, 5, Names},
    {"zomMemberGetObjectTypes", 4, 7, Names},
    {"zomMethodGetNames", 9, 10, Names},
    {"zomMethodGetReturnObjectTypes", 9, 15, Names},
    {"zomConstantGetNames", 17, 18, Names},
};

class FlatMetadataTest : public PluginTest {
 protected:
  // The allocation refusal is set through a free function and not through the host object, so it
  // is lifted here before the base class tears down. Otherwise a test that ended early could pass
  // its refusal on to the next one.
  void TearDown() override {
    refuseHostArrayAlloc(0);
    PluginTest::TearDown();
  }

  // Both forms of a function that takes only a record.
  std::vector<std::pair<const char*, RecordFn>> forms(const std::string& name) {
    // The flat form is found under its exported name, for example zom_object_zomClassName, and the
    // wrapper under the same name with a leading underscore. A failed lookup is only recorded
    // here, because a gtest ASSERT cannot be used in a function that returns a value.
    RecordFn flat = RecordFn::plain(plugin.symbol(("zom_object_" + name).c_str()));
    RecordFn wrapper = RecordFn::member(objectMemberAddress(plugin, "_" + name));
    EXPECT_TRUE(flat) << name;
    EXPECT_TRUE(wrapper) << name;
    return {{"flat", flat}, {"wrapper", wrapper}};
  }

  // The record must own a host array of the class; answers the array. A
  // record the caller passed keeps its second word.
  template <class Array>
  static Array* owned(const ZOM_Value& r, uint32_t clid) {
    // A flag of 1 means the record must release the array itself. The checks do not stop the
    // caller, which has to test the answer for null before using it.
    EXPECT_EQ(r.type, ZOM_TYPE_OBJECT);
    EXPECT_EQ(r.deleteFlag, 1u);
    // Without this exit the classID read below would go through a null pointer.
    if (!r.value.object) {
      ADD_FAILURE() << "no array";
      return nullptr;
    }
    // The class is compared before the cast because static_cast checks nothing at run time. A
    // wrong class is reported, yet the pointer is still returned.
    EXPECT_EQ(r.value.object->classID, clid);
    return static_cast<Array*>(r.value.object);
  }

  // For the record the test itself passed in. Records inside a value array never held the poison
  // pattern, so those go straight to owned.
  template <class Array>
  static Array* outer(const ZOM_Value& r, uint32_t clid) {
    EXPECT_EQ(r.extra, poisonedRecord().extra);
    return owned<Array>(r, clid);
  }

  // A null answer still carries the type of what was asked for, OBJECT for lists and STRING for
  // names, with a zero value and nothing to release.
  static void expectNull(const ZOM_Value& r, uint32_t type) {
    EXPECT_EQ(r.type, type);
    EXPECT_EQ(r.value.word, 0);
    EXPECT_EQ(r.deleteFlag, 0u);
    EXPECT_EQ(r.extra, poisonedRecord().extra);
  }

  // The trace lines for every parameter-object-type name, numbered within each method.
  static std::string expectedTrace(ZOM_Object* o) {
    // Rebuilt from the object's own tables (count at 9, parameter counts at 11, names at 13), so
    // the expected text does not depend on the function under test. A method with a count of 0
    // adds no line.
    std::string trace;
    uint32_t n = callAt<uint32_t>(o, 9);
    uint32_t* counts = callAt<uint32_t*>(o, 11);
    const char*** names = callAt<const char***>(o, 13);
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < counts[i]; ++j) {
        const char* name = names[i][j];
        char line[256];
        // The null name is replaced by "(null)" by hand, since handing a null pointer to %s is
        // undefined. The pointer itself is printed with %p, so the expected text has to be made in
        // the same run.
        std::snprintf(line, sizeof line, "ia->elements[%i]=%p (%s) *s=", static_cast<int>(j),
                      static_cast<void*>(const_cast<char*>(name)), name ? name : "(null)");
        trace += line;
        // After "*s=" comes '?' for a null name, nothing for an empty one, and otherwise the first
        // character. A name "BigInt" would end its line with "*s=B".
        if (!name)
          trace += '?';
        else if (name[0])
          trace += name[0];
        trace += '\n';
      }
    }
    return trace;
  }
};

// Runs 3 classes times 11 lists times 2 forms, with a freshly poisoned record for each call.
TEST_F(FlatMetadataTest, ListsMatchTheObjectsOwnTables) {
  for (const char* class_name : number_classes) {
    ZOM_Object* o = make(class_name);
    ASSERT_NE(o, nullptr);
    for (const ListCase& c : list_cases) {
      for (auto [form, fn] : forms(c.name)) {
        SCOPED_TRACE(std::string(class_name) + " " + c.name + " " + form);
        ZOM_Value r = poisonedRecord();
        fn(o, &r);
        uint32_t n = callAt<uint32_t>(o, c.count_pos);
        if (c.kind == Names) {
          ZOM_StringArrayLayout* a = outer<ZOM_StringArrayLayout>(r, ZOM_CLID_STRINGARRAY);
          // Skips only this form. The failure was already recorded by owned, and there is no array
          // to read or release.
          if (!a) continue;
          // Stops the test on a wrong count, because the loop below indexes both the array and the
          // object's table up to n.
          ASSERT_EQ(a->count, n);
          const char** table = callAt<const char**>(o, c.table_pos);
          for (uint32_t i = 0; i < n; ++i) {
            // Compares pointers, not text, so a list that copied equal text would fail.
            EXPECT_EQ(a->elements[i].buffer, table[i]) << "borrowed, not copied: " << i;
            EXPECT_EQ(a->elements[i].classID, static_cast<uint32_t>(ZOM_CLID_STRING));
          }
        } else {
          ZOM_IntArrayLayout* a = outer<ZOM_IntArrayLayout>(r, ZOM_CLID_INTARRAY);
          if (!a) continue;
          ASSERT_EQ(a->count, n);
          for (uint32_t i = 0; i < n; ++i) {
            // An address list is still an integer array, so the expected word keeps just the low
            // 32 bits of the pointer. On a 64-bit build the upper half is dropped on both sides.
            uint32_t expected = c.kind == Addresses
                                    ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(callAt<void**>(o, c.table_pos)[i]))
                                    : callAt<uint32_t*>(o, c.table_pos)[i];
            EXPECT_EQ(a->elements[i], expected) << i;
          }
          // The host reads them back by position.
          if (n) {
            // Needs at least one entry, as index 0 is read. Position 151 is called with a null
            // first argument, the index and a record, and the element must come back typed as an
            // integer.
            ZOM_Value element = poisonedRecord();
            callAt<void>(a, 151, static_cast<void*>(nullptr), 0u, &element);
            EXPECT_EQ(element.type, ZOM_TYPE_INT);
          }
        }
        // Position 9 counts methods, which these classes do have. The member and constant counts
        // must be 0, so for those lists the checks above cover just an empty array.
        if (c.count_pos != 9) {
          EXPECT_EQ(n, 0u) << "number classes have no members or constants";
        }
        // Releases the array the record owns, so it has to follow the last use of a.
        r.unset();
      }
    }
    callAt<void>(o, 0, 1u);
  }
}

// The methods of each class as a script sees them, by name and in order,
// delivered through both forms of the names list.
TEST_F(FlatMetadataTest, MethodNamesOfTheFinishedTables) {
  // Rows follow number_classes and hold 8, 10 and 9 names. The comparison is by order as well as
  // by text, so moving a method in a class's table fails here too.
  const std::vector<std::string> expected[] = {
      {"operator", "setInt", "getInt", "setBase", "getBase", "setString", "getString", "swap"},
      {"operator", "setBase", "getBase", "setString", "getString", "setNumerator", "getNumerator",
       "setDenumerator", "getDenumerator", "canonicalize"},
      {"operator", "setBase", "getBase", "setDigits", "getDigits", "setPrecision", "getPrecision", "setString",
       "getString"},
  };
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(number_classes[k]);
    ZOM_Object* o = make(number_classes[k]);
    ASSERT_NE(o, nullptr);
    // Checks the object's own count apart from the list, which tells a wrong table size from a
    // wrong delivery.
    EXPECT_EQ(callAt<uint32_t>(o, 9), expected[k].size());
    for (auto [form, fn] : forms("zomMethodGetNames")) {
      SCOPED_TRACE(form);
      ZOM_Value r = poisonedRecord();
      fn(o, &r);
      ZOM_StringArrayLayout* a = outer<ZOM_StringArrayLayout>(r, ZOM_CLID_STRINGARRAY);
      ASSERT_NE(a, nullptr) << "no names list";
      std::vector<std::string> names;
      // A null text is turned into a marker first, because building a std::string from a null
      // pointer is undefined.
      for (uint32_t i = 0; i < a->count; ++i)
        names.push_back(a->elements[i].buffer ? a->elements[i].buffer : "<none>");
      EXPECT_EQ(names, expected[k]);
      r.unset();
    }
    callAt<void>(o, 0, 1u);
  }
}

// Both lists are value arrays with one record per method, and each record owns an inner array
// whose length is that method's parameter count.
TEST_F(FlatMetadataTest, ParameterListsAndTheirTrace) {
  for (const char* class_name : number_classes) {
    ZOM_Object* o = make(class_name);
    ASSERT_NE(o, nullptr);
    uint32_t n = callAt<uint32_t>(o, 9);
    uint32_t* counts = callAt<uint32_t*>(o, 11);
    uint32_t** types = callAt<uint32_t**>(o, 12);
    const char*** names = callAt<const char***>(o, 13);
    for (auto [form, fn] : forms("zomMethodGetParameterTypes")) {
      SCOPED_TRACE(std::string(class_name) + " parameter types " + form);
      ZOM_Value r = poisonedRecord();
      fn(o, &r);
      ZOM_ValueArrayLayout* v = outer<ZOM_ValueArrayLayout>(r, ZOM_CLID_VALUEARRAY);
      if (!v) continue;
      ASSERT_EQ(v->count, n);
      for (uint32_t i = 0; i < n; ++i) {
        ZOM_IntArrayLayout* inner = owned<ZOM_IntArrayLayout>(v->elements[i], ZOM_CLID_INTARRAY);
        if (!inner) continue;
        // The inner length has to match before the loop reads types[i][j], or a short inner array
        // would be read past its end.
        ASSERT_EQ(inner->count, counts[i]) << "method " << i;
        for (uint32_t j = 0; j < counts[i]; ++j) EXPECT_EQ(inner->elements[j], types[i][j]) << i << "," << j;
      }
      // The inner arrays belong to records inside the outer one, so the test unsets only the outer
      // record.
      r.unset();
    }
    for (auto [form, fn] : forms("zomMethodGetParameterObjectTypes")) {
      SCOPED_TRACE(std::string(class_name) + " parameter object types " + form);
      // The whole output is compared below, so text left by the previous form or class has to go
      // first.
      host->output.clear();
      ZOM_Value r = poisonedRecord();
      fn(o, &r);
      // Checked before the array is looked at, so the trace is still compared when no array came
      // back.
      EXPECT_EQ(host->output, expectedTrace(o));
      ZOM_ValueArrayLayout* v = outer<ZOM_ValueArrayLayout>(r, ZOM_CLID_VALUEARRAY);
      if (!v) continue;
      ASSERT_EQ(v->count, n);
      for (uint32_t i = 0; i < n; ++i) {
        ZOM_StringArrayLayout* inner = owned<ZOM_StringArrayLayout>(v->elements[i], ZOM_CLID_STRINGARRAY);
        if (!inner) continue;
        ASSERT_EQ(inner->count, counts[i]) << "method " << i;
        for (uint32_t j = 0; j < counts[i]; ++j) EXPECT_EQ(inner->elements[j].buffer, names[i][j]) << i << "," << j;
      }
      r.unset();
    }
    callAt<void>(o, 0, 1u);
  }
}

// "operator" has a null and an empty parameter-object-type name.
TEST_F(FlatMetadataTest, TraceOfNullAndEmptyNames) {
  ZOM_Object* o = make("BigInt");
  ASSERT_NE(o, nullptr);
  // Method 0, parameter 1. The real pointer is needed, since the trace prints the address of the
  // empty text.
  const char* empty = callAt<const char***>(o, 13)[0][1];
  ASSERT_STREQ(empty, "");
  // Pointers as the C library prints them: "(nil)" for null with glibc,
  // "00000000" on Windows.
  char first[128];
  // Written out by hand instead of taken from expectedTrace, so the special cases are pinned
  // separately from that helper.
  std::snprintf(first, sizeof first, "ia->elements[0]=%p ((null)) *s=?\n", static_cast<void*>(nullptr));
  char second[128];
  std::snprintf(second, sizeof second, "ia->elements[1]=%p () *s=\n", static_cast<void*>(const_cast<char*>(empty)));
  host->output.clear();
  ZOM_Value r = poisonedRecord();
  forms("zomMethodGetParameterObjectTypes")[0].second(o, &r);
  // Cuts out the first line with its newline. If there is no newline, npos + 1 wraps to 0 and the
  // empty string fails the comparison.
  EXPECT_EQ(host->output.substr(0, host->output.find('\n') + 1), first);
  EXPECT_NE(host->output.find(second), std::string::npos) << host->output;
  r.unset();
  callAt<void>(o, 0, 1u);
}

TEST_F(FlatMetadataTest, NamesAsHostStringsBorrowTheText) {
  for (const char* class_name : number_classes) {
    ZOM_Object* o = make(class_name);
    ASSERT_NE(o, nullptr);
    for (auto [form, fn] : forms("zomClassName")) {
      SCOPED_TRACE(std::string(class_name) + " " + form);
      // Taken before the call, so the later check shows that exactly one host string was made,
      // with no temporary beside it.
      uint32_t made = host->newCalls(ZOM_CLID_STRING);
      ZOM_Value r = poisonedRecord();
      fn(o, &r);
      EXPECT_EQ(host->newCalls(ZOM_CLID_STRING), made + 1);
      ASSERT_EQ(r.type, ZOM_TYPE_STRING);
      EXPECT_EQ(r.deleteFlag, 1u);
      ASSERT_NE(r.value.string, nullptr);
      // Same pointer, not merely equal text: the host string refers to storage it did not
      // allocate.
      EXPECT_EQ(r.value.string->buffer, callAt<const char*>(o, 2)) << "the class's own constant text";
      EXPECT_STREQ(r.value.string->buffer, class_name);
      r.unset();
    }
    // No meta-class name: a string without text, still owned by the record.
    for (auto [form, fn] : forms("zomMetaClassName")) {
      SCOPED_TRACE(std::string(class_name) + " meta " + form);
      ZOM_Value r = poisonedRecord();
      fn(o, &r);
      ASSERT_EQ(r.type, ZOM_TYPE_STRING);
      EXPECT_EQ(r.deleteFlag, 1u);
      ASSERT_NE(r.value.string, nullptr);
      EXPECT_EQ(r.value.string->length, 0u);
      r.unset();
    }
    callAt<void>(o, 0, 1u);
  }
}

// The probe has two methods and three constants, so every path runs.
class HostFailureTest : public FlatMetadataTest {
 protected:
  // probe_calls is shared by the probes and outlives a test, so entries from an earlier test would
  // be counted as calls of this one.
  void SetUp() override {
    FlatMetadataTest::SetUp();
    probe_calls.clear();
  }
  ProbeObject probe = makeProbe(50);
};

// The two parameter lists appear twice in the table: once with the outer class refused, once with
// the inner one. In the second case an outer array already exists and has to be given back.
TEST_F(HostFailureTest, NoObjectFromTheHostLeavesANullRecord) {
  struct {
    const char* name;
    uint32_t refused;
    uint32_t type;
  } cases[] = {
      {"zomMemberGetTypes", ZOM_CLID_INTARRAY, ZOM_TYPE_OBJECT},
      {"zomMethodGetAdr", ZOM_CLID_INTARRAY, ZOM_TYPE_OBJECT},
      {"zomMethodGetNames", ZOM_CLID_STRINGARRAY, ZOM_TYPE_OBJECT},
      {"zomConstantGetNames", ZOM_CLID_STRINGARRAY, ZOM_TYPE_OBJECT},
      {"zomMethodGetParameterTypes", ZOM_CLID_VALUEARRAY, ZOM_TYPE_OBJECT},
      {"zomMethodGetParameterObjectTypes", ZOM_CLID_VALUEARRAY, ZOM_TYPE_OBJECT},
      {"zomConstantGetValues", ZOM_CLID_VALUEARRAY, ZOM_TYPE_OBJECT},
      // Without a first inner array the whole list is null.
      {"zomMethodGetParameterTypes", ZOM_CLID_INTARRAY, ZOM_TYPE_OBJECT},
      {"zomMethodGetParameterObjectTypes", ZOM_CLID_STRINGARRAY, ZOM_TYPE_OBJECT},
      {"zomClassName", ZOM_CLID_STRING, ZOM_TYPE_STRING},
      {"zomMetaClassName", ZOM_CLID_STRING, ZOM_TYPE_STRING},
  };
  for (auto& c : cases) {
    for (auto [form, fn] : forms(c.name)) {
      SCOPED_TRACE(std::string(c.name) + " without class " + std::to_string(c.refused) + " " + form);
      // Read before the refusal, so the count covers whatever the call creates on its way to
      // failing.
      uint32_t live = ZOM_Object::object_counter;
      host->refuseNew(c.refused);
      host->output.clear();
      probe_calls.clear();
      ZOM_Value r = poisonedRecord();
      fn(probe.object(), &r);
      // Lifted straight after the call and before the checks, so the next form or case starts with
      // a host that makes this class again.
      host->refuseNew(c.refused, 0);
      expectNull(r, c.type);
      EXPECT_EQ(ZOM_Object::object_counter, live) << "what was made is released again";
      // A parameter-object-type list that fails must not have written a trace line first.
      EXPECT_TRUE(host->output.empty());
      if (c.type == ZOM_TYPE_STRING) {
        EXPECT_TRUE(probe_calls.empty()) << "no string, no name asked";
      }
    }
  }
}

// setMaker takes a plain function pointer, which cannot carry state, so the real maker and the
// number of arrays still allowed live in these two variables.
ZOM_Object* (*inner_maker)() = nullptr;
int inner_arrays_left = 0;
// The decrement happens even when the request is refused. Starting from 1, the first call makes an
// array and leaves 0, and the second answers null and leaves -1.
ZOM_Object* limitedInnerArray() { return inner_arrays_left-- > 0 ? inner_maker() : nullptr; }

TEST_F(HostFailureTest, ALaterMissingInnerArrayDeletesThePartList) {
  struct {
    const char* name;
    uint32_t inner;
    ZOM_Object* (*maker)();
  } cases[] = {{"zomMethodGetParameterTypes", ZOM_CLID_INTARRAY, makeHostIntArray},
               {"zomMethodGetParameterObjectTypes", ZOM_CLID_STRINGARRAY, makeHostStringArray}};
  for (auto& c : cases) {
    for (auto [form, fn] : forms(c.name)) {
      SCOPED_TRACE(std::string(c.name) + " " + form);
      inner_maker = c.maker;
      inner_arrays_left = 1;
      host->setMaker(c.inner, limitedInnerArray);
      uint32_t live = ZOM_Object::object_counter;
      ZOM_Value r = poisonedRecord();
      fn(probe.object(), &r);
      // The real maker goes back before any check, so that later requests for this class are
      // served normally.
      host->setMaker(c.inner, c.maker);
      expectNull(r, ZOM_TYPE_OBJECT);
      // The value counts requests as well: 0 would mean that the second array was never asked for,
      // and -2 that the function went on after the failure.
      EXPECT_EQ(inner_arrays_left, -1) << "the second inner array was asked for";
      EXPECT_EQ(ZOM_Object::object_counter, live) << "the outer array and the first inner one are gone";
    }
  }
}

// Unlike a missing object, missing room is no reason for a null record: the array is delivered,
// owned and empty. The recorded positions show that the count was asked and the table was not.
TEST_F(HostFailureTest, AFailedAllocationDeliversAnEmptyArray) {
  struct {
    const char* name;
    uint32_t clid;
    std::vector<int> calls;  // what the probe is asked: no table without room for it
  } cases[] = {
      {"zomMemberGetTypes", ZOM_CLID_INTARRAY, {4}},
      {"zomMethodGetNames", ZOM_CLID_STRINGARRAY, {9}},
      {"zomMethodGetParameterTypes", ZOM_CLID_VALUEARRAY, {9}},
      {"zomConstantGetValues", ZOM_CLID_VALUEARRAY, {17}},
  };
  for (auto& c : cases) {
    for (auto [form, fn] : forms(c.name)) {
      SCOPED_TRACE(std::string(c.name) + " " + form);
      refuseHostArrayAlloc(1);
      probe_calls.clear();
      ZOM_Value r = poisonedRecord();
      fn(probe.object(), &r);
      // Lifted before the array is examined, so the refusal covers just the call under test.
      refuseHostArrayAlloc(0);
      // The layout type serves only as a pointer here, because the cases deliver three different
      // array classes. The length is therefore asked through position 147 and not read from a
      // field.
      ZOM_IntArrayLayout* a = outer<ZOM_IntArrayLayout>(r, c.clid);
      if (a) {
        EXPECT_EQ(callAt<uint32_t>(a, 147), 0u) << "no elements";
      }
      std::vector<int> asked;
      for (const Call& call : probe_calls) asked.push_back(call.pos);
      EXPECT_EQ(asked, c.calls);
      r.unset();
    }
  }
}

TEST_F(HostFailureTest, AFailedInnerAllocationLeavesThatMethodEmpty) {
  for (auto [form, fn] : forms("zomMethodGetParameterTypes")) {
    SCOPED_TRACE(form);
    refuseHostArrayAlloc(1, 1);  // the outer array gets its room, the first inner one none
    ZOM_Value r = poisonedRecord();
    fn(probe.object(), &r);
    refuseHostArrayAlloc(0);
    ZOM_ValueArrayLayout* v = outer<ZOM_ValueArrayLayout>(r, ZOM_CLID_VALUEARRAY);
    if (!v) continue;
    // One inner array without room does not shorten the outer list, which keeps an entry for both
    // methods of the probe.
    ASSERT_EQ(v->count, 2u);
    ZOM_IntArrayLayout* first = owned<ZOM_IntArrayLayout>(v->elements[0], ZOM_CLID_INTARRAY);
    if (first) {
      // The probe's method 0 has two parameters, so a count of 0 can come only from the refused
      // room. Method 1 has none and would prove nothing.
      EXPECT_EQ(first->count, 0u);
    }
    r.unset();
  }
}

}  // namespace
