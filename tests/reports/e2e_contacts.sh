# Shared by the reports' end-to-end tests (sourced after tests/e2e/lib.sh):
# a data set of the eleven contacts of the report tests' golden files in
# $VELLAMOR_HOME, and the steps through the list, the options menu and the
# report wizard.
golden="$(cd "$(dirname "${BASH_SOURCE[0]}")/golden" && pwd)"

# --- a data set of the report tests' eleven contacts ------------------------
# Fields in record order: first|last|title|street|suite|city|state|zip|phone1|phone2|notes1|notes2
contacts=(
  "Ann|Abbott|Dr.|12 Oak Street||New York|NY|100011234|2125551234|||"
  "Bob|Baker||400 Main Street, Building Seven, Floor 3|Suite 200|Springfield|IL|62701|   5551234|2175550000|Call after five|Prefers email"
  "Christopher Michael|Carrington-Whitfield Smythe Vandenberg|Rev|1 Long Road||Boston|MA|02108|6175550101|   5550102||"
  "Dora|Diaz||5 Elm|PO Box 9|Austin|TX|73301||||Second line only"
  "Eve|Evans|Ms|77 Pine||Denver|CO|80202|3035550177||Meets at the corner cafe Fridays!|"
  "Frank|Foster||8 Birch||Miami|FL|33101|3055550188|||"
  "Gina|Garcia||9 Cedar|Apt 3|Seattle|WA|981011111|2065550199|2065550100||"
  "Hank|Hill||84 Rainey||Arlen|TX|75001|   5550111||Propane and propane accessories, Arlen TX|"
  "Ivy|Irwin||3 Ivy Lane||Portland|OR|97201|5035550122|||"
  "Jack|Jones|Mr|10 Jay St||Reno|NV|89501|7755550133|||"
  "Kim|Klein||11 Kay Ave|Unit B|Omaha|NE|68102|4025550144|||"
)
pad() { printf "%-${2}.${2}s" "$1"; }
widths=(20 40 3 40 40 40 2 9 10 10 40 40)
make_data_set() {
  local dat="$1VELLAMOR.DAT" key="$1VELLAMOR.KEY" i=0 record
  pad "" 295 > "$dat"  # record 1 is never a contact
  printf '\xfd\x00\x00\x00\x00\x41\x67' > "$key"
  pad "" 66 >> "$key"  # slot 0 and entry 1
  for c in "${contacts[@]}"; do
    IFS='|' read -r -a f <<< "$c"
    record=""
    for j in "${!widths[@]}"; do record+=$(pad "${f[j]:-}" "${widths[j]}"); done
    printf '%s ' "$record" >> "$dat"
    printf '%s%s%3d' "$(pad "${f[1]}, ${f[0]}" 20)" "$(pad "${f[8]:-}" 10)" $((i + 2)) >> "$key"
    i=$((i + 1))
  done
  pad "" $(((800 - 1 - i) * 33)) >> "$key"
  printf '\x1a' >> "$key"
}

make_data_set "$VELLAMOR_HOME"

# Starts the program; the key ends the title box at once, and the list then
# throws it away.
open_list() {
  run_program /NOTSR
  pass_title_box
  wait_for "Abbott, Ann"
}
# F10, Print Menu, report type $1, all contacts.
open_output_selection() {
  send_keys F10
  wait_for "Print Menu"
  send_keys P
  wait_until 'screen_text | grep -qF "Report Type"' "the options menu's Print Menu entry did not open the report wizard"
  send_keys "$1"
  wait_for "Selected"
  send_keys A
  wait_for "Output Selection"
}
# The wizard has ended when the options menu shows again; then the program.
end_program() {
  wait_for "Print Menu"
  send_keys Escape
  wait_for "Abbott, Ann"
  send_keys Escape
  wait_for_exit
  expect_eq "$PROGRAM_STATUS" 0 "exit status"
}
# The probe line, then the golden report $1.
expected() { printf '\r\n'; cat "$golden/$1"; }

