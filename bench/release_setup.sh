# Shared by the scripts that measure the release programs: the release
# build, the C pty harness and one data set of 799 contacts, the same for
# vellamor and abook. Sourced; expects the checkout as the current directory.

# Builds the release programs into $1 (default build-release).
build_release() {
  local dir=${1:-build-release}
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEL_TESTS=OFF -DVEL_BENCH=OFF >/dev/null
  cmake --build "$dir" -j "${JOBS:-6}" --target vellamor vellamor-popup vellamor-convert >/dev/null
}

# Compiles the pty harness into $1/pty_run.
build_harness() {
  cc -O2 -Wall -o "$1/pty_run" bench/pty_run.c -lutil
}

source "$(dirname "${BASH_SOURCE[0]}")/book_of_799.sh"

# 799 contacts using every field, some accented, as a vCard file $1/book.vcf,
# a vellamor data set $1/book/ and an abook file $1/book.abook, made from the
# same cards. $2 is vellamor-convert.
make_contacts() {
  make_vellamor_book "$1" "$2"
  make_abook_book "$1"
}

# The terminal every screen run gets.
export TERM=xterm-256color LC_ALL=C.UTF-8
unset TMUX NO_COLOR

# What marks the first full list of each program (the last text it draws),
# and the keys: typed ahead (vellamor's title box takes it and ends), Down
# from the top of the list, a PgDn that turns a whole page (after the first,
# which only moves to the foot of the page), and the key that ends it.
VEL_FIRST_MARK='<F10=Menu>'
ABOOK_FIRST_MARK='Home Phone'
KEY_DOWN='\e[B'
KEY_PGDN='\e[6~'
