#!/usr/bin/env bash
# Builds GMP as a static library from Debian's own source package, into a
# cache outside the repository, and reuses it. The plug-in links this GMP
# with its symbols hidden, so that it may set GMP's memory functions without
# touching a GMP that the host process shares.
#
#   scripts/build-gmp.sh TARGET [PREFIX]
#
# TARGET is linux-x86_64, linux-i386 or mingw32; the Linux ones are built as
# position-independent code. PREFIX defaults to ~/.cache/ravlo/gmp-TARGET
# (gmp-TARGET-fat2 for the fat builds; $RAVLO_GMP_MINGW32 for mingw32). When
# PREFIX/lib/libgmp.a exists and was built from the source version that apt
# offers now, nothing is done. Builds run under a lock and install by
# renaming a finished tree into place, so a second build at the same time
# waits and then reuses the cache. Needs: dpkg-dev, m4, the target's
# compiler (gcc-multilib for linux-i386, g++-mingw-w64-i686 for mingw32), and
# deb-src lines for Debian (added here when missing, which needs root).
set -euo pipefail

target=${1:?usage: scripts/build-gmp.sh linux-x86_64|linux-i386|mingw32 [PREFIX]}
# As Debian builds it: fat (the CPU's code chosen at run time) on i386 and
# for Windows; on x86_64 the generic build, whose code GMP 6.2's run-time
# choice would undercut on CPUs newer than it knows (it falls back to plain
# x86_64 code for them).
case $target in
  linux-x86_64) host=x86_64-pc-linux-gnu; cc=gcc; abi=64; pic=--with-pic; cflags="-O2 -pipe -fPIC"; fat=no ;;
  linux-i386) host=i686-pc-linux-gnu; cc="gcc -m32"; abi=32; pic=--with-pic; cflags="-O2 -pipe -fPIC"; fat=yes ;;
  mingw32) host=i686-w64-mingw32; cc=i686-w64-mingw32-gcc; abi=32; pic=; cflags="-O2 -pipe"; fat=yes ;;
  *) echo "build-gmp: unknown target $target (linux-x86_64, linux-i386, mingw32)" >&2; exit 2 ;;
esac
# The fat builds carry scripts/gmp-fat-cpus.patch; the number after "fat"
# in their cache's name and stamp counts its revisions, so that a cache
# built without the patch, or with an older one, is built again.
fat_revision=fat2
default_prefix=$HOME/.cache/ravlo/gmp-$target
[ "$fat" = yes ] && default_prefix=$default_prefix-$fat_revision
[ "$target" = mingw32 ] && default_prefix=${RAVLO_GMP_MINGW32:-$default_prefix}
prefix=${2:-$default_prefix}
jobs=${JOBS:-$(nproc)}

have_cache() { [ -f "$prefix/lib/libgmp.a" ] && [ -f "$prefix/include/gmp.h" ]; }
stamp="$prefix/.ravlo-gmp-version"
source_version() { { apt-cache showsrc gmp 2>/dev/null || true; } | sed -n 's/^Version: //p' | sort -V | tail -1; }
cached() {
  have_cache && { [ -z "$version" ] || [ "$(cat "$stamp" 2>/dev/null)" = "$version" ]; }
}

recipe() { if [ "$fat" = yes ]; then echo "$1 $fat_revision"; else echo "$1"; fi; }
version=$(source_version)
[ -z "$version" ] || version=$(recipe "$version")
if cached; then
  echo "build-gmp: cached GMP $(cat "$stamp" 2>/dev/null) for $target in $prefix"
  exit 0
fi

# One build per cache at a time; whoever waited finds the cache made.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if cached; then
  echo "build-gmp: cached GMP $(cat "$stamp" 2>/dev/null) for $target in $prefix"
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
  version=$(recipe "$version")
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ravlo-gmp.XXXXXX")
# The finished tree is made beside the cache, so that it moves in by rename.
staging=$(mktemp -d "$prefix.new.XXXXXX")
trap 'rm -rf "$work" "$staging"' EXIT
echo "build-gmp: GMP $version for $target into $prefix"
(cd "$work" && apt-get source -qq -o APT::Sandbox::User=root "gmp=${version%% *}" >/dev/null)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'gmp-*' | head -1)

# GMP 6.2.1's fat start-up knows CPUs up to Zen 3 and Kaby Lake and gives
# newer ones its generic x86 code (AMD) or the p6 code (Intel), and a fat
# build never takes mpn_mod_1s_4p for a remainder by one limb. The patch
# gives a newer AMD family the Zen code and a newer Intel family-6 model the
# Sandy Bridge code, each only when cpuid says it has the MMX and SSE2 that
# code needs, and gives mpn_mod_1 the sizes tuned for p6.
if [ "$fat" = yes ]; then
  patch -d "$src" -p1 --quiet < "$(dirname "$0")/gmp-fat-cpus.patch"
fi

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
(cd "$work/build" &&
 "$src/configure" --build=x86_64-pc-linux-gnu --host=$host --prefix="$prefix" \
   --enable-static --disable-shared --enable-fat=$fat $pic ABI=$abi \
   CC="$cc" CFLAGS="$cflags" >"$work/configure.log" 2>&1 ||
   { tail -40 "$work/configure.log" >&2; exit 1; }
 make -j"$jobs" >"$work/make.log" 2>&1 || { tail -40 "$work/make.log" >&2; exit 1; }
 make install prefix="$staging" >"$work/install.log" 2>&1 || { tail -40 "$work/install.log" >&2; exit 1; })
rm -f "$staging"/lib/*.la

# The licence texts travel with the DLL (make dist).
mkdir -p "$staging/share/licenses/gmp"
for f in COPYING COPYING.LESSERv3 COPYINGv2 COPYINGv3 debian/copyright; do
  [ -f "$src/$f" ] && cp "$src/$f" "$staging/share/licenses/gmp/$(basename "$f")"
done
echo "$version" > "$staging/.ravlo-gmp-version"
chmod 755 "$staging"

# An older tree moves aside first; the new one takes its name in one rename.
if [ -e "$prefix" ]; then
  old=$(mktemp -d "$prefix.old.XXXXXX")
  mv "$prefix" "$old/tree"
  mv "$staging" "$prefix"
  rm -rf "$old"
else
  mv "$staging" "$prefix"
fi
echo "build-gmp: done"
