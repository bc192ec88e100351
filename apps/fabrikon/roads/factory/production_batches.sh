#!/usr/bin/env bash
# The factory road, stage production_batches (the stages: common.sh).
# A second batch of tables made in house while the production road's 25
# are in stock in the same lot, its last four received on a receipt typed
# by hand; then a third order stopped after a price change, its material
# returned. Boards are bought first. The goods and raw stores' on-hand
# lists are read at the end. Nothing is saved for later stages.
source "$(dirname "$0")/common.sh"
factory_start 7_outsourcing

# Worked by hand: on hand before, 25 TABLE in lot P01 worth 1,481.50
# (59.26 a table), 1,000 SCREW worth 370.00 (0.37), no BOARD; SU-01 is
# owed 165.10. A TABLE takes 4 BOARD at WP-CUT and 16 SCREW at WP-ASM,
# both steps in house.
#   Bought: 60 BOARD at 12.70 = 762.00 (SU-01 owed 927.10).
#   PT0002, 10 TABLE in lot P01 (the table's newest): its issue takes 40
#   BOARD = 508.00 and 160 SCREW = 59.20 (20 BOARD worth 254.00 and 840
#   SCREW worth 310.80 stay).
#   WP-CUT: 10 cut tables received at 50.80 = 508.00 into lot P01 beside
#   the 25 finished ones (35 worth 1,989.50); WP-ASM's transfer takes
#   them out at what their receipt brought in, 508.00 (not the lot's 56.84
#   a table): the lot is back to 25 worth 1,481.50 (59.26).
#   WP-ASM: 6 sent, finished and received by the transmit, each carrying
#   50.80 + 16 x 0.37 = 56.72: 340.32 (31 tables worth 1,821.82). A
#   receipt of the other 4 typed by hand naming PT0002 is refused while
#   the step has finished no more than was received; once the step has
#   finished the other 4 it is checked at 56.72 = 226.88, the order line
#   has received 10 and the order closes: lot P01 holds 35 tables worth
#   2,048.70 (58.53 a table).
#   PT0003, 5 TABLE: its issue takes 20 BOARD = 254.00 and 80 SCREW =
#   29.60 (no BOARD, 760 SCREW worth 281.20 stay). 10 BOARD then bought at
#   15.70 = 157.00 (SU-01 owed 1,084.10): the boards' lot now costs 15.70.
#   PT0003 stopped, its 20 BOARD and 80 SCREW returned naming it: they
#   come back at what the order's issue carried, 12.70 = 254.00 and 0.37 =
#   29.60, and the lot's cost moves by the difference: 30 BOARD worth
#   157.00 + 254.00 = 411.00 (13.70 a board), 840 SCREW worth 310.80;
#   nothing stays in production.

# buy_boards <purchase order> <receipt> <row> <qty> <price> <total>: a
# purchase order of boards typed as the purchase road's, checked,
# received from the list's transmit (the order's row), checked.
buy_boards() {
  new_page u "$MENU_PURCHASE_ORDER" "Purchase Order"
  field 790 188 SU-01
  type_cell 75 471 BOARD
  type_cell 629 471 "$4"
  road_type "$5"
  road_keys Return
  road_tool save
  road_wait_query "SELECT p.Total, d.MateCode, d.Qty FROM Purc p JOIN PurcDtl d ON d.PurcCode=p.Code
    WHERE p.Code='$1'" "$6|BOARD|$4"
  road_check Purc "$1"
  transmit_from_list u "$MENU_PURCHASE_ORDER" "Purchase Order List" "Purchase In" "$3"
  road_wait_query "SELECT Code FROM InOut WHERE TypeCode=1 AND PageCode='$1'" "$2"
  road_check InOut "$2"
}
# plan_to_order <plan> <plan row> <qty> <order>: a plan of TABLE, checked,
# turned into a produce order, its workroom DP-MK; saved, checked.
plan_to_order() {
  new_page l "$MENU_PLANS" "Produce Plan"
  type_cell 619 286 TABLE
  road_click 989 641
  type_cell 917 286 "$3"
  road_tool save
  road_answer "to build the plan's material list"
  road_wait_query "SELECT COUNT(*) FROM PO WHERE Code='$1'" "1"
  road_check PO "$1"
  transmit_from_list l "$MENU_PLANS" "Produce Plan List" "Produce Order" "$2" 2
  pick 810 227 DP-MK
  road_tool save
  road_wait_query "SELECT Code FROM ProduceOrder WHERE POCode='$1'" "$4"
  road_check ProduceOrder "$4"
}

