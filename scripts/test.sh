#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: the unit and GUI
# tests with the checks of the tree (the format check of every C++ source
# among them, as the CTest test format_check); the unit and GUI tests again
# with every target built under AddressSanitizer and
# UndefinedBehaviorSanitizer; and each fuzz target for a fixed time from the
# committed seed corpus (PLEXORA_FUZZ_SECONDS, default 25). Ends with one
# line "N passed, N failed" over both test runs; the exit status is non-zero
# when any test, build or fuzz run failed.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${PLEXORA_FUZZ_SECONDS:-25}
passed=0
failed=0
status=0

summary() {
  echo "$passed passed, $failed failed"
}

# Runs CTest in build folder $1 and adds its counts to the totals.
run_ctest() {
  local dir=$1 log=$1/ctest-summary.log rc
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300) 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  local line total bad skipped
  line=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$log" | tail -1)
  if [ -n "$line" ]; then
    bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.*failed out of ([0-9]+).*/\1/' <<<"$line")
    # Skipped tests (a check that cannot run in this build) count neither way.
    skipped=$(grep -cE "^\s+[0-9]+ - .*\(Skipped\)$" "$log")
    passed=$((passed + total - bad - skipped))
    failed=$((failed + bad))
  elif [ "$rc" -ne 0 ]; then
    # CTest itself failed (no tests found, a broken build tree): one failure.
    failed=$((failed + 1))
  fi
  [ "$rc" -eq 0 ] || status=1
}

if ! scripts/setup.sh --tests; then
  echo "the build failed"
  summary
  exit 1
fi

echo "== Tests"
run_ctest build

echo "== Every target under AddressSanitizer and UndefinedBehaviorSanitizer"
if scripts/sanitizer-build.sh; then
  source scripts/sanitizer-env.sh
  run_ctest build-asan
  echo "== Fuzzing, ${fuzz_seconds} s per target"
  scripts/fuzz.sh "$fuzz_seconds" --no-build || status=1
else
  echo "the sanitizer build failed"
  status=1
fi

summary
exit $status
