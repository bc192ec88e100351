#!/usr/bin/env bash
# A factory set up from an empty account through the windows alone: no row
# set. From the sample account a user creates a new account (File > Create
# New Account), whose main page names it at once; in it types the stocks,
# a department, two work procedures, a supplier and a customer, two bought
# materials and a made product (codes, names, units, main stocks, a sale
# price with cents), enters the opening stock of the two bought materials
# on the opening-stock page, checks it there (Check is greyed until the
# page is saved) and starts the system. The account is then read: every
# row holds what was typed, and stock and value come out as worked by hand
# below; the books reconcile.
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
road_wait_title "^Employee Allowment List - "
road_tool new
road_wait_title "^Employee Allowment - "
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
road_new_record "$MENU_WORK_PROCEDURE" "WorkProcedure List" "Work Procedure" WorkProcedure "WP-CUT" \
  "Cutting" step-cut
road_new_record "$MENU_WORK_PROCEDURE" "WorkProcedure List" "Work Procedure" WorkProcedure "WP-ASM" \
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

# material <code> <name> <stock>: the material page's code, name, unit,
# main stock and main supplier typed; the quantity and price decimals are
# left at what a new material starts with (its table's defaults, 2 and 2).
material() {
  field 160 138 "$1"
  field 620 138 "$2"
  field 150 175 "pcs"
  pick 612 178 "$3"
  pick 885 178 "SU-01"
}
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
road_tool new
road_wait_title "^Material - "
material BOARD "Oak board" ST-RAW
road_shot material-board
road_tool save
road_wait_query "SELECT Name FROM Mate WHERE Code='BOARD'" "Oak board"
road_expect "SELECT QtyDot, PriceDot FROM Mate WHERE Code='BOARD'" "2|2"
road_tool new
sleep 1
material SCREW "Wood screw" ST-RAW
road_tool save
road_wait_query "SELECT Name FROM Mate WHERE Code='SCREW'" "Wood screw"
# The made product: its type 1 Prod picked in the type tree first (a type
# chosen after the code would generate a code of its own), then the rest,
# the sale price with cents and its source SelfMake (the second item of the
# Source list). Its bill of materials on the BOM tab: 4 BOARD cut at WP-CUT
# and 16 SCREW put in at WP-ASM (BomTotal 4 x 1 + 16 x 1 = 20.00: before
# the opening stock both stand at the price a new material starts with, 1);
# its routing on the WPList tab: WP-CUT then WP-ASM, both in DP-MK.
# Each cell's text is replaced; a lookup cell's typed code is taken when
# the next cell is clicked.
road_tool new
sleep 1
road_open_popup 473 139
road_click 451 192 1 2
material TABLE "Oak table" ST-FG
field 960 210 "150.25"
road_open_popup 392 278
road_keys Down Return
road_shot material-table
road_click 511 327
pick 165 374 BOARD
pick 690 374 4
pick 90 374 WP-CUT
pick 165 398 SCREW
pick 690 398 16
pick 90 398 WP-ASM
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
road_wait_title "^OnHand Initial List - "
road_tool new
road_wait_title "^OnHand Initial - "
pick 730 191 ST-RAW
type_cell 80 288 BOARD
type_cell 384 288 L1
type_cell 534 288 100
type_cell 684 288 12.70
type_cell 80 312 SCREW
type_cell 384 312 L1
type_cell 534 312 500
type_cell 684 312 0.35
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

# Start the system: Yes (No is the default button); the notice.
road_menu b "$MENU_START"
sleep 1
xdotool key y
sleep 1
xdotool key Return
road_wait_query "SELECT CurAccState FROM UserInfo" "1"
road_shot started

road_quit

# Everything as typed.
road_expect "SELECT Code, Name FROM StockWorkroom ORDER BY Code" "ST-FG|Goods Store
ST-RAW|Raw Store"
road_expect "SELECT Code, Name FROM Department" "DP-MK|Workshop"
road_expect "SELECT Code, Name FROM WorkProcedure WHERE Code<>'AllWP' ORDER BY Code" \
  "WP-ASM|Assembly
WP-CUT|Cutting"
road_expect "SELECT Code, Name FROM Supp" "SU-01|Timber Supply Co"
road_expect "SELECT Code, Name FROM Cust" "CU-01|Oak Cafe Ltd"
road_expect "SELECT Code, Name, Unit, TypeCode, StockCode, LastSuppCode, QtyDot, PriceDot, SalePrice
  FROM Mate ORDER BY Code" "BOARD|Oak board|pcs|2|ST-RAW|SU-01|2|2|0
SCREW|Wood screw|pcs|2|ST-RAW|SU-01|2|2|0
TABLE|Oak table|pcs|1|ST-FG|SU-01|2|2|150.25"
road_expect "SELECT Code, Name FROM Empl ORDER BY Code" "admin|admin
EM-02|Lin Mei"
road_expect "SELECT FromType, BomTotal FROM Mate WHERE Code='TABLE'" "1|20"
road_expect "SELECT ProdCode, WP, MateCode, Qty FROM BOM ORDER BY ID" "TABLE|WP-CUT|BOARD|4
TABLE|WP-ASM|SCREW|16"
road_expect "SELECT MateCode, WP, Workroom, UnitHour FROM WPListDtl ORDER BY ID" \
  "TABLE|WP-CUT|DP-MK|0.5
TABLE|WP-ASM|DP-MK|1.25"
# Stock and value as worked by hand above.
road_expect "SELECT MateCode, StockCode, Lot, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode" \
  "BOARD|ST-RAW|L1|100
SCREW|ST-RAW|L1|500"
road_expect "SELECT Code, Price, Total FROM Mate ORDER BY Code" "BOARD|12.7|1270
SCREW|0.35|175
TABLE|1|0"
road_expect "SELECT MateCode, Lot, Price, Total FROM MateLot ORDER BY MateCode" "BOARD|L1|12.7|1270
SCREW|L1|0.35|175"
road_reconcile
road_pdf_has onhand-initial 1 "BOARD" "SCREW"
echo "PASS"
