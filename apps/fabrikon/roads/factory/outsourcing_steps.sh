#!/usr/bin/env bash
# The factory road, stage outsourcing_steps (the stages: common.sh).
# An outsourced product with a two-step routing, after the outsourcing
# road: the brass coat hook typed in (its bill names a material at each of
# its two steps, both done by the plating firm), a plan of ten turned into
# an outsourcing order, the material of both steps sent to the firm, and
# the hooks received in two batches, each batch's value read in the goods
# store's on-hand list (the window's values, the printed quantities). Nothing is saved for later stages.
source "$(dirname "$0")/common.sh"
factory_start 7_outsourcing

# Worked by hand: on hand before, 100 BRASS worth 52.00 (0.52 a piece) and
# 1,000 SCREW worth 370.00 (0.37). A HOOK takes 1 BRASS at WP-CUT and
# 2 SCREW at WP-ASM: 0.52 + 2 x 0.37 = 1.26 of material; the firm charges
# 0.50 a hook. The order of 10 HOOK is worth 10 x 0.50 = 5.00; its issue
# sends the material of both steps, 10 BRASS = 5.20 and 20 SCREW = 7.40
# (90 BRASS worth 46.80 and 980 SCREW worth 362.60 stay). The receipts
# name no step transfer, so each batch carries every line of the bill for
# its quantity: the first of 4 HOOK comes in worth 4 x 1.26 = 5.04 of
# material and 4 x 0.50 = 2.00 of charge, 7.04 (1.76 a hook); the second of
# 6 HOOK 7.56 + 3.00 = 10.56 (1.76 a hook), which finishes the order: 10
# HOOK worth 17.60, nothing left in production, SU-02 owed 15.00 + 5.00 =
# 20.00. (Were each batch to carry only its last step's screws, the first
# would come in at 4 x 0.74 + 2.00 = 4.96 and the second would sweep up
# the rest, 12.64.)

# receipt_qty <qty>: the receipt's quantity cell, right of the columns
# shown (a click on the scroll bar's trough pages to it), typed over.
receipt_qty() {
  road_click 850 658
  xvfb_settle
  road_click 645 344
  road_type "$1"
  road_keys Return
}

# The hook: type 1 Product, ST-FG its main stock, SU-02 its main supplier
# and processor, its source Outsourced (the third item of the Source
# list); its bill on the BOM tab, 1 BRASS at WP-CUT and 2 SCREW at WP-ASM;
# its routing on the Routing tab, both steps outsourced (type 1) to SU-02.
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
road_tool new
xvfb_settle
pick_tab 420 139 1
field 160 138 HOOK
field 620 138 "Brass coat hook"
field 150 175 "pcs"
pick 612 178 ST-FG
pick 885 178 SU-02
pick 175 276 SU-02
road_open_popup 448 278
road_keys Down Down Return
road_click 511 327
road_click 90 374
road_type WP-CUT
road_keys Return Return
road_type BRASS
road_keys Return Return
road_type 1
road_keys Return
road_click 90 398
road_type WP-ASM
road_keys Return Return
road_type SCREW
road_keys Tab
road_type 2
road_keys Return
road_click 314 422
road_shot material-hook-bom
road_click 452 327
pick 90 374 WP-CUT
pick 165 374 1
pick 315 374 SU-02
pick 90 398 WP-ASM
pick 165 398 1
pick 315 398 SU-02
road_click 465 422
road_shot material-hook-routing
road_tool save
road_wait_query "SELECT Name, TypeCode, FromType, StockCode, ExtSupp FROM Mate WHERE Code='HOOK'" \
  "Brass coat hook|1|2|ST-FG|SU-02"
road_expect "SELECT WP, MateCode, Qty FROM BOM WHERE ProdCode='HOOK' ORDER BY ID" "WP-CUT|BRASS|1
WP-ASM|SCREW|2"
road_expect "SELECT WP, ProduceType, ExtSupp FROM WPListDtl WHERE MateCode='HOOK' ORDER BY ID" \
  "WP-CUT|1|SU-02
WP-ASM|1|SU-02"

# The plan of 10 HOOK (its purchase need the screws alone: the brass
# screws are made), checked, turned into the outsourcing order; the firm,
# the charge of 0.50 typed, Yes to rebuild the material list: both steps'
# materials; checked.
new_page l "$MENU_PLANS" "Produce Plan"
type_cell 619 286 HOOK
road_click 989 641
type_cell 917 286 10
road_tool save
road_answer "to build the plan's material list"
road_wait_query "SELECT MateCode, Total FROM POMate WHERE POCode='PP0003'" "SCREW|20"
road_check PO PP0003
transmit_from_list l "$MENU_PLANS" "Produce Plan List" "Outsourcing Order" 3 2
road_wait_query "SELECT p.Code, p.TypeCode, d.MateCode, d.WP, d.Qty FROM ProduceOrder p
  JOIN ProduceOrderDtl d ON d.ProduceOrderCode=p.Code WHERE p.POCode='PP0003'" \
  "EP0002|1|HOOK|AllWP|10"
