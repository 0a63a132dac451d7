/* Prints the words of the table in which GMP's fat start-up puts the code
 * it chose for this CPU, one a line in hex, for run.sh to name with nm. The
 * table's size in words is the argument. */
#include <gmp.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

extern uintptr_t __gmpn_cpuvec[];

int main(int argc, char **argv) {
  long words = argc > 1 ? strtol(argv[1], NULL, 10) : 0;
  mpz_t a;
  /* The first call through the table fills it. */
  mpz_init_set_ui(a, 3);
  mpz_mul_ui(a, a, 5);
  mpz_clear(a);
  for (long i = 0; i < words; i++) printf("%08lx\n", (unsigned long)__gmpn_cpuvec[i]);
  return 0;
}
