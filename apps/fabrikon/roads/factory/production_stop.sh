#!/usr/bin/env bash
# The factory road, stage production_stop (the stages: common.sh).
# A produce order stopped with its material out, beside the production
# road: the order of the plan made, checked and its material issued as on
# the production road; boards of a second lot at another cost bought and
# sent to the order, and that lot's spare boards given back while the
# order is open; then the job is called off. Stop asks first and names
# what the order still holds: No leaves the order as it was, Yes stops it.
# The rest of the material comes back to the raw store on a Return
# Material page that names the stopped order, and the store's on-hand list
# reads the stock back. Nothing is saved for later stages.
source "$(dirname "$0")/common.sh"
factory_start 5_plan

# Worked by hand: 105 BOARD on hand in lot L1 worth 1,333.50 (12.70 a
# board) and 1,500 SCREW worth 555.00 (0.37 a piece). The issue of the
# order of 25 TABLE takes 100 BOARD of L1 = 1,270.00 and 400 SCREW =
# 148.00 into production. A quick purchase brings 10 BOARD into lot L2 at
# 15.01 = 150.10, and an Add Material page sends them to the order: it
# holds 110 BOARD worth 1,420.10, 12.91 a board whichever lot they came
# from. Its spare boards of the dearer lot L2 go back while it is open:
# 10 at the order's 12.91 = 129.10 (not the lot's 15.01), lot L2 holds 10
# worth 129.10, and the order 100 BOARD worth 1,291.00 (still 12.91) and
# the screws: 1,439.00, no step started, no goods finished. Stop names
# that: 1439.00 of value in production and 0 finished goods not received.
# The return of 100 BOARD of L1 and 400 SCREW naming the stopped order
# brings them back at what the order holds them at, 12.91 = 1,291.00 and
# 0.37 = 148.00, the whole 1,439.00: lot L1 holds 105 BOARD worth 63.50 +
# 1,291.00 = 1,354.50 (12.90 a board), the raw store 1,500 SCREW worth
# 555.00 again, and the order nothing in production.

# The produce order from the plan list, its workroom DP-MK, saved and
# checked; its issue generated from the order list's menu and checked.
transmit_from_list l "$MENU_PLANS" "Produce Plan List" "Produce Order" 1 2
pick 810 227 DP-MK
road_tool save
road_wait_query "SELECT Code, WorkRoomCode, POCode FROM ProduceOrder" "PT0001|DP-MK|PP0001"
road_check ProduceOrder PT0001
generate_take_material
road_check InOut TM0001
road_expect "SELECT MateCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode" "BOARD|5
SCREW|1100"

# The second lot: a quick purchase from Stock&InOut's first item, the raw
# store and the supplier typed into their lookups, a line of 10 BOARD of
# lot L2 at 15.01; saved, checked.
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
type_cell 735 331 15.01
road_shot quick-purchase-typed
road_tool save
road_wait_query "SELECT i.Code, i.InStock, d.MateCode, d.Lot, d.Qty, d.Price FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=8192" "PUQ0001|ST-RAW|BOARD|L2|10|15.01"
road_check InOut PUQ0001
road_expect "SELECT Lot, Price, Total FROM MateLot WHERE MateCode='BOARD' ORDER BY Lot" \
  "L1|12.7|63.5
L2|15.01|150.1"

# Add Material from the Produce menu: the raw store, the workroom and the
# order picked by their codes, 10 BOARD of lot L2; saved, checked: they
# leave the store at the lot's 15.01.
add_material_page BOARD L2 10
road_tool save
road_wait_query "SELECT i.Code, i.PageCode, d.MateCode, d.Lot, d.Qty FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=1024" "AM0001|PT0001|BOARD|L2|10"
road_check InOut AM0001
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='AM0001'" "15.01"

