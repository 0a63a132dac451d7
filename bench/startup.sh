#!/usr/bin/env bash
# Start-up of the shell beside C: `ravlo-shell -e 'print 1'` against
# `ravlo-startup --gmp-print`, a C program linked with GMP that prints a
# number, bc printing 1, `ravlo-startup --plugin` (loads ravlo.so and calls
# ZOM_Init and ZOM_Exit only) and our host program, which also makes one
# object of each class. They run side by side, in rounds (see below).
#
#   bench/startup.sh [build-directory]
set -euo pipefail
build=${1:-build}
for tool in hyperfine python3; do
  command -v $tool >/dev/null || { echo "startup.sh: $tool is not installed" >&2; exit 1; }
done
for program in ravlo-shell ravlo-startup ravlo-host; do
  [[ -x $build/$program ]] || { echo "startup.sh: $build/$program is not built" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
commands=("$build/ravlo-startup --gmp-print" "$build/ravlo-shell -e 'print 1'")
if command -v bc >/dev/null; then
  printf '1\n' >"$scratch/one.bc"
  commands+=("bc -q $scratch/one.bc")
fi
commands+=("$build/ravlo-startup --plugin $build/ravlo.so" "$build/ravlo-host")
# The load of a shared machine drifts within seconds: ten rounds, each of
# every command in turn (100 runs each), and the ratio to the C program
# taken within each round; the median of those ratios is the figure.
rounds=10
for ((round = 0; round < rounds; round++)); do
  # (its warnings about outliers are expected here; an error stops the script)
  hyperfine -N --style none --warmup 20 --runs 100 --export-json "$scratch/round$round.json" "${commands[@]}" \
    >/dev/null 2>"$scratch/hyperfine.err" || { cat "$scratch/hyperfine.err" >&2; exit 1; }
done
python3 - "$scratch" "$rounds" <<'PY'
import json, statistics, sys
scratch, rounds = sys.argv[1], int(sys.argv[2])
runs = [json.load(open("%s/round%d.json" % (scratch, r)))["results"] for r in range(rounds)]
print("start-up, median of %d rounds of 100 runs each (hyperfine), ratio to the first line within each round:" % rounds)
for i, r in enumerate(runs[0]):
    medians = [run[i]["median"] for run in runs]
    ratios = sorted(run[i]["median"] / run[0]["median"] for run in runs)
    print("  %6.3f ms  %.2fx (%.2f to %.2f)  %s" % (statistics.median(medians) * 1e3, statistics.median(ratios),
                                                  ratios[0], ratios[-1], r["command"]))
PY
