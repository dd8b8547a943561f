#!/usr/bin/env bash
# The memory an import takes of files made to blow it up: the peak resident
# size (/usr/bin/time -v) beside the file's size, and the converter's last
# message (a refusal names the limit it met).
#
#   bash bench/convert_hostile_memory.sh [path/to/vellamor-convert]
set -euo pipefail
convert=${1:-build/vellamor-convert}
[ -x "$convert" ] || { echo "no $convert: build the target vellamor-convert first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys
w = sys.argv[1]
files = {
    'row-of-20M-commas.csv': 'LastName\r\n' + ',' * 20_000_000 + '\r\n',
    'header-of-20M-commas.csv': ',' * 20_000_000 + 'LastName\r\nx\r\n',
    'N-of-20M-semicolons.vcf': 'BEGIN:VCARD\r\nN:' + ';' * 20_000_000 + '\r\nEND:VCARD\r\n',
    'line-of-10M-parameters.vcf': 'BEGIN:VCARD\r\nFN:x\r\nX' + ';a' * 10_000_000 + ':v\r\nEND:VCARD\r\n',
    '30M-one-letter-rows.csv': 'LastName\n' + 'a\n' * 30_000_000,
    '2M-cards.vcf': 'BEGIN:VCARD\nFN:x\nEND:VCARD\n' * 2_000_000,
    '8M-TEL-lines.vcf': 'BEGIN:VCARD\r\nFN:x\r\n' + 'TEL:1\r\n' * 8_000_000 + 'END:VCARD\r\n',
    '3M-properties.vcf': 'BEGIN:VCARD\r\nFN:x\r\n' + ''.join('X%d:\r\n' % i for i in range(3_000_000)) + 'END:VCARD\r\n',
    '60M-value.vcf': 'BEGIN:VCARD\r\nFN:x\r\nNOTE:' + 'n' * 60_000_000 + '\r\nEND:VCARD\r\n',
}
for name, text in files.items():
    open(f'{w}/{name}', 'w').write(text)
PY

printf '%-28s %10s %12s  %s\n' "file" "size MB" "peak RSS MB" "last message"
for f in "$work"/*.csv "$work"/*.vcf; do
  rm -rf "$work/home" && mkdir "$work/home"
  /usr/bin/time -o "$work/time" -f '%M' env VELLAMOR_HOME="$work/home" "$convert" import "$f" 2>"$work/err" >/dev/null || true
  size=$(stat -c %s "$f")
  printf '%-28s %10.1f %12.1f  %s\n' "$(basename "$f")" "$(echo "$size / 1048576" | bc -l)" \
    "$(echo "$(tail -1 "$work/time") / 1024" | bc -l)" "$(tail -1 "$work/err" | cut -c1-90)"
done
