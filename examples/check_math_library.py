#!/usr/bin/env python3
"""The shell's math library against Python: scripts made from the tables
below run through ravlo-shell, and each printed line is compared with what
Python's int and fractions (the exact functions) and mpmath (the BigFloat
functions) compute for it.

    examples/check_math_library.py SHELL [EMULATOR ...]

A BigFloat result is printed exactly, as its precision, numerator and
denominator; the expected result is the true value rounded to nearest (ties
to even) at that precision, from mpmath at more than twice the precision.
Each function's largest error, in units in the last place against the
high-precision value, is printed at the end.
"""
import math
import pathlib
import subprocess
import sys
import tempfile
from fractions import Fraction

try:
    import mpmath
except ImportError:
    print("mpmath is missing (Debian: python3-mpmath); skipped")
    sys.exit(77)

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)

PRECISIONS = (64, 256, 1024, 4096)


def big(n):
    """A shell expression for the integer n."""
    return str(n) if -2**31 <= n < 2**31 else 'BigInt("%d")' % n


def is_prime(n):
    """Trial division, for the small cases."""
    return n > 1 and all(n % d for d in range(2, math.isqrt(n) + 1))


def round_half_even(q):
    return round(Fraction(q))


def text(v):
    if isinstance(v, Fraction):
        return str(v.numerator) if v.denominator == 1 else "%d/%d" % (v.numerator, v.denominator)
    return str(v)


