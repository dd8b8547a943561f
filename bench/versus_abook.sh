#!/usr/bin/env bash
# vellamor beside abook, the address book its users would pick instead, on
# the same 799 contacts at 80 x 25, in one invocation: builds the release
# programs, then runs both in turn (vellamor, abook, vellamor, abook, ...)
# so that the load of a shared machine falls on both alike, and prints every
# figure as a ratio to abook, pair by pair: the median, min and max.
#
#   bash bench/versus_abook.sh        (RUNS=21 IDLE_RUNS=3 IDLE_SECONDS=10 by default)
#
# Rows: the first full list with a key typed ahead (through bench/pty_run.c),
# peak memory (VmHWM), context switches while idle on the list, the bytes
# written for a Down and for a PgDn that turns a page, and an import and an
# export of the 799 contacts as vCard, whole process. The floors, measured
# in the same turns: a static C program that writes one 80 x 25 screen, and
# a minimal static ncurses program; no screen program can go below them.
# And for the import, a static C program that only writes and flushes files
# of the same sizes as the import does, as it does: the journal, then the
# records, the key file and the extras file written at once and flushed one
# by one where they are put in place (abook's import flushes nothing); and
# the same with each file written only where it is flushed.
# Run by hand; the test command does not run it.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/release_setup.sh
runs=${RUNS:-21}
idle_runs=${IDLE_RUNS:-3}
idle_seconds=${IDLE_SECONDS:-10}
command -v abook >/dev/null || { echo "abook is needed: bash scripts/deps.sh" >&2; exit 1; }

build=build-release
build_release "$build"
vel=$PWD/$build/vellamor
convert=$PWD/$build/vellamor-convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build_harness "$work"
make_contacts "$work" "$convert"
cc -O2 -static-pie -o "$work/floor_screen" bench/floor_screen.c
cc -O2 -static-pie -o "$work/floor_curses" bench/floor_curses.c -l:libncursesw.a -l:libtinfo.a
cc -O2 -static-pie -o "$work/floor_import" bench/floor_import.c
data_bytes=$(stat -c %s "$work/book/VELLAMOR.DAT")
key_bytes=$(stat -c %s "$work/book/VELLAMOR.KEY")
extras_bytes=$(stat -c %s "$work/book/VELLAMOR.DAT.extras")
run=$work/pty_run
# What the build and the set-up wrote goes to the disk now: a flush of the
# import's would otherwise wait behind it, and abook's import flushes nothing.
sync

# One run; its NAME=VALUE line is appended to $work/<case>.
vellamor_screen() {
  VELLAMOR_HOME="$work/book" "$run" -k x -m "$VEL_FIRST_MARK" "$@" -q '\e' -- "$vel" /NOTSR
}
abook_screen() {
  HOME="$work/abook-home" "$run" -m "$ABOOK_FIRST_MARK" "$@" -q q -- abook --datafile "$work/book.abook"
}
floor_screen() { "$run" -m FLOOR-END -q q -- "$work/floor_screen"; }
floor_curses() { "$run" -m FLOOR-END -q q -- "$work/floor_curses"; }
fresh_target() { rm -rf "$work/target" && mkdir "$work/target"; }
vellamor_import() {
  fresh_target
  VELLAMOR_HOME="$work/target" "$run" -c -- "$convert" import "$work/book.vcf"
}
floor_import() {
  fresh_target
  "$run" -c -- "$work/floor_import" "$work/target" "$data_bytes" "$key_bytes" "$extras_bytes" "$@"
}
abook_import() {
  fresh_target
  "$run" -c -- abook --convert --informat vcard --infile "$work/book.vcf" --outformat abook \
    --outfile "$work/target/out.abook"
}
vellamor_export() { VELLAMOR_HOME="$work/book" "$run" -c -o "$work/out.vcf" -- "$convert" export --format vcard; }
abook_export() {
  "$run" -c -o "$work/out.vcf" -- abook --convert --informat abook --infile "$work/book.abook" --outformat vcard
}
keys=(-a "$KEY_DOWN" -p "$KEY_PGDN" -b "$KEY_PGDN")

