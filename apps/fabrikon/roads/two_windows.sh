#!/usr/bin/env bash
# The two-windows road: on a fresh copy of the sample account holding the
# row set "sales" (the account started, a customer, materials with sale
# prices), a user enters a sale quote of 2 RS-101 and saves it, leaving its
# editor open. A colleague opens the same account in a second program
# window, opens the quote from its list and checks it. Back in the first
# window the user types 10 over the quantity and leaves the cell: the
# program refuses with the message the save gives, and the line shows 2
# again.
# The colleague then starts a new quote (SQ0002 proposed) and types a line
# of 4 RS-102, written at once, when the program is ended with SIGTERM (as
# a kill or the desktop's log-out ends it): it ends as a close with No
# does, with status 0, leaving no line and its number free. Started again,
# its new quote takes SQ0002 and holds its own line of 1 RS-101 alone.
# Then, in a new quote, the user types SQ0001 over the proposed SQ0003 and
# leaves the field: the program says the code is taken and gives SQ0003
# back; the line of 3 RS-102 typed next is the new quote's.
# Then the account's hold file is made unusable (a folder in its place, as
# when another user made it for himself alone) while the user types a new
# quote SQ0004 with a line of 5 RS-101: a second program logging in on the
# account keeps that line (it cannot tell whose it is), and its New is
# refused with a word. The first window saves SQ0004 with its line.
# Afterwards the checked quote holds its line of 2 and its total as saved,
# the new quotes their own lines, and the account's books agree.
#
# Usage: two_windows.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" sales

# Menu Sale, counted from its first item: 2 Sale Quote.
MENU_QUOTE=2
WIN1="$ROAD_WIN"

# The quote in the first window: the customer picked in its lookup, one
# line of 2 RS-101, saved; the editor stays open.
road_new_page s "$MENU_QUOTE" "Sale Quote"
road_click 765 189
road_type "CU-101"
road_keys Return
road_sale_line 473 RS-101 2
road_tool save
road_wait_query "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='SQ0001'" "RS-101|2"
TOTAL=$(road_query "SELECT Total FROM Sale WHERE Code='SQ0001'")
road_shot window1-saved

# road_second_program <log name>: a second program window on the same
# account, logged in as admin, in APP2_PID, WIN2 and ROAD_WIN.
road_second_program() {
  "$PROGRAM" "$ROAD_ACCOUNT" > "$ROAD_OUT/$1.out" 2>&1 &
  APP2_PID=$!
  WIN2=""
  for ((i = 0; i < 300; i++)); do
    WIN2=$(xdotool search --onlyvisible --name 'Mirolan$' 2> /dev/null | grep -vx "$WIN1" | head -n 1)
    [ -z "$WIN2" ] || break
    sleep 0.2
  done
  [ -n "$WIN2" ] || fail "no second program window"
  road_login "$WIN2" ""
  ROAD_WIN="$WIN2"
  xdotool windowactivate --sync "$WIN2"
  xvfb_settle
}
road_second_program fabrikon2

# The colleague opens the quote from its list and checks it.
road_menu s "$MENU_QUOTE"
road_wait_title "^Sale Quote List - "
road_click 200 113
road_tool edit
road_wait_title "^Sale Quote - "
road_check Sale SQ0001
road_shot window2-checked

# Back in the first window: 10 typed over the quantity, the cell left.
ROAD_WIN="$WIN1"
xdotool windowactivate --sync "$WIN1"
xvfb_settle
road_click 380 473
road_type 10
road_keys Tab
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no refusal of the line"
road_shot window1-refusal
road_answer "refusing the line of the checked quote"
road_shot window1-refused

road_expect "SELECT Checked FROM Sale WHERE Code='SQ0001'" "1"
road_expect "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='SQ0001'" "RS-101|2"
road_expect "SELECT Total FROM Sale WHERE Code='SQ0001'" "$TOTAL"

# A new quote in the second window with a line written at once; then the
# second program is ended with SIGTERM: no line of the quote stays.
ROAD_WIN="$WIN2"
xdotool windowactivate --sync "$WIN2"
xvfb_settle
road_new_page s "$MENU_QUOTE" "Sale Quote"
road_sale_line 473 RS-102 4
road_wait_query "SELECT SaleCode, MateCode, Qty FROM SaleDtl WHERE SaleCode='SQ0002'" "SQ0002|RS-102|4"
road_shot window2-new-quote
kill -TERM "$APP2_PID"
wait "$APP2_PID"
APP2_CODE=$?
[ "$APP2_CODE" -eq 0 ] || fail "the second program ended with $APP2_CODE after SIGTERM"
road_expect "SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='SQ0002'" "0"

