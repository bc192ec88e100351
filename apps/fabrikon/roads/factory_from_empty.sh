#!/usr/bin/env bash
# A factory set up from an empty account through the windows alone: no row
# set. From the sample account a user creates a new account (File > Create
# New Account), whose main page names it at once; in it types a second
# employee with rights ticked in the rights window, the stocks, a
# department, two work procedures, a supplier and a customer, two bought
# materials and a made product (codes, names, units, main stocks, a sale
# price with cents) with its bill of materials and two-step routing,
# enters the opening stock of the two bought materials on the
# opening-stock page, checks it there (Check is greyed until the page is
# saved) and starts the system. Then the sale road (quote, order,
# delivery, return, return-in, receipt by AutoFill), the purchase road
# (order, receipt, payment by AutoFill) and the production road (plan,
# purchase order from its material request, a second one typed for five
# boards more, produce order, issue, both routing steps, the five boards
# sent to the order on an "Add Material" page, finished-goods receipt) and
# the outsourcing road (an outside firm and the semi-product it makes typed
# in, a plan turned into an outsourcing order, the material issued to the
# firm, the semi-product received with the firm's charge), each page
# checked and printed to PDF; then a transfer and a count, every list the
# road opened printed to PDF, and End Month; last, Alt+F4 over a new
# customer not yet saved asks about it (Cancel stays, Yes saves it and
# ends the program). Lookups are left
# with Enter, with Tab (the quote's customer, a material's type and main
# supplier), with a click (the return's customer, the purchase order's
# supplier) or not at all before the save (a main supplier), and take the
# typed code each way. After each road the partners' balances and the
# materials' on-hand and value are those worked by hand in its comment,
# and the books reconcile; at the end every row holds what was typed.
#
# Worked by hand (opening stock in ST-RAW, lot L1):
#   BOARD  100 pcs at 12.70 = 1,270.00
#   SCREW  500 pcs at  0.35 =   175.00
#   TABLE  nothing yet
#
# Usage: factory_from_empty.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT"

# Menu Basic, counted from its first item: 5 Setup Stock, 6 Setup
# Department, 7 Setup Empl Allowment, 8 Setup WorkProcedure, 9 Supplier, 10 Material, 11 Customer,
# 12 OnHand Initial, 15 Start the system.
MENU_STOCK=5
MENU_DEPARTMENT=6
MENU_EMPLOYEE=7
MENU_WORK_PROCEDURE=8
MENU_SUPPLIER=9
MENU_MATERIAL=10
MENU_CUSTOMER=11
MENU_ONHAND_INITIAL=12
MENU_START=15

# field <x> <y> <text>: a field of a page clicked, its text replaced.
field() {
  road_click "$1" "$2"
  road_keys Home shift+End
  road_type "$3"
}

# pick <x> <y> <code>: a lookup's text replaced by the code; Enter takes
# the row the typing found.
pick() {
  field "$1" "$2" "$3"
  road_keys Return
}

# pick_tab <x> <y> <code>: the same, the lookup left with Tab instead: the
# typed code is taken all the same. (A lookup left with a click is typed
# with field and left by the click of the step after it.)
pick_tab() {
  field "$1" "$2" "$3"
  road_keys Tab
}

# type_cell <x> <y> <text>: a grid cell clicked, the text typed, Enter.
type_cell() {
  road_click "$1" "$2"
  road_type "$3"
  road_keys Return
}

# File > Create New Account: the proposed name replaced by a file of the
# work folder, the password typed (the user is admin); OK, and OK to the
# notice. The main page names the new account at once.
xdotool key F10
sleep 0.3
xdotool key f
sleep 0.5
xdotool key n
xvfb_wait_window 30 --onlyvisible '^Create New Account$' > /dev/null || fail "no account dialog"
sleep 0.5
road_type "$OUT/Factory"
road_keys Tab Tab
road_type "road-1"
road_shot create-account
xdotool key Return
xvfb_wait_window 120 --onlyvisible '^Fabrikon$' > /dev/null || fail "no notice of the new account"
road_shot account-created
sleep 0.5
xdotool key Return
road_wait_title "^Main Page - $OUT/Factory.edb - admin - Mirolan$"
ROAD_ACCOUNT="$OUT/Factory.edb"
road_expect "SELECT COUNT(*) FROM StockWorkroom" "0"
road_expect "SELECT COUNT(*) FROM Mate" "0"

# A second employee beside admin: code, name, a password typed twice and
# rights ticked in the rights window: Material read, edit and add (bits 0,
# 1 and 3 of byte 11), Customer read (byte 14), Sale Order read, edit and
# add (byte 23).
road_menu b "$MENU_EMPLOYEE"
road_wait_title "^Employee List - "
road_tool new
road_wait_title "^Employee Rights - "
field 300 187 "EM-02"
field 780 187 "Lin Mei"
field 300 225 "pw-2"
field 780 225 "pw-2"
road_click 124 303
road_click 157 384
road_click 217 384
road_click 337 384
road_click 157 406
road_click 184 303
road_click 214 450
road_click 274 450
road_click 394 450
road_shot employee-rights
road_tool save
road_wait_query "SELECT Name, substr(hex(Allowment), 1, 48) FROM Empl WHERE Code='EM-02'" \
  "Lin Mei|00000000000000000000000B00000100000000000000000B"
road_expect "SELECT EmplPass LIKE '\$argon2id\$%' FROM Empl WHERE Code='EM-02'" "1"

