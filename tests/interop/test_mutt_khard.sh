#!/usr/bin/env bash
# The address book as mutt and khard use it: mutt's query_command, read back
# with mutt -Q and run as mutt runs it (the query quoted into %s, through the
# shell), gives mutt's columns; khard lists the folder export --vdir writes
# as an address book, without errors, with the cards' addresses.
source "$(dirname "$0")/../e2e/lib.sh" "$1"
need_tools mutt khard
bin=$(dirname "$E2E_PROGRAM")
export PATH="$bin:$PATH"
cat >"$E2E_TMP/in.vcf" <<'CARDS'
BEGIN:VCARD
VERSION:3.0
N:Zoë;Ann;;;
FN:Ann Zoë
TEL;TYPE=cell:555 0100
EMAIL;TYPE=work:ann@work.example
EMAIL;TYPE=home:ann@home.example
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:O'Neill;Bob;;;
EMAIL:bob@example.org
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:Nomail;Cy;;;
TEL:555 0199
END:VCARD
CARDS
vellamor-convert import "$E2E_TMP/in.vcf" 2>/dev/null || fail "import"

# --- mutt -------------------------------------------------------------------------
printf 'set query_command = "vellamor-convert query %%s"\n' >"$E2E_TMP/muttrc"
command=$(HOME=$E2E_TMP mutt -n -F "$E2E_TMP/muttrc" -Q query_command)
command=${command#query_command=\"}
command=${command%\"}
# As mutt does: the query in single quotes in place of %s, run by the shell.
mutt_query() {
  local quoted="'${1//\'/\'\\\'\'}'"
  sh -c "${command//%s/$quoted}" 2>/dev/null
}
out=$(mutt_query zoe)
expect_eq "$(sed -n 1p <<<"$out")" "Vellamor: 2 addresses" "the free first line"
expect_eq "$(sed -n 2p <<<"$out")" $'ann@work.example\tAnn Zoë\t555 0100' "first address line"
expect_eq "$(sed -n 3p <<<"$out")" $'ann@home.example\tAnn Zoë\t555 0100' "second address line"
out=$(mutt_query "o'neill")
expect_eq "$(sed -n 2p <<<"$out")" $'bob@example.org\tBob O\'Neill\t' "a quote in the query"
while IFS= read -r line; do
  [ "$(awk -F'\t' '{print NF}' <<<"$line")" = 3 ] || fail "not three columns: $line"
  [[ ${line%%$'\t'*} == *@* ]] || fail "the first column is no address: $line"
done < <(mutt_query 555 | tail -n +2)
[ -z "$(mutt_query nomail | tail -n +2)" ] || fail "a contact without an address is listed"

# --- khard --------------------------------------------------------------------
vellamor-convert export --vdir "$E2E_TMP/cards" 2>/dev/null || fail "export --vdir"
printf '[addressbooks]\n[[vellamor]]\npath = %s/cards/\n' "$E2E_TMP" >"$E2E_TMP/khard.conf"
listed=$(HOME=$E2E_TMP khard -c "$E2E_TMP/khard.conf" list --parsable 2>"$E2E_TMP/khard.err") || fail "khard list"
[ ! -s "$E2E_TMP/khard.err" ] || fail "khard reports: $(cat "$E2E_TMP/khard.err")"
for name in "Ann Zoë" "Bob O'Neill" "Cy Nomail"; do grep -qF "$name" <<<"$listed" || fail "khard lacks $name"; done
emails=$(HOME=$E2E_TMP khard -c "$E2E_TMP/khard.conf" email --parsable 2>/dev/null)
grep -qF "ann@home.example" <<<"$emails" || fail "khard lacks the second address: $emails"
echo PASS
