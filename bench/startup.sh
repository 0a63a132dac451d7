#!/usr/bin/env bash
# Start-up of the shell beside loading the plug-in alone: `ravlo-shell -e
# 'print 1'` against `ravlo-startup --plugin`, a C program that loads
# ravlo.so and calls ZOM_Init and ZOM_Exit only, and our host program, which
# also makes one object of each class. All run in one hyperfine session, so
# that they are measured side by side.
#
#   bench/startup.sh [build-directory]
set -euo pipefail
build=${1:-build}
command -v hyperfine >/dev/null || { echo "startup.sh: hyperfine is not installed" >&2; exit 1; }
for program in ravlo-shell ravlo-startup ravlo-host; do
  [[ -x $build/$program ]] || { echo "startup.sh: $build/$program is not built" >&2; exit 1; }
done
json=$(mktemp)
trap 'rm -f "$json"' EXIT
hyperfine -N --warmup 50 --runs 1000 --export-json "$json" \
  "$build/ravlo-shell -e 'print 1'" \
  "$build/ravlo-startup --plugin $build/ravlo.so" \
  "$build/ravlo-host"
# On a shared machine the median says more than the mean.
if command -v python3 >/dev/null; then
  python3 - "$json" <<'PY'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    print("median %.2f ms  %s" % (r["median"] * 1e3, r["command"]))
PY
fi
