#!/usr/bin/env bash
# The factory road, stage production_mixed (the stages: common.sh).
# A product made in house at its first step, sent out at its second and
# finished in house at a third, beside the 25 tables the production road
# finished: the assembly of TABLE handed to the plating firm and a
# finishing step added on the material page's routing, boards bought in
# two lots, a plan of ten turned into a produce order, its issue drawn on
# both lots, the cut received, the outsourcing order made from the
# assembly's progress row and checked from the outsourcing list without
# being opened, its issue, its receipt typed by hand, the finishing step's
# transfer generated from its row and its goods received; both orders
# finish. The goods store's on-hand list is read after the cut and at the
# end. Nothing is saved for later stages.
source "$(dirname "$0")/common.sh"
factory_start 7_outsourcing

# Worked by hand: on hand before, 25 TABLE in lot P01 worth 1,481.50
# (59.26 a table), 1,000 SCREW worth 370.00 (0.37), no BOARD; SU-01 is
# owed 165.10, SU-02 15.00. A TABLE takes 4 BOARD at WP-CUT (in house) and
# 16 SCREW at WP-ASM (sent out; the routing names SU-02); WP-FIN (in
# house) takes no material.
#   Bought: 40 BOARD at 12.70 = 508.00 into lot L1, then on a quick
#   purchase 10 BOARD at 13.00 = 130.00 into a new lot L2, the board's
#   newest (SU-01 owed 165.10 + 508.00 + 130.00 = 803.10).
#   Produce order of 10 TABLE (lot P01, the table's newest): its material
#   list holds the cut's boards only, 40 BOARD; the screws are the firm's
#   to get. Its generated issue needs 40 BOARD where the newest lot L2
#   holds 10: it takes L2's 10 at 13.00 = 130.00 and 30 of L1 at 12.70 =
#   381.00, together 511.00; L2 is empty and L1 keeps 10 worth 127.00,
#   no lot below nothing.
#   WP-CUT: 10 cut tables received at 511.00 / 10 = 51.10 into lot P01
#   beside the 25 finished ones: 35 tables worth 1,992.50.
#   The outsourcing order for WP-ASM, made from the step's row for the
#   routing's SU-02 and checked from its list as made: 10 TABLE with no
#   charge; its material list, made with it, the assembly's screws only,
#   160 SCREW. Its issue sends the 10 cut tables at what their receipt
#   brought in, 511.00 (not the lot's 56.93 a table), and 160 SCREW at
#   0.37 = 59.20 (840 SCREW worth 310.80 stay); the lot is back to 25
#   tables worth 1,481.50.
#   Its receipt, typed by hand (the line takes lot P01 and step WP-ASM
#   from the order's one line of TABLE), brings 10 assembled tables in
#   worth 511.00 + 59.20 = 570.20 (57.02 a table; the lot 2,051.70) and
#   finishes the outsourcing order; the produce order's WP-ASM has
#   finished 10, and the suppliers are owed as before (SU-01 803.10,
#   SU-02 15.00).
#   WP-FIN's transfer, generated from its row, takes the 10 tables the
#   outsourced receipt brought in at 57.02 = 570.20 (the lot back to
#   1,481.50); its receipt brings them in as finished tables at 570.20 and
#   finishes the produce order: lot P01 holds 35 tables worth 1,481.50 +
#   570.20 = 2,051.70 (58.62 a table), nothing is left in production.

# The finishing step's work procedure, typed as the account's first ones.
road_new_record "$MENU_WORK_PROCEDURE" "Work Procedure List" "Work Procedure" WorkProcedure "WP-FIN" \
  "Finishing" step-finishing

# The assembly sent out and the finishing added: TABLE's page from the
# material list (its third row), the routing tab, WP-ASM's kind 1
# (outsourced) and its outsourcer SU-02, a third row WP-FIN in DP-MK;
# saved.
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
road_click 240 159
road_tool edit
road_wait_title "^Material - "
road_click 452 327
pick 165 398 1
pick 315 398 SU-02
pick 90 422 WP-FIN
pick 240 422 DP-MK
road_click 465 446
road_shot table-routing-outsourced
road_tool save
road_wait_query "SELECT WP, ProduceType, Workroom, ExtSupp FROM WPListDtl WHERE MateCode='TABLE'
  ORDER BY ID" "WP-CUT|0|DP-MK|
WP-ASM|1|DP-MK|SU-02
WP-FIN|0|DP-MK|"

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

