#!/usr/bin/env bash
# Builds and runs every test: unit and scenario tests and the end-to-end tests
# in tmux (ctest), the same tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of every fuzz target.
# FUZZ_SECONDS sets the length of each fuzz run (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-5}
# The end-to-end tests wait for what the screen must show; a slow machine
# (two cores, the sanitizer build) only makes them wait longer.
export E2E_DEADLINE_SECONDS=${E2E_DEADLINE_SECONDS:-30}

echo "== build and test =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build and test =="
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEL_SANITIZE=ON -DVEL_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz targets, ${fuzz_seconds} s each =="
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEL_FUZZ=ON -DVEL_TESTS=OFF -DVEL_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
fuzz_failed=0
fuzz_passed=0
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/${name#fuzz_}"
  dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  if "$target" -max_total_time="$fuzz_seconds" -print_final_stats=0 "${dirs[@]}" >"build-fuzz/$name.log" 2>&1; then
    fuzz_passed=$((fuzz_passed + 1))
    echo "fuzz $name: ok"
  else
    fuzz_failed=$((fuzz_failed + 1))
    echo "fuzz $name: FAILED"
    tail -40 "build-fuzz/$name.log"
  fi
done
echo "fuzz: $fuzz_passed passed, $fuzz_failed failed"
[ "$fuzz_failed" -eq 0 ]
