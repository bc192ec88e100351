#!/usr/bin/env bash
# The production receipts road: on a fresh copy of the sample account
# holding the row set "produce-in" (the account started, a product made in
# house in two work procedures whose main stock is a sample stock, a checked
# produce order of 10 of it), a user receives 6 of the product from a department into its stock
# on a finished-goods receipt against the order, saves it and checks it from
# the editor, sees the order line with 6 finished, the receipt checked in
# its list and the produce-finish detail list after its hint, and prints
# the receipt to a PDF file. Afterwards the receipt is checked, the order
# line's finished quantity is 6, the product is on hand under one key as
# the finished product, and the account's books agree.
#
# Usage: production_receipts.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" produce-in

STOCK=$(road_query "SELECT StockCode FROM Mate WHERE Code='PI-001'")
DEPART=$(road_query "SELECT Code FROM Department ORDER BY ID LIMIT 1")
[ -n "$STOCK" ] && [ -n "$DEPART" ] || fail "the account lacks a stock or a department"
echo "stock $STOCK, department $DEPART"

ORDER_DTL_ITEM="800 90"
FINISH_DTL_ITEM="808 118"
PRODUCE_IN_ITEM="778 267"

# pick <x> <y> <code>: a combo's text replaced by the code; Enter takes the
# row the typing found.
pick() {
  road_click "$1" "$2"
  road_keys Home shift+End
  road_type "$3"
  road_keys Return
}

# type_cell <x> <y> <text>: a grid cell clicked, the text typed, Enter.
type_cell() {
  road_click "$1" "$2"
  road_type "$3"
  road_keys Return
}

# The receipt list, a new receipt on the stored layout of "Produce In": the
# order, the producing department and the receiving stock, one line of 6.
road_menu_at d $PRODUCE_IN_ITEM
road_wait_title "^Produce In List - "
road_tool new
road_wait_title "^Produce In - "
pick 285 203 "PO-PI"
pick 280 254 "$DEPART"
pick 740 256 "$STOCK"
type_cell 637 341 "PI-001"
# The quantity stands right of the visible columns: the grid's scroll bar
# arrow moves them one column left.
road_click 980 666
type_cell 923 341 "6"
road_shot produce-in-editor
road_tool save
road_wait_query "SELECT PageCode, OutStock, InStock, TypeCode FROM InOut" \
  "PO-PI|$DEPART|$STOCK|16"
road_wait_query "SELECT MateCode, Lot, Qty FROM InOutDtl" "PI-001|P01|6"
CODE=$(road_query "SELECT Code FROM InOut WHERE TypeCode='16'")
echo "receipt $CODE"

# Checked from the editor: the tool bar's Check; Yes to the question.
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
xvfb_settle
xdotool key Return
road_wait_query "SELECT Checked FROM InOut WHERE Code='$CODE'" "1"
road_shot produce-in-checked

# The receipt printed from its editor.
road_print_pdf produce-in

# The order line with 6 finished.
road_menu_at d $ORDER_DTL_ITEM
road_wait_title "^Produce Order Lines - "
road_shot produce-order-dtl

# The receipt list shows the page checked: its tab, refreshed.
road_menu_at d $PRODUCE_IN_ITEM
road_wait_title "^Produce In List - "
road_keys F5
road_shot produce-in-list

# The produce-finish detail list after its hint.
road_menu_at d $FINISH_DTL_ITEM
road_shot produce-finish-hint
xdotool key Return
road_wait_title "^Production Progress List - "
road_shot produce-finish-list

road_quit

road_expect "SELECT Checked FROM InOut WHERE Code='$CODE'" "1"
road_expect "SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='PO-PI'" "6"
road_expect "SELECT StockCode, WP, Qty FROM OnHand WHERE MateCode='PI-001'" "$STOCK|AllWP|6"
road_pdf_has produce-in 1 "$CODE" "PI-001"
road_reconcile
echo "PASS"
