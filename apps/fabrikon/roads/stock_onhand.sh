#!/usr/bin/env bash
# The on-hand road: on a fresh copy of the sample account holding the row
# set "stock_onhand" (a material with a lot, the account not yet started),
# a user reaches the quantity of the material page's on-hand tab and is sent
# to the opening-stock page, enters the material's opening stock there with
# its price and checks it, starts the system, moves part of it out of the
# stock on an exchange page and checks it, opens the stock's on-hand list
# from the "OnHandD&tl" menu, opens the row's ledger for this month,
# queries it again for the whole year, and prints the list and the ledger
# to PDF files. The books reconcile afterwards.
#
# Worked by hand (lot LOT-R in the first stock): 10 at 2.50 = 25.00; four
# moved to the second stock keep their value, 6 (15.00) and 4 (10.00).
#
# Usage: stock_onhand.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" stock_onhand

STOCK_A=$(road_query "SELECT Code FROM StockWorkroom ORDER BY ID LIMIT 1")
STOCK_B=$(road_query "SELECT Code FROM StockWorkroom ORDER BY ID LIMIT 1 OFFSET 1")
NAME_A=$(road_query "SELECT Name FROM StockWorkroom ORDER BY ID LIMIT 1")
[ -n "$STOCK_A" ] && [ -n "$STOCK_B" ] || fail "the sample account holds no two stocks"
echo "stocks $STOCK_A and $STOCK_B"

# Menu Basic, counted from its first item: 10 Material, 12 OnHand
# Initial, 15 Start the system. Menu Stock&InOut once started: 6 Exchange.
# Menu OnHandD&tl: 0 the cross table, then one item per stock.
MENU_MATERIAL=10
MENU_ONHAND_INITIAL=12
MENU_START=15
MENU_EXCHANGE=6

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

# The material's page from its list, on its on-hand tab: the quantity cell
# reached, the program says once where opening stock is entered (OK).
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
road_click 240 109 1 2
road_wait_title "^Material - "
road_click 377 326
road_click 314 373
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null ||
  fail "no word on where opening stock is entered"
road_shot material-onhand
xdotool key Return
road_wait_gone '^Fabrikon$'
road_expect "SELECT COUNT(*) FROM OnHand WHERE MateCode='RO-001' AND Qty<>0" "0"

# The opening stock on its own page: the first stock, ten of the lot at
# 2.50; saved, then checked from the page.
road_menu b "$MENU_ONHAND_INITIAL"
road_wait_title "^Opening Stock List - "
road_tool new
road_wait_title "^Opening Stock - "
pick_stock 730 191 "$STOCK_A"
type_cell 80 288 "RO-001"
type_cell 374 288 "LOT-R"
type_cell 577 288 "10"
type_cell 726 288 "2.50"
road_shot onhand-initial
road_tool save
road_wait_query "SELECT MateCode, Lot, Qty, Price FROM InOutDtl JOIN InOut ON InOut.Code=InOutDtl.InOutCode
  WHERE InOut.TypeCode=2048" "RO-001|LOT-R|10|2.5"
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
xvfb_settle
road_keys Return
road_wait_query "SELECT Checked FROM InOut WHERE TypeCode=2048" "1"
road_shot onhand-initial-checked
road_wait_query "SELECT StockCode, Lot, WP, Qty FROM OnHand WHERE MateCode='RO-001' AND Qty<>0" \
  "$STOCK_A|LOT-R|AllWP|10"
road_expect "SELECT Total FROM Mate WHERE Code='RO-001'" "25"
# The page and its list closed from the tool bar's last button.
xdotool mousemove --window "$ROAD_WIN" 785 46 click 1
road_wait_title "^Opening Stock List - "
xdotool mousemove --window "$ROAD_WIN" 785 46 click 1
road_shot onhand-initial-closed

# Start the system from the main page.
road_click 68 705
road_start_system "$MENU_START"

# The exchange: four of the lot out of the first stock into the second,
# saved and checked in its list (its first row, the tool bar's Check, Yes
# to the question, OK to the result).
road_menu i "$MENU_EXCHANGE"
road_wait_title "^Stock Transfer List - "
road_tool new
road_wait_title "^Stock Transfer - "
type_cell 80 325 "RO-001"
type_cell 374 325 "LOT-R"
type_cell 577 325 "4"
pick_stock 770 190 "$STOCK_A"
pick_stock 290 228 "$STOCK_B"
road_tool save
road_wait_query "SELECT InStock, OutStock FROM InOut WHERE TypeCode=4" "$STOCK_B|$STOCK_A"
road_click 463 707
road_click 80 110
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
xvfb_settle
xdotool key Return
xvfb_settle
xdotool key Return
road_wait_query "SELECT Checked FROM InOut WHERE TypeCode=4" "1"
road_wait_query "SELECT Qty FROM OnHand WHERE MateCode='RO-001' AND StockCode='$STOCK_A'" "6"

# The first stock's on-hand list from the OnHandD&tl menu, with 6 left on
# the row; the row opened gives this month's ledger.
road_menu t 1
road_wait_title "^$NAME_A-On-hand List - "
road_shot onhand-list
road_click 240 109 1 2
road_wait_title "Single Stock Trans"
road_shot ledger-month

# The whole year: Cur Year, then Query.
road_click 397 264
road_click 153 264
road_shot ledger-year
road_print_pdf ledger

# The list printed from its tab.
road_click 645 705
road_wait_title "^$NAME_A-On-hand List - "
road_print_pdf onhand-list

road_quit

road_expect "SELECT StockCode, Lot, Qty FROM OnHand WHERE MateCode='RO-001' ORDER BY Qty" \
  "$STOCK_B|LOT-R|4
$STOCK_A|LOT-R|6"
# Each station's statement is its own: the account's shared table stays
# empty.
road_expect "SELECT COUNT(*) FROM StkAccList" "0"
road_pdf_has onhand-list 1 "On-hand List" "RO-001" "Road nut" "LOT-R"
road_pdf_has ledger 1 "Single Stock Trans" "RO-001" "Road nut" "LOT-R" "$(date +%Y)-01-01" \
  "$(date +%Y)-12-31" "EHG0001"
grep -Eq "Out Total +4.00 +Balance +6.00" "$OUT/ledger.txt" || fail "the ledger's totals are not 4 out and 6 left"
# The exchange moved the lot's value with it.
road_expect "SELECT Price, Total FROM MateLot WHERE MateCode='RO-001'" "2.5|25"
road_reconcile
echo "PASS"