# Started again: its new quote takes SQ0002 and holds its own line alone.
road_second_program fabrikon3
road_new_page s "$MENU_QUOTE" "Sale Quote"
road_click 765 189
road_type "CU-101"
road_keys Return
road_sale_line 473 RS-101 1
road_tool save
road_wait_query "SELECT Code, CustCode FROM Sale WHERE Code='SQ0002'" "SQ0002|CU-101"
road_expect "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='SQ0002'" "RS-101|1"
road_shot window2-again-saved
xdotool key alt+F4
for ((i = 0; i < 150; i++)); do
  kill -0 "$APP2_PID" 2> /dev/null || break
  sleep 0.2
done
ROAD_WIN="$WIN1"
xdotool windowactivate --sync "$WIN1"
xvfb_settle

# A new quote in the first window (SQ0003 proposed): the checked quote's
# code typed over its code and left with Tab is refused, and the field
# gets back SQ0003; the line typed next goes to the new quote, and the
# checked quote keeps its line and total.
road_new_page s "$MENU_QUOTE" "Sale Quote"
road_click 393 152
road_keys Home shift+End
road_type SQ0001
road_keys Tab
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no word on the taken code"
road_shot window1-code-taken
road_answer "the code SQ0001 exists already"
road_shot window1-code-given-back
road_click 765 189
road_type "CU-101"
road_keys Return
road_sale_line 473 RS-102 3
road_wait_query "SELECT SaleCode, MateCode, Qty FROM SaleDtl WHERE MateCode='RS-102'" "SQ0003|RS-102|3"
road_tool save
road_wait_query "SELECT Code, CustCode FROM Sale WHERE Code='SQ0003'" "SQ0003|CU-101"
road_shot window1-second-quote
road_expect "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='SQ0001'" "RS-101|2"
road_expect "SELECT Checked, Total FROM Sale WHERE Code='SQ0001'" "1|$TOTAL"

# A new quote in the first window, its line written at once; the hold file
# is then a folder for every program that opens it anew.
road_new_page s "$MENU_QUOTE" "Sale Quote"
road_click 765 189
road_type "CU-101"
road_keys Return
road_sale_line 473 RS-101 5
road_wait_query "SELECT SaleCode, MateCode, Qty FROM SaleDtl WHERE SaleCode='SQ0004'" "SQ0004|RS-101|5"
HOLDS="$ROAD_ACCOUNT-holds"
mv "$HOLDS" "$HOLDS.kept" && mkdir "$HOLDS" || fail "the hold file was not replaced"
road_second_program fabrikon4
road_expect "SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='SQ0004'" "1"
road_menu s "$MENU_QUOTE"
road_wait_title "^Sale Quote List - "
road_tool new
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "New was not refused"
road_shot window2-new-refused
road_answer "refusing New without the hold file"
xdotool key alt+F4
for ((i = 0; i < 150; i++)); do
  kill -0 "$APP2_PID" 2> /dev/null || break
  sleep 0.2
done
rmdir "$HOLDS" && mv "$HOLDS.kept" "$HOLDS" || fail "the hold file was not put back"
road_expect "SELECT COUNT(*) FROM Sale WHERE Code='SQ0004'" "0"
ROAD_WIN="$WIN1"
xdotool windowactivate --sync "$WIN1"
xvfb_settle
road_tool save
road_wait_query "SELECT Code, CustCode FROM Sale WHERE Code='SQ0004'" "SQ0004|CU-101"
road_expect "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='SQ0004'" "RS-101|5"
xdotool key alt+F4
xvfb_wait_exit || { road_shot quit-not-ended 2> /dev/null; fail "the program did not end"; }
[ "$APP_CODE" -eq 0 ] || fail "the program ended with $APP_CODE"

road_expect "SELECT SaleCode, MateCode, Qty FROM SaleDtl ORDER BY SaleCode" "SQ0001|RS-101|2
SQ0002|RS-101|1
SQ0003|RS-102|3
SQ0004|RS-101|5"
road_reconcile
echo "PASS"
