#!/usr/bin/env bash
# The stock pages road: on a fresh copy of the sample account holding the
# row set "stock_pages" (two materials with a lot each, the account not yet
# started), a user enters an opening stock page for a sample stock (the
# second material on two lines, the first at the proposed lot) and
# checks it in its list, starts the system, enters an exchange page from
# that stock to another (its quantity first typed with a letter, which is
# refused) and checks it, sees both pages checked in the list
# of every stock page and their lines in the list of every stock line, and
# prints the exchange page to a PDF file; a double click on a line of the
# line list opens nothing. Afterwards the account holds the
# moved quantities in its on-hand.
#
# Usage: stock_pages.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" stock_pages

STOCK_A=$(road_query "SELECT Code FROM StockWorkroom ORDER BY ID LIMIT 1")
STOCK_B=$(road_query "SELECT Code FROM StockWorkroom ORDER BY ID LIMIT 1 OFFSET 1")
[ -n "$STOCK_A" ] && [ -n "$STOCK_B" ] || fail "the sample account holds no two stocks"
echo "stocks $STOCK_A and $STOCK_B"

# Menu Basic, counted from its first item: 12 OnHand Initial, 15 Start the
# system. Menu Stock&InOut once started: 6 Exchange, 9 All Stock InOut
# List, 10 All Stock InOut Dtl List.
MENU_ONHAND_INITIAL=12
MENU_START=15
MENU_EXCHANGE=6
MENU_ALL_PAGES=9
MENU_ALL_LINES=10

# type_cell <x> <y> <text>: a grid cell clicked, the text typed, Enter.
type_cell() {
  road_click "$1" "$2"
  road_type "$3"
  road_keys Return
}

# pick_stock <x> <y> <code>: the stock combo's text replaced by the code;
# Enter takes the row the typing found.
pick_stock() {
  road_click "$1" "$2"
  road_keys Home shift+End
  road_type "$3"
  road_keys Return
}

# check_first_row <tab x>: the list's tab, its first row, the tool bar's
# Check; Yes to the question, OK to the result.
check_first_row() {
  road_click "$1" 707
  road_click 80 110
  xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
  xvfb_settle
  xdotool key Return
  xvfb_settle
  xdotool key Return
  xvfb_settle
}

# The opening stock: a page for the first sample stock with one line of
# the first material, saved and checked in its list.
road_menu b "$MENU_ONHAND_INITIAL"
road_wait_title "^Opening Stock List - "
road_tool new
road_wait_title "^Opening Stock - "
type_cell 80 288 "RS-001"
type_cell 374 288 "LOT-A"
type_cell 577 288 "20"
type_cell 726 288 "3"
# Two lines of the second material: the first keeps the lot the page
# proposes, the second is not refused as its material is typed and takes a
# lot of its own.
type_cell 80 312 "RS-002"
type_cell 577 312 "2"
type_cell 80 336 "RS-002"
road_none_named '^Fabrikon$' || fail "the second line of RS-002 was refused before its lot"
type_cell 374 336 "LOT-B"
type_cell 577 336 "1"
pick_stock 730 190 "$STOCK_A"
road_tool save
road_wait_query "SELECT InStock FROM InOut WHERE TypeCode=2048" "$STOCK_A"
road_wait_query "SELECT MateCode, Lot, Qty FROM InOutDtl ORDER BY ID" "RS-001|LOT-A|20
RS-002|P01|2
RS-002|LOT-B|1"
check_first_row 196
road_wait_query "SELECT Checked FROM InOut WHERE TypeCode=2048" "1"
road_shot onhand-initial-list

# Start the system.
road_start_system "$MENU_START"
road_shot started

# The exchange: five of the material from the first stock to the second.
road_menu i "$MENU_EXCHANGE"
road_wait_title "^Stock Transfer List - "
road_tool new
road_wait_title "^Stock Transfer - "
type_cell 80 325 "RS-001"
type_cell 374 325 "LOT-A"
# The quantity typed carelessly: the letter is refused as it is typed, and
# "5.." left as it stands is refused with a message; the cell keeps the
# text selected, so the 5 typed then replaces it.
road_click 577 325
road_type "o5.."
road_keys Return
road_answer "after a quantity that is no number"
road_type "5"
road_keys Return
pick_stock 770 190 "$STOCK_A"
pick_stock 290 228 "$STOCK_B"
road_tool save
road_wait_query "SELECT InStock, OutStock FROM InOut WHERE TypeCode=4" "$STOCK_B|$STOCK_A"
road_shot exchange-editor
road_print_pdf exchange
check_first_row 463
road_wait_query "SELECT Checked FROM InOut WHERE TypeCode=4" "1"

# Every stock page and every line.
road_menu i "$MENU_ALL_PAGES"
road_wait_title "^All Stock In/Out List - "
road_shot all-pages
road_menu i "$MENU_ALL_LINES"
road_wait_title "^All Stock In/Out Lines - "
road_shot all-lines
# A double click on a line opens nothing there: no editor, no dialog, no
# message; the list stays as it was.
road_count_windows
WINDOWS_BEFORE="$ROAD_WINDOWS"
road_click 80 110 1 2
xvfb_settle
road_count_windows
[ "$ROAD_WINDOWS" -eq "$WINDOWS_BEFORE" ] || fail "a double click on a line opened a window"
road_none_named '^Fabrikon$' || fail "a double click on a line showed a message"
road_wait_title "^All Stock In/Out Lines - "
road_shot all-lines-double-click

road_quit

road_expect "SELECT TypeCode, Checked FROM InOut ORDER BY TypeCode" "2048|1
4|1"
road_expect "SELECT StockCode, Qty FROM OnHand WHERE MateCode='RS-001' ORDER BY Qty" \
  "$STOCK_B|5
$STOCK_A|15"
road_pdf_has exchange 1 "RS-001" "LOT-A"
echo "PASS"