for ((r = 0; r < runs; r++)); do
  vellamor_screen "${keys[@]}" >>"$work/vel.screen"
  abook_screen "${keys[@]}" >>"$work/abook.screen"
  floor_screen >>"$work/floor.screen"
  floor_curses >>"$work/curses.screen"
  if ((r < idle_runs)); then
    vellamor_screen -i "$idle_seconds" >>"$work/vel.idle"
    abook_screen -i "$idle_seconds" >>"$work/abook.idle"
  fi
  vellamor_import >>"$work/vel.import"
  floor_import >>"$work/floor.import"
  floor_import serial >>"$work/serial.import"
  abook_import >>"$work/abook.import"
  vellamor_export >>"$work/vel.export"
  abook_export >>"$work/abook.export"
done

# The values of one field, a line per run.
field() { sed -E "s/.*(^| )$2=([^ ]*).*/\\2/" "$work/$1"; }
# min, median and max of a column of numbers.
spread() { sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s", v[1], v[int((NR + 1) / 2)], v[NR] }'; }
# Pair-by-pair ratios of two cases' field: "median min max".
ratios() {
  paste <(field "$1" "$3") <(field "$2" "$3") | awk '$2 > 0 { printf "%.4f\n", $1 / $2 }' | spread
}
# One row: a label, the ratio's median [min - max], the goal and, for
# counts, the medians of each side.
row() {
  local label=$1 a=$2 b=$3 name=$4 goal=$5 show_values=${6:-}
  read -r lo mid hi <<<"$(ratios "$a" "$b" "$name")"
  local values=""
  if [ -n "$show_values" ]; then
    values="  ($(field "$a" "$name" | spread | cut -d' ' -f2) against $(field "$b" "$name" | spread | cut -d' ' -f2)$show_values)"
  fi
  printf '  %-50s %6.2fx  [%5.2f - %5.2f]  goal %s%s\n' "$label" "$mid" "$lo" "$hi" "$goal" "$values"
}
# Counts where the peer's may be 0: both sides' min, median and max.
counts() {
  local label=$1 a=$2 b=$3 name=$4 goal=$5
  read -r alo amid ahi <<<"$(field "$a" "$name" | spread)"
  read -r blo bmid bhi <<<"$(field "$b" "$name" | spread)"
  printf '  %-50s vellamor %s [%s - %s], abook %s [%s - %s]  goal %s\n' "$label" "$amid" "$alo" "$ahi" \
    "$bmid" "$blo" "$bhi" "$goal"
}

echo "vellamor against abook, 799 contacts, 80 x 25, $runs turns ($idle_runs for the idle rows);"
echo "ratio vellamor / abook pair by pair: median [min - max]"
row "first full list, key typed ahead" vel.screen abook.screen first_ms "<= 0.5x"
row "peak memory (VmHWM)" vel.screen abook.screen vmhwm_kib "<= 0.6x" " KiB"
counts "wake-ups idle on the list, ${idle_seconds} s" vel.idle abook.idle wakeups "0"
counts "bytes written while idle, ${idle_seconds} s" vel.idle abook.idle idle_bytes "0"
row "bytes written for a Down" vel.screen abook.screen a_bytes "keep" " bytes"
row "bytes written for a PgDn (a whole page)" vel.screen abook.screen b_bytes "keep" " bytes"
row "import of 799 contacts from vCard" vel.import abook.import wall_ms "<= 1.0x"
row "  the same, CPU time (user and system)" vel.import abook.import cpu_ms "-"
row "export of 799 contacts to vCard" vel.export abook.export wall_ms "<= 0.7x"
echo "floors, in the same turns, as ratios to abook"
row "first screen: static C, one write" floor.screen abook.screen first_ms "-"
row "first screen: minimal static ncurses" curses.screen abook.screen first_ms "-"
row "peak memory: static C, one write" floor.screen abook.screen vmhwm_kib "-" " KiB"
row "peak memory: minimal static ncurses" curses.screen abook.screen vmhwm_kib "-" " KiB"
row "import: the same files written and flushed only" floor.import abook.import wall_ms "-"
row "import: the same, one file after the other" serial.import abook.import wall_ms "-"
echo "vellamor against the floors (abook flushes nothing to the disk)"
row "first full list, to minimal ncurses" vel.screen curses.screen first_ms "-"
row "peak memory (VmHWM), to minimal ncurses" vel.screen curses.screen vmhwm_kib "-"
row "import, to writing and flushing alone" vel.import floor.import wall_ms "-"
