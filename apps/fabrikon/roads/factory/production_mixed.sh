#!/usr/bin/env bash
# The factory road, stage production_mixed (the stages: common.sh).
# A product made in house at its first step and sent out at its second,
# beside the 25 tables the production road finished: the assembly of
# TABLE handed to the plating firm on the material page's routing, boards
# bought, a plan of ten turned into a produce order, its issue, the cut
# received, the outsourcing order made from the assembly's progress row,
# its issue and its receipt, all through the generated pages; both orders
# finish. The goods store's on-hand list is read after the cut and at the
# end. Nothing is saved for later stages.
source "$(dirname "$0")/common.sh"
factory_start 7_outsourcing

# Worked by hand: on hand before, 25 TABLE in lot P01 worth 1,481.50
# (59.26 a table), 1,000 SCREW worth 370.00 (0.37), no BOARD; SU-01 is
# owed 165.10, SU-02 15.00. A TABLE takes 4 BOARD at WP-CUT (in house) and
# 16 SCREW at WP-ASM (sent out to SU-02, 2.00 a table).
#   Bought: 40 BOARD at 12.70 = 508.00 (SU-01 owed 673.10).
#   Produce order of 10 TABLE (lot P01, the table's newest): its material
#   list and issue hold the cut's boards only, 40 BOARD = 508.00; the
#   screws are the firm's to get.
#   WP-CUT: 10 cut tables received at 508.00 / 10 = 50.80 into lot P01
#   beside the 25 finished ones: 35 tables worth 1,989.50.
#   The outsourcing order for WP-ASM: 10 TABLE at 2.00 = 20.00; its
#   material list the assembly's screws only, 160 SCREW. Its issue sends
#   the 10 cut tables at what their receipt brought in, 508.00 (not the
#   lot's 56.84 a table), and 160 SCREW at 0.37 = 59.20 (840 SCREW worth
#   310.80 stay); the lot is back to 25 tables worth 1,481.50.
#   Its receipt brings 10 TABLE in worth 508.00 + 59.20 + 20.00 = 587.20
#   (58.72 a table) and finishes both orders: lot P01 holds 35 tables
#   worth 1,481.50 + 587.20 = 2,068.70 (59.11 a table), nothing is left in
#   production, SU-02 is owed 15.00 + 20.00 = 35.00.

# The assembly sent out: TABLE's page from the material list (its third
# row), the routing tab, WP-ASM's kind 1 (outsourced) and its outsourcer
# SU-02; saved.
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
road_click 240 159
road_tool edit
road_wait_title "^Material - "
road_click 452 327
pick 165 398 1
pick 315 398 SU-02
road_click 465 422
road_shot table-routing-outsourced
road_tool save
road_wait_query "SELECT WP, ProduceType, ExtSupp FROM WPListDtl WHERE MateCode='TABLE'
  ORDER BY ID" "WP-CUT|0|
WP-ASM|1|SU-02"

# The boards: a purchase order typed as the purchase road's, received
# from the list's transmit.
new_page u "$MENU_PURCHASE_ORDER" "Purchase Order"
field 790 188 SU-01
type_cell 75 471 BOARD
type_cell 629 471 40
road_type 12.70
road_keys Return
road_tool save
road_wait_query "SELECT p.Total, d.MateCode, d.Qty FROM Purc p JOIN PurcDtl d ON d.PurcCode=p.Code
  WHERE p.Code='PO0004'" "508|BOARD|40"
road_check Purc PO0004
transmit_from_list u "$MENU_PURCHASE_ORDER" "Purchase Order List" "Purchase In" 4
road_wait_query "SELECT Code FROM InOut WHERE TypeCode=1 AND PageCode='PO0004'" "PI0004"
road_check InOut PI0004
road_expect "SELECT Price, Total FROM Mate WHERE Code='BOARD'" "12.7|508"

