#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package plexora_VERSION_ARCH.deb.
#
#   scripts/package.sh                  build from the source tree into build-deb/
#   scripts/package.sh --build-dir DIR  package the programs already built in DIR
#   scripts/package.sh --output DIR     where the package goes (default: the build folder)
#
# Without --build-dir the programs are configured and built afresh in
# build-deb/ (no tests, no benchmarks) with Debian's hardening flags
# (dpkg-buildflags). The package holds what `cmake --install` installs under
# /usr, with stripped programs and compressed manual pages, plus the Debian
# copyright file and changelog from packaging/debian/. Its Depends field is
# worked out from the programs' libraries by dpkg-shlibdeps. DEBFULLNAME and
# DEBEMAIL, when both are set, name the maintainer instead of the one in
# packaging/debian/control. Needs dpkg-dev (scripts/setup.sh --tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=""
out=""

# The comment at the top, from its first line to the code.
usage() { sed -n '/^# Builds the Debian package/,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case $1 in
    --build-dir) build=${2:?--build-dir needs a folder}; shift 2 ;;
    --output) out=${2:?--output needs a folder}; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "package.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
done

for tool in cmake dpkg-deb dpkg-shlibdeps dpkg-gencontrol dpkg-parsechangelog strip gzip; do
  command -v "$tool" >/dev/null || {
    echo "package.sh: $tool is missing (scripts/setup.sh --tests installs it)" >&2; exit 1; }
done

# The package version is the program's version, and the changelog must have
# an entry for it.
version=$(sed -n 's/^project(Plexora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
changelog_version=$(dpkg-parsechangelog -l "$root/packaging/debian/changelog" -SVersion)
if [ -z "$version" ] || [ "$version" != "$changelog_version" ]; then
  echo "package.sh: CMakeLists.txt has version '$version', packaging/debian/changelog '$changelog_version':" >&2
  echo "add a changelog entry for the new version" >&2
  exit 1
fi
# Reproducible time stamps: the date of the latest changelog entry.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/packaging/debian/changelog" -STimestamp)
export SOURCE_DATE_EPOCH

if [ -z "$build" ]; then
  build=$root/build-deb
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
  cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
  ldflags=$(dpkg-buildflags --get LDFLAGS)
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  generator=()
  [ -f "$build/CMakeCache.txt" ] || ! command -v ninja >/dev/null || generator=(-G Ninja)
  cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_C_FLAGS=$cflags" "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    -DCMAKE_INSTALL_PREFIX=/usr -DPLEXORA_TESTS=OFF -DPLEXORA_BENCH=OFF -DPLEXORA_FUZZ=OFF >/dev/null
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
fi
build=$(cd "$build" && pwd)
[ -n "$out" ] || out=$build
mkdir -p "$out"
out=$(cd "$out" && pwd)

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=$out/plexora_${version}_${arch}.deb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
umask 022

# What `cmake --install` puts under /usr.
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null

# Debian's layout: stripped programs, compressed manual pages, the copyright
# file and changelog beside the user manual, the manual's doc-base entry.
for program in "$stage"/usr/bin/*; do
  strip --remove-section=.comment --remove-section=.note "$program"
done
find "$stage/usr/share/man" -type f -name '*.[1-9]' -exec gzip -9n {} +
doc=$stage/usr/share/doc/plexora
mkdir -p "$doc"
install -m 0644 "$root/packaging/debian/copyright" "$doc/copyright"
gzip -9nc "$root/packaging/debian/changelog" > "$doc/changelog.gz"
# The manual in doc-base's catalogue of documentation.
install -D -m 0644 "$root/packaging/debian/plexora.doc-base" "$stage/usr/share/doc-base/plexora-manual"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage"/usr/bin/*

# The control file, from packaging/debian/control with the libraries' packages
# filled in.
mkdir -p "$work/src/debian" "$stage/DEBIAN"
cp "$root/packaging/debian/control" "$root/packaging/debian/changelog" "$work/src/debian/"
maintainer=()
if [ -n "${DEBFULLNAME:-}" ] && [ -n "${DEBEMAIL:-}" ]; then
  maintainer=("-DMaintainer=$DEBFULLNAME <$DEBEMAIL>")
fi
(
  cd "$work/src"
  dpkg-shlibdeps -Tdebian/substvars "$stage"/usr/bin/*
  dpkg-gencontrol -pplexora -P"$stage" -Tdebian/substvars -fdebian/files "${maintainer[@]}"
)
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
find "$stage" -newermt "@$SOURCE_DATE_EPOCH" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

rm -f "$deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
