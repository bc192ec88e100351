#!/usr/bin/env bash
# The outsourcing road: on a fresh copy of the sample account holding the
# row set "outsourcing" (the account started, a semi-product made by an
# outside firm in two work procedures, with a bill of materials of two
# bought components on hand at a price, an outside supplier of type 2 and
# an ordinary one of type 1, a checked produce plan of ten of the
# semi-product), a user turns the plan into an outsourcing order from the
# produce plan list and opens it, picks the outside supplier (the only one
# offered), gives the line its processing price, saves and lets the
# material list be rebuilt, checks the order in its list, generates the
# material issue and checks it, turns the order into a receipt from the
# outside firm and checks that, sees the goods received in the outsourcing
# detail list, and prints the order to a PDF file. Then the user types a
# second outsourcing order by hand: names the factory's plan (already made
# into the first order) through the plan lookup, types the processor and
# the line, saves, checks it, issues its material, renames the outsourcer
# on the supplier page and receives the goods from the renamed outsourcer.
# Afterwards the account holds both orders finished with their totals, the
# issues and the receipts checked, the goods received on the order lines
# and the stock moved with its value, the semi-product on hand under one
# key, nothing left under the outsourcer's old code, and the account's
# books agree.
#
# Usage: outsourcing.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" outsourcing

STOCK=$(road_query "SELECT StockCode FROM OnHand WHERE MateCode='EX-C1'")

EXT_DETAIL_ITEM="800 388"

# list_command <x> <y>: the first row's popup, the item at that place of
# the screen clicked.
list_command() {
  road_open_popup 118 112 3
  xvfb_settle
  xdotool mousemove "$1" "$2" click 1
  xvfb_settle
}

# list_command_at <row y> <x> <y>: the same on the list's row at that
# height.
list_command_at() {
  road_open_popup 118 "$1" 3
  xvfb_settle
  xdotool mousemove "$2" "$3" click 1
  xvfb_settle
}

# The plan list: the plan turned into orders (4801), Yes to opening the
# made page: the outsourcing list and the order's editor.
road_menu l 1
road_wait_title "^Produce Plan List - "
road_keys F5
xvfb_settle
road_click 118 112
road_shot plan-list
PLAN_TO_ORDER_ITEM="234 383"
list_command $PLAN_TO_ORDER_ITEM
road_shot plan-transmit-question
xdotool key Return
road_wait_title "^Outsourcing Order - "
ORDER=$(road_query "SELECT Code FROM ProduceOrder WHERE TypeCode='1'")
echo "order $ORDER"
road_expect "SELECT POCode || '/' || MateCode || '/' || Qty FROM ProduceOrder JOIN ProduceOrderDtl ON ProduceOrderCode=Code" \
  "EX-PP/EX-S1/10.0"
road_shot ext-produce-made

# The supplier lookup offers the outside firm only: it is picked from the
# first row of its list.
road_click 851 190
road_shot ext-produce-suppliers
road_click 546 268 1 2
xvfb_settle

# The line's processing price; Save and Yes to the material question.
# The processing price stands right of the visible columns: two clicks
# on the grid's scroll bar arrow move them two columns left.
road_click 989 641
xvfb_settle
road_click 989 641
road_click 836 327
road_type "12.5"
road_keys Return
road_wait_query "SELECT Price FROM ProduceOrderDtl" "12.5"
road_tool save
road_shot ext-produce-question
xdotool key Return
road_wait_query "SELECT MateCode || '/' || Total FROM ProduceMate ORDER BY MateCode" "EX-C1/10.0
EX-C2/5.0"
road_expect "SELECT WorkroomCode || '/' || Total FROM ProduceOrder" "EX-X2/125.0"
# The material tab lists both components.
road_click 231 266
road_shot ext-produce-materials

# The list: its tab, refreshed, the order checked.
road_click 355 706
road_wait_title "^Outsourcing Order List - "
road_keys F5
xvfb_settle
road_click 118 112
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
road_shot ext-produce-check-question
xdotool key Return
road_wait_query "SELECT Checked FROM ProduceOrder WHERE Code='$ORDER'" "1"
xvfb_settle
xdotool key Return
xvfb_settle

