// The built-in functions: save and load of a BigFloat record through our
// host's memory stream and the shell's files, read of a text file,
// classname, digits and time.
#include <chrono>
#include <string>

#include "shell/bridge.h"
#include "shell/runner.h"
#include "shell/text_file.h"

namespace shell {

namespace {

// save() accepts and load() creates objects of this class alone, so both sides of a record agree
// on its class.
const char* const stream_class = "BigFloat";

}  // namespace

// Each case evaluates its arguments, checks their kinds and leaves its result in t. The checks
// rely on fail() not returning: c, for one, is used right after the test that it is not null.
void Runner::builtin(const Expr& e, Value& t) {
  switch (e.builtin) {
    case Builtin::time: {
      using Clock = std::chrono::steady_clock;
      t.kind = Kind::real;
      // The steady clock counts from an arbitrary start, so only the difference of two time()
      // values means anything.
      t.d = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
      return;
    }
    case Builtin::classname: {
      Value& v = need(*e.args[0], eval(*e.args[0]));
      std::string name;
      switch (v.kind) {
        case Kind::object: {
          const char* n = bridge_.className(v.obj);
          name = n ? n : "";
          break;
        }
        case Kind::integer: name = "int"; break;
        case Kind::real: name = "double"; break;
        default: name = "string"; break;
      }
      setString(t, name.c_str());
      return;
    }
    case Builtin::digits: {
      Value& v = need(*e.args[0], eval(*e.args[0]));
      if (v.kind == Kind::integer) {
        std::string text = std::to_string(v.i);
        t.kind = Kind::integer;
        // Counting characters avoids negating the smallest int, which would overflow. For -120 the
        // text has 4 characters, less 1 for the sign, giving 3; 0 gives 1.
        t.i = static_cast<int32_t>(text.size() - (v.i < 0 ? 1 : 0));
        return;
      }
      const ClassInfo* c = v.kind == Kind::object ? bridge_.classOf(v.obj) : nullptr;
      if (!c || c->name != "BigInt") fail(e.args[0]->pos, "digits() counts the digits of a BigInt, not of " + describe(v));
      // The text form is in the class's radix: count in decimal, then put the radix back.
      int32_t base = c->get_base ? bridge_.callInt(v.obj, *c->get_base, 0) : 10;
      if (base != 10 && c->set_base) bridge_.callInt(v.obj, *c->set_base, 10);
      const char* text = bridge_.toText(v.obj, text_);
      // The radix goes back before the null test, because fail() would otherwise leave the object
      // in decimal.
      if (base != 10 && c->set_base) bridge_.callInt(v.obj, *c->set_base, base);
      if (!text) fail(e.args[0]->pos, noText(v, 10));
      payText(e.pos, text);
      int32_t count = 0;
      // Only digit characters count, so the sign is skipped: "-1234" gives 4.
      for (const char* q = text; *q; ++q) count += *q >= '0' && *q <= '9';
      t.kind = Kind::integer;
      t.i = count;
      return;
    }
    case Builtin::save: {
      Value& v = need(*e.args[0], eval(*e.args[0]));
      const ClassInfo* c = v.kind == Kind::object ? bridge_.classOf(v.obj) : nullptr;
      if (!c || c->name != stream_class) fail(e.args[0]->pos, std::string("save() writes a ") + stream_class + ", not " + describe(v));
      Value& path = need(*e.args[1], eval(*e.args[1]));
      if (path.kind != Kind::string) fail(e.args[1]->pos, "save() needs a file name (a string), not " + describe(path));
      std::string name = Bridge::stringText(path.obj);
      std::string record;
      bool made = bridge_.save(v.obj, record);
      // This comes before the test of made, so that what the plug-in printed is passed on even
      // when the save failed.
      forwardPrinted();
      if (!made) fail(e.args[0]->pos, std::string("the plug-in wrote no record of this ") + stream_class);
      // The file is written only once the whole record is in memory, so a refused record leaves an
      // existing file as it was.
      std::string failed = writeFile(name, record.data(), record.size());
      if (!failed.empty()) fail(e.args[1]->pos, failed);
      t.kind = Kind::none;
      return;
    }
    case Builtin::load: {
      Value& path = need(*e.args[0], eval(*e.args[0]));
      if (path.kind != Kind::string) fail(e.args[0]->pos, "load() needs a file name (a string), not " + describe(path));
      const ClassInfo* c = bridge_.classNamed(stream_class);
      if (!c) fail(e.pos, std::string("no ") + stream_class + " class is loaded");
      std::string name = Bridge::stringText(path.obj);
      std::string record;
      // The file is read before prepare() works on t, so an unreadable file fails without an
      // object being made ready.
      std::string failed = readFile(name, record);
      if (!failed.empty()) fail(e.args[0]->pos, failed);
      ZOM_Object* o = prepare(t, *c, nullptr, nullptr, e.pos);
      // t holds no value until the record has been read; a failed load would otherwise leave a
      // partly filled object there as a result.
      t.kind = Kind::none;
      bool loaded = bridge_.load(o, record);
      forwardPrinted();
      if (!loaded) fail(e.args[0]->pos, "'" + name + "' holds no " + stream_class + " record");
      t.kind = Kind::object;
      return;
    }
    case Builtin::read: {
      Value& path = need(*e.args[0], eval(*e.args[0]));
      if (path.kind != Kind::string) fail(e.args[0]->pos, "read() needs a file name (a string), not " + describe(path));
      std::string name = Bridge::stringText(path.obj);
      std::string text;
      std::string failed = readFile(name, text);
      if (!failed.empty()) fail(e.args[0]->pos, failed);
      // A string ends at its first zero byte: a text holds none.
      size_t zero = text.find('\0');
      // setString() takes a C string and would cut the text short without notice. The offset
      // counts from 0: the bytes a, b, zero, c are refused with offset 2.
      if (zero != std::string::npos)
        fail(e.args[0]->pos, "'" + name + "' holds a zero byte (at offset " + std::to_string(zero) + "): it is not a text");
      setString(t, text.c_str());
      return;
    }
    default: return mathBuiltin(e, t);
  }
}

}  // namespace shell
