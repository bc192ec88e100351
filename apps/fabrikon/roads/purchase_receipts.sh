#!/usr/bin/env bash
# The purchase receipt road: on a fresh copy of the sample account holding
# the row set "purchase-receipts" (the account started, a supplier, two
# bought materials with a main stock, a checked purchase order of 10 and 5
# due yesterday, the overdue reminder on, order lines picked in the
# receipt), the overdue list opens by itself at login. A user enters a
# receipt into the first stock against the order, picks both order lines
# in the line lookup (their open quantities filled in), takes 4 of the
# second, saves and checks it from the editor, sees the received
# quantities in the list of all order lines and only the second line,
# with 1 open, in the overdue list, and prints the receipt. Then the user
# types two lines into a new quick purchase, types a code over the proposed
# one, saves, closes and opens it again from its list. Last, boards are
# received against a second order into two lots and delivered against a
# sale order out of both, each line typed key by key and read back from
# the account as typed, each lot holding its own. Afterwards the account
# holds the receipt checked, the order's received quantities, the stock's
# on-hand rows and the quick purchase's lines under its new code alone,
# and its books agree.
#
# Usage: purchase_receipts.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" purchase-receipts

STOCK=$(road_query "SELECT Code FROM StockWorkroom ORDER BY ID LIMIT 1")
[ -n "$STOCK" ] || fail "the sample account holds no stock"
echo "stock $STOCK"

# The reminder at login: the overdue order lines.
road_wait_title "^Overdue Purchase In List - "
road_shot overdue-at-login

# Menu Stock&InOut: 1 Purchase In (below Purchase Quick), 4 Sale Out.
# Menu Purchase, from Supplier: 4 Purchase In State, whose items are
# Outdate, Today, Recent and All Purchase In List.
MENU_PURCHASE_IN=1
MENU_SALE_OUT=4
MENU_IN_STATE=4

# in_state_list <downs>: Purchase > Purchase In State, that many items down
# from the first, and Enter.
in_state_list() {
  local i
  xdotool key F10
  xvfb_settle
  xdotool key u
  xvfb_settle
  for ((i = 0; i < MENU_IN_STATE; i++)); do
    xdotool key Down
    sleep 0.1
  done
  xdotool key Right
  xvfb_settle
  for ((i = 0; i < $1; i++)); do
    xdotool key Down
    sleep 0.1
  done
  xdotool key Return
  xvfb_settle
}

# new_receipt <order>: a new receipt from the receipt list, the stock
# typed into its lookup, then the order into 257; Enter takes the row the
# typing found.
new_receipt() {
  road_menu i "$MENU_PURCHASE_IN"
  road_wait_title "^Purchase In List - "
  road_tool new
  road_wait_title "^Purchase In - "
  road_click 280 240
  road_keys Home shift+End
  road_type "$STOCK"
  road_keys Return
  road_click 750 234
  road_type "$1"
  road_keys Return
}

new_receipt PO-R1
# Both order lines in the line lookup; the second's good quantity set to 4.
road_click 97 332
road_type "RM-201"
road_keys Return
road_click 97 356
road_type "RM-202"
road_keys Return
road_shot receipt-lines-picked
road_click 949 356
road_type "4"
road_keys Return
road_tool save
road_wait_query "SELECT MateCode, TotalQty, Qty FROM InOutDtl ORDER BY MateCode" "RM-201|10|10
RM-202|5|4"
road_wait_query "SELECT InStock, PageCode, TypeCode FROM InOut" "$STOCK|PO-R1|1"
RECEIPT=$(road_query "SELECT Code FROM InOut WHERE TypeCode='1'")
echo "the receipt is $RECEIPT"
road_shot receipt-saved

# Checked from the editor: Yes to the question.
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
road_shot receipt-check
road_keys Return
road_wait_query "SELECT Checked FROM InOut WHERE Code='$RECEIPT'" "1"
road_shot receipt-checked

# The receipt printed from its editor.
road_print_pdf purchase-in

# Every order line with what was received; the overdue list, refreshed,
# with the second line only. Opened from the receipt list's tab: a page
# editor takes the commands 100 to 500 as its field commands, the all-lines
# list's 155 among them.
road_click 376 705
road_wait_title "^Purchase In List - "
in_state_list 3
road_wait_title "^Purchase Order Lines - "
road_shot all-lines
in_state_list 0
road_wait_title "^Overdue Purchase In List - "
xdotool mousemove --window "$ROAD_WIN" 322 46 click 1
road_shot overdue-after-receipt

# A quick purchase (Stock&InOut's first item): the stock and the supplier
# typed into their lookups, a line of 3 washers at 2 with a note, Tab from
# the note to a new line and one of a spring at 4 (written at once under
# the proposed code), then a code of the user's own typed over the
# proposed one and left with Tab, and saved. Closed and opened again from
# its list, it shows its lines, which the account holds under the new
# code alone.
road_menu i 0
road_wait_title "^Purchase Quick List - "
road_tool new
road_wait_title "^Quick Purchase - "
road_click 280 234
road_type "$STOCK"
road_keys Return
road_click 750 234
road_type SP-201
road_keys Return
road_click 115 331
road_type RM-201
road_keys Return
road_click 590 331
road_type 3
road_keys Return
road_click 735 331
road_type 2
road_keys Return
# A note on the first line, and Tab from that last cell starts the second
# line at its material: 1 spring at 4.
road_click 930 331
road_type note1
road_keys Tab
road_type RM-202
road_keys Return
road_click 590 355
road_type 1
road_keys Return
road_click 735 355
road_type 4
road_keys Return
road_wait_query "SELECT InOutCode, MateCode, Qty, Price FROM InOutDtl WHERE InOutCode LIKE 'PUQ%' ORDER BY MateCode" \
  "PUQ0001|RM-201|3|2
