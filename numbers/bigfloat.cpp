#include "numbers/bigfloat.h"

uint32_t clid_BigFloat = 0;
int32_t BigFloat::string_base = 10;

BigFloat::BigFloat() : digits(20) {
  mpf_init(value);
  mpf_init(scratch);
  string_base = 10;
}

BigFloat::~BigFloat() {
  mpf_clear(scratch);
  mpf_clear(value);
}

namespace {
const MethodRow rows[] = {
    OPERATOR_METHOD_ROW,
};
MethodTable<sizeof rows / sizeof rows[0]> table(rows);
}  // namespace

const MethodTableView& BigFloat::methodTable() { return table; }