buy_boards PO0004 PI0004 4 60 12.70 762
road_expect "SELECT Price, Total FROM Mate WHERE Code='BOARD'" "12.7|762"

# PT0002: its issue generated from the order list's second row, checked.
plan_to_order PP0003 3 10 PT0002
road_wait_query "SELECT WP, Lot, ToProduceQty FROM ProduceFinishDtl WHERE ProduceOrderCode='PT0002'
  ORDER BY ID" "WP-CUT|P01|10
WP-ASM|P01|0"
order_take_material 2
road_wait_query "SELECT i.Code, d.MateCode, d.Qty FROM InOut i JOIN InOutDtl d
  ON d.InOutCode=i.Code WHERE i.TypeCode=128 AND i.PageCode='PT0002' ORDER BY d.MateCode" \
  "TM0003|BOARD|40
TM0003|SCREW|160"
road_check InOut TM0003

# WP-CUT: sent (10), finished, received as cut work beside the finished
# tables, checked; WP-ASM's transfer of the cut tables, checked.
order_wp 2
order_send $WP_ROW_1 10
order_finish $WP_ROW_1 PT0002 WP-CUT 10
order_made_page $WP_ROW_1 $ITEM_WP_TO_PRODUCE_IN "Produce In"
road_wait_query "SELECT i.Code, d.MateCode, d.WP, d.Lot, d.Qty FROM InOut i JOIN InOutDtl d
  ON d.InOutCode=i.Code WHERE i.TypeCode=16 AND i.PageCode='PT0002'" "PRI0003|TABLE|WP-CUT|P01|10"
road_check InOut PRI0003
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='PRI0003'" "50.8"
road_expect "SELECT Total FROM MateLot WHERE MateCode='TABLE' AND Lot='P01'" "1989.5"
order_wp 2
order_made_page $WP_ROW_2 $ITEM_WP_TAKE_WP_PROD "Take Material"
road_wait_query "SELECT i.Code, d.MateCode, d.WP, d.Qty FROM InOut i JOIN InOutDtl d
  ON d.InOutCode=i.Code WHERE i.TypeCode=128 AND i.PageCode='PT0002' AND d.MateCode='TABLE'" \
  "TM0004|TABLE|WP-CUT|10"
road_check InOut TM0004
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='TM0004'" "50.8"
road_expect "SELECT Total FROM MateLot WHERE MateCode='TABLE' AND Lot='P01'" "1481.5"

# WP-ASM: 6 sent, finished, received by the transmit, checked.
order_wp 2
order_send $WP_ROW_2 6
order_finish $WP_ROW_2 PT0002 WP-ASM 6
order_made_page $WP_ROW_2 $ITEM_WP_TO_PRODUCE_IN "Produce In"
road_wait_query "SELECT d.InOutCode, d.WP, d.Qty FROM InOutDtl d JOIN InOut i ON i.Code=d.InOutCode
  WHERE i.TypeCode=16 AND i.PageCode='PT0002' AND d.WP='AllWP'" "PRI0004|AllWP|6"
road_check InOut PRI0004
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='PRI0004'" "56.72"

# The other 4 on a receipt typed by hand: a new page from the Produce In
# list, the order, the workroom and the goods store picked by their codes,
# a line of 4 TABLE (the grid's scroll bar arrow brings the quantity
# into view); saved. The line takes its lot and keys from the order.
# Check is refused: the step has finished no more than was received.
road_menu_at d $PRODUCE_IN_ITEM
road_wait_title "^Produce In List - "
road_tool new
road_wait_title "^Produce In - "
pick 285 203 PT0002
pick 280 254 DP-MK
pick 740 256 ST-FG
type_cell 637 341 TABLE
road_click 980 666
type_cell 923 341 4
road_shot hand-receipt-typed
road_tool save
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, d.MateCode, d.Lot, d.WP, d.Qty FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.Code='PRI0005'" \
  "PRI0005|DP-MK|ST-FG|TABLE|P01|AllWP|4"
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
road_answer "to check the receipt typed by hand"
road_shot hand-receipt-refused
road_answer "on the receipt beyond what the step finished"
road_expect "SELECT Checked FROM InOut WHERE Code='PRI0005'" "0"
road_expect "SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='PT0002'" "6"

# WP-ASM's other 4 sent (the dialog proposes the 10 that came in) and
# finished; the receipt typed by hand opened from its list (its fifth
# row) and checked: the order closes.
order_wp 2
order_send_proposed $WP_ROW_2 PT0002 WP-ASM 10
order_finish $WP_ROW_2 PT0002 WP-ASM 10
road_menu_at d $PRODUCE_IN_ITEM
road_wait_title "^Produce In List - "
road_keys F5
xvfb_settle
road_click 88 207 1 2
road_wait_title "^Produce In - "
road_check InOut PRI0005
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='PRI0005'" "56.72"
road_expect "SELECT Checked, InfactQty FROM ProduceOrder JOIN ProduceOrderDtl
  ON ProduceOrderCode=Code WHERE Code='PT0002'" "2|10"