# Generate ExtTakeMate (4805): its two result boxes, then Yes to open the
# issue page made; the page checked.
list_command 259 355
road_shot ext-take-mate-result-1
xdotool key Return
road_shot ext-take-mate-result-2
xdotool key Return
road_answer "to open the issue page"
road_wait_title "^Outsourcing Material Issue - "
road_wait_query "SELECT COUNT(*) FROM InOut WHERE TypeCode='32768' AND PageCode='$ORDER'" "1"
ISSUE=$(road_query "SELECT Code FROM InOut WHERE TypeCode='32768'")
echo "issue page $ISSUE"
road_shot ext-take-mate
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
xvfb_settle
xdotool key Return
road_wait_query "SELECT Checked FROM InOut WHERE Code='$ISSUE'" "1"
road_shot ext-take-mate-checked

# ->Transmit to ExtProduceIn (4804), Yes: the receipt's editor, checked.
road_click 355 706
road_wait_title "^Outsourcing Order List - "
list_command 234 383
road_shot ext-produce-in-question
xdotool key Return
road_wait_title "^Outsourced In - "
RECEIPT=$(road_query "SELECT Code FROM InOut WHERE TypeCode='65536'")
echo "receipt $RECEIPT"
road_shot ext-produce-in
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
xvfb_settle
xdotool key Return
road_wait_query "SELECT Checked FROM InOut WHERE Code='$RECEIPT'" "1"
road_shot ext-produce-in-checked

# The outsourcing detail list shows the line's goods received.
road_menu_at d $EXT_DETAIL_ITEM
road_shot ext-produce-detail

# The order printed from its editor.
road_click 525 706
road_wait_title "^Outsourcing Order - "
road_print_pdf ext-produce

# A second order typed by hand: the factory's plan, already made into the
# first order (so finished), is named through the plan lookup, the
# processor typed, the product line typed; saved with its material list.
road_expect "SELECT Checked FROM PO WHERE Code='EX-PP'" "2"
road_click 355 706
road_wait_title "^Outsourcing Order List - "
road_tool new
road_wait_title "^Outsourcing Order - "
road_click 310 190
road_type "EX-PP"
road_shot hand-order-plan-lookup
road_keys Tab
road_click 760 190
road_type "EX-X2"
road_keys Tab
road_click 619 324
road_type "EX-S1"
road_keys Tab
road_shot hand-order-typed
road_click 989 641
xvfb_settle
road_click 989 641
road_click 705 324
road_type "2"
road_keys Return
road_click 800 324
road_type "15"
road_keys Return
road_shot hand-order-line
road_tool save
road_answer "material list of the typed order"
HAND=$(road_query "SELECT Code FROM ProduceOrder WHERE TypeCode='1' AND Code<>'$ORDER'")
echo "typed order $HAND"
road_wait_query "SELECT MateCode || '/' || Total FROM ProduceMate WHERE ProduceOrderCode='$HAND' ORDER BY MateCode" "EX-C1/2.0
EX-C2/1.0"
road_expect "SELECT POCode || '/' || WorkroomCode || '/' || Total FROM ProduceOrder WHERE Code='$HAND'" \
  "EX-PP/EX-X2/30.0"
road_shot hand-order-saved
road_check ProduceOrder "$HAND"
road_shot hand-order-checked

# Its material issued: generated from its row (the second) of the list,
# Yes to open the issue made; checked.
road_click 355 706
road_wait_title "^Outsourcing Order List - "
road_keys F5
road_shot hand-order-list
list_command_at 136 259 379
road_shot hand-take-mate-result-1
xdotool key Return
xvfb_settle
xdotool key Return
road_answer "to open the hand order's issue page"
road_wait_title "^Outsourcing Material Issue - "
road_wait_query "SELECT COUNT(*) FROM InOut WHERE TypeCode='32768' AND PageCode='$HAND'" "1"
HAND_ISSUE=$(road_query "SELECT Code FROM InOut WHERE TypeCode='32768' AND PageCode='$HAND'")
echo "issue page $HAND_ISSUE"
road_shot hand-take-mate
road_check InOut "$HAND_ISSUE"

# The outsourcer renamed on its page: the supplier list from menu Basic,
# the supplier found by its code in the list's search box.
road_menu b 9
road_wait_title "^Supplier List - "
road_click 200 112
road_tool edit
road_wait_title "^Supplier - "
road_keys Home shift+End
road_type "EX-X9"
road_shot supplier-rename
road_tool save
road_wait_query "SELECT Name FROM Supp WHERE Code='EX-X9'" "Harbour Coating"
road_shot supplier-renamed

