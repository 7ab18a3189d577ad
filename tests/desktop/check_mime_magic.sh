#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a private shared-mime-info database from the system's own types and
# the .knot type, then asks GLib (gio info, what GNOME and xdg-mime read) for
# the type of a set of files: knots with and without their suffix, plain
# text, text that starts like a grid, an empty file and BMP pictures.
#   check_mime_magic.sh MIME_XML CLI DATA_DIR WORK_DIR
set -euo pipefail
mime_xml=$1 cli=$2 data=$3 work=$4
for tool in gio update-mime-database; do
  command -v "$tool" >/dev/null || {
    echo "missing tool $tool: scripts/setup.sh --tests installs it"; exit 1; }
done
rm -rf "$work"
mkdir -p "$work/share/mime/packages" "$work/home" "$work/files"
cp /usr/share/mime/packages/freedesktop.org.xml "$work/share/mime/packages/"
cp "$mime_xml" "$work/share/mime/packages/plexora.xml"
XDG_DATA_DIRS="$work/share" update-mime-database "$work/share/mime"

f=$work/files
knot=application/x-plexora-knot
cp "$data/default-11x11.knot" "$f/default.knot"
cp "$data/default-11x11.knot" "$f/default"
cp "$data/large-30x29.knot" "$f/large"
cp "$data/trailing-bytes.knot" "$f/trailing"
cp "$data/truncated-500.knot" "$f/truncated"
printf 'A line of plain text.\n' > "$f/text"
head -c 1020 /dev/zero | tr '\0' 'H' > "$f/letters"
: > "$f/empty"
"$cli" render "$data/default-11x11.knot" -o "$f/picture.bmp" >/dev/null
cp "$f/picture.bmp" "$f/picture"

# file, then the type expected ("!TYPE": anything but TYPE).
cases=(
  default.knot "$knot"
  default "$knot"
  large "$knot"
  trailing "$knot"
  truncated "!$knot"
  text text/plain
  letters text/plain
  empty "!$knot"
  picture.bmp image/bmp
  picture image/bmp
)
failed=0
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  name=${cases[i]} want=${cases[i + 1]}
  got=$(XDG_DATA_DIRS="$work/share" XDG_DATA_HOME="$work/home" \
        gio info -a standard::content-type "$f/$name" | sed -n 's/^ *standard::content-type: //p')
  if [[ $want == !* ]]; then
    [[ $got != "${want#!}" ]] && ok=1 || ok=0
  else
    [[ $got == "$want" ]] && ok=1 || ok=0
  fi
  if [ "$ok" = 1 ]; then
    echo "ok   $name: $got"
  else
    echo "FAIL $name: $got, expected $want"
    failed=1
  fi
done
rm -rf "$work"
exit $failed
