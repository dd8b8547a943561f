#!/usr/bin/env bash
# Installs what building and running need, builds the three programs
# (vellamor, vellamor-convert, the pop-up client vellamor-popup) without the
# tests and benchmarks, and starts the program with the given options.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEL_TESTS=OFF -DVEL_BENCH=OFF >/dev/null
cmake --build build-run --target vellamor vellamor-convert vellamor-popup
exec ./build-run/vellamor "$@"