# Stocks, a department and the two steps of the routing.
road_new_record "$MENU_STOCK" "Stock List" "Stock" StockWorkroom "ST-RAW" "Raw Store" stock-raw
road_new_record "$MENU_STOCK" "Stock List" "Stock" StockWorkroom "ST-FG" "Goods Store" stock-goods
road_new_record "$MENU_DEPARTMENT" "Department List" "Department" Department "DP-MK" "Workshop" \
  department
road_new_record "$MENU_WORK_PROCEDURE" "Work Procedure List" "Work Procedure" WorkProcedure "WP-CUT" \
  "Cutting" step-cut
road_new_record "$MENU_WORK_PROCEDURE" "Work Procedure List" "Work Procedure" WorkProcedure "WP-ASM" \
  "Assembly" step-assembly

# The supplier and the customer on their pages: code, then the name field.
road_menu b "$MENU_SUPPLIER"
road_wait_title "^Supplier List - "
road_tool new
road_wait_title "^Supplier - "
road_type "SU-01"
road_click 245 174
road_type "Timber Supply Co"
road_shot supplier
road_tool save
road_wait_query "SELECT Name FROM Supp WHERE Code='SU-01'" "Timber Supply Co"
road_menu b "$MENU_CUSTOMER"
road_wait_title "^Customer List - "
road_tool new
road_wait_title "^Customer - "
road_type "CU-01"
road_click 265 174
road_type "Oak Cafe Ltd"
road_shot customer
road_tool save
road_wait_query "SELECT Name FROM Cust WHERE Code='CU-01'" "Oak Cafe Ltd"

# material <code> <name> <stock> <leave>: the material page's code, name,
# unit, main stock and main supplier typed; the quantity and price decimals
# are left at what a new material starts with (its table's defaults, 2 and
# 2). The supplier's lookup is left with Enter, with Tab, or not at all
# before the save ("enter", "tab", "save").
material() {
  field 160 138 "$1"
  field 620 138 "$2"
  field 150 175 "pcs"
  pick 612 178 "$3"
  case "$4" in
    enter) pick 885 178 "SU-01" ;;
    tab) pick_tab 885 178 "SU-01" ;;
    save) field 885 178 "SU-01" ;;
  esac
}
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
road_tool new
road_wait_title "^Material - "
material BOARD "Oak board" ST-RAW tab
road_shot material-board
road_tool save
road_wait_query "SELECT Name FROM Mate WHERE Code='BOARD'" "Oak board"
road_expect "SELECT QtyDot, PriceDot FROM Mate WHERE Code='BOARD'" "2|2"
road_tool new
sleep 1
material SCREW "Wood screw" ST-RAW save
road_tool save
road_wait_query "SELECT Name FROM Mate WHERE Code='SCREW'" "Wood screw"
# The made product: its type 1 Prod typed into the type lookup and left
# with Tab first (a type chosen after the code would generate a code of its
# own), then the rest,
# the sale price with cents and its source SelfMake (the second item of the
# Source list). Its bill of materials on the BOM tab: 4 BOARD cut at WP-CUT
# and 16 SCREW put in at WP-ASM (BomTotal 4 x 1 + 16 x 1 = 20.00: before
# the opening stock both stand at the price a new material starts with, 1);
# its routing on the WPList tab: WP-CUT then WP-ASM, both in DP-MK.
# Each cell's text is replaced; a lookup cell takes its typed code on
# Enter (a second Enter moves on) or on Tab.
road_tool new
sleep 1
pick_tab 420 139 1
material TABLE "Oak table" ST-FG enter
field 960 210 "150.25"
road_open_popup 392 278
road_keys Down Return
road_shot material-table
road_click 511 327
road_click 90 374
road_type WP-CUT
road_keys Return Return
road_type BOARD
road_keys Return Return
road_type 4
road_keys Return
road_click 90 398
road_type WP-ASM
road_keys Return Return
road_type SCREW
road_keys Tab
road_type 16
road_keys Return
road_click 314 422
road_shot material-table-bom
road_click 452 327
pick 90 374 WP-CUT
pick 240 374 DP-MK
pick 390 374 0.5
pick 90 398 WP-ASM
pick 240 398 DP-MK
pick 390 398 1.25
road_click 465 422
road_shot material-table-routing
road_tool save
road_wait_query "SELECT Name FROM Mate WHERE Code='TABLE'" "Oak table"

# The opening stock of the two bought materials in the raw store: Check is
# greyed until the page is saved, then checked from the page itself.
road_menu b "$MENU_ONHAND_INITIAL"
road_wait_title "^Opening Stock List - "
road_tool new
road_wait_title "^Opening Stock - "
pick 730 191 ST-RAW
type_cell 80 288 BOARD
type_cell 374 288 L1
type_cell 577 288 100
type_cell 726 288 12.70
type_cell 80 312 SCREW
type_cell 374 312 L1
type_cell 577 312 500
type_cell 726 312 0.35
road_shot onhand-typed
# Check on the unsaved page does nothing.
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
sleep 1
road_expect "SELECT COUNT(*) FROM InOut" "0"
xvfb_wait_window 1 --onlyvisible '^Fabrikon$' > /dev/null && fail "Check ran on an unsaved page"
road_tool save
road_wait_query "SELECT MateCode, Lot, Qty, Price FROM InOutDtl ORDER BY MateCode" "BOARD|L1|100|12.7
SCREW|L1|500|0.35"
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
sleep 1
road_keys Return
road_wait_query "SELECT Checked FROM InOut WHERE TypeCode=2048" "1"
road_shot onhand-checked
road_print_pdf onhand-initial