# The second lot: a quick purchase from Stock&InOut's first item, the raw
# store and the supplier typed into their lookups, a line of 10 BOARD of
# lot L2 at 13.00; saved, checked.
road_menu i 0
road_wait_title "^Purchase Quick List - "
road_tool new
road_wait_title "^Quick Purchase - "
road_click 280 234
road_type ST-RAW
road_keys Return
road_click 750 234
road_type SU-01
road_keys Return
road_click 115 331
road_type BOARD
road_keys Tab
road_type L2
road_keys Return
type_cell 590 331 10
type_cell 735 331 13
road_tool save
road_wait_query "SELECT i.Code, d.MateCode, d.Lot, d.Qty, d.Price FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=8192" "PUQ0001|BOARD|L2|10|13"
road_check InOut PUQ0001
road_expect "SELECT Lot, Total FROM MateLot WHERE MateCode='BOARD' ORDER BY Lot" "L1|508
L2|130"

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
WP-ASM|P01|1|0
WP-FIN|P01|0|0"
road_expect "SELECT MateCode, Total FROM ProduceMate WHERE ProduceOrderCode='PT0002'" "BOARD|40"

# The issue generated from the order's row (the second), checked: the
# boards only, the newest lot's 10 and 30 of the older lot.
order_take_material 2
road_wait_query "SELECT i.Code, d.MateCode, d.Lot, d.Qty FROM InOut i JOIN InOutDtl d
  ON d.InOutCode=i.Code WHERE i.TypeCode=128 AND i.PageCode='PT0002' ORDER BY d.Lot" \
  "TM0003|BOARD|L1|30
TM0003|BOARD|L2|10"
road_check InOut TM0003
road_expect "SELECT Lot, Price FROM InOutDtl WHERE InOutCode='TM0003' ORDER BY Lot" "L1|12.7
L2|13"
road_expect "SELECT l.Lot, l.Total, SUM(o.Qty) FROM MateLot l JOIN OnHand o ON o.MateCode=l.MateCode
  AND o.Lot=l.Lot WHERE l.MateCode='BOARD' GROUP BY l.Lot, l.Total ORDER BY l.Lot" "L1|127|10
L2|0|0"

# WP-CUT: sent to produce (10), finished, received as cut work, checked.
order_wp 2
order_send $WP_ROW_1 10
order_finish $WP_ROW_1 PT0002 WP-CUT 10
order_made_page $WP_ROW_1 $ITEM_WP_TO_PRODUCE_IN "Produce In"
road_wait_query "SELECT i.Code, d.MateCode, d.WP, d.Lot, d.Qty FROM InOut i JOIN InOutDtl d
  ON d.InOutCode=i.Code WHERE i.TypeCode=16 AND i.PageCode='PT0002'" "PRI0003|TABLE|WP-CUT|P01|10"
road_check InOut PRI0003
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='PRI0003'" "51.1"
road_expect "SELECT Total FROM MateLot WHERE MateCode='TABLE' AND Lot='P01'" "1992.5"
goods_store_onhand onhand-after-cut

# WP-ASM: sent to produce with the 10 cut, its outsourcing order made
# from the row (the count told) for the routing's SU-02, with its
# material list: the assembly's screws only; checked from the outsourcing
# list's second row without being opened.
order_wp 2
order_send $WP_ROW_2 10
order_wp_command $WP_ROW_2 $ITEM_WP_EXT_PRODUCE
road_answer "with the count of outsourcing orders"
road_wait_query "SELECT p.Code, p.WorkRoomCode, d.MateCode, d.Lot, d.WP, d.Qty FROM ProduceOrder p
  JOIN ProduceOrderDtl d ON d.ProduceOrderCode=p.Code WHERE p.TypeCode=1 AND p.Code<>'EP0001'" \
  "EP0002|SU-02|TABLE|P01|WP-ASM|10"
# The order comes with its step's material list.
road_expect "SELECT MateCode, Total FROM ProduceMate WHERE ProduceOrderCode='EP0002'" "SCREW|160"
road_menu_at d $EXT_ORDER_ITEM
road_wait_title "^Outsourcing Order List - "
road_keys F5
xvfb_settle
road_click 130 135
road_check ProduceOrder EP0002
road_answer "with the count of checked pages"
road_expect "SELECT p.WorkRoomCode, p.Total, m.MateCode, m.Total FROM ProduceOrder p
  JOIN ProduceMate m ON m.ProduceOrderCode=p.Code WHERE p.Code='EP0002'" "SU-02|0|SCREW|160"

# The issue generated from the outsourcing order's row: the cut tables
# on a half-made page, the screws on an issue page, Yes to open the page
# made last (the screws'); each checked, the half-made page opened from
# the issue list's second row.
ext_row_command 2 $ITEM_EXT_ISSUE
road_answer "with the count of half-made pages"
road_answer "with the count of issue pages"
road_answer "to open the issue page made last"
road_wait_title "^Outsourcing Material Issue - "
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, d.MateCode, d.WP, d.Lot, d.Qty
  FROM InOut i JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.PageCode='EP0002'
  ORDER BY i.Code" "ETM0002|ST-FG|SU-02|TABLE|WP-CUT|P01|10
