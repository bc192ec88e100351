#!/usr/bin/env bash
# The production progress road: on a fresh copy of the sample account
# holding the row set "production_progress" (the account started, a checked
# produce order of 5 of a product made in two work procedures, cut then
# weld, with its material list at the first, its progress rows and its
# materials on hand), a user opens the order on its progress tab; for the
# first step sends it to produce, generates its take-material page and
# checks it, records the finished quantity and turns it into a receipt of
# the cut work that is checked; for the second step sends it to produce,
# generates the page taking the cut work back out of the stock and checks
# it, records the finished quantity and turns it into a finished-goods
# receipt that is checked; finds the receipt checked in the produce-in
# list and the steps received on the progress tab, looks at the
# work-procedure return dialog, and prints the receipt to a PDF file.
# Afterwards the product is on hand under one key as the finished product
# and the account's books agree.
#
# Usage: production_progress.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" production_progress

ORDER_ITEM="790 62"
PRODUCE_IN_ITEM="778 267"

# The order editor's progress tab, its steps' rows (window places) and the
# items of a row's context menu (screen places: the menu is moved up to
# fit above the screen's bottom).
WP_TAB="330 265"
CUT_ROW="610 325"
WELD_ROW="610 349"
ITEM_SEND="680 565"
ITEM_TAKE_WP_PROD="680 630"
ITEM_TAKE_MATE="680 658"
ITEM_FINISH="680 686"
ITEM_TO_PRODUCE_IN="680 714"
ITEM_WP_RETURN="680 751"
ORDER_TAB="336 705"
WP_SCROLL_RIGHT="960 639"

# wp_command <row x> <row y> <item x> <item y>: the step's row chosen by the
# right click that opens its context menu, and the item clicked.
wp_command() {
  road_click "$1" "$2" 3
  xdotool mousemove "$3" "$4" click 1
  xvfb_settle
}

# check_page <table code>: the editor's Check, Yes to its question, and the
# page checked in the account.
check_page() {
  xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
  xvfb_settle
  xdotool key Return
  road_wait_query "SELECT Checked FROM InOut WHERE Code='$1'" "1"
  xvfb_settle
}

# to_order: back to the order editor's tab.
to_order() {
  road_click $ORDER_TAB
  road_wait_title "^Produce Order - "
}

# send_step <row x> <row y>: Send To Produce, the completion dialog in its
# send mode saved as it shows the step (all 5), closed.
send_step() {
  wp_command "$1" "$2" $ITEM_SEND
  xvfb_wait_window 30 '^Send To Produce$' > /dev/null || fail "no send-to-produce dialog"
  xdotool key Return
  xvfb_settle
  xdotool key Escape
  road_wait_gone '^Send To Produce$'
}

# take_page <row x> <row y> <item x> <item y> <material>: a take page
# generated from the row, Yes to the made page; MADE is the code of the
# take page whose line takes the material.
take_page() {
  wp_command "$1" "$2" "$3" "$4"
  xdotool key Return
  xvfb_settle
  xdotool key Return
  road_wait_title "^Take Material - "
  MADE=$(road_query "SELECT InOut.Code FROM InOut JOIN InOutDtl ON InOutDtl.InOutCode=InOut.Code \
    WHERE InOut.TypeCode='128' AND InOutDtl.MateCode='$5'")
}

# finish_step <row x> <row y> <wp> <shot>: the completion dialog in its
# finish mode shows the rest (5) as good this time; saved, closed.
finish_step() {
  wp_command "$1" "$2" $ITEM_FINISH
  xvfb_wait_window 30 '^Procedure Finish Check$' > /dev/null || fail "no finish-check dialog"
  road_shot "$4"
  xdotool key Return
  road_wait_query "SELECT CAST(FinishedGood AS INTEGER) FROM ProduceFinishDtl WHERE WP='$3'" "5"
  xvfb_settle
  xdotool key Return
  xvfb_settle
  xdotool key Escape
  road_wait_gone '^Procedure Finish Check$'
}