# The plan of 10 TABLE, checked, turned into the produce order (the
# plan list's third row), its workroom DP-MK; saved, checked. Its material
# list holds the cut's boards alone.
new_page l "$MENU_PLANS" "Produce Plan"
type_cell 619 286 TABLE
road_click 989 641
type_cell 917 286 10
road_tool save
road_answer "to build the plan's material list"
road_wait_query "SELECT COUNT(*) FROM PO WHERE Code='PP0003'" "1"
road_check PO PP0003
transmit_from_list l "$MENU_PLANS" "Produce Plan List" "Produce Order" 3 2
pick 810 227 DP-MK
road_tool save
road_wait_query "SELECT Code, WorkRoomCode FROM ProduceOrder WHERE POCode='PP0003'" "PT0002|DP-MK"
road_check ProduceOrder PT0002
road_wait_query "SELECT WP, Lot, ProduceType, ToProduceQty FROM ProduceFinishDtl
  WHERE ProduceOrderCode='PT0002' ORDER BY ID" "WP-CUT|P01|0|10
WP-ASM|P01|1|0"
road_expect "SELECT MateCode, Total FROM ProduceMate WHERE ProduceOrderCode='PT0002'" "BOARD|40"

# The issue generated from the order's row (the second), checked: the
# boards only.
order_take_material 2
road_wait_query "SELECT i.Code, d.MateCode, d.Qty FROM InOut i JOIN InOutDtl d
  ON d.InOutCode=i.Code WHERE i.TypeCode=128 AND i.PageCode='PT0002'" "TM0003|BOARD|40"
road_check InOut TM0003
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='TM0003'" "12.7"

# WP-CUT: sent to produce (10), finished, received as cut work, checked.
order_wp 2
order_send $WP_ROW_1 10
order_finish $WP_ROW_1 PT0002 WP-CUT 10
order_made_page $WP_ROW_1 $ITEM_WP_TO_PRODUCE_IN "Produce In"
road_wait_query "SELECT i.Code, d.MateCode, d.WP, d.Lot, d.Qty FROM InOut i JOIN InOutDtl d
  ON d.InOutCode=i.Code WHERE i.TypeCode=16 AND i.PageCode='PT0002'" "PRI0003|TABLE|WP-CUT|P01|10"
road_check InOut PRI0003
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='PRI0003'" "50.8"
road_expect "SELECT Total FROM MateLot WHERE MateCode='TABLE' AND Lot='P01'" "1989.5"
goods_store_onhand onhand-after-cut

# WP-ASM: sent to produce with the 10 cut, its outsourcing order made
# from the row (the count told); the order opened from the outsourcing
# list's second row, the firm's charge of 2.00 typed, Yes to rebuild its
# material list: the assembly's screws only; checked.
order_wp 2
order_send $WP_ROW_2 10
order_wp_command $WP_ROW_2 $ITEM_WP_EXT_PRODUCE
road_answer "with the count of outsourcing orders"
road_wait_query "SELECT p.Code, p.WorkRoomCode, d.MateCode, d.Lot, d.WP, d.Qty FROM ProduceOrder p
  JOIN ProduceOrderDtl d ON d.ProduceOrderCode=p.Code WHERE p.TypeCode=1 AND p.Code<>'EP0001'" \
  "EP0002|SU-02|TABLE|P01|WP-ASM|10"
road_menu_at d $EXT_ORDER_ITEM
road_wait_title "^Outsourcing Order List - "
road_click 130 135
road_tool edit
road_wait_title "^Outsourcing Order - "
road_click 989 641
sleep 0.5
road_click 989 641
road_click 836 327
road_type 2
road_keys Return
road_wait_query "SELECT Price FROM ProduceOrderDtl WHERE ProduceOrderCode='EP0002'" "2"
road_tool save
road_answer "to rebuild the material list"
road_wait_query "SELECT Total FROM ProduceOrder WHERE Code='EP0002'" "20"
road_expect "SELECT MateCode, Total FROM ProduceMate WHERE ProduceOrderCode='EP0002'" "SCREW|160"
road_check ProduceOrder EP0002
road_shot outsourcing-order

