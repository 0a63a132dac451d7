#!/usr/bin/env bash
# The fat GMP still runs on an x86 CPU without SSE2. Builds
# large_operations.c for linux-i386 against a GMP configured as the DLL's
# (--enable-fat), runs it on this CPU, where GMP picks its SSE2 code, and
# under qemu-i386 as a Pentium II (MMX, neither SSE nor SSE2), where an SSE2
# instruction stops the program, once as itself and once with a model number
# newer than GMP knows; all runs must pass their checks and print the same
# digest. Skips (77) without qemu-i386 (package qemu-user).
#
#   tests/fat_gmp/run.sh CC GMP_PREFIX WORK_DIR
set -euo pipefail
cc=$1 gmp=$2 work=$3
command -v qemu-i386 >/dev/null || { echo "qemu-i386 is missing (package qemu-user): skipped"; exit 77; }
[ -f "$gmp/lib/libgmp.a" ] || { echo "no GMP in $gmp; build it with scripts/build-gmp.sh linux-i386" >&2; exit 1; }

mkdir -p "$work"
program=$work/large_operations
"$cc" -m32 -O2 -static -I"$gmp/include" "$(dirname "$0")/large_operations.c" "$gmp/lib/libgmp.a" -o "$program"
here=$("$program")
echo "this CPU: $here"
for cpu in pentium2 pentium2,model=170; do
  if ! emulated=$(qemu-i386 -cpu "$cpu" "$program"); then
    echo "failed on a Pentium II ($cpu): $emulated" >&2
    exit 1
  fi
  echo "Pentium II ($cpu): $emulated"
  [ "$here" = "$emulated" ] || { echo "the digests differ" >&2; exit 1; }
done

# qemu-i386 runs GMP's SSE2 code on MMX registers (pmuludq, paddq) even as a
# Pentium II, so the code GMP chose is also checked by name: each emulated
# CPU, including models newer than GMP 6.2.1 knows, must get the code of its
# newest known relative, and never code of an instruction set it lacks.
chooser=$work/chosen_code
"$cc" -m32 -O2 -static -I"$gmp/include" "$(dirname "$0")/chosen_code.c" "$gmp/lib/libgmp.a" -o "$chooser"
words=$(( 0x$(nm -S "$chooser" | awk '$4 == "__gmpn_cpuvec" { print $2 }') / 4 ))
chosen() {
  qemu-i386 -cpu "$1" "$chooser" "$words" 2>/dev/null | sort -u |
    join - <(nm "$chooser" | awk '{ print $1, $3 }' | sort) | awk '{ print $2 }'
}
# CPU model (family, model), a function it must get, a pattern none may match.
while read -r cpu wanted unwanted; do
  names=$(chosen "$cpu")
  grep -qx "$wanted" <<<"$names" || { echo "$cpu: no $wanted among: $names" >&2; exit 1; }
  if grep -q -- "$unwanted" <<<"$names"; then
    echo "$cpu: got $(grep -- "$unwanted" <<<"$names" | tr '\n' ' ')" >&2
    exit 1
  fi
  echo "$cpu: $wanted, nothing of $unwanted"
done <<'CPUS'
pentium2 __gmpn_lshift_p6_mmx sse2
pentium2,model=170 __gmpn_lshift_p6_mmx sse2
pentium2,model=170,-mmx __gmpn_lshift_x86 mmx
Icelake-Server __gmpn_mul_1_p6_sse2 _k7
EPYC-Milan,family=26 __gmpn_mul_1_k7 _p6
qemu32,vendor=AuthenticAMD,family=26,-mmx __gmpn_mul_1_x86 mmx
CPUS
