#!/usr/bin/env bash
# Runs a Windows program under wine for the tests: in the prefix WINEPREFIX
# (by default ~/.cache/ravlo/wine), quietly, with no display needed. The
# prefix is made on first use, once even when tests start in parallel;
# `wine-run.sh --init` only makes it.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-$HOME/.cache/ravlo/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# A 32-bit prefix, also where wine64 is installed beside wine32.
export WINEARCH=${WINEARCH:-win32}
# No Mono or Gecko installers, no dialog boxes.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$WINEPREFIX/.ravlo-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.ravlo-ready" ]; then
      if ! wineboot --init >"$WINEPREFIX.init.log" 2>&1; then
        cat "$WINEPREFIX.init.log" >&2
        exit 1
      fi
      wineserver --wait
      touch "$WINEPREFIX/.ravlo-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
[ "${1:-}" = --init ] && exit 0
exec wine "$@"