# The exact functions: (shell expression, value computed by Python).
MERSENNE_127 = 2**127 - 1
BIG = 123456789012345678901234567890
# Strong pseudoprimes: to the bases 2, 3, 5, 7; to every prime base up to
# 31, which base 37 unmasks; and to every prime base up to 37 (the least
# such, 3317044064679887385961981), which base 41 unmasks.
PSP_2357 = 3215031751
PSP_31 = 3825123056546413051
PSP_37 = 3317044064679887385961981
EXACT = [
    ("abs(-5)", 5), ("abs(-2147483647 - 1)", 2**31), ("abs(BigInt(-7))", 7), ("abs(BigRat(-1) / 3)", Fraction(1, 3)),
    ("abs(-2.5)", 2.5), ("abs(0)", 0),
    ("sign(-3)", -1), ("sign(0)", 0), ("sign(BigRat(1) / 3)", 1), ("sign(BigFloat(-0.5))", -1), ("sign(2.5)", 1),
    ("min(3, 2)", 2), ("max(BigInt(5), 7)", 7), ("min(BigRat(1) / 3, BigRat(1) / 4)", Fraction(1, 4)),
    ("max(-1, -2)", -1),
    ("gcd(12, 18)", 6), ("gcd(-12, 18)", 6), ("gcd(0, -5)", 5), ("gcd(0, 0)", 0),
    ("gcd(%s, 9876543210)" % big(BIG), math.gcd(BIG, 9876543210)),
    ("gcd(%s, %s)" % (big(math.factorial(60)), big(2**200 * 3**5)), math.gcd(math.factorial(60), 2**200 * 3**5)),
    ("gcd(-2147483647 - 1, 0)", 2**31),
    ("lcm(4, 6)", 12), ("lcm(-4, 6)", 12), ("lcm(0, 6)", 0), ("lcm(65536, 65537)", 65536 * 65537),
    ("lcm(%s, %s)" % (big(2**100 - 1), big(2**60 - 1)), math.lcm(2**100 - 1, 2**60 - 1)),
    ("powmod(3, 200, 1000007)", pow(3, 200, 1000007)), ("powmod(2, 10, -7)", pow(2, 10, -7)),
    ("powmod(-3, 3, 7)", pow(-3, 3, 7)), ("powmod(5, 0, 1)", pow(5, 0, 1)), ("powmod(5, 0, 7)", 1),
    ("powmod(3, %s, %s)" % (big(MERSENNE_127 - 1), big(MERSENNE_127)), pow(3, MERSENNE_127 - 1, MERSENNE_127)),
    ("powmod(%s, %s, %s)" % (big(BIG), big(BIG * 7 + 1), big(2**521 - 1)), pow(BIG, BIG * 7 + 1, 2**521 - 1)),
    ("isqrt(0)", 0), ("isqrt(99)", 9), ("isqrt(100)", 10), ("isqrt(2147483647)", math.isqrt(2**31 - 1)),
    ("isqrt(%s)" % big(10**40 + 1), math.isqrt(10**40 + 1)), ("isqrt(%s)" % big(10**40 - 1), math.isqrt(10**40 - 1)),
    ("isqrt(%s)" % big((2**521 - 1)**2), 2**521 - 1), ("isqrt(%s)" % big((2**521 - 1)**2 - 1), 2**521 - 2),
    ("isqrt(%s)" % big(3**5000), math.isqrt(3**5000)),
    ("factorial(0)", 1), ("factorial(1)", 1), ("factorial(12)", math.factorial(12)), ("factorial(13)", math.factorial(13)),
    ("factorial(BigInt(100))", math.factorial(100)), ("factorial(1000)", math.factorial(1000)),
    ("factorial(4099)", math.factorial(4099)),
    ("binomial(50, 25)", math.comb(50, 25)), ("binomial(5, 7)", 0), ("binomial(5, 0)", 1), ("binomial(0, 0)", 1),
    ("binomial(1000, 999)", 1000), ("binomial(3000, 1234)", math.comb(3000, 1234)),
    ("binomial(%s, 5)" % big(10**30), math.comb(10**30, 5)),
    ("isprime(-7)", 0), ("isprime(0)", 0), ("isprime(1)", 0), ("isprime(2)", 1), ("isprime(97)", 1),
    ("isprime(16129)", int(is_prime(16129))), ("isprime(16127)", int(is_prime(16127))),
    ("isprime(1000003)", int(is_prime(1000003))), ("isprime(%d)" % PSP_2357, 0),
    ("isprime(2147483647)", 1), ("isprime(%s)" % big(PSP_31), 0), ("isprime(%s)" % big(PSP_37), 0), ("isprime(%s)" % big(MERSENNE_127), 1),
    ("isprime(%s)" % big(2**521 - 1), 1), ("isprime(%s)" % big(2**128 + 1), 0),
    ("isprime(%s)" % big((2**61 - 1) * (2**89 - 1)), 0),
    ("floor(2.5)", 2), ("ceil(2.5)", 3), ("round(2.5)", 2), ("round(3.5)", 4), ("round(-2.5)", -2),
    ("trunc(-2.5)", -2), ("floor(-2.5)", -3), ("ceil(-2.5)", -2), ("floor(7)", 7), ("round(1e20)", 10**20),
    ("floor(BigRat(-7) / 2)", -4), ("ceil(BigRat(-7) / 2)", -3), ("trunc(BigRat(-7) / 2)", -3),
    ("round(BigRat(5) / 2)", 2), ("round(BigRat(7) / 2)", 4), ("round(BigRat(-7) / 2)", -4),
    ("round(BigRat(-8) / 3)", -3), ("floor(BigInt(-5))", -5),
    ("round(BigFloat(2.5))", 2), ("round(BigFloat(-3.5))", -4), ("floor(BigFloat(-1e30))", math.floor(-1e30)),
    ("floor(BigFloat(1) >> 100000)", 0), ("ceil(BigFloat(1) >> 100000)", 1), ("floor(BigFloat(-1) >> 100000)", -1),
    ("round(BigFloat(1) >> 100000)", 0), ("trunc(BigFloat(3, 256) << 1000)", 3 * 2**1000),
    ("num(0.75)", 3), ("den(0.75)", 4), ("num(BigRat(6) / 4)", 3), ("den(BigRat(6) / -4)", 2),
    ("num(BigRat(6) / -4)", -3), ("num(BigFloat(0.375))", 3), ("den(BigFloat(0.375))", 8), ("den(7)", 1),
    ("num(BigFloat(-3, 128) << 200)", -3 * 2**200), ("den(BigFloat(3) >> 300)", 2**300), ("den(1e300)", 1),
    ("num(0.1)", Fraction(0.1).numerator), ("den(0.1)", Fraction(0.1).denominator),
]


