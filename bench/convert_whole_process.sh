#!/usr/bin/env bash
# Export and import of 799 contacts, whole process (start to exit), beside the
# same conversions by abook when it is installed. Prints the median wall time
# of RUNS runs (default 31) of each, in milliseconds, and the ratios.
#
#   bash bench/convert_whole_process.sh [path/to/vellamor-convert]
set -euo pipefail
convert=${1:-build/vellamor-convert}
runs=${RUNS:-31}
[ -x "$convert" ] || { echo "no $convert: build the target vellamor-convert first" >&2; exit 1; }
convert=$(cd "$(dirname "$convert")" && pwd)/$(basename "$convert")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 799 contacts using every field, some accented.
{
  echo "FirstName,LastName,Title,Street,Suite,City,State,Zip,Phone1,Phone2,Notes1,Notes2"
  for ((i = 1; i <= 799; i++)); do
    printf 'Jürgen%d,Müller%04d,Dr.,%d Long Road,Suite %d,Springfield,IL,62701-%04d,(555) %03d-%04d,+49 30 %d,"Met at, the fair",second line\n' \
      "$i" "$i" "$i" "$i" "$i" "$((i % 1000))" "$i" "$i"
  done
} >"$work/in.csv"
mkdir "$work/book"
VELLAMOR_HOME="$work/book" "$convert" import "$work/in.csv" 2>/dev/null
VELLAMOR_HOME="$work/book" "$convert" export --format vcard -o "$work/book.vcf" 2>/dev/null
VELLAMOR_HOME="$work/book" "$convert" export --format csv -o "$work/book.csv" 2>/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The median wall time of a command line, in ms. Standard output goes to a
# file; each run starts from a fresh target directory, so an import always
# goes into an empty data set.
medians() {
  local walls=() start end
  for ((r = 0; r < runs; r++)); do
    rm -rf "$work/target" && mkdir "$work/target"
    start=$EPOCHREALTIME
    "$@" >"$work/target/stdout" 2>/dev/null
    end=$EPOCHREALTIME
    walls+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) * 1000 }')")
  done
  printf '%s\n' "${walls[@]}" | median
}

row() { printf '  %-52s %8s\n' "$1" "$2"; }

book=(env VELLAMOR_HOME="$work/book" "$convert")
target=(env VELLAMOR_HOME="$work/target" "$convert")
export_vcard=$(medians "${book[@]}" export --format vcard)
export_vcard_file=$(medians "${book[@]}" export --format vcard -o "$work/target/out.vcf")
export_csv=$(medians "${book[@]}" export --format csv)
import_vcard=$(medians "${target[@]}" import "$work/book.vcf")
import_csv=$(medians "${target[@]}" import "$work/book.csv")

echo "799 contacts, whole process, median wall time of $runs runs (ms)"
row "vellamor-convert export vCard to standard output" "$export_vcard"
row "vellamor-convert export vCard -o (atomic, flushed)" "$export_vcard_file"
row "vellamor-convert export CSV to standard output" "$export_csv"
row "vellamor-convert import vCard (key file flushed)" "$import_vcard"
row "vellamor-convert import CSV (key file flushed)" "$import_csv"
if command -v abook >/dev/null; then
  abook --convert --informat vcard --infile "$work/book.vcf" --outformat abook --outfile "$work/book.abook"
  abook_export=$(medians abook --convert --informat abook --infile "$work/book.abook" --outformat vcard)
  abook_import=$(medians abook --convert --informat vcard --infile "$work/book.vcf" --outformat abook \
    --outfile "$work/target/out.abook")
  row "abook to vCard, standard output" "$abook_export"
  row "abook from vCard (not flushed)" "$abook_import"
  awk -v a="$export_vcard" -v b="$abook_export" -v c="$import_vcard" -v d="$abook_import" \
    'BEGIN { printf "  wall time against abook: export vCard %.2f x, import vCard %.2f x\n", a / b, c / d }'
else
  echo "  (abook is not installed: no peer figures)"
fi
