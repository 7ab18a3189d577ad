#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes every picture of the user manual (doc/manual/images/) from the fixed
# knots in doc/tools/knots/: knots and transformations with plexora-cli
# render, the shapes for making things with plexora-cli cut, the editor's
# windows and dialogs as screenshots under Xvfb with xshot. Run it after a build whenever the drawing or a window changes, and
# commit the pictures it writes.
#
#   doc/tools/make-manual-pictures.sh [BUILD_DIR]      (default: build)
#
# Pictures are written without time stamps, so mostly only a real change
# shows in git; the clock in the main window's status bar and a text caret
# caught in mid-blink differ from one run to the next.
#
# Needs: xshot on PATH (or XSHOT=/path/to/xshot), which needs xvfb xdotool
# imagemagick and openbox; rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cli=$build/bin/plexora-cli
editor=$build/bin/plexora
xshot=${XSHOT:-xshot}
knots=doc/tools/knots
out=doc/manual/images
for tool in "$cli" "$editor"; do
  [ -x "$tool" ] || { echo "make-manual-pictures: build first ($tool is missing)" >&2; exit 1; }
done
command -v "$xshot" >/dev/null || { echo "make-manual-pictures: xshot not found (set XSHOT)" >&2; exit 1; }
command -v convert >/dev/null || { echo "make-manual-pictures: ImageMagick's convert is missing" >&2; exit 1; }
command -v rsvg-convert >/dev/null || { echo "make-manual-pictures: rsvg-convert (librsvg2-bin) is missing" >&2; exit 1; }
mkdir -p "$out"
# A fixed folder, as the File menu's recent-file entry shows its path; the
# editor's settings go there too, never to the user's own.
tmp=/tmp/plexora-manual-pictures
rm -rf "$tmp"
mkdir -p "$tmp/config"
trap 'rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/config

