#!/usr/bin/env bash
# Figures of the resident mode, through a real tmux client as the user has it
# (an outer tmux attached to the server where the copy is resident):
#   - Alt+T to the first drawn frame of the list, median of 30 pop-ups (the
#     time from sending the key to the list being on the client's screen,
#     polled with capture-pane; the poll's own time is printed too);
#   - the daemon's private memory (Private_Clean + Private_Dirty of
#     smaps_rollup) and VmRSS after 100 and after 200 pop-ups;
#   - the CPU time of the idle daemon over 10 seconds.
#
#   bash bench/resident_popup.sh build/vellamor
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/resident_lib.sh" "${1:?usage: $0 path/to/vellamor}"

now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
kib() { awk -v k="$1" '$1 == k ":" { print $2 }' "$2"; }
private_kib() {
  local f="/proc/$DAEMON_PID/smaps_rollup"
  echo $(($(kib Private_Clean "$f") + $(kib Private_Dirty "$f")))
}
rss_kib() { kib VmRSS "/proc/$DAEMON_PID/status"; }

# One pop-up: Alt+T, until the list is seen; Esc, until it is gone. Prints
# the microseconds to the first frame.
popup() {
  local t0 t1
  t0=$(now_us)
  press M-t
  until seen | grep -qF "[Contact's Name]"; do :; done
  t1=$(now_us)
  press Escape
  wait_unseen "[Contact's Name]"
  echo $((t1 - t0))
}

key_file "Adams, John" 5551234567 2 "Baker, Ann" 5552345678 3 >"$VELLAMOR_HOME/VELLAMOR.KEY"
start_resident_shell
start_resident
echo "resident copy: pid $DAEMON_PID"

t0=$(now_us)
for _ in 1 2 3 4 5 6 7 8 9 10; do seen >/dev/null; done
echo "one capture-pane poll: $((($(now_us) - t0) / 10)) us"

popup >/dev/null  # the first pop-up loads the terminal description
times=()
for _ in $(seq 30); do times+=("$(popup)"); done
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "Alt+T to the first frame of the list: median $(ms "$(median <<<"$sorted")") ms" \
  "(min $(ms "$(head -1 <<<"$sorted")"), max $(ms "$(tail -1 <<<"$sorted")"); 30 pop-ups; target < 30 ms)"

for _ in $(seq 32 100); do popup >/dev/null; done
private100=$(private_kib)
rss100=$(rss_kib)
for _ in $(seq 101 200); do popup >/dev/null; done
private200=$(private_kib)
rss200=$(rss_kib)
echo "daemon memory after 100 pop-ups: private ${private100} KiB, VmRSS ${rss100} KiB (target: private < 2048 KiB)"
echo "daemon memory after 200 pop-ups: private ${private200} KiB, VmRSS ${rss200} KiB (target: no growth)"

sleep 0.5
ticks0=$(cpu_ticks "$DAEMON_PID")
sleep 10
ticks1=$(cpu_ticks "$DAEMON_PID")
hz=$(getconf CLK_TCK)
echo "idle daemon over 10 s: $((ticks1 - ticks0)) ticks of CPU ($(((ticks1 - ticks0) * 1000 / hz)) ms; target 0)"