# Start the system.
road_start_system "$MENU_START"
road_shot started

# The sale road. Worked by hand (BOARD's cost 12.70 a piece, its lot L1):
#   quote and order  10 BOARD at 18.45 = 184.50
#   delivery         10 BOARD out of ST-RAW: 100 - 10 = 90 on hand
#   return            2 BOARD at 18.45 = 36.90, taken back in at cost:
#                    92 on hand, 92 x 12.70 = 1,168.40
#   the customer owes 184.50 - 36.90 = 147.60, and the receipt that
#   AutoFill makes brings it to 0.00.
# Menu Sale, counted from its first item: 2 Sale Quote, 3 Sale Order,
# 5 Sale Return; its Gathering List is clicked (menu title, then item).
MENU_QUOTE=2
MENU_ORDER=3
MENU_RETURN=5
MENU_GATHERING=(170 12 221 266)

# click_item <menu x> <menu y> <item x> <item y>: a menu's title clicked,
# then its item.
click_item() {
  road_click "$1" "$2"
  road_click "$3" "$4"
}

# new_page <menu letter> <downs> <title>: a page's list from the menu, New.
new_page() {
  road_menu "$1" "$2"
  road_wait_title "^$3 List - "
  road_tool new
  road_wait_title "^$3 - "
}

# sale_line <row y>: a line of BOARD, 10 or 2 of it, at 18.45: the code,
# the quantity and the price typed in their cells.
sale_line() {
  type_cell 75 "$1" BOARD
  type_cell 380 "$1" "$2"
  pick 455 "$1" 18.45
}

# transmit_from_list <menu letter> <downs> <list title> <page title> [row]
# [item]: the list's row (1 unless told), the transmit item of its
# right-click menu (the first below the column commands unless told, 2 for
# the second), Yes to the question; the page made opens.
transmit_from_list() {
  local y=$((109 + 24 * (${5:-1} - 1)))
  road_menu "$1" "$2"
  road_wait_title "^$3 - "
  road_click 130 "$y"
  road_open_popup 200 $((y + 2)) 3
  road_click 300 $((y + 225 + 28 * (${6:-1} - 1)))
  road_answer "after the transmit from $3"
  road_wait_title "^$4 - "
}

# The quote, checked; 4800 from its right-click menu makes the order.
new_page s "$MENU_QUOTE" "Sale Quote"
pick_tab 765 189 CU-01
sale_line 473 10
road_tool save
road_wait_query "SELECT s.Code, s.CustCode, s.Total, d.MateCode, d.Qty, d.Price
  FROM Sale s JOIN SaleDtl d ON d.SaleCode=s.Code" "SQ0001|CU-01|184.5|BOARD|10|18.45"
road_check Sale SQ0001
road_shot sale-quote
road_print_pdf sale-quote
road_open_popup 950 300 3
road_click 935 328
road_answer "after 4800"
road_wait_title "^Sale Order - "
road_wait_query "SELECT Code, Total FROM Sale WHERE TypeCode=1" "SO0001|184.5"
road_check Sale SO0001
road_print_pdf sale-order

# The delivery from the order list's 4810, checked; the order is finished.
transmit_from_list s "$MENU_ORDER" "Sale Order List" "Sale Out"
road_wait_query "SELECT Code, OutStock, PageCode FROM InOut WHERE TypeCode=2" \
  "SOUT0001|ST-RAW|SO0001"
road_check InOut SOUT0001
road_wait_query "SELECT Checked FROM Sale WHERE Code='SO0001'" "2"
road_shot sale-out
road_print_pdf sale-out

# The return of 2, checked; 4809 from the return list takes it in. Its
# customer is left by the click into the first line.
new_page s "$MENU_RETURN" "Sale Return"
field 383 375 CU-01
sale_line 473 2
road_tool save
road_wait_query "SELECT s.Code, s.Total, d.MateCode, d.Qty, d.Price FROM Sale s
  JOIN SaleDtl d ON d.SaleCode=s.Code WHERE s.TypeCode=2" "SR0001|36.9|BOARD|2|18.45"
road_check Sale SR0001
road_print_pdf sale-return
transmit_from_list s "$MENU_RETURN" "Sale Return List" "Sale Return In"
road_wait_query "SELECT Code, InStock, PageCode FROM InOut WHERE TypeCode=32" \
  "SRI0001|ST-RAW|SR0001"
road_check InOut SRI0001
road_print_pdf sale-return-in
road_expect "SELECT Balance FROM Cust WHERE Code='CU-01'" "147.6"

# The receipt: AutoFill asks for what the customer owes; saved, checked.
click_item "${MENU_GATHERING[@]}"
road_wait_title "^Receipt List - "
road_tool new
road_wait_title "^Receipt - "
pick 310 301 CU-01
road_click 152 338
road_wait_query "SELECT Code, CustCode, Amount FROM Gathering" "GA0001|CU-01|147.6"
road_shot receipt
road_tool save
road_check Gathering GA0001
road_print_pdf receipt

# After the sale road: the customer owes nothing; BOARD as worked by hand.
road_expect "SELECT Balance FROM Cust WHERE Code='CU-01'" "0"
road_expect "SELECT StockCode, Lot, Qty FROM OnHand WHERE MateCode='BOARD'" "ST-RAW|L1|92"
road_expect "SELECT Price, Total FROM Mate WHERE Code='BOARD'" "12.7|1168.4"
road_reconcile

