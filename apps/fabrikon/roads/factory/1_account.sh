#!/usr/bin/env bash
# The factory road, stage 1_account (the stages: common.sh).
# From the sample account a user creates a new account (File > Create New
# Account), whose main page names it at once; in it types a second employee
# with rights ticked in the rights window, the stocks, a department, two
# work procedures, a supplier and a customer. The account is saved for the
# stages after it.
source "$(dirname "$0")/common.sh"
factory_forget 1_account
road_start "$PROGRAM" "$TOOL" "$OUT"

# File > Create New Account: the proposed name replaced by a file of the
# work folder, the password typed (the user is admin); OK, and OK to the
# notice. The main page names the new account at once.
xdotool key F10
xvfb_settle
xdotool key f
xvfb_settle
xdotool key n
xvfb_wait_window 30 --onlyvisible '^Create New Account$' > /dev/null || fail "no account dialog"
xvfb_settle
road_type "$OUT/Factory"
road_keys Tab Tab
road_type "road-1"
road_shot create-account
xdotool key Return
xvfb_wait_window 120 --onlyvisible '^Fabrikon$' > /dev/null || fail "no notice of the new account"
road_shot account-created
xvfb_settle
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
factory_save 1_account
echo "PASS"
