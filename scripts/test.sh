#!/usr/bin/env bash
# Builds and runs every test: unit and scenario tests and the end-to-end
# tests in tmux (ctest), the same tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Debian package built as distributions
# link it (against the shared libraries), and a short run of every fuzz
# target. Every stage runs even when one before it failed; the end
# shows one line per stage (passed or failed, its time, ctest's own summary
# where it ran), and the exit status is not 0 when any stage failed.
# FUZZ_SECONDS sets the length of each fuzz run (default 5).
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Most of the end-to-end and interop tests wait on a screen or a server:
# twice as many tests as cores keeps the cores busy meanwhile.
test_jobs=$((2 * jobs))
fuzz_seconds=${FUZZ_SECONDS:-5}
# The end-to-end tests wait for what the screen must show; a slow machine
# (two cores, the sanitizer build) only makes them wait longer.
export E2E_DEADLINE_SECONDS=${E2E_DEADLINE_SECONDS:-30}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

summary=()
failed=0
# note_stage NAME STATUS START [HOW]: its line for the summary.
note_stage() {
  local name=$1 status=$2 start=$3 how=${4:-} detail=""
  if [ -s "$logs/detail" ]; then detail=": $(cat "$logs/detail")"; fi
  rm -f "$logs/detail"
  if [ "$status" -eq 0 ]; then
    summary+=("$name: passed ($((SECONDS - start)) s$how)$detail")
  else
    summary+=("$name: FAILED ($((SECONDS - start)) s$how)$detail")
    failed=1
  fi
}
# run_stage NAME COMMAND...: runs it, notes passed or failed and the time.
run_stage() {
  local name=$1 start status
  shift
  echo "== $name =="
  start=$SECONDS
  "$@"
  status=$?
  note_stage "$name" "$status" "$start"
}

# A build that the next test stage does not use runs beside that stage, at
# the lowest priority: those tests mostly wait on screens and servers, and
# the build takes what the cores have left; the tests get the cores
# whenever they want them. When the test stage ends the build gets its
# normal priority back (where the user may raise it again) and is waited
# for; its output is shown then.
# start_beside NAME COMMAND...
start_beside() {
  beside_name=$1
  shift
  echo "== $beside_name: started beside the next stage =="
  beside_start=$SECONDS
  (renice -n 19 -p "$BASHPID" >/dev/null && "$@") >"$logs/beside" 2>&1 &
  beside_pid=$!
}
# renice_tree PRIORITY PID: the process and every process under it; a
# parent first, so that what it starts meanwhile inherits the priority.
renice_tree() {
  local child
  renice -n "$1" -p "$2" >/dev/null 2>&1
  for child in $(pgrep -P "$2"); do renice_tree "$1" "$child"; done
}
join_beside() {
  local status beside_seconds=$((SECONDS - beside_start))
  renice_tree 0 "$beside_pid"
  echo "== $beside_name =="
  wait "$beside_pid"
  status=$?
  cat "$logs/beside"
  note_stage "$beside_name" "$status" "$beside_start" ", $beside_seconds s of it beside the tests"
}

# ctest with its output shown, its summary line kept for the end.
run_ctest() {
  local dir=$1 status
  shift
  env "$@" ctest --test-dir "$dir" --output-on-failure -j "$test_jobs" 2>&1 | tee "$logs/ctest"
  status=${PIPESTATUS[0]}
  grep -E '^[0-9]+% tests passed' "$logs/ctest" | tail -1 >"$logs/detail"
  return "$status"
}

build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && cmake --build build -j "$jobs"
}

sanitizer_build() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEL_SANITIZE=ON -DVEL_BENCH=OFF >/dev/null &&
    cmake --build build-asan -j "$jobs"
}

# The package holds programs linked against the shared libraries, as Debian
# wants them: the build's own objects linked a second time so
# (build/shared/), which install and cpack then take.
package_build() {
  cmake -S . -B build -DVEL_SHARED_PROGRAMS=ON >/dev/null && cmake --build build -j "$jobs" --target shared_programs
}
package_test() { bash tests/package/test_deb_package.sh build cpack; }

fuzz_build() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVEL_FUZZ=ON -DVEL_TESTS=OFF -DVEL_BENCH=OFF >/dev/null && cmake --build build-fuzz -j "$jobs" --target fuzz/all
}

fuzz_passed=0
fuzz_failed=0
# fuzz_one TARGET: one fuzz run on its corpus and seeds; the log and the
# exit status go beside the target's build (build-fuzz/NAME.log, .status).
fuzz_one() {
  local target=$1 name corpus seeds
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/${name#fuzz_}"
  local dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  "$target" -max_total_time="$fuzz_seconds" -print_final_stats=0 "${dirs[@]}" >"build-fuzz/$name.log" 2>&1
  echo $? >"build-fuzz/$name.status"
}
# One fuzz target per core at a time (a run is one process on one core),
# each as long as before; the results are told in the targets' order.
fuzz_runs() {
  local target name running=0 targets=()
  for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    targets+=("$target")
    rm -f "build-fuzz/$(basename "$target").status"
    if [ "$running" -ge "$jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
    fuzz_one "$target" &
    running=$((running + 1))
  done
  wait
  for target in "${targets[@]}"; do
    name=$(basename "$target")
    if [ "$(cat "build-fuzz/$name.status" 2>/dev/null)" = 0 ]; then
      fuzz_passed=$((fuzz_passed + 1))
      echo "fuzz $name: ok"
    else
      fuzz_failed=$((fuzz_failed + 1))
      echo "fuzz $name: FAILED"
      tail -40 "build-fuzz/$name.log"
    fi
  done
  # No target built is a failure too.
  [ "$fuzz_failed" -eq 0 ] && [ "$fuzz_passed" -gt 0 ]
}

run_stage "packages" bash scripts/deps.sh test
run_stage "build" build
start_beside "sanitizer build" sanitizer_build
run_stage "tests" run_ctest build
join_beside
run_stage "package build" package_build
run_stage "package test" package_test
start_beside "fuzz build" fuzz_build
run_stage "sanitizer tests" run_ctest build-asan ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1
join_beside
run_stage "fuzz runs" fuzz_runs

echo "== summary =="
printf '%s\n' "${summary[@]}"
echo "fuzz: $fuzz_passed passed, $fuzz_failed failed"
exit "$failed"