PUQ0001|RM-202|1|4"
road_expect "SELECT MateCode, DtlNotes FROM InOutDtl WHERE InOutCode LIKE 'PUQ%' AND DtlNotes <> ''" "RM-201|note1"
road_click 290 162
road_keys Home shift+End
road_type PQ-R1
road_keys Tab
road_shot quick-code-typed
road_tool save
road_wait_query "SELECT Code, SuppCode, InStock FROM InOut WHERE Code LIKE 'PUQ%' OR Code='PQ-R1'" "PQ-R1|SP-201|$STOCK"
road_expect "SELECT InOutCode, MateCode, Qty, Price FROM InOutDtl WHERE InOutCode LIKE 'PUQ%' OR InOutCode='PQ-R1' ORDER BY MateCode" \
  "PQ-R1|RM-201|3|2
PQ-R1|RM-202|1|4"
road_shot quick-saved
# The editor closed (the tool bar's last button), the page opened again.
xdotool mousemove --window "$ROAD_WIN" 785 46 click 1
road_wait_title "^Purchase Quick List - "
road_click 200 113
road_tool edit
road_wait_title "^Quick Purchase - "
road_shot quick-reopened

# Boards received against the second order into two lots, typed as a user
# types them: the first line's material clicked, then the keyboard alone
# (the material taken with Tab, its lot, past the finished procedure, the
# total and the good quantity; Tab past the spare and bad quantities
# starts the next line at its material): 10 into L1, then 5 into L2.
# Saved and checked, each line is in the account as typed and each lot
# holds its own.
board_line() {
  road_type RM-203
  road_keys Tab
  road_type "$1"
  road_keys Tab Tab
  road_type "$2"
  road_keys Tab
  road_type "$2"
  road_keys Tab Tab Tab
}
new_receipt PO-R2
road_click 97 332
board_line L1 10
board_line L2 5
road_shot board-receipt-lines
road_tool save
road_wait_query "SELECT MateCode, Lot, TotalQty, Qty FROM InOutDtl WHERE MateCode='RM-203' ORDER BY ID" \
  "RM-203|L1|10|10
RM-203|L2|5|5"
BOARDS_IN=$(road_query "SELECT Code FROM InOut WHERE PageCode='PO-R2'")
road_check InOut "$BOARDS_IN"
road_expect "SELECT StockCode, Lot, Qty FROM OnHand WHERE MateCode='RM-203' ORDER BY Lot" \
  "$STOCK|L1|10
$STOCK|L2|5"

# The boards delivered against the sale order out of both lots, typed the
# same way: the out stock and the order typed into their lookups, each
# line's material clicked, then 4 from L1 and 3 from L2. Saved and checked,
# each line is in the account as typed, each lot gave its own and the
# order's line has 7 delivered.
road_menu i "$MENU_SALE_OUT"
road_wait_title "^Sale Out List - "
road_tool new
road_wait_title "^Sale Out - "
road_click 770 190
road_type "$STOCK"
road_keys Return
road_click 295 228
road_type "SO-R1"
road_keys Return
for line in "326 L1 4" "350 L2 3"; do
  set -- $line
  road_click 85 "$1"
  road_type RM-203
  road_keys Tab
  road_type "$2"
  road_keys Tab Tab
  road_type "$3"
  road_keys Tab
done
road_shot board-delivery-lines
road_tool save
road_wait_query "SELECT MateCode, Lot, Qty FROM InOutDtl WHERE InOutCode IN (SELECT Code FROM InOut WHERE PageCode='SO-R1') ORDER BY ID" \
  "RM-203|L1|4
RM-203|L2|3"
BOARDS_OUT=$(road_query "SELECT Code FROM InOut WHERE PageCode='SO-R1'")
road_check InOut "$BOARDS_OUT"
road_expect "SELECT StockCode, Lot, Qty FROM OnHand WHERE MateCode='RM-203' ORDER BY Lot" \
  "$STOCK|L1|6
$STOCK|L2|2"
road_expect "SELECT PostedQty FROM SaleDtl WHERE SaleCode='SO-R1'" "7"
road_shot board-delivery-checked

road_quit

road_expect "SELECT InOutCode, MateCode, Qty, Price FROM InOutDtl WHERE InOutCode LIKE 'PUQ%' OR InOutCode='PQ-R1' ORDER BY MateCode" \
  "PQ-R1|RM-201|3|2
PQ-R1|RM-202|1|4"
road_expect "SELECT Checked, InStock, PageCode FROM InOut WHERE Code='$RECEIPT'" "1|$STOCK|PO-R1"
road_expect "SELECT MateCode, PostedQty FROM PurcDtl WHERE PurcCode='PO-R1' ORDER BY MateCode" \
  "RM-201|10
RM-202|4"
road_expect "SELECT StockCode, MateCode, Qty FROM OnHand WHERE MateCode IN ('RM-201', 'RM-202') ORDER BY MateCode" \
  "$STOCK|RM-201|10
$STOCK|RM-202|4"
road_pdf_has purchase-in 1 "$RECEIPT" "Road washer" "Road spring"
road_reconcile
echo "PASS"
