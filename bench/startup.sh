#!/usr/bin/env bash
# Start-up of the shell beside C: `ravlo-shell -e 'print 1'` against
# `ravlo-startup --gmp-print`, a C program linked with GMP that prints a
# number, bc printing 1, `ravlo-startup --plugin` (loads ravlo.so and calls
# ZOM_Init and ZOM_Exit only) and our host program, which also makes one
# object of each class. All run in one hyperfine session, so that they are
# measured side by side; the ratios to the C program follow.
#
#   bench/startup.sh [build-directory]
set -euo pipefail
build=${1:-build}
command -v hyperfine >/dev/null || { echo "startup.sh: hyperfine is not installed" >&2; exit 1; }
for program in ravlo-shell ravlo-startup ravlo-host; do
  [[ -x $build/$program ]] || { echo "startup.sh: $build/$program is not built" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
json=$scratch/startup.json
commands=("$build/ravlo-startup --gmp-print" "$build/ravlo-shell -e 'print 1'")
if command -v bc >/dev/null; then
  printf '1\n' >"$scratch/one.bc"
  commands+=("bc -q $scratch/one.bc")
fi
commands+=("$build/ravlo-startup --plugin $build/ravlo.so" "$build/ravlo-host")
hyperfine -N --warmup 50 --runs 1000 --export-json "$json" "${commands[@]}"
# On a shared machine the median says more than the mean.
if command -v python3 >/dev/null; then
  python3 - "$json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
base = results[0]["median"]
for r in results:
    print("median %.2f ms  %.2fx C+GMP  %s" % (r["median"] * 1e3, r["median"] / base, r["command"]))
PY
fi
