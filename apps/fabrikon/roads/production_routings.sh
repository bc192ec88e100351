#!/usr/bin/env bash
# The production routings road: on a fresh copy of the sample account
# holding the row set "production_routings" (a material on hand in a sample
# stock, a checked produce order whose material list holds it, the account
# not yet started), a user starts the system, enters a routing template
# with two steps, issues the material to a workroom against the order on a
# take-material page, checks it in its list, sees the checked line in the
# take-material detail list and prints the page to a PDF file; then types
# a new product whose bill takes the material at both steps and changes
# the second line's quantity. Afterwards the order's issued quantity has
# risen, the stock has fallen and the bill holds both lines as typed.
#
# Usage: production_routings.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" production_routings

STOCK=$(road_query "SELECT StockCode FROM Mate WHERE Code='RP-001'")
WORKROOM=$(road_query "SELECT Code FROM Department ORDER BY ID LIMIT 1")
WP1=$(road_query "SELECT Code FROM WorkProcedure WHERE Code<>'AllWP' ORDER BY ID LIMIT 1")
WP2=$(road_query "SELECT Code FROM WorkProcedure WHERE Code<>'AllWP' ORDER BY ID LIMIT 1 OFFSET 1")
[ -n "$STOCK" ] && [ -n "$WORKROOM" ] && [ -n "$WP1" ] && [ -n "$WP2" ] ||
  fail "the account lacks a stock, a department or two work procedures"
echo "stock $STOCK, workroom $WORKROOM, steps $WP1 and $WP2"

# Menu Basic, counted from its first item: 10 Material, 15 Start the
# system.
MENU_MATERIAL=10
MENU_START=15

WPLIST_ITEM="779 323"
TAKE_MATERIAL_ITEM="786 155"
TAKE_DTL_ITEM="797 239"

# type_cell <x> <y> <text>: a grid cell clicked, the text typed, Enter.
type_cell() {
  road_click "$1" "$2"
  road_type "$3"
  road_keys Return
}

# pick <x> <y> <code>: a combo's text replaced by the code; Enter takes the
# row the typing found.
pick() {
  road_click "$1" "$2"
  road_keys Home shift+End
  road_type "$3"
  road_keys Return
}

# Start the system.
road_start_system "$MENU_START"

# A routing template: code, name and two steps in the order entered.
road_menu_at d $WPLIST_ITEM
road_wait_title "^Routing List - "
road_tool new
road_wait_title "^Routing - "
road_click 300 149
road_keys Home shift+End
road_type "RT-ROAD"
road_click 740 149
road_type "Road frame routing"
type_cell 85 327 "$WP2"
type_cell 85 351 "$WP1"
road_shot wplist-editor
road_tool save
road_wait_query "SELECT WP FROM WPListDtl WHERE MateCode='RT-ROAD' ORDER BY ID" "$WP2
$WP1"

# The take-material list after its hint; a new page with the order, the
# workroom, the stock and one line of five of the material.
road_menu_at d $TAKE_MATERIAL_ITEM
xdotool key Return
road_wait_title "^Take Material List - "
road_tool new
road_wait_title "^Take Material - "
pick 325 189 "PO-ROAD"
pick 325 227 "$WORKROOM"
pick 770 227 "$STOCK"
type_cell 85 327 "RP-001"
type_cell 577 327 "5"
road_shot take-material-editor
road_tool save
road_wait_query "SELECT PageCode, InStock, OutStock FROM InOut WHERE TypeCode=128" \
  "PO-ROAD|$WORKROOM|$STOCK"
road_wait_query "SELECT MateCode, Lot, Qty FROM InOutDtl" "RP-001|P01|5"
road_print_pdf take-material

# Checked in the list: its tab, its first row, the tool bar's Check; Yes
# to the question, OK to the result.
road_click 378 705
road_click 80 110
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
xvfb_settle
xdotool key Return
xvfb_settle
xdotool key Return
road_wait_query "SELECT Checked FROM InOut WHERE TypeCode=128" "1"

# The checked line in the take-material detail list.
road_menu_at d $TAKE_DTL_ITEM
road_wait_title "^Take Material Lines - "
road_shot take-material-dtl

# A product whose bill takes the plate at both steps: a new material's
# code, name and main stock typed, then on its BOM tab two lines, each
# typed cell by cell (the work procedure and the material taken with
# Enter, a second Enter moving on): 4 plates at the first step, 1 at the
# second. Then the second line's quantity changed to 2 in its cell. Each
# line is in the account as typed, the changed one too.
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
road_tool new
road_wait_title "^Material - "
road_click 160 138
road_keys Home shift+End
road_type "RP-100"
road_click 620 138
road_keys Home shift+End
road_type "Road frame"
road_click 612 177
road_keys Home shift+End
road_type "$STOCK"
road_keys Return
road_click 511 327
bill_line() {
  road_click 90 "$1"
  road_type "$2"
  road_keys Return Return
  road_type RP-001
  road_keys Return Return
  road_type "$3"
  road_keys Return
}
bill_line 374 "$WP1" 4
bill_line 398 "$WP2" 1
road_shot bill-two-steps
road_tool save
road_wait_query "SELECT WP, MateCode, Qty FROM BOM WHERE ProdCode='RP-100' ORDER BY ID" "$WP1|RP-001|4
$WP2|RP-001|1"
road_click 690 398
road_type 2
road_keys Return
road_shot bill-line-changed
road_wait_query "SELECT WP, MateCode, Qty FROM BOM WHERE ProdCode='RP-100' ORDER BY ID" "$WP1|RP-001|4
$WP2|RP-001|2"
road_tool save

road_quit

road_expect "SELECT Name FROM WPList WHERE Code='RT-ROAD'" "Road frame routing"
road_expect "SELECT TakeMateQty FROM ProduceMate WHERE ProduceOrderCode='PO-ROAD'" "5"
road_expect "SELECT Qty FROM OnHand WHERE MateCode='RP-001' AND StockCode='$STOCK'" "45"
road_pdf_has take-material 1 "PO-ROAD" "RP-001"
road_reconcile
echo "PASS"
