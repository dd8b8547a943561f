#!/usr/bin/env bash
# A damaged key file, end to end in tmux at 80x25: the error window shows
# error 54 and stays on the screen after the program has ended, the exit
# status is not 0, and neither the key file nor the data file is touched
# (no save may overwrite an index that can still be mended by hand).
source "$(dirname "$0")/lib.sh" "$1"

pad() { printf "%-${2}.${2}s" "$1"; }
# A key file of one contact, "Kept, Contact" in record 2.
key_file() {
  printf '\xfd\x00\x00\x00\x00\x41\x67'
  pad "" 66
  printf '%s%s%3d' "$(pad "Kept, Contact" 20)" "$(pad 5551234567 10)" 2
  pad "" $((33 * 798))
  printf '\x1a'
}
damage() { # $1: file, $2: offset, $3: bytes (printf escapes)
  printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
prepare() { # $1: case; the key file is then damaged by the caller
  mkdir -p "$E2E_TMP/$1"
  key_file >"$E2E_TMP/$1/VELLAMOR.KEY"
  { pad "" 295; pad "Contact" 20; pad "Kept" 40; pad "" 235; } >"$E2E_TMP/$1/VELLAMOR.DAT"
}
snapshot() { cp "$E2E_TMP/$1/VELLAMOR.KEY" "$E2E_TMP/$1.key"; cp "$E2E_TMP/$1/VELLAMOR.DAT" "$E2E_TMP/$1.dat"; }

prepare not_fd
printf 'XYZ' >"$E2E_TMP/not_fd/VELLAMOR.KEY"  # not a key file at all
snapshot not_fd
prepare first_byte
damage "$E2E_TMP/first_byte/VELLAMOR.KEY" 0 '\x00'  # a whole index, its signature lost
snapshot first_byte
prepare length_word
damage "$E2E_TMP/length_word/VELLAMOR.KEY" 5 '\x40'  # 26432 instead of 26433
snapshot length_word
prepare cut_short
truncate -s 9000 "$E2E_TMP/cut_short/VELLAMOR.KEY"  # ends inside the block
snapshot cut_short

start_shell
for c in not_fd first_byte length_word cut_short; do
  home="$E2E_TMP/$c"
  type_line "clear; export VELLAMOR_HOME=$(printf %q "$home/")"
  wait_gone "vellamor-status="
  run_program /NOTSR
  if title_box_or "VELLAMOR !ERROR!"; then send_keys x; fi  # ends the title box at once
  wait_for_exit
  [ "$PROGRAM_STATUS" != 0 ] || fail "$c: the exit status is 0"
  # The window is still there after the end, above the shell's next line.
  screen_text | grep -qF "VELLAMOR !ERROR!" || fail "$c: the error window is gone"
  screen_text | grep -qE "Error# 54 +Address# [0-9]+" || fail "$c: the window does not show error 54"
  cmp "$home/VELLAMOR.KEY" "$E2E_TMP/$c.key" || fail "$c: the key file was written"
  cmp "$home/VELLAMOR.DAT" "$E2E_TMP/$c.dat" || fail "$c: the data file was written"
  ! ls -a "$home" | grep -q '^\.VELLAMOR\.KEY\.' || fail "$c: a temporary key file was left"
  echo "ok: $c"
done
