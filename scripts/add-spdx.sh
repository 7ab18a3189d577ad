#!/usr/bin/env bash
# Puts the licence line "SPDX-License-Identifier: GPL-3.0-or-later" at the
# top of every source file that lacks it, in the file's own comment form:
# "//" for C and C++ (.cpp, .cc, .c, .h, .hpp, .h.in), "#" for CMake
# (CMakeLists.txt, .cmake), shell (.sh), Python (.py) and any other file that
# starts with "#!". The line is the first one, or the second after a "#!"
# line (and after a Python coding line). Test data, fuzz seeds and build
# folders are left alone.
#
#   scripts/add-spdx.sh [DIR]          add the line where it is missing
#   scripts/add-spdx.sh --check [DIR]  only list the files without it; fails if any
#
# DIR is the tree to treat (default: this repository). In a git work tree the
# files are the tracked ones and the new ones git does not ignore.
set -euo pipefail
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
root=${1:-$(dirname "$0")/..}
root=$(cd "$root" && pwd)
id="SPDX-License-Identifier: GPL-3.0-or-later"

list_files() {
  if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
    git -C "$root" ls-files -z --cached --others --exclude-standard
  else
    (cd "$root" && find . \( -name .git -o -path './build*' \) -prune -o -type f -print0) | sed -z 's|^\./||'
  fi
}

# The comment mark of a file's language, or nothing for a file that is not
# a source file.
comment_of() {
  case $1 in
    tests/data/* | fuzz/corpus/* | doc/tools/knots/*) return ;;
    *.cpp | *.cc | *.c | *.h | *.hpp | *.h.in) echo "//" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py) echo "#" ;;
    *) [ "$(head -c 2 "$root/$1")" = "#!" ] && echo "#" ;;
  esac
  return 0
}

# The number of lines the licence line goes after: a "#!" line and a Python
# coding line stay first.
lines_before() {
  local file=$1 n=0
  [ "$(head -c 2 "$file")" = "#!" ] && n=1
  if sed -n "$((n + 1))p" "$file" | grep -qE '^#.*coding[:=]'; then
    n=$((n + 1))
  fi
  echo $n
}

missing=0
while IFS= read -r -d '' file; do
  [ -f "$root/$file" ] && [ ! -L "$root/$file" ] || continue
  mark=$(comment_of "$file")
  [ -n "$mark" ] || continue
  path=$root/$file
  n=$(lines_before "$path")
  # Present: within the first lines, before the file's own text starts.
  if head -n $((n + 1)) "$path" | grep -qF "$id"; then
    continue
  fi
  if [ $check = 1 ]; then
    echo "no licence line: $file"
    missing=$((missing + 1))
    continue
  fi
  if [ "$n" = 0 ]; then
    sed -i "1i $mark $id" "$path"
    # An empty file gets the line too.
    [ -s "$path" ] || echo "$mark $id" > "$path"
  else
    sed -i "${n}a $mark $id" "$path"
  fi
  echo "added: $file"
done < <(list_files)

if [ $check = 1 ] && [ $missing -gt 0 ]; then
  echo "$missing source files lack the line '$id': run scripts/add-spdx.sh"
  exit 1
fi
exit 0
