#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the C++ sources against .clang-format (clang-format 14) without
# changing them; exits non-zero when any would change.
#
#   scripts/check-format.sh              every tracked .cpp and .h file
#   scripts/check-format.sh FILE...      the files given
#   scripts/check-format.sh --changed [BASE]
#                                        only the lines changed since BASE
#                                        (default main), committed or not
#
# The test command checks the whole tree (the CTest test format_check);
# --changed is for a branch's own lines. To fix what it reports:
# `clang-format -i FILE`, or for the changed lines only `git add` the files
# (git clang-format refuses unstaged changes and skips untracked files),
# then `git clang-format BASE`, which rewrites them in the working tree.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format > /dev/null || {
  echo "clang-format is not installed (apt-get install clang-format)" >&2; exit 2; }

is_source() { case "$1" in *.cpp|*.h) return 0;; *) return 1;; esac; }

failed=0
checked=0
check() { # FILE [--lines=A:B ...]
  checked=$((checked + 1))
  if ! clang-format --dry-run -Werror "$@"; then
    failed=$((failed + 1))
  fi
}

if [ "${1:-}" = "--changed" ]; then
  base=${2:-main}
  git rev-parse --verify -q "$base^{commit}" > /dev/null || { echo "no such commit: $base" >&2; exit 2; }
  # Changes since the point where this branch left BASE, plus uncommitted ones.
  from=$(git merge-base "$base" HEAD)
  while IFS= read -r f; do
    if ! is_source "$f" || [ ! -f "$f" ]; then continue; fi
    ranges=()
    while IFS= read -r hunk; do
      # "@@ -a,b +c,d @@": new lines c .. c+d-1 (d = 0 for a pure deletion).
      added=${hunk#*+}; added=${added%% *}
      start=${added%,*}; count=1
      [ "$added" != "$start" ] && count=${added#*,}
      [ "$count" -gt 0 ] && ranges+=("--lines=$start:$((start + count - 1))")
    done < <(git diff -U0 "$from" -- "$f" | grep '^@@')
    if [ ${#ranges[@]} -gt 0 ]; then check "${ranges[@]}" "$f"; fi
  done < <(git diff --name-only --diff-filter=d "$from")
  # New files that git does not track yet are new throughout.
  while IFS= read -r f; do
    if is_source "$f"; then check "$f"; fi
  done < <(git ls-files --others --exclude-standard)
elif [ $# -gt 0 ]; then
  for f in "$@"; do check "$f"; done
else
  while IFS= read -r f; do check "$f"; done < <(git ls-files '*.cpp' '*.h')
fi

if [ "$failed" -gt 0 ]; then
  echo "format: $failed of $checked files need clang-format" >&2
  exit 1
fi
echo "format: $checked files checked, all formatted"
