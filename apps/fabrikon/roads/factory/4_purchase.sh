#!/usr/bin/env bash
# The factory road, stage 4_purchase (the stages: common.sh).
# The purchase road after the sale road: order, receipt and the payment
# AutoFill makes, each page checked and printed. The order's supplier
# lookup is left with a click. The account is saved for the stages after
# it.
source "$(dirname "$0")/common.sh"
factory_forget 4_purchase
factory_start 3_sale

# The purchase road. Worked by hand: 1,000 SCREW at 0.38 = 380.00 taken
# into ST-RAW, lot L1, beside the 500 at 0.35 = 175.00 there: 1,500 on
# hand worth 555.00 (0.37 a piece); the supplier is owed 380.00 until the
# payment AutoFill makes.

# The order, checked; the receipt from the order list's transmit, checked.
# The supplier is left by the click into the first line. The price is
# typed into the cell the Enter in Qty opened: a click into it first would
# lose the typing.
new_page u "$MENU_PURCHASE_ORDER" "Purchase Order"
field 790 188 SU-01
type_cell 75 471 SCREW
type_cell 629 471 1000
road_type 0.38
road_keys Return
road_tool save
road_wait_query "SELECT p.Code, p.SuppCode, p.Total, d.MateCode, d.Qty, d.Price
  FROM Purc p JOIN PurcDtl d ON d.PurcCode=p.Code" "PO0001|SU-01|380|SCREW|1000|0.38"
road_check Purc PO0001
road_shot purchase-order
road_print_pdf purchase-order
transmit_from_list u "$MENU_PURCHASE_ORDER" "Purchase Order List" "Purchase In"
road_wait_query "SELECT Code, InStock, PageCode, SuppCode FROM InOut WHERE TypeCode=1" \
  "PI0001|ST-RAW|PO0001|SU-01"
road_check InOut PI0001
road_wait_query "SELECT Checked FROM Purc WHERE Code='PO0001'" "2"
road_print_pdf purchase-in
road_expect "SELECT Balance FROM Supp WHERE Code='SU-01'" "380"

# The payment: AutoFill pays what the supplier is owed; saved, checked.
click_item "${MENU_PAYMENT[@]}"
road_wait_title "^Payment List - "
road_tool new
road_wait_title "^Payment - "
pick 310 301 SU-01
road_click 152 338
road_wait_query "SELECT Code, SuppCode, Amount FROM Payment" "PA0001|SU-01|380"
road_tool save
road_check Payment PA0001
road_shot payment
road_print_pdf payment

# After the purchase road: the supplier is owed nothing; SCREW as worked
# by hand.
road_expect "SELECT Balance FROM Supp WHERE Code='SU-01'" "0"
road_expect "SELECT StockCode, Lot, Qty FROM OnHand WHERE MateCode='SCREW'" "ST-RAW|L1|1500"
road_expect "SELECT Price, Total FROM Mate WHERE Code='SCREW'" "0.37|555"
road_reconcile
road_pdf_has purchase-order 1 "PO0001" "SCREW" "380.00"
road_pdf_has purchase-in 1 "PI0001" "PO0001" "SCREW"
road_pdf_has payment 1 "PA0001" "SU-01" "380.00"
factory_save 4_purchase
echo "PASS"
