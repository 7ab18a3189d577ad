#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the Plexora editor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MSG'
Plexora is built (build/bin/plexora) but there is no display to show it on.
Start it from a desktop session, or run it in a virtual X server:
    xvfb-run -a build/bin/plexora
Without a display, build/bin/plexora-cli makes, edits and renders knots:
    build/bin/plexora-cli render --random -o knot.png
MSG
  exit 1
fi
exec build/bin/plexora "$@"
