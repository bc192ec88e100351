#!/usr/bin/env bash
# The factory road, stage production_stop (the stages: common.sh).
# A produce order stopped with its material out, beside the production
# road: the order of the plan made, checked and its material issued as on
# the production road; then the job is called off. Stop asks first and
# names what the order still holds: No leaves the order as it was, Yes
# stops it. The material comes back to the raw store on a Return Material
# page that names the stopped order, and the store's on-hand list reads
# the stock back as it stood before the issue. Nothing is saved for later
# stages.
source "$(dirname "$0")/common.sh"
factory_start 5_plan

# Worked by hand: 105 BOARD on hand worth 1,333.50 (12.70 a board) and
# 1,500 SCREW worth 555.00 (0.37 a piece). The issue of the order of 25
# TABLE takes 100 BOARD = 1,270.00 and 400 SCREW = 148.00 into
# production: 1,418.00, no step started, no goods finished. Stop names
# that: 1418.00 of value in production and 0 finished goods not received.
# The return of 100 BOARD and 400 SCREW naming the stopped order brings
# them back at the lots' cost, 1,270.00 and 148.00, the whole 1,418.00:
# the raw store holds 105 BOARD worth 1,333.50 and 1,500 SCREW worth
# 555.00 again, and the order holds nothing in production.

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
# lot L1 typed with what was issued; saved, checked.
road_menu_at d $RETURN_MATERIAL_ITEM
road_wait_title "^Return Material List - "
road_tool new
road_wait_title "^Return Material - "
xvfb_settle
pick_tab 330 189 PT0001
pick_tab 330 227 DP-MK
pick_tab 765 227 ST-RAW
type_cell 100 323 BOARD
type_cell 372 323 L1
type_cell 577 323 100
type_cell 100 347 SCREW
type_cell 372 347 L1
type_cell 577 347 400
road_shot return-typed
road_tool save
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, i.PageCode, d.MateCode, d.Lot, d.WP, d.Qty
  FROM InOut i JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=256 ORDER BY d.MateCode" \
  "RM0001|DP-MK|ST-RAW|PT0001|BOARD|L1|AllWP|100
RM0001|DP-MK|ST-RAW|PT0001|SCREW|L1|AllWP|400"
road_check InOut RM0001
road_shot return-checked
road_expect "SELECT MateCode, Price FROM InOutDtl WHERE InOutCode='RM0001' ORDER BY MateCode" \
  "BOARD|12.7
SCREW|0.37"
road_expect "SELECT MateCode, TakeMateQty, ReturnMateQty FROM ProduceMate
  WHERE ProduceOrderCode='PT0001' ORDER BY MateCode" "BOARD|100|100
SCREW|400|400"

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
road_expect "SELECT MateCode, StockCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode" \
  "BOARD|ST-RAW|105
SCREW|ST-RAW|1500"
road_expect "SELECT Code, Price, Total FROM Mate ORDER BY Code" "BOARD|12.7|1333.5
SCREW|0.37|555
TABLE|1|0"
# The printed list reads the quantities; the window's Stock Price and
# Stock Total columns read the lots' values, which the account holds.
road_pdf_has raw-store-onhand 1 "Raw Store" "BOARD" "SCREW"
grep -Eq "BOARD +Oak board .* 105\.00 " "$OUT/raw-store-onhand.txt" ||
  fail "the raw store does not read 105 BOARD"
grep -Eq "SCREW +Wood screw .* 1,500\.00 " "$OUT/raw-store-onhand.txt" ||
  fail "the raw store does not read 1,500 SCREW"
road_expect "SELECT MateCode, Lot, Price, Total FROM MateLot WHERE MateCode IN ('BOARD', 'SCREW')
  ORDER BY MateCode" "BOARD|L1|12.7|1333.5
SCREW|L1|0.37|555"
road_reconcile
echo "PASS"
