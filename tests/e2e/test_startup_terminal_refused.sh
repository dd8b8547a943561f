#!/usr/bin/env bash
# A terminal type without cursor addressing (dumb) is refused as an unknown
# type is: one clear line on standard error, nothing drawn, status 1. A type
# that holds control bytes is echoed with them escaped.
source "$(dirname "$0")/lib.sh" "$1"

message() { printf 'vellamor: cannot use the terminal of type "%s"; set TERM to the type of this terminal' "$1"; }

for term in dumb nosuchterminal $'x\e[2Jy'; do
  status=0
  TERM=$term "$E2E_PROGRAM" /NOTSR </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
  shown=${term//$'\e'/\\x1b}
  expect_eq "$status" 1 "TERM=$shown: exit status"
  expect_eq "$(cat "$E2E_TMP/err")" "$(message "$shown")" "TERM=$shown: the message"
  [ ! -s "$E2E_TMP/out" ] || fail "TERM=$shown: something was drawn: $(od -c "$E2E_TMP/out" | head -3)"
done
echo "ok"
