#!/usr/bin/env bash
# Export and import of 799 contacts, whole process (start to exit), beside the
# same conversions by abook when it is installed. Prints the median wall time
# of RUNS runs (default 31) of each, the runs of all cases taking turns, in
# milliseconds, and the ratios.
#
#   bash bench/convert_whole_process.sh [path/to/vellamor-convert]
set -euo pipefail
convert=${1:-build/vellamor-convert}
runs=${RUNS:-31}
[ -x "$convert" ] || { echo "no $convert: build the target vellamor-convert first" >&2; exit 1; }
convert=$(cd "$(dirname "$convert")" && pwd)/$(basename "$convert")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/book_of_799.sh"
make_vellamor_book "$work" "$convert"
VELLAMOR_HOME="$work/book" "$convert" export --format csv -o "$work/book.csv" 2>/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The cases, each a command line run with standard output to a file, each
# run from a fresh target directory (an import always goes into an empty
# data set). The runs of all cases take turns, so that the load of a busy
# machine falls on each case alike. The data directory is given as the
# shell's own assignment: no env process is timed with the converter.
labels=() cases=()
add_case() { labels+=("$1"); cases+=("$2"); }
add_case "vellamor-convert export vCard to standard output" 'VELLAMOR_HOME="$work/book" "$convert" export --format vcard'
add_case "vellamor-convert export vCard -o (atomic, flushed)" 'VELLAMOR_HOME="$work/book" "$convert" export --format vcard -o "$work/target/out.vcf"'
add_case "vellamor-convert export CSV to standard output" 'VELLAMOR_HOME="$work/book" "$convert" export --format csv'
add_case "vellamor-convert import vCard (key file flushed)" 'VELLAMOR_HOME="$work/target" "$convert" import "$work/book.vcf"'
add_case "vellamor-convert import CSV (key file flushed)" 'VELLAMOR_HOME="$work/target" "$convert" import "$work/book.csv"'
if command -v abook >/dev/null; then
  make_abook_book "$work"
  add_case "abook to vCard, standard output" 'abook --convert --informat abook --infile "$work/book.abook" --outformat vcard'
  add_case "abook from vCard (not flushed)" \
    'abook --convert --informat vcard --infile "$work/book.vcf" --outformat abook --outfile "$work/target/out.abook"'
fi

# The wall time of each run in ms, one file of times per case.
for ((r = 0; r < runs; r++)); do
  for k in "${!cases[@]}"; do
    rm -rf "$work/target" && mkdir "$work/target"
    start=$EPOCHREALTIME
    eval "${cases[k]}" >"$work/target/stdout" 2>/dev/null
    end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }' >>"$work/times.$k"
  done
done

echo "799 contacts, whole process, median wall time of $runs runs each, taking turns (ms)"
medians=()
for k in "${!cases[@]}"; do
  medians+=("$(median <"$work/times.$k")")
  printf '  %-52s %8s\n' "${labels[k]}" "${medians[k]}"
done
if [ "${#cases[@]}" -gt 5 ]; then
  awk -v a="${medians[0]}" -v b="${medians[5]}" -v c="${medians[3]}" -v d="${medians[6]}" \
    'BEGIN { printf "  wall time against abook: export vCard %.2f x, import vCard %.2f x\n", a / b, c / d }'
else
  echo "  (abook is not installed: no peer figures)"
fi
