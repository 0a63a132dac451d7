// Numbers the whole interface shares: value type tags, operator codes,
// validity tags and the class IDs the module knows by number.
#pragma once

#include <cstdint>

// Value type tags; also the parameter and return codes of method tables.
enum : uint32_t {
  ZOM_TYPE_VOID = 0,
  ZOM_TYPE_INT = 1,
  ZOM_TYPE_FLOAT = 2,
  ZOM_TYPE_OBJECT = 3,
  ZOM_TYPE_STRING = 4,
};

// Operator codes, the first argument of the zomOperator family.
enum : int32_t {
  ZOM_OP_ASSIGN = 0,
  ZOM_OP_ADD = 1,
  ZOM_OP_SUB = 2,
  ZOM_OP_MUL = 3,
  ZOM_OP_DIV = 4,
  ZOM_OP_MOD = 5,
  ZOM_OP_SHL = 6,
  ZOM_OP_SHR = 7,
  ZOM_OP_CEQ = 8,
  ZOM_OP_CNE = 9,
  ZOM_OP_CLE = 10,
  ZOM_OP_CLT = 11,
  ZOM_OP_CGE = 12,
  ZOM_OP_CGT = 13,
  ZOM_OP_AND = 14,
  ZOM_OP_OR = 15,
  ZOM_OP_EOR = 16,
  // 17 and 18 have no name and no meaning in this module.
  ZOM_OP_LAND = 19,
  ZOM_OP_LOR = 20,
  ZOM_OP_LEOR = 21,
  ZOM_OP_NEG = 22,
  ZOM_OP_INIT = 23,
};

// The third word of every live (or destroyed) ZOM_Object.
constexpr uint32_t ZOM_VALID_TAG = 0x900DF00Du;
constexpr uint32_t ZOM_DEAD_TAG = 0xD34DBEEFu;

// Class IDs of host classes that the module uses by number. Class IDs index
// the host's 256 x 256 is-a matrix.
enum : uint32_t {
  ZOM_CLID_INTEGER = 4,
  ZOM_CLID_LONG = 5,
  ZOM_CLID_FLOAT = 10,
  ZOM_CLID_DOUBLE = 11,
  ZOM_CLID_STRING = 12,
  ZOM_CLID_EVENT = 13,
  ZOM_CLID_VALUEOBJECT = 14,
  ZOM_CLID_LISTNODE = 15,
  ZOM_CLID_TREENODE = 16,
  ZOM_CLID_INTARRAY = 19,
  ZOM_CLID_STRINGARRAY = 21,
  ZOM_CLID_VALUEARRAY = 24,
  ZOM_CLID_BUFFER = 31,
};

constexpr uint32_t ZOM_MAX_CLASSES = 256;

// What the base zomStreamGetErrorCode answers: deliberately not 0.
constexpr int32_t ZOM_STREAM_DEFAULT_ERROR = static_cast<int32_t>(0xCCCCCCCCu);