# receive_step <row x> <row y> <line wp>: ->Transmit to Produce In, the
# result, Yes to the made page; MADE is the code of the receipt whose line
# is under that work procedure.
receive_step() {
  wp_command "$1" "$2" $ITEM_TO_PRODUCE_IN
  xdotool key Return
  xvfb_settle
  xdotool key Return
  road_wait_title "^Produce In - "
  MADE=$(road_query "SELECT InOut.Code FROM InOut JOIN InOutDtl ON InOutDtl.InOutCode=InOut.Code \
    WHERE InOut.TypeCode='16' AND InOutDtl.WP='$3'")
}

# The order from its list, opened on the progress tab.
road_menu_at d $ORDER_ITEM
road_wait_title "^Produce Order List - "
# Inside the first column, which is never narrower than 40 px, well clear
# of the line between it and the next, where a press would size the column.
road_click 45 111
road_tool edit
road_wait_title "^Produce Order - "
road_click $WP_TAB
road_click $CUT_ROW
road_click $CUT_ROW 3
road_shot progress-menu
xdotool key Escape

# The first step: sent, its materials taken, finished, received as cut work.
send_step $CUT_ROW
wp_command $CUT_ROW $ITEM_TAKE_MATE
road_shot take-mate-result
xdotool key Return
xvfb_settle
xdotool key Return
road_wait_title "^Take Material - "
TAKE=$(road_query "SELECT Code FROM InOut WHERE TypeCode='128'")
echo "take page $TAKE"
check_page "$TAKE"
to_order
finish_step $CUT_ROW CUT finish-check-cut
receive_step $CUT_ROW CUT
CUT_IN=$MADE
echo "cut work receipt $CUT_IN"
check_page "$CUT_IN"

# The second step: sent, the cut work taken out of the stock, finished,
# received as the finished product.
to_order
send_step $WELD_ROW
take_page $WELD_ROW $ITEM_TAKE_WP_PROD PG-P1
TAKE_WP=$MADE
echo "cut work take page $TAKE_WP"
road_shot take-wp-prod
check_page "$TAKE_WP"
to_order
finish_step $WELD_ROW WELD finish-check-weld
receive_step $WELD_ROW AllWP
RECEIPT=$MADE
echo "receipt $RECEIPT"
check_page "$RECEIPT"
road_print_pdf produce-in

# The receipt checked in its list.
road_menu_at d $PRODUCE_IN_ITEM
road_wait_title "^Produce In List - "
road_keys F5
road_shot produce-in-list

# The progress tab shows the steps finished; the return dialog on the last.
to_order
road_click $WP_SCROLL_RIGHT 1 3
road_shot progress-received
wp_command $WELD_ROW $ITEM_WP_RETURN
xvfb_wait_window 30 '^WP Return Check$' > /dev/null || fail "no return dialog"
road_shot wp-return
xdotool key Escape
road_wait_gone '^WP Return Check$'

road_quit

road_expect "SELECT Checked FROM InOut WHERE Code='$TAKE'" "1"
road_expect "SELECT MateCode || '/' || CAST(Qty AS INTEGER) FROM InOutDtl WHERE InOutCode='$TAKE' ORDER BY MateCode" \
  "PG-M1/10
PG-M2/20"
road_expect "SELECT Checked FROM InOut WHERE Code='$CUT_IN'" "1"
road_expect "SELECT MateCode || '/' || WP || '/' || CAST(Qty AS INTEGER) FROM InOutDtl WHERE InOutCode='$CUT_IN'" \
  "PG-P1/CUT/5"
road_expect "SELECT Checked FROM InOut WHERE Code='$TAKE_WP'" "1"
road_expect "SELECT MateCode || '/' || WP || '/' || CAST(Qty AS INTEGER) FROM InOutDtl WHERE InOutCode='$TAKE_WP'" \
  "PG-P1/CUT/5"
road_expect "SELECT Checked FROM InOut WHERE Code='$RECEIPT'" "1"
road_expect "SELECT MateCode || '/' || WP || '/' || CAST(Qty AS INTEGER) FROM InOutDtl WHERE InOutCode='$RECEIPT'" \
  "PG-P1/AllWP/5"
road_expect "SELECT CAST(InfactQty AS INTEGER) FROM ProduceOrderDtl WHERE ProduceOrderCode='PO-PG'" "5"
road_expect "SELECT WP, Qty FROM OnHand WHERE MateCode='PG-P1' AND Qty<>0" "AllWP|5"
road_pdf_has produce-in 1 "$RECEIPT" "PG-P1"
road_reconcile
echo "PASS"