ETM0003|ST-RAW|SU-02|SCREW|AllWP|L1|160"
road_check InOut ETM0003
road_menu_at d $EXT_ISSUE_ITEM
road_wait_title "^Outsourcing Material Issue List - "
road_keys F5
xvfb_settle
road_click 88 135 1 2
road_wait_title "^Outsourcing Material Issue - "
road_check InOut ETM0002
road_expect "SELECT InOutCode, Price FROM InOutDtl WHERE InOutCode IN ('ETM0002', 'ETM0003')
  ORDER BY InOutCode" "ETM0002|51.1
ETM0003|0.37"
road_expect "SELECT Total FROM MateLot WHERE MateCode='TABLE' AND Lot='P01'" "1481.5"
road_expect "SELECT Price, Total FROM Mate WHERE Code='SCREW'" "0.37|310.8"

# The receipt typed by hand: a new page from the Outsourced In list, the
# order, the outsourcer and the goods store picked by their codes, TABLE
# typed and left with Tab (the line takes lot P01 and step WP-ASM from the
# order's one line of TABLE), Tab past them to the quantity, 10; saved,
# checked: the outsourcing order finishes, the produce order's WP-ASM has
# finished 10.
road_menu_at d $EXT_IN_ITEM
road_wait_title "^Outsourced In List - "
road_tool new
road_wait_title "^Outsourced In - "
pick 285 208 EP0002
pick 280 248 SU-02
pick 740 250 ST-FG
road_click 637 346
road_type TABLE
road_keys Tab
road_shot outsourced-in-step-filled
road_keys Tab Tab
road_type 10
road_keys Return
road_shot outsourced-in-typed
road_tool save
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, i.PageCode, d.MateCode, d.Lot, d.WP, d.Qty
  FROM InOut i JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=65536 AND
  i.PageCode='EP0002'" "EPI0002|SU-02|ST-FG|EP0002|TABLE|P01|WP-ASM|10"
road_check InOut EPI0002
road_shot outsourced-in
road_print_pdf outsourced-in
road_expect "SELECT MateValue FROM InOutDtl WHERE InOutCode='EPI0002'" "570.2"
road_expect "SELECT Code, Checked FROM ProduceOrder WHERE Code IN ('EP0002', 'PT0002')
  ORDER BY Code" "EP0002|2
PT0002|1"
road_expect "SELECT FinishedGood FROM ProduceFinishDtl WHERE ProduceOrderCode='PT0002'
  AND WP='WP-ASM'" "10"
road_expect "SELECT Total FROM MateLot WHERE MateCode='TABLE' AND Lot='P01'" "2051.7"

# WP-FIN: sent to produce (10); its transfer generated from its row (the
# 10 tables the outsourced receipt brought in), checked; finished,
# received as finished tables, checked: the produce order finishes.
order_wp 2
order_send $WP_ROW_3 10
order_made_page $WP_ROW_3 $ITEM_WP_TAKE_WP_PROD "Take Material"
road_wait_query "SELECT i.Code, i.InStock, d.MateCode, d.WP, d.Qty FROM InOut i JOIN InOutDtl d
  ON d.InOutCode=i.Code WHERE i.TypeCode=128 AND i.PageCode='PT0002' AND d.WP='WP-ASM'" \
  "TM0004|DP-MK|TABLE|WP-ASM|10"
road_check InOut TM0004
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='TM0004'" "57.02"
road_expect "SELECT Total FROM MateLot WHERE MateCode='TABLE' AND Lot='P01'" "1481.5"
order_wp 2
order_finish $WP_ROW_3 PT0002 WP-FIN 10
order_made_page $WP_ROW_3 $ITEM_WP_TO_PRODUCE_IN "Produce In"
road_wait_query "SELECT i.Code, d.MateCode, d.WP, d.Qty FROM InOut i JOIN InOutDtl d
  ON d.InOutCode=i.Code WHERE i.TypeCode=16 AND i.PageCode='PT0002' AND d.WP='AllWP'" \
  "PRI0004|TABLE|AllWP|10"
road_check InOut PRI0004
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='PRI0004'" "57.02"
road_expect "SELECT Code, Checked FROM ProduceOrder WHERE Code IN ('EP0002', 'PT0002')
  ORDER BY Code" "EP0002|2
PT0002|2"
road_expect "SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='PT0002'" "10"
goods_store_onhand onhand-after-receipt
road_quit

# After both orders, as worked by hand.
road_expect "SELECT Code, Balance FROM Supp ORDER BY Code" "SU-01|803.1
SU-02|15"
road_expect "SELECT MateCode, StockCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode" \
  "BOARD|ST-RAW|10
BRASS|ST-RAW|100
SCREW|ST-RAW|840
TABLE|ST-FG|35"
# The boards left, L1's 10 worth 127.00 (12.70 a board, the price follows
# the lots the take drew on); the other materials' price too.
road_expect "SELECT Code, ROUND(Price, 2), Total FROM Mate ORDER BY Code" \
  "BOARD|12.7|127
BRASS|0.52|52
SCREW|0.37|310.8
TABLE|58.62|2051.7"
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
