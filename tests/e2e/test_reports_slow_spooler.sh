#!/usr/bin/env bash
# The print spooler in no hurry, end to end. LPT1 is a stand-in spooler
# whose lp holds the job until the test lets it go: meanwhile the Printing
# window is on the screen (not the Output Selection window it came from),
# and lp is never ended; once let go, the job is whole and the wizard goes
# on. Then lp refuses the job after lpstat said the destination accepts:
# the printer's not-ready message, Esc goes back and the program goes on.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/../reports/e2e_contacts.sh"

bin="$E2E_TMP/bin"
spool="$E2E_TMP/spool"
mkdir -p "$bin" "$spool"
cat >"$bin/lpstat" <<'SCRIPT'
#!/bin/sh
[ "$1" = -a ] && echo "$2 accepting requests since Mon 01 Jan"
SCRIPT
cat >"$bin/lp" <<SCRIPT
#!/bin/sh
[ "\$2" = refusing ] && { cat >/dev/null; exit 1; }
cat >"$spool/job.tmp"
while [ ! -f "$spool/go" ]; do sleep 0.05; done
mv "$spool/job.tmp" "$spool/job"
SCRIPT
chmod +x "$bin/lp" "$bin/lpstat"

start_shell
type_line "export PATH=$(printf %q "$bin"):\$PATH VELLAMOR_LPT1=lp:slow"

open_list
open_output_selection S
send_keys 1
wait_until "[ -f $(printf %q "$spool/job.tmp") ]" "lp never got the job"
wait_for " Printing "
capture_lacks screen_text "Output Selection" || fail "the screen stood still on Output Selection while lp took the job"
touch "$spool/go"
wait_for "Print Menu"
[ -f "$spool/job" ] || fail "the wizard went on before lp had taken the job"
end_program
cmp <(expected standard_all_printer.txt) "$spool/job" || fail "the job is not the probe line and the Standard Report"

type_line "export VELLAMOR_LPT1=lp:refusing"
open_list
open_output_selection S
send_keys 1
wait_for "Printer (LPT1:) is not ready"
send_keys Escape
wait_gone "is not ready"
end_program
echo "PASS: a slow spooler keeps the Printing window; a refusing one is not ready and the program goes on"
