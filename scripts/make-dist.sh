#!/usr/bin/env bash
# Makes the release archives in dist/ from finished builds:
#   dist/ravlo-<version>-win32.zip           ravlo.dll
#   dist/ravlo-<version>-linux-x86_64.tar.gz  ravlo.so and ravlo-shell, 64-bit
#   dist/ravlo-<version>-linux-i386.tar.gz    ravlo.so and ravlo-shell, 32-bit
# each with a README, include/ravlo.h, the example host examples/c_host.c,
# the documents of docs/ (host.md and reference.md first), and the licence
# texts of what the binaries link in. A Linux README lists what each binary
# needs at run time, as read from the binaries themselves (readelf). The
# version is the one of project() in CMakeLists.txt. Licence texts come from the installed
# Debian packages and from GMP's source package (kept with the GMP build).
#
#   scripts/make-dist.sh LINUX_BUILD WIN32_BUILD [LINUX_I386_BUILD [GMP_PREFIX]]
set -euo pipefail
cd "$(dirname "$0")/.."

linux_build=${1:-build}
win32_build=${2:-build-win32}
i386_build=${3:-build32}
gmp_prefix=${4:-${RAVLO_GMP_MINGW32:-$HOME/.cache/ravlo/gmp-mingw32-fat}}

version=$(sed -n 's/^project(ravlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "make-dist: no version in CMakeLists.txt" >&2; exit 1; }
for f in "$win32_build/ravlo.dll" "$linux_build/ravlo.so" "$linux_build/ravlo-shell" \
         "$i386_build/ravlo.so" "$i386_build/ravlo-shell"; do
  [ -f "$f" ] || { echo "make-dist: $f is not built" >&2; exit 1; }
done

mkdir -p dist
stage=$(mktemp -d "${TMPDIR:-/tmp}/ravlo-dist.XXXXXX")
trap 'rm -rf "$stage"' EXIT

# What every archive carries for host authors.
host_kit() {
  mkdir -p "$1/include" "$1/examples" "$1/docs"
  cp include/ravlo.h "$1/include/"
  cp examples/c_host/c_host.c "$1/examples/"
  cp docs/*.md "$1/docs/"
}

# Windows.
win=$stage/ravlo-$version-win32
mkdir -p "$win/licenses"
cp "$win32_build/ravlo.dll" "$win/"
# Without the debugging information; the tables are untouched.
i686-w64-mingw32-strip --strip-debug "$win/ravlo.dll"
sed "s/@VERSION@/$version/" packaging/README-win32.txt > "$win/README.txt"
host_kit "$win"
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
for f in "$win/README.txt" "$win"/licenses/*.txt "$win"/include/*.h "$win"/examples/*.c "$win"/docs/*.md; do
  sed -i 's/\r*$/\r/' "$f"
done
rm -f "dist/ravlo-$version-win32.zip"
(cd "$stage" && zip -q -r -X "$OLDPWD/dist/ravlo-$version-win32.zip" "ravlo-$version-win32")

# Linux, once for each architecture.

# The Debian package that holds the library `name` of multiarch `triple`.
package_of() {
  local path package
  for path in "/lib/$2/$1" "/usr/lib/$2/$1" "/lib/$1" "/usr/lib/$1" "/lib64/$1"; do
    [ -e "$path" ] || continue
    for path in "$path" "$(readlink -f "$path")"; do
      package=$(dpkg -S "$path" 2>/dev/null | sed -n '1s/:.*//p')
      [ -n "$package" ] && { echo "$package"; return; }
    done
  done
  echo "not from a Debian package here"
}

# One line per library a binary needs (its NEEDED entries), with the Debian
# package that holds it here and the newest symbol version the binary asks
# of it, by kind (GLIBC_2.34, GLIBCXX_3.4.29 and CXXABI_1.3.9, ...).
# GLIBC_ABI_DT_RELR (packed relocations) came with glibc 2.36.
needs_of() {
  local binary=$1 triple=$2 lib versions
  for lib in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    versions=$(readelf -V "$binary" |
      awk -v lib="$lib" '/File:/ { at = ($5 == lib) } at && /Name:/ { print $3 }' |
      awk '{ kind = $0; sub(/_[0-9.]*$/, "", kind); print kind, $0 }' | sort -k1,1 -k2,2V |
      awk '{ last[$1] = $2 } END { for (k in last) print last[k] }' | sort | paste -sd ' ' - |
      sed 's/GLIBC_ABI_DT_RELR/GLIBC_ABI_DT_RELR (glibc 2.36)/')
    echo "    $lib (Debian: $(package_of "$lib" "$triple"))${versions:+: $versions}"
  done
}

linux_archive() {
  local arch=$1 build=$2 triple=$3 dir needed f
  dir=$stage/ravlo-$version-linux-$arch
  mkdir -p "$dir"
  cp "$build/ravlo.so" "$build/ravlo-shell" "$dir/"
  strip --strip-debug "$dir/ravlo.so" "$dir/ravlo-shell"
  host_kit "$dir"
  {
    sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" packaging/README-linux.txt | sed '/@NEEDS@/,$d'
    echo "  ravlo.so:"
    needs_of "$dir/ravlo.so" "$triple"
    echo "  ravlo-shell:"
    needs_of "$dir/ravlo-shell" "$triple"
    if grep -q 'libedit\.so\.2' "$dir/ravlo-shell"; then
      echo "    and, for line editing at its prompt, libedit.so.2 (Debian: libedit2), which it"
      echo "    opens when it shows a prompt and does without when it is missing"
    else
      echo "    (built without line editing: a plain prompt)"
    fi
    [ "$arch" = i386 ] && echo "  (On a 64-bit Debian these are the packages of the i386 architecture, such as
  libgmp10:i386, after dpkg --add-architecture i386.)"
    sed '1,/@NEEDS@/d' packaging/README-linux.txt
  } > "$dir/README.txt"
  # Whatever a binary has linked in rather than loads brings its licence
  # along: the C++ runtime is linked into ravlo.so, as the README says.
  needed=$(readelf -d "$dir/ravlo.so" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  if grep -q '^libstdc++\|^libgcc_s' <<<"$needed"; then
    echo "make-dist: $build/ravlo.so needs the C++ runtime (a sanitizer build?)" >&2
    exit 1
  fi
  mkdir -p "$dir/licenses"
  cp "$win/licenses/GCC-RUNTIME-LIBRARY-EXCEPTION.txt" "$win/licenses/GPL-3.txt" "$dir/licenses/"
  if ! grep -q '^libgmp' <<<"$needed"; then
    mkdir -p "$dir/licenses"
    cp "$win"/licenses/GMP-*.txt "$dir/licenses/"
  fi
  for f in "$dir"/licenses/*.txt; do [ -f "$f" ] && sed -i 's/\r$//' "$f"; done
  tar -C "$stage" --owner=0 --group=0 --numeric-owner -czf "dist/ravlo-$version-linux-$arch.tar.gz" \
    "ravlo-$version-linux-$arch"
}
linux_archive x86_64 "$linux_build" x86_64-linux-gnu
linux_archive i386 "$i386_build" i386-linux-gnu

ls -l "dist/ravlo-$version-win32.zip" "dist/ravlo-$version-linux-x86_64.tar.gz" \
  "dist/ravlo-$version-linux-i386.tar.gz"