def float_cases():
    """(label, shell expression of the argument, its exact value) for each
    function; each runs at every precision as f(x, bits) and, for a
    BigFloat argument, at the argument's own precision."""
    third = Fraction(1, 3)
    common = [("2", Fraction(2)), ("-1", Fraction(-1)), ("0.5", Fraction(1, 2)), ("BigRat(1) / 3", third),
              ("BigRat(-22) / 7", Fraction(-22, 7)), ("1e-20", Fraction(1e-20)), ("1e6", Fraction(10**6)),
              ("BigFloat(1) >> 3000", Fraction(1, 2**3000)), (big(10**50), Fraction(10**50))]
    return {
        "sqrt": [("0", Fraction(0)), ("4", Fraction(4)), ("2", Fraction(2)), ("0.5", Fraction(1, 2)),
                 ("BigRat(1) / 3", third), ("1e-300", Fraction(1e-300)), (big(10**1000), Fraction(10**1000)),
                 ("BigFloat(1) >> 9999", Fraction(1, 2**9999)), ("BigFloat(3) << 100001", Fraction(3 * 2**100001)),
                 # squares of the midpoints 2^64 + 1 and 2^64 + 3 of the 64-bit results
                 (big((2**64 + 1)**2), Fraction((2**64 + 1)**2)), (big((2**64 + 3)**2), Fraction((2**64 + 3)**2))],
        "exp": [("0", Fraction(0)), ("1", Fraction(1)), ("-1", Fraction(-1)), ("0.5", Fraction(1, 2)),
                ("100", Fraction(100)), ("-100", Fraction(-100)), ("710", Fraction(710)), ("1e-30", Fraction(1e-30)),
                ("100000", Fraction(100000)), ("BigRat(1) / 3", third), ("-123456.75", Fraction(-123456.75)),
                ("BigFloat(1) >> 5000", Fraction(1, 2**5000))],
        "log": [("1", Fraction(1)), ("2", Fraction(2)), ("0.5", Fraction(1, 2)), ("10", Fraction(10)),
                ("1e-300", Fraction(1e-300)), (big(10**100), Fraction(10**100)), ("BigRat(22) / 7", Fraction(22, 7)),
                ("BigFloat(1, 8192) + (BigFloat(1, 8192) >> 100)", 1 + Fraction(1, 2**100)),
                ("BigFloat(1, 8192) - (BigFloat(1, 8192) >> 3000)", 1 - Fraction(1, 2**3000)),
                ("BigFloat(3) << 100000", Fraction(3 * 2**100000)), ("BigFloat(1) >> 77777", Fraction(1, 2**77777))],
        "sin": [("0", Fraction(0))] + common + [("3", Fraction(3)), ("355", Fraction(355)),
                                                 ("1.5707963267948966", Fraction(1.5707963267948966))],
        "cos": [("0", Fraction(0))] + common + [("3", Fraction(3)), ("355", Fraction(355)),
                                                 ("1.5707963267948966", Fraction(1.5707963267948966))],
        "atan": [("0", Fraction(0)), ("1", Fraction(1)), ("-1", Fraction(-1)), ("0.5", Fraction(1, 2)),
                 ("2", Fraction(2)), ("1e20", Fraction(1e20)), ("-1e-20", Fraction(-1e-20)),
                 ("BigRat(1) / 3", third), ("BigFloat(1) >> 3000", Fraction(1, 2**3000)),
                 ("BigFloat(1) << 3000", Fraction(2**3000))],
    }


def mp_value(name, x, prec):
    """f(x) at `prec` bits, as an exact Fraction of mpmath's binary value."""
    # The argument exactly when it is binary (a long one would round at prec).
    with mpmath.workprec(max(prec, x.numerator.bit_length() + x.denominator.bit_length() + 64)):
        a = mpmath.mpf(x.numerator) / x.denominator
    with mpmath.workprec(prec):
        if name == "pi":
            v = +mpmath.pi
        elif name == "e":
            v = mpmath.e + 0
        else:
            v = getattr(mpmath, name)(a)
        if v == 0:
            return Fraction(0)
        sign, man, exp, _ = v._mpf_
    return (-1) ** sign * Fraction(man) * Fraction(2) ** exp


