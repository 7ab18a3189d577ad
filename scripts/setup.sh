#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Plexora needs (Debian 12 packages) when it is missing, then
# configures and builds into build/. Usage: scripts/setup.sh [--tests] [--gui]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config
          qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins libx11-dev
          libjpeg62-turbo-dev libpng-dev libpolyclipping-dev libdxflib-dev fonts-dejavu-core
          libgtest-dev libgmock-dev googletest libbenchmark-dev)
for option in "$@"; do
  case "$option" in
    --tests)
      # Sanitizer and fuzzing builds, the format check, the tools the tests read
      # pictures with, the checkers of the desktop entry, AppStream entry and
      # manual pages, Qt's platform headers (a GUI test queues input as a
      # display does), the MIME database tools and GLib's gio that the file
      # type test asks, the Debian package build and its checker, strace
      # (faults injected into a running program), and the readers of the files
      # for making things.
      packages+=(clang libclang-rt-14-dev clang-format libjpeg-turbo-progs imagemagick poppler-utils librsvg2-bin
                 desktop-file-utils appstream groff-base man-db qt6-base-private-dev
                 shared-mime-info libglib2.0-bin dpkg-dev lintian strace
                 python3-shapely python3-ezdxf python3-numpy admesh) ;;
    --gui)
      # Driving the editor in a private X server (scripts/soak.sh): the
      # server, a window manager for focus, input, screenshots and the
      # readers of the exported pictures.
      packages+=(xvfb xauth xdotool openbox x11-utils procps imagemagick librsvg2-bin) ;;
    *) echo "Usage: scripts/setup.sh [--tests] [--gui]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > build-configure.log 2>&1 || {
  cat build-configure.log; exit 1; }
rm -f build-configure.log
cmake --build build -j "$jobs"
