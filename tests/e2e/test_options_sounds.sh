#!/usr/bin/env bash
# The settings window end to end: sounds switched off through F10, "S", "2"
# and Esc are written to the configuration file (byte 56 "N", the file 64
# bytes long), and the next start shows them off.
source "$(dirname "$0")/lib.sh" "$1"

cfg="${VELLAMOR_HOME}VELLAMOR.CFG"
# Starts the program and waits for the list; a key ends the title box.
open_list() {
  run_program /NOTSR
  pass_title_box
}
open_settings() {
  send_keys F10
  wait_for "[Options Menu]"
  send_keys s
  wait_for "6] About Vellamor"
}
# Esc out of the settings window, the menu and the list: the program ends.
leave_all() {
  send_keys Escape
  wait_gone "6] About Vellamor"
  wait_for "[Options Menu]"
  send_keys Escape
  wait_for "[Contact's Name]"
  send_keys Escape
  wait_for_exit
  expect_eq "$PROGRAM_STATUS" 0 "exit status"
}

start_shell
open_list
open_settings
wait_for "2] Sounds: ON"
expect_eq "$(stat -c %s "$cfg")" 0 "the configuration before the window is left"
send_keys 2
wait_for "2] Sounds: OFF"
leave_all

expect_eq "$(stat -c %s "$cfg")" 64 "the configuration file's size"
expect_eq "$(tail -c +57 "$cfg" | head -c 1)" N "byte 56 (sounds)"
# The other switches keep the defaults of an empty file; NameOrder is "L".
expect_eq "$(head -c 59 "$cfg")" "$(printf '%54sYLNYN' '')" "the configuration's first 59 bytes"

# The next start reads it back.
open_list
open_settings
wait_for "2] Sounds: OFF"
leave_all
echo "PASS: sounds switched off, written as byte 56 N, read back at the next start"
