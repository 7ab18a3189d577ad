#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the programs of a build folder, then checks
# its control fields (dpkg-deb --info) and its file list: everything that
# `cmake --install` installs under /usr is there (manual pages compressed),
# plus the Debian copyright file, changelog and doc-base entry, and nothing
# else; every file belongs to root and only the programs are executable. The
# package is left in WORK for lintian.
#   check_package.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -euo pipefail
source=$1 build=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() {
  echo "FAIL $*"
  failed=1
}

deb=$("$source/scripts/package.sh" --build-dir "$build" --output "$work")
version=$(sed -n 's/^project(Plexora VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ "$(basename "$deb")" = "plexora_${version}_amd64.deb" ] || fail "package name $(basename "$deb")"

# Control fields.
dpkg-deb --info "$deb" > "$work/info.txt"
cat "$work/info.txt"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = plexora ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
[ "$(field Installed-Size)" -gt 0 ] || fail "Installed-Size: $(field Installed-Size)"
# Depends names the packages of the libraries the programs link.
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6svg6 \
  libjpeg62-turbo libpng16-16 libpolyclipping22 libdxflib3; do
  [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
    fail "Depends lacks $library: $depends"
done
[[ $depends != *'${'* ]] || fail "Depends has an unfilled variable: $depends"

# The file list against the install rules.
dpkg-deb --contents "$deb" > "$work/contents.txt"
awk '$1 !~ /^d/ {print $6}' "$work/contents.txt" | sed 's|^\./||' | LC_ALL=C sort > "$work/packaged.txt"
DESTDIR="$work/install" cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/install" && find . -type f -o -type l) | sed 's|^\./||' |
  sed -E 's|^(usr/share/man/man[1-9]/.*\.[1-9])$|\1.gz|' > "$work/expected.txt"
printf '%s\n' usr/share/doc/plexora/copyright usr/share/doc/plexora/changelog.gz \
  usr/share/doc-base/plexora-manual >> "$work/expected.txt"
LC_ALL=C sort -o "$work/expected.txt" "$work/expected.txt"
if ! diff -u "$work/expected.txt" "$work/packaged.txt" > "$work/contents.diff"; then
  fail "the package's files differ from the install rules (- missing, + extra):"
  cat "$work/contents.diff"
fi
# What a desktop needs, whatever the install rules say.
for file in usr/bin/plexora usr/bin/plexora-cli usr/share/applications/plexora.desktop \
  usr/share/mime/packages/plexora.xml usr/share/thumbnailers/plexora.thumbnailer \
  usr/share/metainfo/org.plexora.Plexora.metainfo.xml \
  usr/share/man/man1/plexora.1.gz usr/share/man/man1/plexora-cli.1.gz \
  usr/share/icons/hicolor/scalable/apps/plexora.svg usr/share/icons/hicolor/48x48/apps/plexora.png \
  usr/share/icons/hicolor/scalable/mimetypes/application-x-plexora-knot.svg \
  usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/mimetypes/application-x-plexora-knot.png \
  usr/share/doc/plexora/manual/index.html usr/share/doc/plexora/copyright; do
  grep -qxF "$file" "$work/packaged.txt" || fail "not in the package: $file"
done
# Owners and modes.
awk '$2 != "root/root" {print "FAIL owner " $2 ": " $6; bad = 1} END {exit bad}' "$work/contents.txt" || failed=1
awk '$1 ~ /^-/ && $1 ~ /x/ && $6 !~ /^\.\/usr\/bin\// {print "FAIL executable: " $6; bad = 1}
     $1 ~ /^-/ && $6 ~ /^\.\/usr\/bin\// && $1 != "-rwxr-xr-x" {print "FAIL mode " $1 ": " $6; bad = 1}
     END {exit bad}' "$work/contents.txt" || failed=1
# The copyright file is machine-readable and names the licence.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/plexora/copyright > "$work/copyright"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$work/copyright" ||
  fail "copyright: no Format line"
grep -q '^License: GPL-3+$' "$work/copyright" || fail "copyright: no GPL-3+ licence"

[ "$failed" = 0 ] && echo "package $(basename "$deb"): control fields and $(wc -l < "$work/packaged.txt") files as expected"
exit $failed
