#!/usr/bin/env bash
# Alt+T to the drawn list, against the floor of any tmux pop-up: a plain
# display-popup that only prints the same screen (a file of what the list's
# pop-up shows, colours and all), measured side by side in the same run, the
# two taking turns so that a busy machine weighs on both alike. Each time
# runs from sending the key through an outer tmux client to the whole list
# (its last row, "<F10=Menu>", and its first entry) being on the client's
# screen, polled with capture-pane. Prints both medians and their ratio.
#
#   bash bench/resident_popup_ratio.sh build/vellamor [ROUNDS]
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/resident_lib.sh" "${1:?usage: $0 path/to/vellamor [ROUNDS]}"
rounds=${2:-40}

now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }
drawn() { seen | grep -qF "<F10=Menu>" && seen | grep -qF "│→Adams, John"; }

# timed KEY: microseconds from the key to the whole list on the client.
timed() {
  local t0
  t0=$(now_us)
  press "$1"
  until drawn; do :; done
  echo $(($(now_us) - t0))
}
close_ours() {
  press Escape
  wait_unseen "[Contact's Name]"
}
close_plain() {
  tm display-popup -C -c "$(user_client)"
  wait_unseen "[Contact's Name]"
}

key_file "Adams, John" 5551234567 2 "Baker, Ann" 5552345678 3 >"$VELLAMOR_HOME/VELLAMOR.KEY"
start_resident_shell
start_resident
echo "resident copy: pid $DAEMON_PID"

# The floor's screen: what the list's pop-up shows, as tmux prints it.
press M-t
wait_seen "<F10=Menu>"
{ printf '\033[H'; seen_with_colours | head -25 | sed 's/$/\r/' | head -c -2; } >"$E2E_TMP/screen"
close_ours
tm bind-key -T root M-y display-popup -E -B -w 80 -h 25 -x 0 -y 25 \
  "cat $(printf %q "$E2E_TMP/screen"); exec sleep 600"
timed M-y >/dev/null
close_plain

ours=() plain=()
for ((i = 0; i < rounds; i++)); do
  ours+=("$(timed M-t)")
  close_ours
  plain+=("$(timed M-y)")
  close_plain
done
o=$(printf '%s\n' "${ours[@]}" | median)
p=$(printf '%s\n' "${plain[@]}" | median)
echo "Alt+T to the drawn list: median $(ms "$o") ms; a plain display-popup of the same screen: median $(ms "$p") ms ($rounds rounds each, interleaved)"
awk -v o="$o" -v p="$p" 'BEGIN { printf "ratio %.2f (target at most 1.25)\n", o / p }'