# return_page <code> <lot> <qty> ...: a new Return Material page
# from the Produce menu naming PT0001, from the workroom to the raw store,
# with a line per code, lot and quantity; saved.
return_page() {
  road_menu_at d $RETURN_MATERIAL_ITEM
  road_wait_title "^Return Material List - "
  road_tool new
  road_wait_title "^Return Material - "
  xvfb_settle
  pick_tab 330 189 PT0001
  pick_tab 330 227 DP-MK
  pick_tab 765 227 ST-RAW
  local y=323
  while [ $# -ge 3 ]; do
    type_cell 100 $y "$1"
    type_cell 372 $y "$2"
    type_cell 577 $y "$3"
    shift 3
    y=$((y + 24))
  done
  road_tool save
}

# The dearer lot's spare boards back while the order is open: 10 of L2,
# at the order's 12.91 a board.
return_page BOARD L2 10
road_wait_query "SELECT i.Code, i.PageCode, d.MateCode, d.Lot, d.Qty FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=256" "RM0001|PT0001|BOARD|L2|10"
road_check InOut RM0001
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='RM0001'" "12.91"
road_expect "SELECT Lot, Price, Total FROM MateLot WHERE MateCode='BOARD' ORDER BY Lot" \
  "L1|12.7|63.5
L2|12.91|129.1"
road_reconcile

# Stop asks first, naming the value in production and the goods finished
# but not received: No leaves the order checked, Yes stops it.
produce_order_command $ITEM_STOP
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "Stop did not ask first"
road_shot stop-question
road_answer "No to the stop" n
road_expect "SELECT Checked FROM ProduceOrder WHERE Code='PT0001'" "1"
produce_order_command $ITEM_STOP
road_answer "Yes to the stop" y
road_wait_query "SELECT Checked FROM ProduceOrder WHERE Code='PT0001'" "-1"
road_shot stopped-order

# The return: a new page from the Produce menu, the stopped order, the
# workroom and the raw store picked by their codes, the two materials of
# lot L1 typed with what is still in production; saved, checked.
return_page BOARD L1 100 SCREW L1 400
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, i.PageCode, d.MateCode, d.Lot, d.WP, d.Qty
  FROM InOut i JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.Code='RM0002' ORDER BY d.MateCode" \
  "RM0002|DP-MK|ST-RAW|PT0001|BOARD|L1|AllWP|100
RM0002|DP-MK|ST-RAW|PT0001|SCREW|L1|AllWP|400"
road_check InOut RM0002
road_shot return-checked
road_expect "SELECT MateCode, Price FROM InOutDtl WHERE InOutCode='RM0002' ORDER BY MateCode" \
  "BOARD|12.91
SCREW|0.37"
road_expect "SELECT MateCode, TakeMateQty, AddMateQty, ReturnMateQty FROM ProduceMate
  WHERE ProduceOrderCode='PT0001' ORDER BY MateCode" "BOARD|100|10|110
SCREW|400|0|400"

# The raw store's on-hand list from the On Hand menu (its first stock):
# the stock is back, 105 BOARD at 12.70 worth 1,333.50 and 1,500 SCREW at
# 0.37 worth 555.00; printed.
road_menu t 1
road_wait_title "^Raw Store-On-hand List - "
road_keys F5
road_shot raw-store-onhand
road_print_pdf raw-store-onhand
road_quit

road_expect "SELECT Checked FROM ProduceOrder WHERE Code='PT0001'" "-1"
road_expect "SELECT MateCode, Lot, StockCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode, Lot" \
  "BOARD|L1|ST-RAW|105
BOARD|L2|ST-RAW|10
SCREW|L1|ST-RAW|1500"
road_expect "SELECT Code, ROUND(Total, 2) FROM Mate ORDER BY Code" "BOARD|1483.6
SCREW|555
TABLE|0"
# The printed list reads the quantities; the window's Stock Price and
# Stock Total columns read the lots' values, which the account holds.
road_pdf_has raw-store-onhand 1 "Raw Store" "BOARD" "SCREW"
grep -Eq "BOARD +Oak board .* 105\.00 " "$OUT/raw-store-onhand.txt" ||
  fail "the raw store does not read 105 BOARD"
grep -Eq "SCREW +Wood screw .* 1,500\.00 " "$OUT/raw-store-onhand.txt" ||
  fail "the raw store does not read 1,500 SCREW"
road_expect "SELECT MateCode, Lot, Price, Total FROM MateLot WHERE MateCode IN ('BOARD', 'SCREW')
  ORDER BY MateCode, Lot" "BOARD|L1|12.9|1354.5
BOARD|L2|12.91|129.1
SCREW|L1|0.37|555"
# The stopped order holds nothing in production: its issues carried out
# what its returns brought back.
road_expect "SELECT CASE WHEN ABS(SUM(CASE WHEN i.TypeCode IN ('128','1024') THEN d.Qty*d.Price
  ELSE -d.Qty*d.Price END)) < 0.005 THEN 'nothing' ELSE 'value' END FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.PageCode='PT0001' AND i.Checked=1
  AND i.TypeCode IN ('128','1024','256')" "nothing"
road_reconcile
echo "PASS"
