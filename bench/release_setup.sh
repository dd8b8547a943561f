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

# 799 contacts using every field, some accented, as a vCard file $1/book.vcf,
# a vellamor data set $1/book/ and an abook file $1/book.abook, made from the
# same cards. $2 is vellamor-convert.
make_contacts() {
  local work=$1 convert=$2
  {
    echo "FirstName,LastName,Title,Street,Suite,City,State,Zip,Phone1,Phone2,Notes1,Notes2"
    for ((i = 1; i <= 799; i++)); do
      printf 'Jürgen%d,Müller%04d,Dr.,%d Long Road,Suite %d,Springfield,IL,62701-%04d,(555) %03d-%04d,+49 30 %d,"Met at, the fair",second line\n' \
        "$i" "$i" "$i" "$i" "$i" "$((i % 1000))" "$i" "$i"
    done
  } >"$work/in.csv"
  mkdir -p "$work/book"
  VELLAMOR_HOME="$work/book" "$convert" import "$work/in.csv" 2>/dev/null
  VELLAMOR_HOME="$work/book" "$convert" export --format vcard -o "$work/book.vcf" 2>/dev/null
  abook --convert --informat vcard --infile "$work/book.vcf" --outformat abook --outfile "$work/book.abook"
  mkdir -p "$work/abook-home"  # abook's HOME: no user's settings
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
