#!/usr/bin/env bash
# Writes scripts/hot_symbols.txt: the functions the release programs run in
# a start to the first list, a Down and a PgDn, and in an import and an
# export of 799 contacts (vellamor's first), as callgrind sees them. The
# release link places these first and together, so that a start touches
# fewer pages of code. Run by hand after larger changes; a name that has
# gone is ignored by the link, so a stale list only orders less well.
#
#   bash scripts/hot_symbols.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/release_setup.sh
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }
build=build-release
build_release "$build"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build_harness "$work"
make_contacts "$work" "$build/vellamor-convert"

grind() {  # output file, then the command
  local out=$1
  shift
  valgrind -q --tool=callgrind --demangle=no --dump-instr=no --callgrind-out-file="$out" "$@"
}
# Function names of callgrind outputs, without the recursion marks.
names() {
  grep -hoE '^c?fn=\([0-9]+\) .*' "$@" | sed -E 's/^c?fn=\([0-9]+\) //; s/'"'"'[0-9]+$//' |
    grep -vE '^0x|^\(below main\)' | sort -u
}

VELLAMOR_HOME="$work/book" "$work/pty_run" -k x -m "$VEL_FIRST_MARK" -a "$KEY_DOWN" -p "$KEY_PGDN" -b "$KEY_PGDN" \
  -q '\e' -- valgrind -q --tool=callgrind --demangle=no --dump-instr=no --callgrind-out-file="$work/list.cg" \
  "$build/vellamor" /NOTSR >/dev/null
# (grind is a shell function: the harness runs valgrind itself.)
mkdir "$work/target"
VELLAMOR_HOME="$work/target" grind "$work/import.cg" "$build/vellamor-convert" import "$work/book.vcf" 2>/dev/null
VELLAMOR_HOME="$work/book" grind "$work/export.cg" "$build/vellamor-convert" export --format vcard >/dev/null 2>&1

# A name the link cannot tell apart: a static C function defined in more
# than one object (libc's read_int is in printf, wprintf and scanf alike).
# Ordering by it would place every object that has one, for the one that
# runs; that object's section comes first anyway through its public names.
for program in vellamor vellamor-convert; do
  nm --defined-only "$build/$program" | awk 'NF == 3 && $2 ~ /^[tT]$/ && $3 !~ /^_Z/ && $3 !~ /\./ { print $3 }' |
    sort | uniq -d
done | sort -u >"$work/ambiguous.txt"
names "$work/list.cg" | grep -vxF -f "$work/ambiguous.txt" >"$work/list.txt" || true
names "$work/import.cg" "$work/export.cg" | grep -vxF -f "$work/ambiguous.txt" >"$work/convert.txt" || true
{
  cat "$work/list.txt"
  grep -vxF -f "$work/list.txt" "$work/convert.txt" || true
} >scripts/hot_symbols.txt
echo "scripts/hot_symbols.txt: $(wc -l <scripts/hot_symbols.txt) functions"
