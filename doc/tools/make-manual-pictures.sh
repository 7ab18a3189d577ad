#!/usr/bin/env bash
# Makes every picture of the user manual (doc/manual/images/) from the fixed
# knots in doc/tools/knots/: knots and transformations with plexora-cli
# render, the editor's windows and dialogs as screenshots under Xvfb with
# xshot. Run it after a build whenever the drawing or a window changes, and
# commit the pictures it writes.
#
#   doc/tools/make-manual-pictures.sh [BUILD_DIR]      (default: build)
#
# Pictures are written without time stamps, so only a real change shows
# in git; a text caret caught in mid-blink can still differ from one run
# to the next.
#
# Needs: xshot on PATH (or XSHOT=/path/to/xshot), which needs xvfb xdotool
# imagemagick and openbox.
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
"$cli" edit "$mirror" -o "$tmp/crossings.knot" crossings:5x4
"$cli" render "$tmp/crossings.knot" -o "$out/crossings-5x4.png" --frame 200x160 --start 1,1

# The editor under Xvfb. The screen is small and fixed, so the windows
# always open at the same places. Menus are opened from the keyboard (the
# Knot menu has no mnemonic: it is reached from Help with the Right key);
# toolbar clicks are relative to the position xdotool reports for the main
# window, which lies 48 pixels below its top edge under openbox.
shoot() { # NAME CROP STEPS: one session, one picture cropped to WxH+X+Y
  local name=$1 crop=$2 steps=$3
  "$xshot" --size 800x600 --name '^Plexora' --out "$tmp/$name" --steps "sleep 1.5; $steps; sleep 1; shot s.png" \
    -- "$editor" -Embedding "$sample" > /dev/null
  convert "$tmp/$name/s.png" -crop "$crop" +repage -strip "$out/$name.png"
}
shoot_dialog() { # NAME STEPS: the window in front (the dialog), with its frame
  local name=$1 steps=$2
  mkdir -p "$tmp/$name"
  "$xshot" --size 800x600 --name '^Plexora' --out "$tmp/$name" \
    --steps "sleep 1.5; $steps; sleep 1; run import -frame -window \$(xdotool getactivewindow) $tmp/$name/w.png" \
    -- "$editor" -Embedding "$sample" > /dev/null
  convert "$tmp/$name/w.png" -strip "$out/$name.png"
}
down() { local keys=""; for _ in $(seq "$1"); do keys="$keys; key Down"; done; echo "$keys"; }
knot_item() { echo "key alt+h; key Right$(down "$1"); key Return"; } # 0 = the first item
shoot main-window 560x440+0+0 "sleep 0.1"
shoot popup-menu 560x440+0+0 "click 200 200 3"
shoot knot-menu 560x440+0+0 "key alt+h; key Right"
shoot file-menu 560x440+0+0 "key alt+f"
shoot_dialog dialog-crossings "click 294 8"
shoot_dialog dialog-image-size "click 265 8"
shoot_dialog dialog-band-colors "click 323 8"
shoot_dialog dialog-thickness "$(knot_item 5)"
shoot_dialog dialog-transform "$(knot_item 10)"
shoot_dialog dialog-print-size "key alt+f; key v"
shoot_dialog help-window "key F1"
echo "make-manual-pictures: pictures in $out"