road_expect "SELECT ROUND(Price, 2), Total FROM MateLot WHERE MateCode='TABLE' AND Lot='P01'" \
  "58.53|2048.7"
goods_store_onhand goods-store-onhand
road_reconcile

# PT0003: its issue generated from the order list's third row, checked;
# then the boards' price changes with the next purchase.
plan_to_order PP0004 4 5 PT0003
order_take_material 3
road_wait_query "SELECT i.Code, d.MateCode, d.Lot, d.Qty FROM InOut i JOIN InOutDtl d
  ON d.InOutCode=i.Code WHERE i.TypeCode=128 AND i.PageCode='PT0003' ORDER BY d.MateCode" \
  "TM0005|BOARD|L1|20
TM0005|SCREW|L1|80"
road_check InOut TM0005
buy_boards PO0005 PI0005 5 10 15.70 157
road_expect "SELECT Price, Total FROM MateLot WHERE MateCode='BOARD' AND Lot='L1'" "15.7|157"

# PT0003 stopped (Yes to the question); its material returned on a new
# Return Material page naming it: the order, the workroom and the raw
# store picked by their codes, the two materials typed with what was
# issued (their lot comes from the order's issue); saved, checked.
order_row_command 3 $ITEM_STOP
road_answer "Yes to the stop" y
road_wait_query "SELECT Checked FROM ProduceOrder WHERE Code='PT0003'" "-1"
road_menu_at d $RETURN_MATERIAL_ITEM
road_wait_title "^Return Material List - "
road_tool new
road_wait_title "^Return Material - "
xvfb_settle
pick_tab 330 189 PT0003
pick_tab 330 227 DP-MK
pick_tab 765 227 ST-RAW
type_cell 100 323 BOARD
type_cell 577 323 20
type_cell 100 347 SCREW
type_cell 577 347 80
road_shot return-typed
road_tool save
road_wait_query "SELECT i.Code, i.PageCode, d.MateCode, d.Lot, d.Qty FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=256 ORDER BY d.MateCode" \
  "RM0001|PT0003|BOARD|L1|20
RM0001|PT0003|SCREW|L1|80"
road_check InOut RM0001
road_expect "SELECT MateCode, Price FROM InOutDtl WHERE InOutCode='RM0001' ORDER BY MateCode" \
  "BOARD|12.7
SCREW|0.37"
road_expect "SELECT MateCode, TakeMateQty, ReturnMateQty FROM ProduceMate
  WHERE ProduceOrderCode='PT0003' ORDER BY MateCode" "BOARD|20|20
SCREW|80|80"
road_menu t 1
road_wait_title "^Raw Store-On-hand List - "
road_keys F5
road_shot raw-store-onhand
road_print_pdf raw-store-onhand
road_quit

# At the end, as worked by hand.
road_expect "SELECT Code, Balance FROM Supp ORDER BY Code" "SU-01|1084.1
SU-02|15"
road_expect "SELECT MateCode, StockCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode" \
  "BOARD|ST-RAW|30
BRASS|ST-RAW|100
SCREW|ST-RAW|840
TABLE|ST-FG|35"
road_expect "SELECT Code, ROUND(Price, 2), Total FROM Mate ORDER BY Code" "BOARD|13.7|411
BRASS|0.52|52
SCREW|0.37|310.8
TABLE|58.53|2048.7"
# The lists read: the goods store 35 tables, the raw store 30 BOARD and
# 840 SCREW (printed, the quantities; their windows' Stock Price and
# Stock Total read the lots' values above).
road_pdf_has goods-store-onhand 1 "Goods Store" "TABLE" "Oak table"
grep -Eq "TABLE +Oak table .* P01 +AllWP +35\.00 " "$OUT/goods-store-onhand.txt" ||
  fail "the goods store does not read 35 tables"
road_pdf_has raw-store-onhand 1 "Raw Store" "BOARD" "SCREW"
grep -Eq "BOARD +Oak board .* 30\.00 " "$OUT/raw-store-onhand.txt" ||
  fail "the raw store does not read 30 BOARD"
grep -Eq "SCREW +Wood screw .* 840\.00 " "$OUT/raw-store-onhand.txt" ||
  fail "the raw store does not read 840 SCREW"
road_reconcile
echo "PASS"