def nearest(v, p):
    """v rounded to p significant bits, ties to even; and the distance of v
    from the nearest tie, in units of the last place."""
    if v == 0:
        return Fraction(0), Fraction(1)
    sign = -1 if v < 0 else 1
    a = abs(v)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while Fraction(2) ** e <= a:
        e += 1
    while Fraction(2) ** (e - 1) > a:
        e -= 1
    scaled = a / Fraction(2) ** (e - p)  # in [2^(p-1), 2^p)
    q = round(scaled)
    tie_distance = abs(scaled - math.floor(scaled) - Fraction(1, 2))
    return sign * q * Fraction(2) ** (e - p), tie_distance


def ulp_error(got, true, p):
    if true == 0:
        return 0.0 if got == 0 else math.inf
    a = abs(true)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while Fraction(2) ** e <= a:
        e += 1
    while Fraction(2) ** (e - 1) > a:
        e -= 1
    err = abs(got - true) / Fraction(2) ** (e - p)
    return float(err) if err < 10**6 else math.inf


def build():
    """The script and, line by line, what it must print (a callable for the
    BigFloat lines, which checks and records the error)."""
    script, expected = [], []
    for expr, value in EXACT:
        script.append("print %s" % expr)
        expected.append(text(value))
    worst = {}

    def float_line(name, x, p):
        true = mp_value(name, x, 2 * p + 160)
        want, tie = nearest(true, p)
        # An exact tie is the square root of a square; any other value
        # this close to a tie would need more bits of mpmath.
        assert tie > Fraction(1, 2**40) or (tie == 0 and name == "sqrt"), "a case too close to a tie to decide: %s(%s) at %d" % (name, x, p)
        return name, true, want, p

    for name, cases in float_cases().items():
        for label, arg, x in [(c[0], c[0], c[1]) for c in cases]:
            for p in PRECISIONS:
                script.append("y = %s(%s, %d)" % (name, arg, p))
                script.append("print y.getPrecision(), num(y), den(y)")
                expected.append(float_line(name, x, p))
                if arg.startswith("BigFloat(1)") or arg.startswith("BigFloat(3)"):
                    # the argument's own precision
                    own = arg.replace("BigFloat(1)", "BigFloat(1, %d)" % p).replace("BigFloat(3)", "BigFloat(3, %d)" % p)
                    script.append("y = %s(%s)" % (name, own))
                    script.append("print y.getPrecision(), num(y), den(y)")
                    expected.append(float_line(name, x, p))
    for name in ("pi", "e"):
        for p in PRECISIONS:
            script.append("y = %s(%d)" % (name, p))
            script.append("print y.getPrecision(), num(y), den(y)")
            expected.append(float_line(name, Fraction(0), p))
    return script, expected, worst


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    command = sys.argv[2:] + [str(pathlib.Path(sys.argv[1]).resolve())]
    script, expected, worst = build()
    with tempfile.TemporaryDirectory() as scratch:
        # Run in the scratch directory under a bare name, which a Windows
        # program under an emulator reads as well.
        (pathlib.Path(scratch) / "math_library.rv").write_text("\n".join(script) + "\n")
        run = subprocess.run(command + ["math_library.rv"], capture_output=True, text=True, timeout=600,
                             cwd=scratch)
    got = run.stdout.replace("\r\n", "\n").split("\n")
    if run.returncode != 0:
        print(run.stderr)
        return 1
    failed = 0
    for i, want in enumerate(expected):
        line = got[i] if i < len(got) else "(nothing)"
        if isinstance(want, tuple):
            name, true, value, p = want
            shown = "%d %d %d" % (p, value.numerator, value.denominator)
            parts = line.split()
            if len(parts) == 3 and parts[0] == str(p):
                err = ulp_error(Fraction(int(parts[1]), int(parts[2])), true, p)
                worst[name] = max(worst.get(name, 0.0), err)
            want = shown
        if line != want:
            failed += 1
            if failed <= 30:
                print("differs: %s\n  got:  %s\n  want: %s" % (statement(script, i), line[:200], want[:200]))
    for name, err in sorted(worst.items()):
        print("%-5s largest error %.3f ulp" % (name, err))
    print("%d lines, %d differ" % (len(expected), failed))
    return 1 if failed else 0


def statement(script, i):
    """The statement whose value printed line i."""
    prints = [n for n, s in enumerate(script) if s.startswith("print")]
    n = prints[i]
    return script[n - 1] if script[n].startswith("print y.") else script[n]


if __name__ == "__main__":
    sys.exit(main())
