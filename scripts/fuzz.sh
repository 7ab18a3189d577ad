#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each fuzz target for SECONDS seconds (default 300) from committed
# seeds: the .knot fixtures in tests/data/ for fuzz_knotfile, and
# fuzz/corpus/picture/ (a 40-byte header of choices before each .knot
# record) for fuzz_picture. The fuzzers work in a scratch copy
# (build-asan/fuzz-work/), so the committed seeds stay as they are and runs
# repeat; inputs that crash are kept there as crash-* files.
#
# --workers N runs N fuzzers side by side on each target (default 1), each
# from its own random seed, all sharing the target's corpus: new inputs one
# worker finds are picked up by the others. Each worker takes one core.
# Usage: scripts/fuzz.sh [SECONDS] [--workers N] [--no-build]
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: scripts/fuzz.sh [SECONDS] [--workers N] [--no-build]" >&2
  exit 2
}
seconds=300
workers=1
build=1
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  seconds=$1
  shift
fi
while [ $# -gt 0 ]; do
  case "$1" in
    --workers)
      [ $# -ge 2 ] || usage
      workers=$2
      shift 2
      ;;
    --no-build)
      build=0
      shift
      ;;
    *) usage ;;
  esac
done
case "$seconds" in ''|*[!0-9]*) usage;; esac
case "$workers" in ''|*[!0-9]*|0) usage;; esac
[ "$build" -eq 0 ] || scripts/sanitizer-build.sh
source scripts/sanitizer-env.sh

targets=(fuzz_knotfile fuzz_picture)
declare -A maxlen=([fuzz_knotfile]=1100 [fuzz_picture]=1100)
declare -A seeds=([fuzz_knotfile]="tests/data/*.knot" [fuzz_picture]="fuzz/corpus/picture/*")
work=build-asan/fuzz-work
rm -rf "$work"
pids=()
names=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/artifacts"
  # shellcheck disable=SC2086 # the pattern is meant to expand
  cp ${seeds[$t]} "$work/$t/corpus/"
  for ((w = 1; w <= workers; w++)); do
    # One worker alone keeps the names the single run always had.
    if [ "$workers" -eq 1 ]; then log=fuzz.log; else log=fuzz-$w.log; fi
    ( cd "$work/$t" && exec ../../bin/"$t" -max_total_time="$seconds" -max_len="${maxlen[$t]}" -seed="$w" \
        -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=artifacts/ corpus \
        > "$log" 2>&1 ) &
    pids+=($!)
    names+=("$t $log")
  done
done
status=0
for i in "${!pids[@]}"; do
  read -r t log <<<"${names[$i]}"
  label=$t
  [ "$workers" -eq 1 ] || label="$t (worker ${log//[!0-9]/})"
  if wait "${pids[$i]}"; then
    runs=$(grep -E "^stat::number_of_executed_units" "$work/$t/$log" | awk '{print $2}')
    cov=$(grep -E "^#[0-9]+.*cov:" "$work/$t/$log" | tail -1 | sed -E 's/.*cov: ([0-9]+).*/\1/')
    echo "fuzz: $label ran ${runs:-?} inputs in ${seconds} s (coverage ${cov:-?}), no fault"
  else
    tail -60 "$work/$t/$log"
    echo "fuzz: $label found a fault; the input is in $work/$t/artifacts/"
    status=1
  fi
done
exit $status
