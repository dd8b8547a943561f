#!/usr/bin/env bash
# vellamor-convert sync with a real CardDAV server: Radicale on 127.0.0.1,
# vdirsyncer between the laptop's folder of cards and the server, and a
# second folder synced to the same server standing for a phone. 799 contacts
# reach the server; an addition, a change and a deletion on the phone reach
# the data set; the same made in the program (in tmux, through its form)
# reach the phone, also with a form held open during the sync; a contact
# changed on both sides keeps the program's fields and the phone's e-mail
# address (vdirsyncer meets the conflict and hands it to merge-cards); a
# sync with nothing changed writes nothing.
source "$(dirname "$0")/../e2e/lib.sh" "$1"
source "$(dirname "$0")/carddav_lib.sh"
need_tools radicale vdirsyncer curl
convert=$(dirname "$E2E_PROGRAM")/vellamor-convert
laptop=$E2E_TMP/laptop-cards
phone=$E2E_TMP/phone-cards
home=${VELLAMOR_HOME%/}

conv() { "$convert" "$@" 2>>"$E2E_TMP/convert.log"; }
# vellamor-convert sync, then the laptop's vdirsyncer, as the README sets it up.
laptop_sync() {
  conv sync "$laptop" || { cat "$E2E_TMP/convert.log" >&2; fail "vellamor-convert sync"; }
  vdirsyncer_sync laptop
  conv sync "$laptop" || fail "vellamor-convert sync after vdirsyncer"
}
phone_file() { grep -l "$1" "$phone"/*.vcf | head -1; }
listed() { conv list --fields FirstName,LastName,Street; }
# Every file of the data set and the laptop's folder with its inode and time.
snapshot() { find "$home" "$laptop" -type f -printf '%p %i %T@\n' | sort; }
# card_add_line FILE LINE: the line added at the end of the card.
card_add_line() { sed -i "s/^END:VCARD\r\?\$/$2\nEND:VCARD/" "$1"; }
# program_sets_aarons_street STREET: the program started, Aaron Added's
# form opened from the list, STREET typed as his street and saved; the
# program stays on the list.
program_sets_aarons_street() {
  run_program /NOTSR
  pass_title_box x
  wait_for "→Added, Aaron"
  send_keys Enter
  wait_for "[Name Details]"
  send_keys Enter Enter Enter
  send_keys -l "$1"
  send_keys Enter F10
  wait_gone "[Name Details]"
}

start_radicale
vdirsyncer_pair laptop "$laptop" "$convert"
vdirsyncer_pair phone "$phone"

# --- 799 contacts from the data set reach the server ------------------------
for i in $(seq -w 0 798); do printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Person%s;A;;;\r\nEND:VCARD\r\n' "$i"; done >"$E2E_TMP/all.vcf"
conv import "$E2E_TMP/all.vcf" || fail "import"
laptop_sync
vdirsyncer_sync phone
expect_eq "$(ls "$phone" | grep -c '\.vcf$')" 799 "cards on the phone"

# --- the phone adds, changes and deletes ------------------------------------
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-aaron\r\nN:Added;Aaron;;;\r\nFN:Aaron Added\r\nTEL;TYPE=cell:555 0100\r\nEND:VCARD\r\n' \
  >"$phone/phone-aaron.vcf"
changed=$(phone_file 'N:Person001;')
card_add_line "$changed" 'ADR;TYPE=HOME:;;1 Phone Street;;;;'
rm "$(phone_file 'N:Person002;')"
vdirsyncer_sync phone
laptop_sync
list=$(listed)
grep -qxF $'Aaron\tAdded\t' <<<"$list" || fail "the phone's addition is not in the data set"
grep -qxF $'A\tPerson001\t1 Phone Street' <<<"$list" || fail "the phone's change is not in the data set"
! grep -q 'Person002' <<<"$list" || fail "the phone's deletion is not in the data set"
expect_eq "$(wc -l <<<"$list")" 799 "contacts in the data set"
exported=$(conv export --format vcard)
grep -q '^TEL;TYPE=cell:555 0100' <<<"$exported" || fail "the card's own TEL line is lost"

# --- the program changes, deletes and adds, one form held open meanwhile -----
start_shell
program_sets_aarons_street "5 Program Road"
wait_for "→Added, Aaron"
# Person004 (record 6) goes: record 2, Person000's, would never be given again.
for next in Person000 Person001 Person003 Person004; do
  send_keys Down
  wait_for "→$next, A"
done
send_keys DC
wait_for "OK TO DELETE?   Person004, A"
send_keys y
wait_gone "OK TO DELETE?"
wait_gone "Person004, A"
# A new contact typed in the form, not yet saved, while the phone's change
# comes in through both syncs.
send_keys IC
wait_for "[Name Details]"
send_keys -l "Zed"
send_keys Enter Enter
send_keys -l "Program"
send_keys Enter
card_add_line "$(phone_file 'N:Person003;')" 'ADR:;;3 Phone Lane;;;;'
vdirsyncer_sync phone
laptop_sync
send_keys F10
wait_gone "[Name Details]"
wait_for "[Contact's Name]"  # Zed sorts after the Person names, off the screen
send_keys Escape
wait_for_exit
expect_eq "$PROGRAM_STATUS" 0 "exit status"
list=$(listed)
grep -qxF $'Zed\tProgram\t' <<<"$list" || fail "the contact saved from the open form is lost"
grep -qxF $'A\tPerson003\t3 Phone Lane' <<<"$list" || fail "the change synced while the form was open is lost"
laptop_sync
vdirsyncer_sync phone
grep -q '5 Program Road' "$phone/phone-aaron.vcf" || fail "the program's change did not reach the phone"
grep -q '^TEL;TYPE=cell:555 0100' "$phone/phone-aaron.vcf" || fail "the phone's own TEL line came back changed"
[ -z "$(grep -l 'N:Person004;' "$phone"/*.vcf)" ] || fail "the program's deletion did not reach the phone"
[ -n "$(phone_file 'N:Program;Zed;')" ] || fail "the program's addition did not reach the phone"

# --- changed on both sides ----------------------------------------------------
card_add_line "$phone/phone-aaron.vcf" 'EMAIL:aaron@example.org'
sed -i 's/5 Program Road/9 Phone Lane/' "$phone/phone-aaron.vcf"
vdirsyncer_sync phone
program_sets_aarons_street "6 Program Road"
send_keys Escape
wait_for_exit
laptop_sync
grep -q "Aaron Added (phone-aaron): changed on both sides" "$E2E_TMP/vdirsyncer-laptop.log" ||
  fail "the conflict is not reported"
grep -qxF $'Aaron\tAdded\t6 Program Road' <<<"$(listed)" || fail "the data set's fields are not kept"
vdirsyncer_sync phone
grep -q '6 Program Road' "$phone/phone-aaron.vcf" || fail "the merged card did not reach the phone"
grep -q '^EMAIL:aaron@example.org' "$phone/phone-aaron.vcf" || fail "the phone's e-mail address is lost"

# --- nothing changed: nothing written -------------------------------------------
conv sync "$laptop"
vdirsyncer_sync laptop
before=$(snapshot)
conv sync "$laptop"
expect_eq "$(snapshot)" "$before" "files after a sync with nothing changed"
echo "PASS"