# The goods received from the renamed outsourcer: the typed order turned
# into a receipt from its row of the list, the receipt checked.
road_click 355 706
road_wait_title "^Outsourcing Order List - "
road_keys F5
road_shot hand-order-list-renamed
list_command_at 136 234 407
road_shot hand-produce-in-question
xdotool key Return
road_wait_title "^Outsourced In - "
HAND_RECEIPT=$(road_query "SELECT Code FROM InOut WHERE TypeCode='65536' AND PageCode='$HAND'")
echo "receipt $HAND_RECEIPT"
road_shot hand-produce-in
road_check InOut "$HAND_RECEIPT"
road_shot hand-produce-in-checked

road_quit

# All ten received: the receipt's check marks the order finished; the
# typed order, both received, is finished too. Both name the outsourcer by
# its new code.
road_expect "SELECT Code || '/' || Checked || '/' || POCode || '/' || WorkroomCode || '/' || Total FROM ProduceOrder ORDER BY Code" \
  "$ORDER/2/EX-PP/EX-X9/125.0
$HAND/2/EX-PP/EX-X9/30.0"
road_expect "SELECT Code || '/' || Checked FROM InOut ORDER BY TypeCode, Code" "$ISSUE/1
$HAND_ISSUE/1
$RECEIPT/1
$HAND_RECEIPT/1"
road_expect "SELECT ProduceOrderCode || '/' || InfactQty FROM ProduceOrderDtl ORDER BY ProduceOrderCode" \
  "$ORDER/10.0
$HAND/2.0"
# Nothing names the outsourcer's old code: the pages it stands in for a
# stock on, its orders, its routing steps and the payables.
road_expect "SELECT (SELECT COUNT(*) FROM InOut WHERE 'EX-X2' IN (InStock, OutStock, SuppCode))
  + (SELECT COUNT(*) FROM ProduceOrder WHERE WorkroomCode='EX-X2')
  + (SELECT COUNT(*) FROM OnHand WHERE StockCode='EX-X2')
  + (SELECT COUNT(*) FROM StockInOutTrans WHERE 'EX-X2' IN (StockCode, InStockCode, OutStockCode))
  + (SELECT COUNT(*) FROM WPListDtl WHERE ExtSupp='EX-X2')
  + (SELECT COUNT(*) FROM PayAccTrans WHERE SuppCode='EX-X2')" "0"
road_expect "SELECT OutStock || '/' || SuppCode FROM InOut WHERE Code='$HAND_RECEIPT'" "EX-X9/EX-X9"
# The outsourcer is owed both charges: 125.00 and 2 x 15.00.
road_expect "SELECT Balance FROM Supp WHERE Code='EX-X9'" "155"
road_expect "SELECT MateCode || '/' || Qty FROM OnHand WHERE StockCode='$STOCK' AND MateCode LIKE 'EX-%' ORDER BY MateCode" \
  "EX-C1/488.0
EX-C2/494.0
EX-S1/12.0"
# The order's line is the whole product, not a step of its two-step
# routing: it is received under AllWP, the one key it is on hand under.
road_expect "SELECT WP, Qty FROM OnHand WHERE MateCode='EX-S1'" "AllWP|12"
road_expect "SELECT DISTINCT InOut.TypeCode, InOutDtl.WP FROM InOut JOIN InOutDtl ON InOutCode=InOut.Code
  WHERE MateCode='EX-S1'" "65536|AllWP"
# Worked by hand: the first issue takes 10 x 2.00 and 5 x 4.00 = 40.00 out
# of the components, the second 2 x 2.00 and 1 x 4.00 = 8.00; the
# semi-product comes in worth that plus the charges of 10 x 12.50 and
# 2 x 15.00: 165.00 and 38.00.
road_expect "SELECT Code, Total FROM Mate WHERE Code LIKE 'EX-%' ORDER BY Code" "EX-C1|976
EX-C2|1976
EX-S1|203"
road_pdf_has ext-produce 1 "$ORDER" "Harbour Coating" "125.00"
road_reconcile
echo "PASS"
