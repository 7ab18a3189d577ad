#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and GUI
# tests, the core again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a bounded fuzzing run of the .knot reader.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
jobs=$(nproc 2>/dev/null || echo 2)

echo "== Tests"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== Core under AddressSanitizer and UndefinedBehaviorSanitizer"
san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLEXORA_CORE_ONLY=ON -DPLEXORA_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" > build-asan-configure.log 2>&1 || {
  cat build-asan-configure.log; exit 1; }
rm -f build-asan-configure.log
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs")

echo "== Fuzzing the .knot reader"
runs=${PLEXORA_FUZZ_RUNS:-200000}
mkdir -p build-asan/fuzz-corpus
cp tests/data/*.knot build-asan/fuzz-corpus/ 2>/dev/null || true
build-asan/bin/fuzz_knotfile -runs="$runs" -max_len=1100 -seed=1 -print_final_stats=1 build-asan/fuzz-corpus \
  > build-asan/fuzz.log 2>&1 || { tail -50 build-asan/fuzz.log; echo "fuzzing found a fault"; exit 1; }
grep -E "^stat::number_of_executed_units" build-asan/fuzz.log || true
echo "fuzz: $runs inputs, no fault"
