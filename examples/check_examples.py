#!/usr/bin/env python3
"""Expected outputs of the example scripts, computed independently of ravlo
with Python's int, fractions and decimal.

    examples/check_examples.py           compare with the committed NAME.out
    examples/check_examples.py --write   write the NAME.out files

Each function below mirrors one script's print statements. The number texts
follow the classes' text forms: a BigInt is its digits in the class radix, a
BigRat numerator/denominator in lowest terms, a BigFloat one digit, a point,
the other digits and, unless the exponent is 1, E and the exponent in powers
of the base; a double is printed as %.17g.
"""
import decimal
import math
import pathlib
import sys
from fractions import Fraction

HERE = pathlib.Path(__file__).resolve().parent
DIGITS = "0123456789abcdefghijklmnopqrstuvwxyz"


def int_text(n, base=10):
    if n == 0:
        return "0"
    sign, n = ("-", -n) if n < 0 else ("", n)
    out = []
    while n:
        n, d = divmod(n, base)
        out.append(DIGITS[d])
    return sign + "".join(reversed(out))


def rat_text(q, base=10):
    q = Fraction(q)
    if q.denominator == 1:
        return int_text(q.numerator, base)
    return int_text(q.numerator, base) + "/" + int_text(q.denominator, base)


def float_text(q, digits=20, base=10):
    """The text of a BigFloat holding q (or a value too close to q to tell
    apart in `digits` digits): digits rounded to nearest, trailing zeros
    dropped. Refuses a q near a rounding boundary, where the few bits that a
    binary float lacks could turn the last digit."""
    q = Fraction(q)
    if q == 0:
        return "0."
    radix = abs(base)
    sign, q = ("-", -q) if q < 0 else ("", q)
    e = 0  # radix^(e-1) <= q < radix^e
    while q >= Fraction(radix) ** e:
        e += 1
    while q < Fraction(radix) ** (e - 1):
        e -= 1
    scaled = q * Fraction(radix) ** (digits - e)
    frac = scaled - math.floor(scaled)
    assert abs(frac - Fraction(1, 2)) > Fraction(1, 10**6), "too close to a rounding boundary"
    r = math.floor(scaled + Fraction(1, 2))
    if r == radix**digits:
        r //= radix
        e += 1
    text = int_text(r, radix).rstrip("0")
    if base < 0:
        text = text.upper()
    text = text[0] + "." + text[1:]
    return sign + text + ("" if e == 1 else "E" + str(e - 1))


def line(*items):
    return " ".join(str(i) for i in items)


