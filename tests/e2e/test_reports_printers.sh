#!/usr/bin/env bash
# Printers end to end. LPT1 is a path that cannot be opened: the not-ready
# message shows, Esc goes back to Output Selection, "1" shows it again while
# the path still fails, and once a FIFO that the test reads stands there,
# Retry prints to it. LPT2 is the print spooler with stand-in lp and lpstat
# on PATH: a destination that does not exist is not ready; one that does
# gets the report as the Printing window ends, before the program does.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/../reports/e2e_contacts.sh"

# The FIFO's reader ends with the test, whatever happens.
reader=""
trap '[ -z "$reader" ] || kill "$reader" 2>/dev/null; e2e_cleanup' EXIT

# Stand-in spooler: "office" exists and accepts jobs; lp keeps each job.
bin="$E2E_TMP/bin"
spool="$E2E_TMP/spool"
mkdir -p "$bin" "$spool"
cat >"$bin/lpstat" <<'SCRIPT'
#!/bin/sh
case "$1" in
  -d) echo "system default destination: office" ;;
  -a) if [ "$2" = office ]; then echo "office accepting requests since Mon 01 Jan"; else
        echo "lpstat: Invalid destination name in list \"$2\"." >&2; exit 1; fi ;;
esac
SCRIPT
cat >"$bin/lp" <<SCRIPT
#!/bin/sh
[ "\$1" = -d ] || exit 2
cat >"$spool/job.tmp" && mv "$spool/job.tmp" "$spool/job-\$2"
echo "request id is \$2-1 (1 file(s))"
SCRIPT
chmod +x "$bin/lp" "$bin/lpstat"
port="$E2E_TMP/port/lp0"

start_shell
type_line "export PATH=$(printf %q "$bin"):\$PATH VELLAMOR_LPT1=$(printf %q "$port") VELLAMOR_LPT2=lp:nowhere"

# --- LPT1: not ready, again, then a FIFO ------------------------------------
open_list
open_output_selection S
send_keys 1
wait_for "Printer (LPT1:) is not ready"
send_keys Escape
wait_gone "is not ready"
wait_for "LPT1 (Main Printer)"
send_keys 1
wait_for "Printer (LPT1:) is not ready"
mkdir -p "$(dirname "$port")"
mkfifo "$port"
cat "$port" >"$E2E_TMP/printed" &
reader=$!
# Retry opens the FIFO without waiting: the reader must be in its open first.
wait_until "grep -qE 'fifo|partner' /proc/$reader/wchan 2>/dev/null" "the FIFO's reader never waited in its open"
send_keys Enter  # Retry
end_program
wait "$reader"
reader=""
cmp <(expected standard_all_printer.txt) "$E2E_TMP/printed" ||
  fail "LPT1 did not get the probe line and the printer's Standard Report"

# --- LPT2 through the spooler -------------------------------------------------
open_list
open_output_selection R
send_keys 2
wait_for "Printer (LPT2:) is not ready"
send_keys Escape
wait_for "LPT2 (Aux. Printer)"
send_keys E
wait_for "Selected"
send_keys Escape
wait_gone "Selected"
send_keys Escape
end_program
[ -z "$(ls "$spool")" ] || fail "a job went to a destination that does not exist"

type_line "export VELLAMOR_LPT2=lp:office"
open_list
open_output_selection R
send_keys 2
wait_for "TEST PATTERN"
send_keys N
wait_for "Print Menu"
# The Printing window has ended: the job is handed over while the program runs.
wait_until "[ -f $(printf %q "$spool/job-office") ]" "no job reached the spooler when the Printing window ended"
end_program
cmp <(expected rolodex_all_us.txt) "$spool/job-office" ||
  fail "the spooler's job is not the probe line and the Rolodex cards"
echo "PASS: LPT1 not ready, Retry to a FIFO; LPT2 spooler not ready and handed over"