# The purchase road. Worked by hand: 1,000 SCREW at 0.38 = 380.00 taken
# into ST-RAW, lot L1, beside the 500 at 0.35 = 175.00 there: 1,500 on
# hand worth 555.00 (0.37 a piece); the supplier is owed 380.00 until the
# payment AutoFill makes. Menu Purchase, counted from its first item:
# 2 Purchase Order; its Payment List is clicked.
MENU_PURCHASE_ORDER=2
MENU_PAYMENT=(279 12 311 340)

# The order, checked; the receipt from the order list's transmit, checked.
# The supplier is left by the click into the first line. The price is typed into the cell the Enter in Qty opened: a click into
# it first would lose the typing.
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

# The production road. Worked by hand: a plan of 25 TABLE needs 25 x 4 =
# 100 BOARD and 25 x 16 = 400 SCREW; 92 BOARD are on hand, so the material
# request asks for 8 more, bought at 12.70 = 101.60 (BOARD back to 100 at
# 12.70 = 1,270.00); a purchase order of 5 BOARD more typed, for the scrap
# the cut will make, at 12.70 = 63.50 (105 on hand, worth 1,333.50; the
# supplier is owed 101.60 + 63.50 = 165.10). The produce order of the
# plan takes 100 BOARD = 1,270.00 and 400 SCREW at 0.37 = 148.00 (1,100
# SCREW left, worth 407.00); WP-CUT makes and receives 25 TABLE cut from
# the boards it uses, 1,270.00 / 25 = 50.80 each; WP-ASM's procedure
# transfer takes them on at that cost. Then an "Add Material" page sends 5
# BOARD more to the order (scrap at the cut), at 12.70 = 63.50, the last
# boards on hand. WP-ASM's send proposes the 25 that came in, and its
# receipt, which finishes the order, brings in the screws put in there and
# all that is still in production: 25 finished TABLE in ST-FG worth
# 1,270.00 + 148.00 + 63.50 = 1,481.50 (59.26 each), no more.
# Menu Plan, counted from its first item: 1 Produce Plan List, 3 Material
# Request List, 4 Auto Gen Purchase Order. The Produce menu's items are
# clicked at their places on the screen.
MENU_PLANS=1
MENU_REQUESTS=3
MENU_GEN_PURC=4
PRODUCE_ORDER_ITEM="790 62"
TAKE_MATERIAL_ITEM="786 155"
ADD_MATERIAL_ITEM="786 183"
PRODUCE_IN_ITEM="778 267"
# The produce order editor's progress tab, its two steps' rows (window
# places), and the items of a row's right-click menu (screen places).
WP_TAB="330 265"
CUT_ROW="610 325"
ASM_ROW="610 349"
ITEM_SEND="680 565"
ITEM_TAKE_WP_PROD="680 630"
ITEM_FINISH="680 686"
ITEM_TO_PRODUCE_IN="680 714"