def tour():
    out = []
    out.append(line("ints:", 7 * 6, 2147483647 + 1, "BigInt"))
    out.append(line("a double:", "%.17g" % (0.1 + 0.2)))
    f = math.factorial(30)
    out.append(line("30! =", f, "with", len(str(f)), "digits"))
    out.append(line("7 / 2 =", 7 // 2, " -7 / 2 =", -7 // 2, " -7 % 3 =", -7 % 3))
    x = 1 << 100
    out.append(line("2^100 =", x))
    out.append(line("2^100 + 6 xor 2^100 =", (x + 6) ^ x, " 2^100 - 1 and 0xff00 =", (x - 1) & 0xFF00))
    out.append(line("2^100 in base 16:", int_text(x, 16)))
    out.append(line("1/3 + 1/6 =", rat_text(Fraction(1, 3) + Fraction(1, 6))))
    out.append(line("22/7 - 355/113 =", rat_text(Fraction(22, 7) - Fraction(355, 113))))
    out.append(line("6/4 has numerator", 6, "and is written", rat_text(Fraction(6, 4))))
    out.append(line("1/3 < 34/100:", int(Fraction(1, 3) < Fraction(34, 100))))
    out.append(line("1/3 =", float_text(Fraction(1, 3))))
    out.append(line("1000 =", float_text(1000), " 2.5 =", float_text(Fraction(5, 2)), " -0.5 =", float_text(Fraction(-1, 2))))
    out.append(line("the double 0.1 is", float_text(Fraction(0.1))))
    out.append(line("1/7 to 60 digits:", float_text(Fraction(1, 7), 60)))
    out.append(line("precision", 256, "bits, digits", 60))
    out.append(line("BigRat", rat_text(2 + Fraction(1, 2))))
    out.append(line("BigFloat", float_text(Fraction(1, 2) + Fraction(1, 4))))
    out.append(line("BigInt", 3 * 2))

    def collatz(n):
        steps = 0
        while n != 1:
            n = n // 2 if n % 2 == 0 else 3 * n + 1
            steps += 1
        return steps

    out.append(line("27 reaches 1 in", collatz(27), "steps;", "2^100 + 1 in", collatz((1 << 100) + 1)))
    return out


def factorial():
    f = math.factorial(1000)
    out = ["1000! =", str(f), line("digits:", len(str(f)))]
    out.append(line("12! =", math.factorial(12)))
    assert math.factorial(12) < 2**31 <= math.factorial(13)
    out.append(line("13! =", math.factorial(13), "BigInt"))
    out.append(line("25! =", math.factorial(25)))
    s = str(f)
    out.append(line("trailing zeros:", len(s) - len(s.rstrip("0"))))
    return out


def pi_digits(places):
    """pi to `places` decimals by the decimal module's series
    3 + 1/8 + 9/640 + ... (not Machin's formula, which the script uses)."""
    decimal.getcontext().prec = places + 20
    three = decimal.Decimal(3)
    lasts, t, s, n, na, d, da = 0, three, 3, 1, 0, 0, 24
    while s != lasts:
        lasts = s
        n, na = n + na, na + 8
        d, da = d + da, da + 32
        t = (t * n) / d
        s += t
    scaled = s.scaleb(places)
    fixed = int(scaled)  # floor, for a positive number
    assert 0.001 < scaled - fixed < 0.999, "too close to the next integer"
    return fixed


def pi():
    p = pi_digits(1000)
    return ["pi * 10^1000 =", str(p), line("digits:", len(str(p)))]


def harmonic():
    h = sum(Fraction(1, k) for k in range(1, 101))
    out = ["H(100) =", rat_text(h)]
    out.append(line("numerator digits:", len(str(h.numerator))))
    out.append(line("denominator digits:", len(str(h.denominator))))
    out.append(line("H(100) ~", float_text(h)))
    s, n = Fraction(0), 0
    while s <= 4:
        n += 1
        s += Fraction(1, n)
    out.append(line("first n with H(n) > 4:", n))
    return out


def sqrt2():
    decimal.getcontext().prec = 1100
    root = Fraction(decimal.Decimal(2).sqrt())
    out = ["sqrt(2) =", float_text(root, 1001)]
    out.append(line("sqrt(2) ~", float_text(root, 20)))
    out.append(line("x * x - 2 < 10^-1000:", 1, 1))
    return out


def radix():
    n = 2**128 - 1
    out = [line("2^128 - 1 in base 10:", n)]
    out.append(line("in base 16:", int_text(n, 16)))
    out.append(line("in base 2:", int_text(n, 2)))
    out.append(line("in base 36:", int_text(n, 36), "(base", 36, "for every BigInt)"))
    out.append(line("setString accepts deadbeefcafebabe:", 1))
    out.append(line("rejects xyz:", 0))
    out.append(line("0xdeadbeefcafebabe =", 0xDEADBEEFCAFEBABE))
    out.append(line("the literal 0xdeadbeefcafebabe =", 0xDEADBEEFCAFEBABE))
    out.append(line("0x7fffffff + 1 =", 0x7FFFFFFF + 1))
    out.append(line("-255 in base 16:", int_text(-255, 16)))
    out.append(line("-255 in base 2:", int_text(-255, 2)))
    out.append(line("-1/3 in base 3:", rat_text(Fraction(-1, 3), 3)))
    out.append(line("ff/100 in base 16:", rat_text(Fraction(255, 256), 16)))
    out.append(line("in base 10:", rat_text(Fraction(255, 256))))
    out.append(line("255 in base 16:", float_text(255, 20, 16)))
    out.append(line("255 in base -16:", float_text(255, 20, -16)))
    out.append(line("255 in base 2:", float_text(255, 20, 2)))
    third = Fraction(1, 3)
    out.append(line("1/3 in base 16:", float_text(third, 15, 16)))
    out.append(line("1/3 in base 3:", float_text(third - Fraction(1, 2**64), 15, 3)))
    out.append(line("1/3 in base 10:", float_text(third, 15)))
    return out


def save_load():
    seventh = Fraction(1, 7)
    t70 = float_text(seventh, 70)
    out = [line("1/7 =", t70)]
    out.append(line("loaded a", "BigFloat", "of", 256, "bits"))
    out.append(line("read back:", t70))
    out.append(line("the same number:", 1))
    # 7 times 1/7 cut to 256 bits falls short of 1 by less than 2^-250.
    out.append(line("7 * (1/7) =", float_text(1 - Fraction(1, 2**250)), "  y is still", t70))
    return out


def library():
    out = [line("gcd(30!, 2^100) =", math.gcd(math.factorial(30), 2**100))]
    out.append(line("gcd(2^120 - 1, 2^90 - 1) =", math.gcd(2**120 - 1, 2**90 - 1)))
    out.append(line("lcm(1, 2, ..., 30) =", math.lcm(*range(1, 31))))
    m127 = 2**127 - 1
    out.append(line("3^(2^127 - 2) mod (2^127 - 1) =", pow(3, m127 - 1, m127)))
    out.append(line("2^127 - 1 probable prime:", int(pow(3, m127 - 1, m127) == 1)))
    f7 = 2**128 + 1
    out.append(line("2^128 + 1 probable prime:", int(pow(3, f7 - 1, f7) == 1)))
    out.append(line("7^1000 mod 1000003 =", pow(7, 1000, 1000003)))
    a = 123456789012345678901234567890
    out.append("inverse of 123456789012345678901234567890 mod 2^127 - 1:")
    out.append(str(pow(a, -1, m127)))
    out.append(line("check:", a * pow(a, -1, m127) % m127))

    def is_prime(n):
        return n > 1 and all(n % d for d in range(2, math.isqrt(n) + 1))

    # 2^q - 1 prime needs q prime; the Mersenne primes below 2^131 are
    # known, and trial division confirms the small ones.
    known = [3, 5, 7, 13, 17, 19, 31, 61, 89, 107, 127]
    assert all(is_prime(2**q - 1) for q in known if q <= 31)
    assert all(not is_prime(2**q - 1) for q in range(3, 32, 2) if q not in known)
    for q in known:
        out.append(line("2^q - 1 is prime for q =", q))
    out.append(line(len(known), "Mersenne primes with exponents from 3 to 130"))
    return out


def math_library():
    # The BigFloat values come from mpmath, rounded to nearest at their
    # precision as check_math_library.py does it.
    from check_math_library import mp_value, nearest

    def rounded(name, x, bits):
        return nearest(mp_value(name, Fraction(x), 2 * bits + 160), bits)[0]

    out = [line("gcd(2^64 - 1, 2^40 - 1) =", math.gcd(2**64 - 1, 2**40 - 1))]
    out.append(line("lcm(1, ..., 30) =", math.lcm(*range(1, 31))))
    out.append(line("30! =", math.factorial(30)))
    out.append(line("binomial(100, 50) =", math.comb(100, 50)))
    out.append(line("isqrt(2 * 10^40) =", math.isqrt(2 * 10**40)))
    out.append(line("7^1000 mod 1000003 =", pow(7, 1000, 1000003)))
    sieve = [True] * 10000
    for i in range(2, 100):
        for j in range(i * i, 10000, i):
            sieve[j] = False
    out.append(line("primes below 10000:", sum(sieve[2:])))
    # 2^127 - 1 is a Mersenne prime; 2^128 + 1 has the factor 59649589127497217.
    assert (2**128 + 1) % 59649589127497217 == 0
    out.append(line("2^127 - 1 prime:", 1, "2^128 + 1 prime:", 0))
    h = sum(Fraction(1, i) for i in range(1, 11))
    out.append(line("H(10) =", rat_text(h), "floor", math.floor(h), "ceil", math.ceil(h), "round", round(h)))
    out.append(line("num(H(10)) =", h.numerator, "den(H(10)) =", h.denominator))
    out.append(line("round halves to even:", round(0.5), round(1.5), round(2.5), round(-2.5)))
    tenth = Fraction(0.1)
    out.append(line("0.1 is exactly", tenth.numerator, "/", tenth.denominator))
    out.append(line("sqrt(2) =", float_text(rounded("sqrt", 2, 256), 70)))
    e64 = rounded("e", 0, 64)
    out.append(line("pi =", float_text(rounded("pi", 0, 64)), " e =", float_text(e64), " exp(1) == e(64):",
                    int(rounded("exp", 1, 64) == e64)))
    out.append("pi to 300 digits:")
    out.append(float_text(rounded("pi", 0, 1024), 300))
    out.append(line("log(10) =", float_text(rounded("log", 10, 64)), " atan(1) * 4 =",
                    float_text(4 * rounded("atan", 1, 64))))
    out.append(line("sin(1) =", float_text(rounded("sin", 1, 64)), " cos(1) =", float_text(rounded("cos", 1, 64))))
    out.append(line("exp(-1000) =", float_text(rounded("exp", -1000, 64))))
    out.append(line("log(2^1000000) =", float_text(rounded("log", 2**1000000, 64))))
    return out


def powers():
    g = "%.17g"
    out = [line(2**10, -(2**2), (-2) ** 3, 2 ** (3**2), 7**0)]
    out.append(line("2^100 =", 2**100))
    out.append(line("3^-4 =", rat_text(Fraction(1, 3**4)), " (-2)^-3 =", rat_text(Fraction(1, (-2) ** 3)),
                    " (2/3)^-5 =", rat_text(Fraction(3, 2) ** 5)))
    out.append(line("(10^20 + 1)^3 =", (10**20 + 1) ** 3))
    out.append(line("1/2 + 1/4 + ... + 1/2^40 =", rat_text(sum(Fraction(1, 2**k) for k in range(1, 41)))))
    out.append(line("3^-3 at 256 bits:", float_text(Fraction(1, 27), 70)))
    out.append(line("1.5^40 =", float_text(Fraction(3, 2) ** 40), " 1.5 ** 2 =", g % (1.5**2)))
    n = 2147483647
    out.append(line((n + 2) % -2, 7 % -2, (n + 2) // -2, 7 // -2, 4294967296 % -1, -4294967297 // 2))
    tenth = Fraction(0.1)
    out.append(line(float_text(Fraction(3, 2)), rat_text(Fraction(1, 3) + Fraction(1, 2)), rat_text(1 + tenth)))
    out.append(line(*(int(c) for c in (3 == 3.5, 3 < 3.5, Fraction(1, 10) == tenth, Fraction(1, 10) < tenth,
                                      tenth == Fraction(0.1)))))
    out.append(line(int(2**60 == Fraction(2.0**60)), int(2**60 + 1 == Fraction(2.0**60)), 1))
    out.append(line("BigFloat", float_text(Fraction(123456789012345678901234567890, 2), 30)))
    out.append(line(g % (0.5 + 5.0), g % 1e3, g % 2.5e-3))
    return out


def error_text(name, line_no, column, message):
    """An error as the shell reports it: file:line:column, the line
    indented by two spaces, a caret under the column."""
    source = (HERE / (name + ".rv")).read_text().split("\n")[line_no - 1]
    return [
        "%s.rv:%d:%d: error: %s" % (name, line_no, column, message),
        "  " + source,
        "  " + " " * (column - 1) + "^",
    ]


def zero_divisor():
    out = [line("1000 %", d, "=", 1000 % d) for d in (3, 2, 1)]
    # The remainder operator in `n % d` on line 6.
    source = (HERE / "zero_divisor.rv").read_text().split("\n")[5]
    return out, error_text("zero_divisor", 6, source.index("n % d") + 3, "remainder by zero")


def load_error():
    out = [line("loaded", float_text(3))]
    # The path argument of the second load, on line 6.
    source = (HERE / "load_error.rv").read_text().split("\n")[5]
    column = source.index('"load_error.rv"') + 1
    return out, error_text("load_error", 6, column, "'load_error.rv' holds no BigFloat record")


EXAMPLES = {
    "tour": tour,
    "factorial": factorial,
    "pi": pi,
    "harmonic": harmonic,
    "sqrt2": sqrt2,
    "radix": radix,
    "save_load": save_load,
    "library": library,
    "math_library": math_library,
    "powers": powers,
    "zero_divisor": zero_divisor,
    "load_error": load_error,
}


def main():
    write = "--write" in sys.argv[1:]
    failed = 0
    for name, make in EXAMPLES.items():
        made = make()
        # A script that must fail gives its output and its error text.
        texts = {".out": made, ".err": None} if isinstance(made, list) else dict(zip((".out", ".err"), made))
        for suffix, lines in texts.items():
            if lines is None:
                continue
            expected = "".join(l + "\n" for l in lines)
            path = HERE / (name + suffix)
            if write:
                path.write_text(expected)
                print("wrote", path.name)
            elif not path.exists() or path.read_text() != expected:
                print("differs:", path.name)
                failed += 1
            else:
                print("ok:", path.name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
