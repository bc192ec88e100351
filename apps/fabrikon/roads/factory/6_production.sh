#!/usr/bin/env bash
# The factory road, stage 6_production (the stages: common.sh).
# The production road after its plan: produce order, issue, both routing
# steps, the five boards sent to the order on an "Add Material" page,
# finished-goods receipt; each page checked and printed. The account is
# saved for the stages after it.
source "$(dirname "$0")/common.sh"
factory_forget 6_production
factory_start 5_plan

# Worked by hand: 105 BOARD on hand worth 1,333.50, 1,500 SCREW worth
# 555.00 (0.37 a piece). The produce order of the plan takes 100 BOARD =
# 1,270.00 and 400 SCREW at 0.37 = 148.00 (1,100 SCREW left, worth 407.00);
# WP-CUT makes and receives 25 TABLE cut from the boards it uses, 1,270.00
# / 25 = 50.80 each; WP-ASM's procedure transfer takes them on at that
# cost. Then an "Add Material" page sends 5 BOARD more to the order (scrap
# at the cut), at 12.70 = 63.50, the last boards on hand. WP-ASM's send
# proposes the 25 that came in, and its receipt, which finishes the order,
# brings in the screws put in there and all that is still in production:
# 25 finished TABLE in ST-FG worth 1,270.00 + 148.00 + 63.50 = 1,481.50
# (59.26 each), no more.
# The produce order editor's progress tab, its two steps' rows (window
# places), and the items of a row's right-click menu (screen places).
WP_TAB="330 265"
CUT_ROW="610 325"
ASM_ROW="610 349"
ITEM_SEND="680 565"
ITEM_TAKE_WP_PROD="680 630"
ITEM_FINISH="680 686"
ITEM_TO_PRODUCE_IN="680 714"

# produce_order_wp: the produce order from its list, on its progress tab.
produce_order_wp() {
  produce_order_list
  road_tool edit
  road_wait_title "^Produce Order - "
  road_click $WP_TAB
}
# wp_command <row x> <row y> <item x> <item y>: a step's row, the item of
# its right-click menu.
wp_command() {
  road_click "$1" "$2" 3
  xdotool mousemove "$3" "$4" click 1
  xvfb_settle
}
# send_step <row x> <row y> <qty>: Send To Produce with that quantity to
# produce at the step, saved.
send_step() {
  wp_command "$1" "$2" $ITEM_SEND
  xvfb_wait_window 30 --onlyvisible '^Send To Produce$' > /dev/null || fail "no send-to-produce dialog"
  xvfb_settle
  xdotool mousemove 515 309 click 1
  road_keys Home shift+End
  road_type "$3"
  xdotool key Return
  xvfb_settle
  xdotool key Escape
  road_wait_gone '^Send To Produce$'
}
# send_proposed <row x> <row y> <qty>: Send To Produce saved with the
# quantity the dialog proposes, which must be qty.
send_proposed() {
  wp_command "$1" "$2" $ITEM_SEND
  xvfb_wait_window 30 --onlyvisible '^Send To Produce$' > /dev/null || fail "no send-to-produce dialog"
  xvfb_settle
  xdotool key Return
  xvfb_settle
  xdotool key Escape
  road_wait_gone '^Send To Produce$'
  road_wait_query "SELECT ToProduceQty FROM ProduceFinishDtl WHERE WP='WP-ASM'" "$3"
}
# finish_step <row x> <row y> <wp>: the finish check shows the rest as
# good this time; saved, closed.
finish_step() {
  wp_command "$1" "$2" $ITEM_FINISH
  xvfb_wait_window 30 --onlyvisible '^Procedure Finish Check$' > /dev/null ||
    fail "no finish-check dialog"
  xvfb_settle
  xdotool key Return
  road_wait_query "SELECT FinishedGood FROM ProduceFinishDtl WHERE WP='$3'" "25"
  xvfb_settle
  xdotool key Return
  xvfb_settle
  xdotool key Escape
  road_wait_gone '^Procedure Finish Check$'
}
# made_page <row x> <row y> <item x> <item y> <title>: a page generated from
# the step's row: the count told, Yes to open it.
made_page() {
  wp_command "$1" "$2" "$3" "$4"
  road_answer "after the command on the step"
  road_answer "to open the made page"
  road_wait_title "^$5 - "
}


