#!/usr/bin/env bash
# A program directory the program cannot use: missing, on a read-only file
# system, on a full one. Each time the error window shows the right number
# and stays above the shell's prompt, the status is not 0, and no stored
# file changes. The two file systems are small tmpfs mounts, which need root;
# without it those cases are skipped with a message.
source "$(dirname "$0")/lib.sh" "$1"

mounts=()
cleanup_mounts() {
  local m
  for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null || true; done
  e2e_cleanup
}
trap cleanup_mounts EXIT

pad() { printf "%-${2}.${2}s" "$1"; }
store_one_contact() { # $1: directory
  printf '\xfd\x00\x00\x00\x00\x41\x67' >"$1/VELLAMOR.KEY"
  { pad "" 66; printf '%s%s%3d' "$(pad "Kept, Contact" 20)" "$(pad 5551234567 10)" 2
    pad "" $((33 * 798)); printf '\x1a'; } >>"$1/VELLAMOR.KEY"
  { pad "" 295; pad "Contact" 20; pad "Kept" 40; pad "" 235; } >"$1/VELLAMOR.DAT"
  : >"$1/VELLAMOR.CFG"
}
sums() { (cd "$1" && cksum VELLAMOR.KEY VELLAMOR.DAT VELLAMOR.CFG); }
# small_disk DIR SIZE: a tmpfs there, or false when none can be had.
small_disk() {
  mkdir -p "$1"
  [ "$(id -u)" = 0 ] && mount -t tmpfs -o "size=$2,mode=0700" tmpfs "$1" 2>/dev/null || return 1
  mounts+=("$1")
}
# run_in DIR NUMBER [KEYS...]: the program on DIR, the keys (tmux key names,
# text:TEXT typed as it stands, WAIT_LIST until the list shows); it must end
# with the error window showing NUMBER.
run_in() {
  local dir=$1 number=$2
  shift 2
  type_line "clear; export VELLAMOR_HOME=$(printf %q "$dir/")"
  wait_gone "vellamor-status="
  run_program /NOTSR
  local k
  for k in "$@"; do
    [ "$k" = WAIT_LIST ] && { wait_for "[Contact's Name]"; continue; }
    case $k in
      text:*) send_keys -l "${k#text:}" ;;
      *) send_keys "$k" ;;
    esac
  done
  wait_for_exit
  [ "$PROGRAM_STATUS" != 0 ] || fail "$dir: the exit status is 0"
  wait_until 'screen_text | grep -qE "Error# +$number( |$)"' "$dir: the error window does not show error $number"
}

start_shell

# Missing: nothing is made in its place.
run_in "$E2E_TMP/missing" 76 x
[ ! -e "$E2E_TMP/missing" ] || fail "the missing program directory was made"

# Read-only.
if small_disk "$E2E_TMP/ro" 256k; then
  store_one_contact "$E2E_TMP/ro"
  mount -o remount,ro "$E2E_TMP/ro"
  before=$(sums "$E2E_TMP/ro")
  run_in "$E2E_TMP/ro" 70 x
  expect_eq "$(sums "$E2E_TMP/ro")" "$before" "read-only: the files"
else
  echo "skipped: a read-only program directory needs a tmpfs mount (root)"
fi

# Full: the list opens; adding a contact finds no room for its record.
if small_disk "$E2E_TMP/full" 96k; then
  store_one_contact "$E2E_TMP/full"
  before=$(sums "$E2E_TMP/full")
  cat /dev/zero >"$E2E_TMP/full/filler" 2>/dev/null || true
  run_in "$E2E_TMP/full" 61 x WAIT_LIST IC text:Ann Enter Enter text:Adams Enter F10
  rm -f "$E2E_TMP/full/filler"
  expect_eq "$(sums "$E2E_TMP/full")" "$before" "full: the files"
  [ -z "$(find "$E2E_TMP/full" -name '.*' -type f)" ] || fail "full: a temporary file was left behind"
else
  echo "skipped: a full program directory needs a tmpfs mount (root)"
fi
echo "ok"