# Knots drawn by the command-line tool. The file does not hold the vertex
# the trace starts from, and that decides which band gets which colour, so
# every picture starts its trace at the same vertex.
cp "$knots"/*.knot "$tmp/"
sample=$tmp/sample.knot
mirror=$tmp/mirror.knot
"$cli" render "$sample" -o "$out/knot-plain.png" --frame 240x240 --start 1,1
for t in elliptic polar-exp polar-linear; do
  "$cli" render "$sample" -o "$out/transform-$t.png" --frame 240x240 --start 1,1 --transform "$t"
done
"$cli" render "$sample" -o "$out/style-curved.png" --frame 240x240 --start 1,1 --style curved
# A few crossings of both styles drawn eight times as large, side by side.
for s in classic curved; do
  "$cli" render "$sample" -o "$tmp/large-$s.png" --frame 1920x1920 --start 1,1 --style "$s" --smooth
  convert "$tmp/large-$s.png" -crop 320x320+640+640 +repage "$tmp/crossing-$s.png"
done
convert "$tmp/crossing-classic.png" "$tmp/crossing-curved.png" -background white -splice 8x0 +append -chop 8x0 +repage \
  "$out/style-crossings-8x.png"
"$cli" render "$sample" -o "$out/thickness-thin.png" --frame 200x200 --start 1,1 --thickness 0.6
"$cli" render "$sample" -o "$out/thickness-thick.png" --frame 200x200 --start 1,1 --thickness 1.5
"$cli" render "$mirror" -o "$out/mirror-before.png" --frame 200x200 --start 1,1
for m in tb lr all; do
  "$cli" edit "$mirror" -o "$tmp/$m.knot" "$m"
  "$cli" render "$tmp/$m.knot" -o "$out/mirror-$m.png" --frame 200x200 --start 1,1
done
# One vertex changed by hand (the crossing nearest the middle of the frame
# made Horizontal), before and after, with a ring around the place that
# changed, found by comparing the two pictures.
"$cli" render "$mirror" -o "$tmp/edit-before.png" --frame 200x200 --start 1,1
"$cli" edit "$mirror" -o "$tmp/set.knot" set:h@166,166
"$cli" render "$tmp/set.knot" -o "$tmp/edit-after.png" --frame 200x200 --start 1,1
compare "$tmp/edit-before.png" "$tmp/edit-after.png" -compose src -highlight-color white \
  -lowlight-color black "$tmp/edit-diff.png" 2> /dev/null || true
read -r w h x y < <(convert "$tmp/edit-diff.png" -trim -format '%w %h %X %Y\n' info: | tr -d '+')
ring="circle $((x + w / 2)),$((y + h / 2)) $((x + w / 2)),$((y + h / 2 + 20))"
for f in edit-before edit-after; do
  convert "$tmp/$f.png" -fill none -stroke red -strokewidth 2 -draw "$ring" -strip "$out/$f.png"
done
# Hard and smooth edges: a corner of the knot, enlarged so the pixels show.
for edge in crisp smooth; do
  flag=""; [ "$edge" = smooth ] && flag=--smooth
  "$cli" render "$sample" -o "$tmp/edges-$edge.png" --frame 240x240 --start 1,1 $flag
  convert "$tmp/edges-$edge.png" -crop 60x60+0+0 +repage -scale 300% -strip "$out/edges-$edge.png"
done
"$cli" edit "$mirror" -o "$tmp/crossings.knot" crossings:5x4
"$cli" render "$tmp/crossings.knot" -o "$out/crossings-5x4.png" --frame 200x160 --start 1,1
# Every template at its own size, shrunk to fit 240 x 240 (the tall margin
# to 240 high); the wreath also as the Polar Linear view shows it.
for knot in resources/templates/*.knot; do
  name=$(basename "$knot" .knot)
  "$cli" render "$knot" -o "$tmp/template-$name.png" --start 1,1 --smooth
  convert "$tmp/template-$name.png" -resize '240x240>' -strip "$out/template-$name.png"
done
"$cli" render resources/templates/wreath.knot -o "$tmp/wreath-polar.png" --start 1,1 --smooth --transform polar-linear
convert "$tmp/wreath-polar.png" -resize '240x240>' -strip "$out/template-wreath-polar.png"
# What Export for Cutting makes, a picture of each kind: the SVG files
# drawn on white by rsvg-convert, their hairlines widened to show at this
# size; the relief's 16-bit height map as 8-bit grey.
for kind in ribbons outline lattice; do
  "$cli" cut "$sample" -o "$tmp/cut-$kind.svg" --kind "$kind" --size 60mm
  sed 's/stroke-width="[0-9.]*"/stroke-width="0.3"/g' "$tmp/cut-$kind.svg" > "$tmp/cut-$kind-shown.svg"
  rsvg-convert -b white -w 240 "$tmp/cut-$kind-shown.svg" -o "$tmp/cut-$kind.png"
  convert "$tmp/cut-$kind.png" -strip "$out/cut-$kind.png"
done
"$cli" cut "$sample" -o "$tmp/cut-relief.png" --kind relief --resolution 240
convert "$tmp/cut-relief.png" -depth 8 -strip "$out/cut-relief.png"

# The editor under Xvfb. The screen is small and fixed, so the windows
# always open at the same places. Menus and dialogs are opened from the
# keyboard (the Knot menu has no mnemonic: it is reached from Help with the
# Right key); the one right click lands inside the knot window.
shoot() { # NAME STEPS [KNOT]: the main window, title bar included, after STEPS
  local name=$1 steps=$2 knot=${3:-$sample}
  mkdir -p "$tmp/$name"
  "$xshot" --size 800x600 --name '^Plexora' --out "$tmp/$name" \
    --steps "sleep 1.5; $steps; sleep 1; shot s.png; run xwininfo -id \$(xdotool search --onlyvisible --name '^Plexora -' | head -1) > $tmp/$name/window.txt" \
    -- "$editor" -Embedding "$knot" > /dev/null
  local x y w h
  x=$(sed -n 's/.*Absolute upper-left X: *//p' "$tmp/$name/window.txt")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' "$tmp/$name/window.txt")
  w=$(sed -n 's/^ *Width: *//p' "$tmp/$name/window.txt")
  h=$(sed -n 's/^ *Height: *//p' "$tmp/$name/window.txt")
  # The title bar above the inside; the status bar, whose clock changes
  # every second, is left out except in the pictures of the whole window
  # and of the band panel (whose band the status bar describes).
  local top=$((y - title)) height=$((h + title))
  [ "$name" = main-window ] || [ "$name" = bands-panel ] || height=$((height - status))
  convert "$tmp/$name/s.png" -crop "${w}x${height}+${x}+${top}" +repage -strip "$out/$name.png"
}
shoot_dialog() { # NAME STEPS: the window in front (the dialog), with its frame
  local name=$1 steps=$2
  mkdir -p "$tmp/$name"
  "$xshot" --size 800x600 --name '^Plexora' --out "$tmp/$name" \
    --steps "sleep 1.5; $steps; sleep 1; run import -frame -window \$(xdotool getactivewindow) $tmp/$name/w.png" \
    -- "$editor" -Embedding "$sample" > /dev/null
  convert "$tmp/$name/w.png" -strip "$out/$name.png"
}
title=20  # openbox's title bar
status=24 # the status bar
down() { local keys=""; for _ in $(seq "$1"); do keys="$keys; key Down"; done; echo "$keys"; }
knot_item() { echo "key alt+h; key Right$(down "$1"); key Return"; } # 0 = the first item
shoot main-window "sleep 0.1"
shoot popup-menu "click 200 200 3"
shoot knot-menu "key alt+h; key Right"
shoot file-menu "key alt+f"
shoot view-menu "key alt+v"
# The band panel beside a knot of five bands, one of them under the pointer.
"$cli" edit "$sample" -o "$tmp/bands.knot" all
shoot bands-panel "key alt+v; key Down; key Down; key Return; sleep 0.5; move 150 160; sleep 0.3; move 151 161" \
  "$tmp/bands.knot"
shoot_dialog dialog-crossings "$(knot_item 4)"
shoot_dialog dialog-image-size "$(knot_item 6)"
shoot_dialog dialog-band-colors "$(knot_item 0)"
shoot_dialog dialog-thickness "$(knot_item 5)"
shoot_dialog dialog-transform "$(knot_item 11)"
shoot_dialog dialog-random-knot "$(knot_item 14)"
shoot_dialog dialog-templates "key alt+f; key t"
shoot_dialog dialog-print-size "key alt+f; key v"
shoot_dialog dialog-cutting "key alt+f$(down 11); key Return; sleep 0.5"
shoot_dialog help-window "key F1"
# The Mirror Edits submenu (the Knot menu's eleventh item), and last of all
# a window with its crossing points marked and the pointer over the knot:
# the editor remembers that choice for every later window.
shoot mirror-edits-menu "key alt+h; key Right$(down 10); key Right"
shoot crossing-points "key alt+v$(down 8); key Return; move 150 190"
echo "make-manual-pictures: pictures in $out"
