#include "numbers/bigint.h"

uint32_t clid_BigInt = 0;
int32_t BigInt::string_base = 10;

BigInt::BigInt() {
  string_base = 10;
  mpz_init(value);
}

BigInt::~BigInt() { mpz_clear(value); }

namespace {
const MethodRow rows[] = {
    OPERATOR_METHOD_ROW,
};
MethodTable<sizeof rows / sizeof rows[0]> table(rows);
}  // namespace

const MethodTableView& BigInt::methodTable() { return table; }
