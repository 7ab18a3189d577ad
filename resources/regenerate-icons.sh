#!/bin/sh
# Regenerates the hicolor PNGs of the application icon from icons/plexora.svg
# with Qt's SVG renderer. Needs a C++ compiler and the Qt 6 Svg development
# files; the PNGs are committed, so a normal build never runs this.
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
echo "regenerated: $*"
