#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the committed bitmaps from their SVG sources with Qt's SVG
# renderer: the hicolor PNGs of the application icon and of the .knot file
# type's icon, and the start-up picture, which carries the version from the
# top-level CMakeLists.txt.
# Needs a C++ compiler and the Qt 6 Svg development files; a normal build
# never runs this. The splash panel's paths are made by tools/splashknot.py
# and pasted into images/splash.svg by hand when the plait changes.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2046  # pkg-config prints several words on purpose
c++ -std=c++17 -O1 -fPIC "$here/tools/svgtopng.cpp" -o "$work/svgtopng" \
    $(pkg-config --cflags --libs Qt6Svg Qt6Gui)

export QT_QPA_PLATFORM=offscreen
mkdir -p -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

set --
for size in 16 32 48 64 128 256; do
    dir="$here/icons/hicolor/${size}x${size}/apps"
    mkdir -p "$dir"
    set -- "$@" "$size" "$dir/plexora.png"
done
"$work/svgtopng" "$here/icons/plexora.svg" "$@"

set --
for size in 16 22 24 32 48 64 128 256; do
    dir="$here/icons/hicolor/${size}x${size}/mimetypes"
    mkdir -p "$dir"
    set -- "$@" "$size" "$dir/application-x-plexora-knot.png"
done
"$work/svgtopng" "$here/icons/application-x-plexora-knot.svg" "$@"

version=$(sed -n 's/^project(Plexora VERSION \([0-9.]*\).*/\1/p' "$here/../CMakeLists.txt")
if [ -z "$version" ]; then
    echo "regenerate-artwork: no version found in CMakeLists.txt" >&2
    exit 1
fi
sed "s/@VERSION@/$version/" "$here/images/splash.svg" > "$work/splash.svg"
"$work/svgtopng" "$work/splash.svg" 520 "$here/images/splash.png"
echo "regenerated the application and file type icon PNGs and images/splash.png (version $version)"
