#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each fuzz target for SECONDS seconds (default 300) from committed
# seeds: the .knot fixtures in tests/data/ for fuzz_knotfile, and
# fuzz/corpus/picture/ (a 40-byte header of choices before each .knot
# record) for fuzz_picture. The fuzzers work in a scratch copy
# (build-asan/fuzz-work/), so the committed seeds stay as they are and runs
# repeat; inputs that crash are kept there as crash-* files.
# Usage: scripts/fuzz.sh [SECONDS] [--no-build]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
case "$seconds" in ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] [--no-build]" >&2; exit 2;; esac
[ "${2:-}" = "--no-build" ] || scripts/sanitizer-build.sh
source scripts/sanitizer-env.sh

targets=(fuzz_knotfile fuzz_picture)
declare -A maxlen=([fuzz_knotfile]=1100 [fuzz_picture]=1100)
declare -A seeds=([fuzz_knotfile]="tests/data/*.knot" [fuzz_picture]="fuzz/corpus/picture/*")
work=build-asan/fuzz-work
rm -rf "$work"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/artifacts"
  # shellcheck disable=SC2086 # the pattern is meant to expand
  cp ${seeds[$t]} "$work/$t/corpus/"
  # One process per target, side by side: each takes one core.
  ( cd "$work/$t" && exec ../../bin/"$t" -max_total_time="$seconds" -max_len="${maxlen[$t]}" -seed=1 \
      -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=artifacts/ corpus \
      > fuzz.log 2>&1 ) &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -E "^stat::number_of_executed_units" "$work/$t/fuzz.log" | awk '{print $2}')
    cov=$(grep -E "^#[0-9]+.*cov:" "$work/$t/fuzz.log" | tail -1 | sed -E 's/.*cov: ([0-9]+).*/\1/')
    echo "fuzz: $t ran ${runs:-?} inputs in ${seconds} s (coverage ${cov:-?}), no fault"
  else
    tail -60 "$work/$t/fuzz.log"
    echo "fuzz: $t found a fault; the input is in $work/$t/artifacts/"
    status=1
  fi
done
exit $status
