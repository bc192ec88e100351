#!/usr/bin/env bash
# The production orders road: on a fresh copy of the sample account holding
# the row set "production_orders" (the account started, a product made in
# house with a routing and a bill of materials, its materials on hand), a
# user opens the produce-order list, enters a new order of two lines of the
# product, saves it and lets the material list be rebuilt, sees it on the
# material tab, checks the order in the list, generates its take-material
# pages from the list and finds them in the take-material list, and prints
# the order to a PDF file.
#
# Usage: production_orders.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" production_orders


ORDER_ITEM="790 62"
TAKE_ITEM="786 155"

# The list, a new order on the stored layout of "Produce Order".
road_menu_at d $ORDER_ITEM
road_wait_title "^Produce Order List - "
road_tool new
road_wait_title "^Produce Order - "
CODE=$(xdotool getwindowname "$ROAD_WIN" | sed -n 's/^Produce Order - .*//p')

# type_cell <x> <y> <text>: a grid cell clicked, the text typed, Enter.
type_cell() {
  road_click "$1" "$2"
  road_type "$3"
  road_keys Return
}

# Two lines of the product in two lots, 2 and 3 to make; Save, and Yes to
# the material question.
type_cell 619 323 "PO-P1"
type_cell 886 323 "L1"
type_cell 953 323 "2"
type_cell 619 347 "PO-P1"
type_cell 886 347 "L2"
type_cell 953 347 "3"
road_shot produce-order-lines
road_tool save
road_shot produce-order-question
xdotool key Return
road_wait_query "SELECT MateCode || '/' || Lot || '/' || Qty FROM ProduceOrderDtl ORDER BY ID" \
  "PO-P1/L1/2.0
PO-P1/L2/3.0"
# PO-M1: 2 per frame, PO-M2: 4 per frame, for 5 frames.
road_wait_query "SELECT MateCode || '/' || Total FROM ProduceMate ORDER BY MateCode" \
  "PO-M1/10.0
PO-M2/20.0"
CODE=$(road_query "SELECT Code FROM ProduceOrder")
echo "order $CODE"

# The material tab.
road_click 231 265
road_shot produce-order-materials

# The list: its tab, refreshed, the order selected and checked.
road_click 195 705
road_wait_title "^Produce Order List - "
road_keys F5
road_shot produce-order-list-before
road_click 88 111
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
road_shot produce-order-check-question
xdotool key Return
road_wait_query "SELECT Checked FROM ProduceOrder WHERE Code='$CODE'" "1"
xvfb_settle
xdotool key Return
road_wait_query "SELECT WP FROM ProduceFinishDtl WHERE Lot='L1' ORDER BY ID" "CUT
WELD"
road_keys F5
road_shot produce-order-list

# Generate 'Take Material' from the row's context menu.
road_open_popup 88 111 3
road_shot produce-order-menu
xdotool mousemove 192 386 click 1
road_shot take-mate-result
xdotool key Return
xvfb_settle
# No to opening the made page: the take-material list is opened from the
# menu instead.
road_shot take-mate-question
xdotool mousemove 556 437 click 1
xvfb_settle
road_wait_query "SELECT COUNT(*) FROM InOut WHERE TypeCode='128' AND PageCode='$CODE'" "1"
TAKE=$(road_query "SELECT Code FROM InOut WHERE TypeCode='128'")
echo "take page $TAKE"
# The take-material list after its hint.
road_menu_at d $TAKE_ITEM
road_shot take-material-hint
xdotool key Return
road_wait_title "^Take Material List - "
road_keys F5
road_shot take-material-list

# The order printed from its editor.
road_click 336 705
road_wait_title "^Produce Order - "
road_print_pdf produce-order

road_quit

road_expect "SELECT Checked FROM ProduceOrder WHERE Code='$CODE'" "1"
road_expect "SELECT MateCode || '/' || Qty FROM InOutDtl WHERE InOutCode='$TAKE' ORDER BY MateCode" \
  "PO-M1/10.0
PO-M2/20.0"
road_pdf_has produce-order 1 "$CODE" "PO-P1"
road_reconcile
echo "PASS"