# The produce order from the plan list: its workroom DP-MK, saved, checked.
transmit_from_list l "$MENU_PLANS" "Produce Plan List" "Produce Order" 1 2
pick 810 227 DP-MK
road_tool save
road_wait_query "SELECT Code, WorkRoomCode, POCode FROM ProduceOrder" "PT0001|DP-MK|PP0001"
road_check ProduceOrder PT0001
road_wait_query "SELECT WP, ToProduceQty FROM ProduceFinishDtl ORDER BY ID" "WP-CUT|25
WP-ASM|0"
road_print_pdf produce-order

# The issue: Generate 'Take Material' from the order list's right-click
# menu, the page opened and checked.
generate_take_material
road_wait_query "SELECT d.MateCode, d.Qty FROM InOut i JOIN InOutDtl d ON d.InOutCode=i.Code
  WHERE i.TypeCode=128 ORDER BY d.MateCode" "BOARD|100
SCREW|400"
road_check InOut TM0001
road_print_pdf take-material
road_expect "SELECT MateCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode" "BOARD|5
SCREW|1100"

# WP-CUT: sent to produce (25), finished, received as cut work, checked.
produce_order_wp
send_step $CUT_ROW 25
finish_step $CUT_ROW WP-CUT
made_page $CUT_ROW $ITEM_TO_PRODUCE_IN "Produce In"
road_wait_query "SELECT d.InOutCode, d.MateCode, d.WP, d.Qty FROM InOutDtl d JOIN InOut i
  ON i.Code=d.InOutCode WHERE i.TypeCode=16" "PRI0001|TABLE|WP-CUT|25"
road_check InOut PRI0001
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='PRI0001'" "50.8"
# WP-ASM: the cut work received is moved on by the procedure transfer,
# sent to produce with the 25 that came in, finished, received as the
# finished product.
produce_order_wp
made_page $ASM_ROW $ITEM_TAKE_WP_PROD "Take Material"
road_wait_query "SELECT d.InOutCode, d.MateCode, d.WP, d.Qty FROM InOutDtl d JOIN InOut i
  ON i.Code=d.InOutCode WHERE i.TypeCode=128 AND d.MateCode='TABLE'" "TM0002|TABLE|WP-CUT|25"
road_check InOut TM0002
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='TM0002'" "50.8"
# Add Material from the Produce menu: a new page, the raw store, the
# workroom (the order's department, as on the issue) and the order picked
# by their codes, a line of 5 BOARD of lot L1; saved, checked: the last
# boards leave the store at 12.70.
add_material_page BOARD L1 5
road_shot add-material
road_tool save
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, i.PageCode, d.MateCode, d.Lot, d.WP, d.Qty
  FROM InOut i JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=1024" \
  "AM0001|ST-RAW|DP-MK|PT0001|BOARD|L1|AllWP|5"
road_check InOut AM0001
road_print_pdf add-material
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='AM0001'" "12.7"
road_expect "SELECT MateCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode" "SCREW|1100"
road_expect "SELECT Price, Total FROM Mate WHERE Code='BOARD'" "12.7|0"
road_reconcile
produce_order_wp
send_proposed $ASM_ROW 25
finish_step $ASM_ROW WP-ASM
made_page $ASM_ROW $ITEM_TO_PRODUCE_IN "Produce In"
road_wait_query "SELECT d.InOutCode, d.MateCode, d.WP, d.Qty FROM InOutDtl d JOIN InOut i
  ON i.Code=d.InOutCode WHERE i.TypeCode=16 AND d.WP='AllWP'" "PRI0002|TABLE|AllWP|25"
road_check InOut PRI0002
road_expect "SELECT Price FROM InOutDtl WHERE InOutCode='PRI0002'" "59.26"
road_shot produce-in
road_print_pdf produce-in

# After the production road, as worked by hand.
road_expect "SELECT Balance FROM Supp WHERE Code='SU-01'" "165.1"
road_expect "SELECT MateCode, WP, StockCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode" \
  "SCREW|AllWP|ST-RAW|1100
TABLE|AllWP|ST-FG|25"
road_expect "SELECT Code, Price, Total FROM Mate ORDER BY Code" "BOARD|12.7|0
SCREW|0.37|407
TABLE|59.26|1481.5"
road_reconcile
road_pdf_has produce-order 1 "PT0001" "TABLE"
road_pdf_has take-material 1 "TM0001" "BOARD" "SCREW"
road_pdf_has produce-in 1 "PRI0002" "TABLE"
road_pdf_has add-material 1 "AM0001" "PT0001" "Workshop" "BOARD"
factory_save 6_production
echo "PASS"
