// ZOM_Host: the interface through which the module reaches the script host,
// and `module_host`, the host handed to ZOM_Init.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interface/codes.h"
#include "interface/export.h"
#include "interface/host_operations.h"
#include "interface/value.h"

class ZOM_Object;
class ZOM_String;

class ZOM_EXPORT ZOM_Host {
 public:
  virtual void zomDestroy(uint32_t flags);

#define ZOM_DECLARE_X(pos, ret, name, params, body) virtual ret name params;
#define ZOM_DECLARE_R(pos, name) virtual void name();
  ZOM_HOST_OPERATIONS(ZOM_DECLARE_X, ZOM_DECLARE_X, ZOM_DECLARE_R)
#undef ZOM_DECLARE_X
#undef ZOM_DECLARE_R

  ZOM_Host();
  ZOM_Host(const ZOM_Host& other);
  ZOM_Host& operator=(const ZOM_Host& other);
  ~ZOM_Host();

  // Formats into the module's print buffer and hands the text to zomPrint.
  // A null format prints nothing; output longer than the buffer is cut.
  void printf(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

  // isA[a][b] is non-zero when an object of class a is an instance of class b.
  uint8_t isA[ZOM_MAX_CLASSES][ZOM_MAX_CLASSES];
};

static_assert(offsetof(ZOM_Host, isA) == (sizeof(void*) == 4 ? 4 : 8), "ZOM_Host matrix follows the table pointer");
static_assert(sizeof(ZOM_Host) == (sizeof(void*) == 4 ? 65540 : 65544), "ZOM_Host size");

// Size of the print buffer of ZOM_Host::printf, terminating zero included.
constexpr size_t ZOM_PRINT_BUFFER_SIZE = 131072;

// Number of positions in the table of ZOM_Host.
constexpr int ZOM_HOST_TABLE_SIZE = 110;

// The host handed to ZOM_Init; every call into the host goes through it.
extern ZOM_Host* module_host;

// The is-a entry [row][column] of module_host's matrix; 0 without a host or
// for an ID outside the matrix.
inline uint8_t zomIsA(uint32_t row, uint32_t column) {
  if (!module_host || row >= ZOM_MAX_CLASSES || column >= ZOM_MAX_CLASSES) return 0;
  return module_host->isA[row][column];
}

// zomIsA(row, registered) != 0 for a column that is the ID the host gave a
// class at registration (a number class's, or 0 when it has none): an object
// of exactly that class is answered without reading the matrix, whose
// diagonal the host sets for every class it registers; any other row is
// looked up. The operators test their operands with it, on the hot path.
inline bool zomIsRegistered(uint32_t row, uint32_t registered) {
  if (row == registered && registered - 1 < ZOM_MAX_CLASSES - 1) return true;
  return zomIsA(row, registered) != 0;
}
