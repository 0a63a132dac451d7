#!/usr/bin/env bash
# Makes the release archives in dist/ from finished builds:
#   dist/ravlo-<version>-win32.zip         ravlo.dll, README, licence texts
#   dist/ravlo-<version>-linux-x86_64.tar.gz  ravlo.so, the shell if built, README,
#                                             licences of what ravlo.so links in
# The version is the one of project() in CMakeLists.txt. Licence texts come
# from the installed Debian packages and from GMP's source package (kept
# with the GMP build).
#
#   scripts/make-dist.sh LINUX_BUILD WIN32_BUILD [GMP_PREFIX]
set -euo pipefail
cd "$(dirname "$0")/.."

linux_build=${1:-build}
win32_build=${2:-build-win32}
gmp_prefix=${3:-${RAVLO_GMP_MINGW32:-$HOME/.cache/ravlo/gmp-mingw32-fat}}

version=$(sed -n 's/^project(ravlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "make-dist: no version in CMakeLists.txt" >&2; exit 1; }
for f in "$win32_build/ravlo.dll" "$linux_build/ravlo.so"; do
  [ -f "$f" ] || { echo "make-dist: $f is not built" >&2; exit 1; }
done

mkdir -p dist
stage=$(mktemp -d "${TMPDIR:-/tmp}/ravlo-dist.XXXXXX")
trap 'rm -rf "$stage"' EXIT

# Windows.
win=$stage/ravlo-$version-win32
mkdir -p "$win/licenses"
cp "$win32_build/ravlo.dll" "$win/"
# Without the debugging information; the tables are untouched.
i686-w64-mingw32-strip --strip-debug "$win/ravlo.dll"
sed "s/@VERSION@/$version/" packaging/README-win32.txt > "$win/README.txt"
for f in COPYING.LESSERv3 COPYINGv3 COPYINGv2 copyright; do
  src=$gmp_prefix/share/licenses/gmp/$f
  [ -f "$src" ] || { echo "make-dist: $src missing; rebuild GMP (scripts/build-gmp.sh mingw32)" >&2; exit 1; }
  cp "$src" "$win/licenses/GMP-$f.txt"
done
gcc_copyright=/usr/share/doc/gcc-mingw-w64-base/copyright
sed -n '/^GCC RUNTIME LIBRARY EXCEPTION$/,/requirements of the license of GCC\.$/p' "$gcc_copyright" \
  > "$win/licenses/GCC-RUNTIME-LIBRARY-EXCEPTION.txt"
[ -s "$win/licenses/GCC-RUNTIME-LIBRARY-EXCEPTION.txt" ] ||
  { echo "make-dist: no runtime library exception in $gcc_copyright" >&2; exit 1; }
cp /usr/share/common-licenses/GPL-3 "$win/licenses/GPL-3.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$win/licenses/mingw-w64-runtime-copyright.txt"
# Text files with Windows line ends.
for f in "$win/README.txt" "$win"/licenses/*.txt; do sed -i 's/\r*$/\r/' "$f"; done
rm -f "dist/ravlo-$version-win32.zip"
(cd "$stage" && zip -q -r -X "$OLDPWD/dist/ravlo-$version-win32.zip" "ravlo-$version-win32")

# Linux.
lin=$stage/ravlo-$version-linux-x86_64
mkdir -p "$lin"
cp "$linux_build/ravlo.so" "$lin/"
strip --strip-debug "$lin/ravlo.so"
for shell in "$linux_build/ravlo-shell" "$linux_build/shell/ravlo-shell"; do
  if [ -f "$shell" ]; then cp "$shell" "$lin/"; break; fi
done
sed "s/@VERSION@/$version/" packaging/README-linux.txt > "$lin/README.txt"
# Whatever the Linux plug-in has linked in rather than loads brings its
# licence along.
needed=$(objdump -p "$lin/ravlo.so" | sed -n 's/^ *NEEDED *//p')
if ! grep -q '^libstdc++' <<<"$needed"; then
  mkdir -p "$lin/licenses"
  cp "$win/licenses/GCC-RUNTIME-LIBRARY-EXCEPTION.txt" "$win/licenses/GPL-3.txt" "$lin/licenses/"
  sed -i 's/\r$//' "$lin/licenses/GCC-RUNTIME-LIBRARY-EXCEPTION.txt" "$lin/licenses/GPL-3.txt"
fi
if ! grep -q '^libgmp' <<<"$needed"; then
  mkdir -p "$lin/licenses"
  for f in "$win"/licenses/GMP-*.txt; do sed 's/\r$//' "$f" > "$lin/licenses/$(basename "$f")"; done
fi
tar -C "$stage" --owner=0 --group=0 --numeric-owner -czf "dist/ravlo-$version-linux-x86_64.tar.gz" \
  "ravlo-$version-linux-x86_64"

ls -l "dist/ravlo-$version-win32.zip" "dist/ravlo-$version-linux-x86_64.tar.gz"
