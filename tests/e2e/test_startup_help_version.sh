#!/usr/bin/env bash
# --help and -h show the usage screen and end, --version prints one line;
# neither, nor "/?", creates the data directory or any file. The usage screen
# starts at column 1 of the cursor's row, whatever the shell left on it.
source "$(dirname "$0")/lib.sh" "$1"

usage_first="Vellamor v:5.0a  telephone and address book"

# Outside a terminal, in a home of its own with no VELLAMOR_HOME: the output
# and what the home holds afterwards.
fresh="$E2E_TMP/fresh"
for args in "--help" "-h" "--version" "/?" "/MONO -h"; do
  rm -rf "$fresh"
  mkdir -p "$fresh"
  # shellcheck disable=SC2086  # the words are the arguments
  out=$(cd "$fresh" && env -u VELLAMOR_HOME -u XDG_DATA_HOME HOME="$fresh" "$E2E_PROGRAM" $args </dev/null) ||
    fail "$args: exit status $?"
  left=$(find "$fresh" -mindepth 1)
  [ -z "$left" ] || fail "$args: created $left"
  if [ "$args" = "--version" ]; then
    expect_eq "$out" "Vellamor 5.0a" "the version line"
  else
    expect_eq "$(head -n 1 <<<"$out")" "$usage_first" "$args: the first line of the usage screen"
    grep -qxF "/?           Display this list" <<<"$out" || fail "$args: the usage screen lacks its last option"
    if grep -q $'\r' <<<"$out"; then fail "$args: a carriage return went to a pipe"; fi
  fi
done

# On a terminal: from column 1 of the row the shell's text left the cursor on.
start_shell
type_line "printf abc; $(printf %q "$E2E_PROGRAM") '/?'; echo vellamor-status=\$?"
wait_for "vellamor-status=0"
screen_text | grep -qxF "$usage_first" || fail "the usage screen does not start at column 1"
if screen_text | grep -qF "abcVellamor"; then fail "the usage screen follows the shell's text"; fi
# The first run's status must be gone before the second one's is waited for.
type_line "clear"
wait_gone "vellamor-status=0"
type_line "$(printf %q "$E2E_PROGRAM") --help; echo vellamor-status=\$?"
wait_for "vellamor-status=0"
screen_text | grep -qxF "$usage_first" || fail "--help on a terminal: no usage screen"
expect_eq "$(alternate_screen_on)" 0 "--help went to the alternate screen"
echo "ok"
