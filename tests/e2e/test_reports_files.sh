#!/usr/bin/env bash
# Reports to text files, end to end: a Standard Report and two-up labels of
# eleven contacts, chosen through the options menu and the report wizard,
# checked byte by byte against the golden files of the report tests.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/../reports/e2e_contacts.sh"

start_shell
for run in "S standard standard_all_us.txt" "2 labels label2_all_us.txt"; do
  read -r type name report <<<"$run"
  open_list
  open_output_selection "$type"
  send_keys 3
  wait_for "File Name:"
  send_keys -l "$name"
  send_keys Enter
  end_program
  file=$(find "$VELLAMOR_HOME" -maxdepth 1 -iname "$name.TXT" | head -1)
  [ -n "$file" ] || fail "no report file $name.TXT"
  cmp <(expected "$report") "$file" || fail "$name.TXT is not the probe line and $report"
done
echo "PASS: Standard Report and two-up labels to files, byte by byte"
