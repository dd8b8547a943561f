#!/usr/bin/env bash
# Installs the Debian packages a task needs, when missing:
#   scripts/deps.sh build   what building and running the programs need
#   scripts/deps.sh test    that and what the tests, the sanitizer build,
#                           the fuzz targets and the package test need
set -euo pipefail
# lld places the functions a start runs together in the release link.
build=(cmake ninja-build g++ libncurses-dev lld)
# gtest and benchmark for the tests and benchmarks; clang and its run-time
# for the fuzz targets; tmux and ncurses-term for the end-to-end tests;
# python3 for the end-to-end comparison of screens with their colours;
# abook and khard for the tests against other address books; radicale,
# vdirsyncer, mutt and curl for the sync tests against a CardDAV server;
# dpkg-dev, lintian and man-db for the package test.
test=(libgtest-dev libbenchmark-dev clang libclang-rt-dev tmux ncurses-term python3 abook khard
  radicale vdirsyncer mutt curl dpkg-dev lintian man-db)
case "${1:-test}" in
  build) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}") ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
