#!/usr/bin/env bash
# The fat GMP still runs on an x86 CPU without SSE2. Builds
# large_operations.c for linux-i386 against a GMP configured as the DLL's
# (--enable-fat), runs it on this CPU, where GMP picks its SSE2 code, and
# under qemu-i386 as a Pentium II (MMX, neither SSE nor SSE2), where an SSE2
# instruction stops the program; both runs must pass their checks and print
# the same digest. Skips (77) without qemu-i386 (package qemu-user).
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
if ! emulated=$(qemu-i386 -cpu pentium2 "$program"); then
  echo "failed on a Pentium II: $emulated" >&2
  exit 1
fi
echo "Pentium II: $emulated"
[ "$here" = "$emulated" ] || { echo "the digests differ" >&2; exit 1; }
