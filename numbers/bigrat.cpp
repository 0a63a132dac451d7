#include "numbers/bigrat.h"

uint32_t clid_BigRat = 0;
int32_t BigRat::string_base = 10;

BigRat::BigRat() {
  mpq_init(value);
  mpq_init(scratch);
  string_base = 10;
}

BigRat::~BigRat() {
  mpq_clear(scratch);
  mpq_clear(value);
}

namespace {
const MethodRow rows[] = {
    OPERATOR_METHOD_ROW,
};
MethodTable<sizeof rows / sizeof rows[0]> table(rows);
}  // namespace

const MethodTableView& BigRat::methodTable() { return table; }
