// A stand-in for a script that does whatever it likes with the number
// classes: every operator code through every operator position and the
// "operator" method, every script method with edge and garbage arguments,
// the scans, the value setters, text forms into any host string, and
// records through memory streams, whole, cut short or scrambled.
//
// Its choices come from a seeded generator (the stress test) or from the
// bytes of a fuzz input. It calls only what a host calls: table positions,
// method entries, the flat entry points. After every step it checks what
// must always hold and reports a broken rule through `fail`. Values are
// kept small between steps so that every step stays quick; the bounds
// themselves are probed inside single steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class Host;
class PluginLoader;
class ZOM_Object;
class ZOM_String;
class MemoryStream;
class ScanningObject;
class ZOM_Value;

// Where the driver's choices come from.
class Choices {
 public:
  explicit Choices(uint64_t seed) : random_(seed), bytes_(nullptr), left_(0), from_bytes_(false) {}
  Choices(const uint8_t* data, size_t size) : bytes_(data), left_(size), from_bytes_(true) {}

  uint32_t next();
  // 0 .. n - 1; 0 when n is 0.
  uint32_t below(uint32_t n);
  bool chance(uint32_t one_in) { return below(one_in) == 0; }
  // A fuzz input ends; a generator never does.
  bool done() const { return from_bytes_ && left_ == 0; }

 private:
  std::mt19937 random_;
  const uint8_t* bytes_;
  size_t left_;
  bool from_bytes_;
};

class ScriptDriver {
 public:
  using FailureSink = void (*)(const std::string& message, void* context);

  // `host` is the host the plug-in was initialised with.
  ScriptDriver(Host* host, PluginLoader& plugin, Choices& choices, FailureSink fail, void* context);
  // Releases every object, string and stream the script made.
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  // Runs up to `steps` steps, fewer when the choices run out. Answers the
  // number of steps taken.
  size_t run(size_t steps);
  // At most `n` steps of this driver take a value to a bound (each may take
  // a second or two); later ones make an ordinary step instead. A fuzz
  // target sets it, so that no input runs past its time limit.
  void limitBoundarySteps(size_t n) { boundary_steps_left_ = n; }
  // Whether a rule was broken; the run stops at the first.
  bool failed() const { return failed_; }
  // What the latest step did, for the failure message.
  const std::string& lastStep() const { return step_; }

 private:
  // --- what a step picks ---
  ZOM_Object* numberSlot(size_t* index = nullptr);
  ZOM_Object* operand();
  ZOM_String* stringSlot(size_t* index = nullptr);
  int32_t code();
  int32_t edgeInt();
  float edgeFloat();
  double edgeDouble();
  std::string text();
  std::vector<uint8_t> recordBytes();

  // --- the steps ---
  void stepOperator();
  void stepOperatorI();
  void stepOperatorF32();
  void stepOperatorF64();
  void stepScriptOperator();
  void stepFixedOperator();
  void stepScan();
  void stepToString();
  void stepValueOf();
  void stepMethod();
  void stepSerialize();
  void stepDeserialize();
  void stepSetText();
  void stepReplace();
  void stepFlat();
  void stepCopyEquals();
  void stepAssignText();
  void stepHostRefuses();
  void stepStreamCopy();
  void stepBoundary();

  // --- checks ---
  void checkRecord(int32_t code, const ZOM_Value& record);
  void checkText(ZOM_String* s, uint32_t ok, const char* what);
  void checkNumbers();
  void tame();
  void fail(const std::string& message);

  // --- ownership ---
  ZOM_Object* newNumber(uint32_t kind);
  void putNumber(size_t index, ZOM_Object* made);
  void putString(size_t index, ZOM_String* made);
  void takeRecord(ZOM_Value& record);
  void* flat(const char* name);

  Host* host_;
  PluginLoader& plugin_;
  Choices& choices_;
  FailureSink sink_;
  void* context_;
  std::string step_;
  bool failed_ = false;
  size_t boundary_steps_left_ = SIZE_MAX;
  uint32_t clid_[3];
  ZOM_Object* templates_[3];

  std::vector<ZOM_Object*> numbers_;
  std::vector<ZOM_String*> strings_;
  std::vector<ZOM_Object*> boxes_;
  ScanningObject* scanning_;
  std::vector<ZOM_Object*> dead_;  // destroyed, storage kept
  MemoryStream* stream_;
  ZOM_Object* buffer_;  // the host's byte buffer; also in boxes_
};