# The issue generated from the outsourcing order's row: the cut tables
# on a half-made page, the screws on an issue page; each opened from the
# issue list and checked.
ext_row_command 2 $ITEM_EXT_ISSUE
road_answer "with the count of half-made pages"
road_answer "with the count of issue pages"
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, d.MateCode, d.WP, d.Lot, d.Qty
  FROM InOut i JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.PageCode='EP0002'
  ORDER BY i.Code" "ETM0002|ST-FG|SU-02|TABLE|WP-CUT|P01|10
ETM0003|ST-RAW|SU-02|SCREW|AllWP|L1|160"
for row in 2 3; do
  road_menu_at d $EXT_ISSUE_ITEM
  road_wait_title "^Outsourcing Material Issue List - "
  road_keys F5
  sleep 0.5
  road_click 88 $((111 + 24 * (row - 1))) 1 2
  road_wait_title "^Outsourcing Material Issue - "
  road_check InOut "ETM000$row"
done
road_expect "SELECT InOutCode, Price FROM InOutDtl WHERE InOutCode IN ('ETM0002', 'ETM0003')
  ORDER BY InOutCode" "ETM0002|50.8
ETM0003|0.37"
road_expect "SELECT Total FROM MateLot WHERE MateCode='TABLE' AND Lot='P01'" "1481.5"
road_expect "SELECT Price, Total FROM Mate WHERE Code='SCREW'" "0.37|310.8"

# The receipt from the list's transmit, checked: both orders finish.
ext_row_command 2 $ITEM_EXT_IN
road_answer "after the transmit to the receipt"
road_wait_title "^Outsourced In - "
road_wait_query "SELECT i.Code, i.InStock, d.MateCode, d.WP, d.Qty FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=65536 AND i.PageCode='EP0002'" \
  "EPI0002|ST-FG|TABLE|WP-ASM|10"
road_check InOut EPI0002
road_shot outsourced-in
road_print_pdf outsourced-in
road_expect "SELECT MateValue, Price FROM InOutDtl WHERE InOutCode='EPI0002'" "567.2|2"
road_expect "SELECT Code, Checked FROM ProduceOrder WHERE Code IN ('EP0002', 'PT0002')
  ORDER BY Code" "EP0002|2
PT0002|2"
road_expect "SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='PT0002'" "10"
goods_store_onhand onhand-after-receipt
road_quit

# After both orders, as worked by hand.
road_expect "SELECT Code, Balance FROM Supp ORDER BY Code" "SU-01|673.1
SU-02|35"
road_expect "SELECT MateCode, StockCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode" \
  "BRASS|ST-RAW|100
SCREW|ST-RAW|840
TABLE|ST-FG|35"
road_expect "SELECT Code, ROUND(Price, 2), Total FROM Mate ORDER BY Code" "BOARD|12.7|0
BRASS|0.52|52
SCREW|0.37|310.8
TABLE|59.11|2068.7"
# The goods store's list read after the cut (25 finished tables and the
# 10 cut ones, a line each) and at the end (35 finished tables); its
# window's Stock Price and Stock Total read the lot's values above, the
# printed list the quantities.
road_pdf_has onhand-after-cut 1 "Goods Store" "TABLE" "Oak table"
grep -Eq "TABLE +Oak table .* P01 +AllWP +25\.00 " "$OUT/onhand-after-cut.txt" ||
  fail "after the cut the goods store does not read 25 finished tables"
grep -Eq "TABLE +Oak table .* P01 +WP-CUT +10\.00 " "$OUT/onhand-after-cut.txt" ||
  fail "after the cut the goods store does not read 10 cut tables"
road_pdf_has onhand-after-receipt 1 "Goods Store" "TABLE"
grep -Eq "TABLE +Oak table .* P01 +AllWP +35\.00 " "$OUT/onhand-after-receipt.txt" ||
  fail "after the receipt the goods store does not read 35 finished tables"
road_pdf_has outsourced-in 1 "EPI0002" "EP0002" "TABLE"
road_reconcile
echo "PASS"