pick 760 190 SU-02
road_click 989 641
xvfb_settle
road_click 989 641
road_click 836 327
road_type 0.5
road_keys Return
road_wait_query "SELECT Price FROM ProduceOrderDtl WHERE ProduceOrderCode='EP0002'" "0.5"
road_tool save
road_answer "to rebuild the material list"
road_wait_query "SELECT WorkRoomCode, Total FROM ProduceOrder WHERE Code='EP0002'" "SU-02|5"
road_expect "SELECT MateCode, Total FROM ProduceMate WHERE ProduceOrderCode='EP0002' ORDER BY MateCode" \
  "BRASS|10
SCREW|20"
road_check ProduceOrder EP0002
road_shot outsourcing-order

# The issue generated from the order's row (the second), Yes to open the
# page made; checked: both steps' material goes out.
ext_row_command 2 $ITEM_EXT_ISSUE
road_answer "with the count of half-made pages"
road_answer "with the count of issue pages"
road_answer "to open the issue page"
road_wait_title "^Outsourcing Material Issue - "
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, d.MateCode, d.Lot, d.Qty
  FROM InOut i JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.PageCode='EP0002'
  ORDER BY d.MateCode" "ETM0002|ST-RAW|SU-02|BRASS|P01|10
ETM0002|ST-RAW|SU-02|SCREW|L1|20"
road_check InOut ETM0002
road_shot outsourcing-issue
road_expect "SELECT Code, Price, Total FROM Mate WHERE Code IN ('BRASS', 'SCREW') ORDER BY Code" \
  "BRASS|0.52|46.8
SCREW|0.37|362.6"

# The first batch: the receipt the transmit makes proposes all 10; 4 typed
# over, saved, checked. The order is still open.
ext_row_command 2 $ITEM_EXT_IN
road_answer "after the transmit to the first receipt"
road_wait_title "^Outsourced In - "
receipt_qty 4
road_tool save
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, d.MateCode, d.Qty FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=65536 AND i.PageCode='EP0002'" \
  "EPI0002|SU-02|ST-FG|HOOK|4"
road_check InOut EPI0002
road_shot receipt-1-checked
road_expect "SELECT Checked FROM ProduceOrder WHERE Code='EP0002'" "1"
road_expect "SELECT MateValue, Price FROM InOutDtl WHERE InOutCode='EPI0002'" "5.04|0.5"
goods_store_onhand onhand-after-batch-1
road_expect "SELECT Price, Total FROM MateLot WHERE MateCode='HOOK'" "1.76|7.04"

# The second batch: the transmit proposes the 6 still to come; checked, it
# finishes the order.
ext_row_command 2 $ITEM_EXT_IN
road_answer "after the transmit to the second receipt"
road_wait_title "^Outsourced In - "
road_wait_query "SELECT d.MateCode, d.Qty FROM InOut i JOIN InOutDtl d ON d.InOutCode=i.Code
  WHERE i.Code='EPI0003' AND i.PageCode='EP0002'" "HOOK|6"
road_check InOut EPI0003
road_expect "SELECT Checked, InfactQty FROM ProduceOrder JOIN ProduceOrderDtl
  ON ProduceOrderCode=Code WHERE Code='EP0002'" "2|10"
road_expect "SELECT MateValue, Price FROM InOutDtl WHERE InOutCode='EPI0003'" "7.56|0.5"
goods_store_onhand onhand-after-batch-2
road_expect "SELECT Price, Total FROM MateLot WHERE MateCode='HOOK'" "1.76|17.6"
road_quit

# After both batches, as worked by hand.
road_expect "SELECT Code, Balance FROM Supp ORDER BY Code" "SU-01|165.1
SU-02|20"
road_expect "SELECT MateCode, StockCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode" \
  "BRASS|ST-RAW|90
HOOK|ST-FG|10
SCREW|ST-RAW|980
TABLE|ST-FG|25"
road_expect "SELECT Code, Price, Total FROM Mate ORDER BY Code" "BOARD|12.7|0
BRASS|0.52|46.8
HOOK|1.76|17.6
SCREW|0.37|362.6
TABLE|59.26|1481.5"
# Each batch read in the list: its window's Stock Price and Stock Total
# read 4 hooks at 1.76 worth 7.04, then 10 at 1.76 worth 17.60 (the
# second batch 10.56), the lot's values above; the printed list reads the
# quantities.
road_pdf_has onhand-after-batch-1 1 "Goods Store" "HOOK" "Brass coat hook"
grep -Eq "HOOK +Brass coat hook .* 4\.00 " "$OUT/onhand-after-batch-1.txt" ||
  fail "the first batch does not read 4 hooks"
road_pdf_has onhand-after-batch-2 1 "Goods Store" "HOOK"
grep -Eq "HOOK +Brass coat hook .* 10\.00 " "$OUT/onhand-after-batch-2.txt" ||
  fail "after the second batch the list does not read 10 hooks"
road_reconcile
echo "PASS"
