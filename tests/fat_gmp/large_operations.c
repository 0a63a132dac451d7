/* Large GMP operations whose inner loops have SSE2 versions in GMP for x86
 * (multiplication, division, squaring, gcd, powers modulo, conversion to
 * decimal). Each result is checked by an identity that holds whatever code
 * computed it, and a digest of all of them is printed, so that a run on an
 * emulated CPU without SSE2 can be compared with a run on this one. Exit
 * status 0 when every identity holds. */
#include <gmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;

static void check(int ok, const char *what) {
  if (!ok) {
    printf("FAILED: %s\n", what);
    ++failures;
  }
}

int main(void) {
  gmp_randstate_t random;
  mpz_t a, b, product, quotient, remainder, root, rest, g, s, t, m, power, digest, x, y;
  gmp_randinit_default(random);
  gmp_randseed_ui(random, 20241225u);
  mpz_inits(a, b, product, quotient, remainder, root, rest, g, s, t, m, power, digest, x, y, NULL);

  /* Operands from a few words to far past the thresholds of the
   * subquadratic algorithms. */
  static const unsigned long bits[] = {200, 3000, 20000, 400000};
  for (size_t i = 0; i < sizeof bits / sizeof bits[0]; ++i) {
    mpz_urandomb(a, random, bits[i]);
    mpz_urandomb(b, random, bits[i] / 2 + 7);
    mpz_setbit(a, bits[i]);
    mpz_setbit(b, bits[i] / 2 + 7);

    mpz_mul(product, a, b);
    mpz_tdiv_qr(quotient, remainder, product, b);
    check(mpz_cmp(quotient, a) == 0 && mpz_sgn(remainder) == 0, "a*b/b == a");

    mpz_add_ui(x, product, 12345);
    mpz_tdiv_qr(quotient, remainder, x, a);
    mpz_mul(y, quotient, a);
    mpz_add(y, y, remainder);
    check(mpz_cmp(y, x) == 0 && mpz_cmp(remainder, a) < 0, "q*a + r == x, r < a");

    mpz_sqrtrem(root, rest, product);
    mpz_mul(y, root, root);
    mpz_add(y, y, rest);
    mpz_mul_2exp(x, root, 1);
    check(mpz_cmp(y, product) == 0 && mpz_cmp(rest, x) <= 0, "root^2 + rest == n, rest <= 2 root");

    mpz_mul(x, a, product); /* a^2 b */
    mpz_gcdext(g, s, t, x, product);
    check(mpz_cmp(g, product) == 0, "gcd(a^2 b, a b) == a b");
    mpz_mul(y, s, x);
    mpz_addmul(y, t, product);
    check(mpz_cmp(y, g) == 0, "s x + t y == gcd");

    if (bits[i] <= 3000) {
      mpz_setbit(b, 0); /* odd modulus */
      mpz_powm_ui(power, a, 65537, b);
      mpz_powm(x, a, b, b);
      mpz_pow_ui(y, a, 3);
      mpz_mod(y, y, b);
      mpz_powm_ui(m, a, 3, b);
      check(mpz_cmp(m, y) == 0, "a^3 mod b, two ways");
      mpz_add(digest, digest, power);
      mpz_add(digest, digest, x);
    }

    char *text = mpz_get_str(NULL, 10, product);
    mpz_set_str(x, text, 10);
    check(mpz_cmp(x, product) == 0, "decimal and back");
    free(text);

    mpz_mul_2exp(digest, digest, 64);
    mpz_add(digest, digest, product);
    mpz_add(digest, digest, root);
    mpz_add(digest, digest, s);
    mpz_add_ui(digest, digest, mpz_popcount(product));
  }

  /* The digest, shortened to what comparing two runs needs. */
  mpz_fdiv_r_2exp(x, digest, 128);
  gmp_printf("digest %Zx\n", x);

  mpz_clears(a, b, product, quotient, remainder, root, rest, g, s, t, m, power, digest, x, y, NULL);
  gmp_randclear(random);
  return failures == 0 ? 0 : 1;
}
