#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence-line script on a small tree of its own: --check fails and names
# every source file without the line, adding puts the line in each file's
# comment form (after "#!" and a Python coding line), leaves data files and
# files that have it alone, and a second run changes nothing.
#   check_add_spdx.sh SCRIPT WORK_DIR
set -euo pipefail
script=$1 work=$2
rm -rf "$work"
mkdir -p "$work/src/tests/data" "$work/src/sub"
cd "$work/src"
id="SPDX-License-Identifier: GPL-3.0-or-later"
printf '// A view.\n#include "a.h"\n' > view.cpp
printf '#pragma once\n' > sub/view.h
printf '#!/bin/sh\necho hi\n' > run.sh
printf '#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\nprint(1)\n' > tool.py
printf 'add_library(x a.cpp)\n' > sub/CMakeLists.txt
printf '#!/usr/bin/env bash\ntrue\n' > ci-run
printf '// %s\nint x;\n' "$id" > done.cpp
printf 'HVC\n' > tests/data/grid.cpp
printf 'Just a note.\n' > notes.txt
chmod +x run.sh ci-run

failed=0
fail() {
  echo "FAIL $*"
  failed=1
}
if "$script" --check "$work/src" > check.log; then
  fail "--check passed with files lacking the line"
fi
cat check.log
for file in view.cpp sub/view.h run.sh tool.py sub/CMakeLists.txt ci-run; do
  grep -qxF "no licence line: $file" check.log || fail "--check did not name $file"
done
for file in done.cpp tests/data/grid.cpp notes.txt; do
  ! grep -qF "$file" check.log || fail "--check named $file"
done

rm check.log
"$script" "$work/src" > /dev/null
expect() {
  local file=$1 want=$2
  [ "$(cat "$file")" = "$(printf "$want")" ] || {
    fail "$file is now:"
    cat "$file"
  }
}
expect view.cpp "// $id\n// A view.\n#include \"a.h\""
expect sub/view.h "// $id\n#pragma once"
expect run.sh "#!/bin/sh\n# $id\necho hi"
expect tool.py "#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\n# $id\nprint(1)"
expect sub/CMakeLists.txt "# $id\nadd_library(x a.cpp)"
expect ci-run "#!/usr/bin/env bash\n# $id\ntrue"
expect done.cpp "// $id\nint x;"
expect tests/data/grid.cpp "HVC"
expect notes.txt "Just a note."
[ -x run.sh ] && [ -x ci-run ] || fail "a script lost its executable bit"
"$script" --check "$work/src" || fail "--check fails after adding"
[ -z "$("$script" "$work/src")" ] || fail "a second run changed files"
cd /
rm -rf "$work"
exit $failed
