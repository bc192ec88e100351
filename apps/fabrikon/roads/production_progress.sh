#!/usr/bin/env bash
# The production progress road: on a fresh copy of the sample account
# holding the row set "production_progress" (the account started, a checked
# produce order of 5 of a product made in one work procedure, with its
# material list, its progress row and its materials on hand), a user opens
# the order on its progress tab, sends the step to produce, generates its
# take-material page and checks it, records the finished quantity, turns
# it into a finished-goods receipt and checks that, finds the receipt
# checked in the produce-in list and the step received on the progress
# tab, looks at the work-procedure return dialog, and prints the receipt to
# a PDF file.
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

# produce_item <x> <y>: the Produce menu opened from the keyboard, the item
# at that place of the screen clicked.
produce_item() {
  xdotool key F10
  sleep 0.3
  xdotool key d
  sleep 0.5
  xdotool mousemove "$1" "$2" click 1
  sleep 0.3
}
ORDER_ITEM="790 62"
PRODUCE_IN_ITEM="778 267"

# The order editor's progress tab, its step's row (window places) and the
# items of the row's context menu (screen places: the menu is moved up to
# fit above the screen's bottom).
WP_TAB="330 265"
WP_ROW="610 325"
ITEM_SEND="680 565"
ITEM_TAKE_MATE="680 658"
ITEM_FINISH="680 686"
ITEM_TO_PRODUCE_IN="680 714"
ITEM_WP_RETURN="680 751"
ORDER_TAB="336 705"
WP_SCROLL_RIGHT="960 639"

# wp_command <item>: the step's row chosen by the right click that opens
# its context menu, and the item clicked.
wp_command() {
  road_click $WP_ROW 3
  xdotool mousemove $1 $2 click 1
  sleep 0.5
}

# check_page <table code>: the editor's Check, Yes to its question, and the
# page checked in the account.
check_page() {
  xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
  sleep 0.7
  xdotool key Return
  road_wait_query "SELECT Checked FROM InOut WHERE Code='$1'" "1"
  sleep 0.3
}

# The order from its list, opened on the progress tab.
produce_item $ORDER_ITEM
road_wait_title "^Produce Order List - "
road_click 88 111
road_tool edit
road_wait_title "^Produce Order - "
road_click $WP_TAB
road_click $WP_ROW
road_click $WP_ROW 3
sleep 0.3
road_shot progress-menu
xdotool key Escape

# Send To Produce: the completion dialog in its send mode, saved as it
# shows the step (all 5), closed.
wp_command $ITEM_SEND
xvfb_wait_window 30 '^Send To Produce$' > /dev/null || fail "no send-to-produce dialog"
xdotool key Return
sleep 0.5
xdotool key Escape
road_wait_gone '^Send To Produce$'

# Generate 'Take Material': the result, Yes to the made page, checked.
wp_command $ITEM_TAKE_MATE
road_shot take-mate-result
xdotool key Return
sleep 0.8
xdotool key Return
road_wait_title "^Take Material - "
TAKE=$(road_query "SELECT Code FROM InOut WHERE TypeCode='128'")
echo "take page $TAKE"
check_page "$TAKE"

# The finished quantity: the completion dialog in its finish mode shows the
# rest (5) as good this time; saved, closed.
road_click $ORDER_TAB
road_wait_title "^Produce Order - "
wp_command $ITEM_FINISH
xvfb_wait_window 30 '^ProduceFinish Detail Check$' > /dev/null || fail "no finish-check dialog"
road_shot finish-check
xdotool key Return
road_wait_query "SELECT CAST(FinishedGood AS INTEGER) FROM ProduceFinishDtl" "5"
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key Escape
road_wait_gone '^ProduceFinish Detail Check$'

# ->Transmit to Produce In: the result, Yes to the made page, checked.
wp_command $ITEM_TO_PRODUCE_IN
xdotool key Return
sleep 0.8
xdotool key Return
road_wait_title "^Produce In - "
RECEIPT=$(road_query "SELECT Code FROM InOut WHERE TypeCode='16'")
echo "receipt $RECEIPT"
check_page "$RECEIPT"
road_print_pdf produce-in

# The receipt checked in its list.
produce_item $PRODUCE_IN_ITEM
road_wait_title "^Produce In List - "
road_keys F5
road_shot produce-in-list

# The progress tab shows the step finished; the return dialog on it.
road_click $ORDER_TAB
road_wait_title "^Produce Order - "
road_click $WP_SCROLL_RIGHT 1 3
road_shot progress-received
wp_command $ITEM_WP_RETURN
xvfb_wait_window 30 '^WP Return Check$' > /dev/null || fail "no return dialog"
road_shot wp-return
xdotool key Escape
road_wait_gone '^WP Return Check$'

road_quit

road_expect "SELECT Checked FROM InOut WHERE Code='$TAKE'" "1"
road_expect "SELECT MateCode || '/' || CAST(Qty AS INTEGER) FROM InOutDtl WHERE InOutCode='$TAKE' ORDER BY MateCode" \
  "PG-M1/10
PG-M2/20"
road_expect "SELECT Checked FROM InOut WHERE Code='$RECEIPT'" "1"
road_expect "SELECT MateCode || '/' || WP || '/' || CAST(Qty AS INTEGER) FROM InOutDtl WHERE InOutCode='$RECEIPT'" \
  "PG-P1/AllWP/5"
road_expect "SELECT CAST(InfactQty AS INTEGER) FROM ProduceOrderDtl WHERE ProduceOrderCode='PO-PG'" "5"
road_pdf_has produce-in 1 "$RECEIPT" "PG-P1"
echo "PASS"