# produce_order_list: the produce order list from the Produce menu, its
# first row chosen.
produce_order_list() {
  road_menu_at d $PRODUCE_ORDER_ITEM
  road_wait_title "^Produce Order List - "
  road_click 88 111
}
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
  sleep 0.5
}
# send_step <row x> <row y> <qty>: Send To Produce with that quantity to
# produce at the step, saved.
send_step() {
  wp_command "$1" "$2" $ITEM_SEND
  xvfb_wait_window 30 --onlyvisible '^Send To Produce$' > /dev/null || fail "no send-to-produce dialog"
  sleep 0.3
  xdotool mousemove 515 309 click 1
  road_keys Home shift+End
  road_type "$3"
  xdotool key Return
  sleep 0.5
  xdotool key Escape
  road_wait_gone '^Send To Produce$'
}
# send_proposed <row x> <row y> <qty>: Send To Produce saved with the
# quantity the dialog proposes, which must be qty.
send_proposed() {
  wp_command "$1" "$2" $ITEM_SEND
  xvfb_wait_window 30 --onlyvisible '^Send To Produce$' > /dev/null || fail "no send-to-produce dialog"
  sleep 0.3
  xdotool key Return
  sleep 0.5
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
  sleep 0.3
  xdotool key Return
  road_wait_query "SELECT FinishedGood FROM ProduceFinishDtl WHERE WP='$3'" "25"
  sleep 0.5
  xdotool key Return
  sleep 0.5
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

# The plan of 25 TABLE: saved, Yes to build its material list, checked.
new_page l "$MENU_PLANS" "Produce Plan"
type_cell 619 286 TABLE
road_click 989 641
type_cell 917 286 25
road_tool save
road_answer "to build the plan's material list"
road_wait_query "SELECT MateCode, Total FROM POMate WHERE POCode='PP0001' ORDER BY MateCode" \
  "BOARD|100
SCREW|400"
road_check PO PP0001
road_print_pdf produce-plan

# The material request, and the purchase order generated from it.
road_menu l "$MENU_REQUESTS"
road_wait_title "^Material Request List - "
road_wait_query "SELECT MateCode, NeedToAdd FROM MateRequest ORDER BY MateCode" "BOARD|8
SCREW|0"
road_shot material-request
road_print_pdf material-request-list
road_menu l "$MENU_GEN_PURC"
road_answer "with the count of purchase orders"
road_answer "to open the purchase order"
road_wait_title "^Purchase Order - "
road_wait_query "SELECT p.Code, p.POCode, p.Total, d.MateCode, d.Qty, d.Price FROM Purc p
  JOIN PurcDtl d ON d.PurcCode=p.Code WHERE p.POCode='PP0001'" "PO0002|PP0001|101.6|BOARD|8|12.7"
road_check Purc PO0002
transmit_from_list u "$MENU_PURCHASE_ORDER" "Purchase Order List" "Purchase In" 2
road_wait_query "SELECT Code FROM InOut WHERE TypeCode=1 AND PageCode='PO0002'" "PI0002"
road_check InOut PI0002
road_expect "SELECT Qty FROM OnHand WHERE MateCode='BOARD'" "100"
# Five boards more, on a purchase order typed as the first was, received
# from the list's transmit.
new_page u "$MENU_PURCHASE_ORDER" "Purchase Order"
field 790 188 SU-01
type_cell 75 471 BOARD
type_cell 629 471 5
road_type 12.70
road_keys Return
road_tool save
road_wait_query "SELECT p.Code, p.SuppCode, p.Total, d.MateCode, d.Qty, d.Price
  FROM Purc p JOIN PurcDtl d ON d.PurcCode=p.Code WHERE p.Code='PO0003'" \
  "PO0003|SU-01|63.5|BOARD|5|12.7"
road_check Purc PO0003
transmit_from_list u "$MENU_PURCHASE_ORDER" "Purchase Order List" "Purchase In" 3
road_wait_query "SELECT Code FROM InOut WHERE TypeCode=1 AND PageCode='PO0003'" "PI0003"
road_check InOut PI0003
road_expect "SELECT Qty FROM OnHand WHERE MateCode='BOARD'" "105"
road_expect "SELECT Balance FROM Supp WHERE Code='SU-01'" "165.1"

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
produce_order_list
road_open_popup 88 111 3
xdotool mousemove 192 410 click 1
road_answer "with the count of take-material pages"
road_answer "to open the take-material page"
road_wait_title "^Take Material - "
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
road_menu_at d $ADD_MATERIAL_ITEM
road_wait_title "^Add Material List - "
road_tool new
road_wait_title "^Add Material - "
sleep 1
pick_tab 250 195 ST-RAW
pick_tab 515 195 DP-MK
pick_tab 815 195 PT0001
type_cell 160 286 BOARD
type_cell 425 286 L1
type_cell 630 286 5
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

# The outsourcing road: the wood screws are brass-plated by an outside
# firm. Worked by hand: a plan of 100 BRASS (1 SCREW each, plated at 0.15
# a piece) turns into an outsourcing order of 100 BRASS worth 100 x 0.15
# = 15.00 to SU-02; its issue sends 100 SCREW out of ST-RAW at their cost
# of 0.37 = 37.00 (1,000 SCREW left, worth 370.00); its receipt takes in
# 100 BRASS into ST-RAW worth the screws issued and the charge, 37.00 +
# 15.00 = 52.00 (0.52 a piece), and SU-02 is owed the charge, 15.00.
# The Produce menu's outsourcing items are clicked at their places on the
# screen.
EXT_ORDER_ITEM="803 360"
EXT_ISSUE_ITEM="827 416"
EXT_IN_ITEM="789 472"
# The outsourcing list's right-click menu: Generate Outsourcing Material
# Issue and ->Transmit to Outsourced In (screen places).
ITEM_EXT_ISSUE="259 355"
ITEM_EXT_IN="234 383"

# ext_order_command <item x> <item y>: the outsourcing order list from the
# Produce menu, its first row's right-click menu, the item.
ext_order_command() {
  road_menu_at d $EXT_ORDER_ITEM
  road_wait_title "^Outsourcing Order List - "
  road_click 130 111
  road_open_popup 130 113 3
  xdotool mousemove "$1" "$2" click 1
  sleep 0.5
}

# The outside firm: a supplier of type 2, picked by its code in the type
# field (outsourcing orders offer suppliers of that type only).
road_menu b "$MENU_SUPPLIER"
road_wait_title "^Supplier List - "
road_tool new
road_wait_title "^Supplier - "
road_type "SU-02"
road_click 245 174
road_type "Bright Plating Co"
pick 235 343 2
road_shot supplier-outside
road_tool save
road_wait_query "SELECT Name, TypeCode FROM Supp WHERE Code='SU-02'" "Bright Plating Co|2"
# The plated screw: type 3 SemiProd picked in the type tree first, its
# firm SU-02 as main supplier and processor, its source ExtMake (the third
# item of the Source list), its bill of materials 1 SCREW (at AllWP, the
# procedure a new line starts with).
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
road_tool new
sleep 1
road_open_popup 473 139
road_click 451 240 1 2
field 160 138 BRASS
field 620 138 "Brass screw"
field 150 175 "pcs"
pick 612 178 ST-RAW
pick 885 178 SU-02
pick 175 276 SU-02
road_open_popup 392 278
road_keys Down Down Return
road_click 511 327
pick 165 374 SCREW
pick 690 374 1
road_click 314 398
road_shot material-brass
road_tool save
road_wait_query "SELECT Name, TypeCode, FromType, StockCode, LastSuppCode, ExtSupp FROM Mate
  WHERE Code='BRASS'" "Brass screw|3|2|ST-RAW|SU-02|SU-02"
road_expect "SELECT WP, MateCode, Qty FROM BOM WHERE ProdCode='BRASS'" "AllWP|SCREW|1"

# The plan of 100 BRASS, checked; its transmit makes the outsourcing
# order (the source ExtMake), opened.
new_page l "$MENU_PLANS" "Produce Plan"
type_cell 619 286 BRASS
road_click 989 641
type_cell 917 286 100
road_tool save
road_answer "to build the plan's material list"
road_wait_query "SELECT MateCode, Total FROM POMate WHERE POCode='PP0002'" "SCREW|100"
road_check PO PP0002
transmit_from_list l "$MENU_PLANS" "Produce Plan List" "Outsourcing Order" 2 2
road_wait_query "SELECT p.Code, p.TypeCode, d.MateCode, d.WP, d.Qty FROM ProduceOrder p
  JOIN ProduceOrderDtl d ON d.ProduceOrderCode=p.Code WHERE p.POCode='PP0002'" \
  "EP0001|1|BRASS|AllWP|100"
# The firm by its code, the processing price typed in its cell; Yes to
# rebuild the material list; checked.
pick 760 190 SU-02
# The processing price stands right of the visible columns: two clicks
# on the grid's scroll bar arrow move them two columns left.
road_click 989 641
sleep 0.5
road_click 989 641
road_click 836 327
road_type 0.15
road_keys Return
road_wait_query "SELECT Price FROM ProduceOrderDtl WHERE ProduceOrderCode='EP0001'" "0.15"
road_tool save
road_answer "to rebuild the material list"
road_wait_query "SELECT WorkRoomCode, Total FROM ProduceOrder WHERE Code='EP0001'" "SU-02|15"
road_expect "SELECT MateCode, Total FROM ProduceMate WHERE ProduceOrderCode='EP0001'" "SCREW|100"
road_check ProduceOrder EP0001
road_shot outsourcing-order
road_print_pdf outsourcing-order

# The issue: generated from the list (the count of half-made pages, then
# of issue pages), opened from its list, checked.
ext_order_command $ITEM_EXT_ISSUE
road_answer "with the count of half-made pages"
road_answer "with the count of issue pages"
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, i.PageCode, d.MateCode, d.Lot, d.Qty
  FROM InOut i JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=32768" \
  "ETM0001|ST-RAW|SU-02|EP0001|SCREW|L1|100"
road_menu_at d $EXT_ISSUE_ITEM
road_wait_title "^Outsourcing Material Issue List - "
road_click 88 111 1 2
road_wait_title "^Outsourcing Material Issue - "
road_check InOut ETM0001
road_print_pdf outsourcing-issue
road_expect "SELECT TakeMateQty FROM ProduceMate WHERE ProduceOrderCode='EP0001'" "100"
road_expect "SELECT Qty FROM OnHand WHERE MateCode='SCREW'" "1000"
road_expect "SELECT Price, Total FROM Mate WHERE Code='SCREW'" "0.37|370"

# The receipt from the list's transmit, Yes to open it; checked: the
# order is finished.
ext_order_command $ITEM_EXT_IN
road_answer "after the transmit to the receipt"
road_wait_title "^Outsourced In - "
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, i.PageCode, d.MateCode, d.Qty FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=65536" \
  "EPI0001|SU-02|ST-RAW|EP0001|BRASS|100"
road_check InOut EPI0001
road_shot outsourced-in
road_print_pdf outsourced-in
road_wait_query "SELECT Checked, InfactQty FROM ProduceOrder JOIN ProduceOrderDtl
  ON ProduceOrderCode=Code WHERE Code='EP0001'" "2|100"

# After the outsourcing road, as worked by hand.
road_expect "SELECT Code, Balance FROM Supp ORDER BY Code" "SU-01|165.1
SU-02|15"
road_expect "SELECT MateCode, StockCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode" \
  "BRASS|ST-RAW|100
SCREW|ST-RAW|1000
TABLE|ST-FG|25"
road_expect "SELECT Code, Price, Total FROM Mate ORDER BY Code" "BOARD|12.7|0
BRASS|0.52|52
SCREW|0.37|370
TABLE|59.26|1481.5"
road_reconcile

# A transfer, a count and End Month. Worked by hand: 100 SCREW moved from
# ST-RAW to ST-FG keep their value (900 + 100 on hand, still 370.00);
# the count of ST-FG finds 24 TABLE, one short: its line corrects the book
# stock by -1, at the lot's 59.26 (24 TABLE worth 1,422.24). End Month
# closes December 2026: the account's period is January 2027.
# Menu Stock&InOut, counted from its first item: 1 Purchase In, 4 Sale
# Out, 5 Sale Return In, 6 Exchange, 7 Stock Check; menu Basic: 17 End
# Month.
MENU_PURCHASE_IN=1
MENU_SALE_OUT=4
MENU_SALE_RETURN_IN=5
MENU_EXCHANGE=6
MENU_STOCK_CHECK=7
MENU_END_MONTH=17
new_page i "$MENU_EXCHANGE" "Stock Transfer"
type_cell 80 325 SCREW
type_cell 374 325 L1
type_cell 577 325 100
pick 770 190 ST-RAW
pick 290 228 ST-FG
road_tool save
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, d.MateCode, d.Lot, d.Qty FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=4" "EHG0001|ST-RAW|ST-FG|SCREW|L1|100"
road_check InOut EHG0001
road_print_pdf exchange
new_page i "$MENU_STOCK_CHECK" "Stock Check"
pick 815 190 ST-FG
type_cell 80 288 TABLE
type_cell 374 288 P01
# The minus sign is pressed as a key (xdotool type takes "-1" for an option).
road_click 577 288
road_keys minus 1 Return
road_tool save
road_wait_query "SELECT i.Code, i.InStock, d.MateCode, d.Lot, d.Qty FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=8" "CHK0001|ST-FG|TABLE|P01|-1"
road_check InOut CHK0001
road_print_pdf stock-check
road_expect "SELECT MateCode, StockCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode, StockCode" \
  "BRASS|ST-RAW|100
SCREW|ST-FG|100
SCREW|ST-RAW|900
TABLE|ST-FG|24"
road_expect "SELECT Code, Price, Total FROM Mate ORDER BY Code" "BOARD|12.7|0
BRASS|0.52|52
SCREW|0.37|370
TABLE|59.26|1422.24"
road_reconcile

# Every list the road opened, made the active window again from its menu,
# refreshed and printed: each shows the codes of the pages or records
# made in it. (The material request list was printed when it was opened:
# once its plan is done it is empty.)
# print_list <name> <title> <command...>: the command brings the list up.
print_list() {
  local name="$1" title="$2"
  shift 2
  "$@"
  road_wait_title "^$title - "
  road_keys F5
  sleep 0.5
  road_print_pdf "$name"
}
# take_material_list: the item tells first where issues are made; OK.
take_material_list() {
  road_menu_at d $TAKE_MATERIAL_ITEM
  road_answer "with the hint on issues"
}
print_list employee-list "Employee List" road_menu b "$MENU_EMPLOYEE"
print_list stock-list "Stock List" road_menu b "$MENU_STOCK"
print_list department-list "Department List" road_menu b "$MENU_DEPARTMENT"
print_list work-procedure-list "Work Procedure List" road_menu b "$MENU_WORK_PROCEDURE"
print_list supplier-list "Supplier List" road_menu b "$MENU_SUPPLIER"
print_list customer-list "Customer List" road_menu b "$MENU_CUSTOMER"
print_list material-list "Material List" road_menu b "$MENU_MATERIAL"
print_list onhand-initial-list "Opening Stock List" road_menu b "$MENU_ONHAND_INITIAL"
print_list sale-quote-list "Sale Quote List" road_menu s "$MENU_QUOTE"
print_list sale-order-list "Sale Order List" road_menu s "$MENU_ORDER"
print_list sale-out-list "Sale Out List" road_menu i "$MENU_SALE_OUT"
print_list sale-return-list "Sale Return List" road_menu s "$MENU_RETURN"
print_list sale-return-in-list "Sale Return In List" road_menu i "$MENU_SALE_RETURN_IN"
print_list receipt-list "Receipt List" click_item "${MENU_GATHERING[@]}"
print_list purchase-order-list "Purchase Order List" road_menu u "$MENU_PURCHASE_ORDER"
print_list purchase-in-list "Purchase In List" road_menu i "$MENU_PURCHASE_IN"
print_list payment-list "Payment List" click_item "${MENU_PAYMENT[@]}"
print_list produce-plan-list "Produce Plan List" road_menu l "$MENU_PLANS"
print_list produce-order-list "Produce Order List" road_menu_at d $PRODUCE_ORDER_ITEM
print_list take-material-list "Take Material List" take_material_list
print_list produce-in-list "Produce In List" road_menu_at d $PRODUCE_IN_ITEM
print_list add-material-list "Add Material List" road_menu_at d $ADD_MATERIAL_ITEM
print_list outsourcing-order-list "Outsourcing Order List" road_menu_at d $EXT_ORDER_ITEM
print_list outsourcing-issue-list "Outsourcing Material Issue List" road_menu_at d $EXT_ISSUE_ITEM
print_list outsourced-in-list "Outsourced In List" road_menu_at d $EXT_IN_ITEM
print_list exchange-list "Stock Transfer List" road_menu i "$MENU_EXCHANGE"
print_list stock-check-list "Stock Check List" road_menu i "$MENU_STOCK_CHECK"

# End Month: OK to the advice to print the month first, Yes to the
# question (No is its default button), OK to the notice.
road_menu b "$MENU_END_MONTH"
road_answer "advising to print the month"
road_answer "asking to end the month" y
road_answer "after End Month"
road_wait_query "SELECT CurAccYear, CurAccMonth FROM UserInfo" "2027|1"
road_shot month-ended

# quit_with_unsaved_page: a new customer typed and not saved; Alt+F4 asks
# about it, Cancel keeps the program and the page, and Yes to the second
# Alt+F4 saves the customer before the program ends.
quit_with_unsaved_page() {
  road_menu b "$MENU_CUSTOMER"
  road_wait_title "^Customer List - "
  road_tool new
  road_wait_title "^Customer - "
  road_type "CU-02"
  road_click 265 174
  road_type "Pine Shop"
  xdotool key alt+F4
  road_answer "about the unsaved customer" Escape
  sleep 1
  road_wait_title "^Customer - "
  road_expect "SELECT COUNT(*) FROM Cust WHERE Code='CU-02'" "0"
  xdotool key alt+F4
  road_answer "about the unsaved customer, again" Return
  xvfb_wait_exit || fail "the program did not end"
  [ "$APP_CODE" -eq 0 ] || fail "the program ended with $APP_CODE"
}
quit_with_unsaved_page

# Everything as typed.
road_expect "SELECT Code, Name FROM StockWorkroom ORDER BY Code" "ST-FG|Goods Store
ST-RAW|Raw Store"
road_expect "SELECT Code, Name FROM Department" "DP-MK|Workshop"
road_expect "SELECT Code, Name FROM WorkProcedure WHERE Code<>'AllWP' ORDER BY Code" \
  "WP-ASM|Assembly
WP-CUT|Cutting"
road_expect "SELECT Code, Name, TypeCode FROM Supp ORDER BY Code" "SU-01|Timber Supply Co|0
SU-02|Bright Plating Co|2"
road_expect "SELECT Code, Name FROM Cust ORDER BY Code" "CU-01|Oak Cafe Ltd
CU-02|Pine Shop"
road_expect "SELECT Code, Name, Unit, TypeCode, StockCode, LastSuppCode, QtyDot, PriceDot, SalePrice
  FROM Mate ORDER BY Code" "BOARD|Oak board|pcs|2|ST-RAW|SU-01|2|2|0
BRASS|Brass screw|pcs|3|ST-RAW|SU-02|2|2|0
SCREW|Wood screw|pcs|2|ST-RAW|SU-01|2|2|0
TABLE|Oak table|pcs|1|ST-FG|SU-01|2|2|150.25"
road_expect "SELECT Code, Name FROM Empl ORDER BY Code" "admin|admin
EM-02|Lin Mei"
road_expect "SELECT Code, FromType, BomTotal FROM Mate WHERE Code IN ('BRASS', 'TABLE') ORDER BY Code" \
  "BRASS|2|0.37
TABLE|1|20"
road_expect "SELECT ProdCode, WP, MateCode, Qty FROM BOM ORDER BY ID" "TABLE|WP-CUT|BOARD|4
TABLE|WP-ASM|SCREW|16
BRASS|AllWP|SCREW|1"
road_expect "SELECT MateCode, WP, Workroom, UnitHour FROM WPListDtl ORDER BY ID" \
  "TABLE|WP-CUT|DP-MK|0.5
TABLE|WP-ASM|DP-MK|1.25"
# Every lot's value as worked by hand above.
road_expect "SELECT MateCode, Lot, Price, Total FROM MateLot WHERE Total<>0 ORDER BY MateCode" \
  "BRASS|P01|0.52|52
SCREW|L1|0.37|370
TABLE|P01|59.26|1422.24"
road_reconcile
road_pdf_has onhand-initial 1 "BOARD" "SCREW"
road_pdf_has sale-quote 1 "SQ0001" "BOARD" "184.50"
road_pdf_has sale-order 1 "SO0001" "BOARD" "184.50"
road_pdf_has sale-out 1 "SOUT0001" "SO0001" "BOARD"
road_pdf_has sale-return 1 "SR0001" "36.90"
road_pdf_has sale-return-in 1 "SRI0001" "SR0001" "BOARD"
road_pdf_has receipt 1 "GA0001" "CU-01" "147.60"
road_pdf_has purchase-order 1 "PO0001" "SCREW" "380.00"
road_pdf_has purchase-in 1 "PI0001" "PO0001" "SCREW"
road_pdf_has payment 1 "PA0001" "SU-01" "380.00"
road_pdf_has produce-plan 1 "PP0001" "TABLE"
road_pdf_has produce-order 1 "PT0001" "TABLE"
road_pdf_has take-material 1 "TM0001" "BOARD" "SCREW"
road_pdf_has produce-in 1 "PRI0002" "TABLE"
road_pdf_has add-material 1 "AM0001" "PT0001" "Workshop" "BOARD"
road_pdf_has outsourcing-order 1 "EP0001" "PP0002" "Bright Plating Co" "BRASS" "15.00"
road_pdf_has outsourcing-issue 1 "ETM0001" "EP0001" "SCREW"
road_pdf_has outsourced-in 1 "EPI0001" "EP0001" "BRASS"
road_pdf_has material-request-list 1 "PP0001" "BOARD" "8.00"
road_pdf_has employee-list 1 "EM-02" "Lin Mei"
road_pdf_has stock-list 1 "ST-RAW" "Raw Store" "ST-FG" "Goods Store"
road_pdf_has department-list 1 "DP-MK" "Workshop"
road_pdf_has work-procedure-list 1 "WP-CUT" "WP-ASM"
road_pdf_has supplier-list 1 "SU-01" "SU-02" "Bright Plating Co"
road_pdf_has customer-list 1 "CU-01" "Oak Cafe Ltd"
road_pdf_has material-list 1 "BOARD" "BRASS" "SCREW" "TABLE" "Outsourced"
road_pdf_has onhand-initial-list 1 "SI0001"
road_pdf_has sale-quote-list 1 "SQ0001" "184.50"
road_pdf_has sale-order-list 1 "SO0001" "184.50"
road_pdf_has sale-out-list 1 "SOUT0001"
road_pdf_has sale-return-list 1 "SR0001" "36.90"
road_pdf_has sale-return-in-list 1 "SRI0001"
road_pdf_has receipt-list 1 "GA0001" "147.60"
road_pdf_has purchase-order-list 1 "PO0001" "PO0002" "PO0003" "545.10"
road_pdf_has purchase-in-list 1 "PI0001" "PI0002" "PI0003"
road_pdf_has payment-list 1 "PA0001" "380.00"
road_pdf_has produce-plan-list 1 "PP0001" "PP0002"
road_pdf_has produce-order-list 1 "PT0001" "PP0001"
road_pdf_has take-material-list 1 "TM0001" "TM0002"
road_pdf_has produce-in-list 1 "PRI0001" "PRI0002"
road_pdf_has add-material-list 1 "AM0001" "PT0001"
road_pdf_has outsourcing-order-list 1 "EP0001" "PP0002" "15.00"
road_pdf_has outsourcing-issue-list 1 "ETM0001" "EP0001"
road_pdf_has outsourced-in-list 1 "EPI0001" "EP0001"
road_pdf_has exchange-list 1 "EHG0001"
road_pdf_has stock-check-list 1 "CHK0001"
road_pdf_has exchange 1 "EHG0001" "SCREW"
road_pdf_has stock-check 1 "CHK0001" "TABLE"
echo "PASS"
