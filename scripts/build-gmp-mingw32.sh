#!/usr/bin/env bash
# Builds GMP for i686-w64-mingw32 as a static library from Debian's own
# source package, into a cache outside the repository, and reuses it.
#
#   scripts/build-gmp-mingw32.sh [PREFIX]
#
# PREFIX defaults to $RAVLO_GMP_MINGW32 or ~/.cache/ravlo/gmp-mingw32. When
# PREFIX/lib/libgmp.a exists and was built from the source version that apt
# offers now, nothing is done. Needs: dpkg-dev, m4, g++-mingw-w64-i686, and
# deb-src lines for Debian (added here when missing, which needs root).
set -euo pipefail

prefix=${1:-${RAVLO_GMP_MINGW32:-$HOME/.cache/ravlo/gmp-mingw32}}
host=i686-w64-mingw32
jobs=${JOBS:-$(nproc)}

have_cache() { [ -f "$prefix/lib/libgmp.a" ] && [ -f "$prefix/include/gmp.h" ]; }
stamp="$prefix/.ravlo-gmp-version"
source_version() { { apt-cache showsrc gmp 2>/dev/null || true; } | sed -n 's/^Version: //p' | sort -V | tail -1; }

version=$(source_version)
if have_cache && { [ -z "$version" ] || [ "$(cat "$stamp" 2>/dev/null)" = "$version" ]; }; then
  echo "build-gmp: cached GMP $(cat "$stamp" 2>/dev/null) for $host in $prefix"
  exit 0
fi

# A deb-src entry beside Debian's deb822 sources, once.
if [ -z "$version" ]; then
  src_list=/etc/apt/sources.list.d/ravlo-debian-src.sources
  if [ "$(id -u)" -ne 0 ]; then
    echo "build-gmp: apt has no deb-src lines for Debian; run this once as root to add $src_list" >&2
    exit 1
  fi
  if [ ! -f "$src_list" ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # The same archives as the binary packages come from.
    sed -n 's/^Types:.*\bdeb\b.*/Types: deb-src/; /^Types:/,/^$/p' /etc/apt/sources.list.d/debian.sources > "$src_list"
  fi
  if [ ! -s "$src_list" ]; then
    . /etc/os-release
    cat > "$src_list" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: ${VERSION_CODENAME} ${VERSION_CODENAME}-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  fi
  apt-get update -qq
  version=$(source_version)
  [ -n "$version" ] || { echo "build-gmp: apt offers no source package gmp" >&2; exit 1; }
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ravlo-gmp.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "build-gmp: GMP $version for $host into $prefix"
(cd "$work" && apt-get source -qq -o APT::Sandbox::User=root "gmp=$version" >/dev/null)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'gmp-*' | head -1)

# Debian's source drops doc/, which configure still lists; a stand-in whose
# targets do nothing lets make pass through it.
if [ ! -f "$src/doc/Makefile.in" ]; then
  mkdir -p "$src/doc"
  cat > "$src/doc/Makefile.in" <<'MK'
# Stand-in for the documentation directory, which is not built.
all install install-strip uninstall check installcheck clean distclean mostlyclean maintainer-clean dvi pdf ps info html install-dvi install-pdf install-ps install-info install-html tags ctags distdir:
.PHONY: all install install-strip uninstall check installcheck clean distclean mostlyclean maintainer-clean dvi pdf ps info html install-dvi install-pdf install-ps install-info install-html tags ctags distdir
MK
fi

mkdir -p "$work/build"
rm -rf "$prefix/include" "$prefix/lib" "$prefix/share" "$stamp"
(cd "$work/build" &&
 "$src/configure" --host=$host --prefix="$prefix" \
   --enable-static --disable-shared --enable-fat=no \
   CC=$host-gcc CFLAGS="-O2 -pipe" >"$work/configure.log" 2>&1 ||
   { tail -40 "$work/configure.log" >&2; exit 1; }
 make -j"$jobs" >"$work/make.log" 2>&1 || { tail -40 "$work/make.log" >&2; exit 1; }
 make install >"$work/install.log" 2>&1 || { tail -40 "$work/install.log" >&2; exit 1; })

# The licence texts travel with the DLL (make dist).
mkdir -p "$prefix/share/licenses/gmp"
for f in COPYING COPYING.LESSERv3 COPYINGv2 COPYINGv3 debian/copyright; do
  [ -f "$src/$f" ] && cp "$src/$f" "$prefix/share/licenses/gmp/$(basename "$f")"
done
echo "$version" > "$stamp"
echo "build-gmp: done"
