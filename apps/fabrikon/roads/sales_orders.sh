#!/usr/bin/env bash
# The sale order road: on a fresh copy of the sample account holding the row
# set "sales" (the account started in the current month, a customer, two
# materials with sale prices and different main stocks), a user enters a
# sale quote with two lines, the customer picked in its lookup, saves it,
# checks it from its editor and turns it into a sale order from the
# editor's popup (4800); Yes opens the order list and the order. The order
# is checked in its list, and the customer page's sale history lists the
# quote's and the order's lines. A second quote goes through 4800 from the
# quote list; its line is typed over and declined with New, No (the order
# keeps its line and its total); in the new
# order a material typed in part is picked from the list and the order
# closed with No; the second order is checked, then stopped in the order
# list (4822), which shows it "Stopped". A stock-up order and a sale return are entered
# and checked. A third order's lines are typed from the keyboard (a code
# taken with Enter, Enter; the same code on the next line refused, and the
# code typed after OK left with Tab; each quantity left with Tab), each line's sale price read on screen and in the account, and the
# order saved; Check is asked on it and the program is ended with SIGTERM
# while the question is open, which checks nothing. Every list and page is
# printed to PDF. Afterwards the account
# holds the pages' states, each material's on-order quantity as the checked
# pages book it (the stopped order gave its share back) and the price
# history rows.
#
# Usage: sales_orders.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" sales

# Menu Sale, counted from its first item: 0 Customer, 1 CustAction,
# 2 Sale Quote, 3 Sale Order, 4 Stock-up Order, 5 Sale Return.
MENU_CUSTOMER=0
MENU_QUOTE=2
MENU_ORDER=3
MENU_STOCKUP=4
MENU_RETURN=5

# A quote with two lines, the customer picked in its lookup (its address
# follows), saved and checked from its editor.
road_new_page s "$MENU_QUOTE" "Sale Quote"
road_click 765 189
road_type "CU-101"
road_keys Return
road_sale_line 473 RS-101 4
road_sale_line 497 RS-102 3
road_shot quote-lines
road_tool save
road_wait_query "SELECT MateCode, Qty, Price FROM SaleDtl WHERE SaleCode='SQ0001' ORDER BY MateCode" \
  "RS-101|4|12.5
RS-102|3|30"
road_check Sale SQ0001
road_shot quote-checked
road_print_pdf sale-quote

# 4800 from the editor's popup, Yes: the order list and the order open.
road_open_popup 950 300 3
road_shot quote-popup
road_click 935 328
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no question after the transmit"
road_shot quote-transmit-question
road_keys Return
road_wait_title "^Sale Order - "
ORDER1=$(road_query "SELECT Code FROM Sale WHERE TypeCode='1'")
[ -n "$ORDER1" ] || fail "no sale order was made"
echo "the first order is $ORDER1"
road_shot order-opened
road_print_pdf sale-order

# The order checked in its list: the list's tab, its first row, the tool
# bar's Check, Yes, and the count told in a box.
road_click 422 705
road_wait_title "^Sale Order List - "
road_click 130 109
road_check Sale "$ORDER1"
road_answer "the count of checked pages"
road_shot order-list-checked

# The customer page's sale history lists the quote's and the order's lines.
road_menu s "$MENU_CUSTOMER"
road_wait_title "^Customer List - "
road_click 200 111
road_tool edit
road_wait_title "^Customer - "
road_click 147 446
road_shot customer-sale-history

# A second quote of one line, checked from its editor, then 4800 from the
# quote list's popup on its row.
road_new_page s "$MENU_QUOTE" "Sale Quote"
road_click 765 189
road_type "CU-101"
road_keys Return
road_sale_line 473 RS-101 6
road_tool save
road_wait_query "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='SQ0002'" "RS-101|6"
road_check Sale SQ0002
road_menu s "$MENU_QUOTE"
road_wait_title "^Sale Quote List - "
road_click 200 135
road_open_popup 200 135 3
road_shot quote-list-popup
road_click 305 359
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no question after the list's transmit"
xvfb_settle
road_keys Return
road_wait_title "^Sale Order - "
ORDER2=$(road_query "SELECT Code FROM Sale WHERE TypeCode='1' AND Code<>'$ORDER1'")
[ -n "$ORDER2" ] || fail "no second sale order was made"
echo "the second order is $ORDER2"
road_wait_query "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='$ORDER2'" "RS-101|6"

# Its line typed over (6 becomes 9, written as the cell is left; the total
# follows); New and No to the question: the order keeps its 6 and its total
# of 75.00, and a new order opens.
OTHER_LINES="SELECT COUNT(*) FROM SaleDtl WHERE SaleCode NOT IN ('SQ0001', 'SQ0002', '$ORDER1', '$ORDER2')"
road_click 380 473
road_type "9"
road_keys Return
road_wait_query "SELECT Qty FROM SaleDtl WHERE SaleCode='$ORDER2'" "9"
road_wait_query "SELECT CAST(ROUND(Total * 100) AS INTEGER) FROM Sale WHERE Code='$ORDER2'" "11250"
road_keys ctrl+n
road_answer "the typed-over order" n
road_wait_title "^Sale Order - "
road_wait_query "SELECT Qty FROM SaleDtl WHERE SaleCode='$ORDER2'" "6"
road_wait_query "SELECT CAST(ROUND(Total * 100) AS INTEGER) FROM Sale WHERE Code='$ORDER2'" "7500"

# In the new order a material typed in part: "RS-10" fits both materials,
# so Enter takes neither and the list stays open; Down and Enter pick one,
# and its line is written with the quantity. Closing the order, No: the
# line goes with it.
road_click 75 473
road_type "RS-10"
road_keys Return
road_shot order-partial-code
road_wait_query "$OTHER_LINES" "0"
road_keys Down Return
road_click 380 473
road_type "2"
road_keys Return
road_wait_query "$OTHER_LINES" "1"
road_shot order-picked-line
road_keys alt+x
road_answer "the new order" n
road_wait_query "$OTHER_LINES" "0"

# That order checked from its editor, opened again from its list, then
# stopped in the order list: its row, the popup's "Stop Execute".
road_menu s "$MENU_ORDER"
road_wait_title "^Sale Order List - "
road_click 200 135
road_tool edit
road_wait_title "^Sale Order - "
road_check Sale "$ORDER2"
road_menu s "$MENU_ORDER"
road_wait_title "^Sale Order List - "
road_click 200 135
road_open_popup 200 135 3
road_shot order-list-popup
road_click 270 387
road_wait_query "SELECT Checked FROM Sale WHERE Code='$ORDER2'" "-1"
road_shot order-list-stopped
road_print_pdf sale-order-list

# A stock-up order of one line, checked from its editor.
road_new_page s "$MENU_STOCKUP" "Stock-up Order"
road_click 85 287
road_type "RS-102"
road_keys Return
road_click 388 287
road_type "10"
road_keys Return
road_tool save
road_wait_query "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='SUO0001'" "RS-102|10"
road_check Sale SUO0001
road_shot stockup-checked
road_print_pdf stock-up-order
road_menu s "$MENU_STOCKUP"
road_wait_title "^Stock-up Order List - "
road_print_pdf stock-up-order-list

# A sale return of one line, checked from its editor.
road_new_page s "$MENU_RETURN" "Sale Return"
road_click 383 375
road_type "CU-101"
road_keys Return
road_sale_line 473 RS-101 1
road_tool save
road_wait_query "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='SR0001'" "RS-101|1"
# CU-101 has had nothing delivered in this account, so the check asks
# whether the return is right (goods from before the account may come back):
# Yes.
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
road_answer "Check on the return"
road_answer "the return beyond what was delivered" y
road_wait_query "SELECT Checked FROM Sale WHERE Code='SR0001'" "1"
road_shot return-checked
road_print_pdf sale-return
road_menu s "$MENU_RETURN"
road_wait_title "^Sale Return List - "
road_print_pdf sale-return-list
road_menu s "$MENU_QUOTE"
road_wait_title "^Sale Quote List - "
road_print_pdf sale-quote-list

# A third order typed from the keyboard: RS-101 taken with Enter, Enter
# again (the cursor stands in Qty), 5 and Tab; RS-101 typed on the second
# line is refused, and RS-102 typed over it after OK is left with Tab (the
# cursor stands in Qty), 2 and Tab. Each line shows its sale price
# (the screenshots) and the account holds it through every write of the
# line; the order is saved unchecked.
road_new_page s "$MENU_ORDER" "Sale Order"
KNOWN="'SQ0001', 'SQ0002', 'SR0001', 'SUO0001', '$ORDER1', '$ORDER2'"
# The order's lines as the account holds them, with and without the
# quantities (a line is written as soon as its code is taken).
LINES="SELECT MateCode, Qty, Price FROM SaleDtl WHERE SaleCode NOT IN ($KNOWN) ORDER BY MateCode"
TYPED="SELECT MateCode, Price FROM SaleDtl WHERE SaleCode NOT IN ($KNOWN) ORDER BY MateCode"
road_click 75 473
road_type "RS-101"
road_keys Return
road_shot order-typed-enter
road_keys Return
road_shot order-typed-enter-enter
road_wait_query "$TYPED" "RS-101|12.5"
road_type "5"
road_keys Tab
road_wait_query "$LINES" "RS-101|5|12.5"
# On the second line RS-101 again, taken with Enter and Enter: refused, as
# the first line holds it. After OK the keys go over it in the refused cell.
road_click 75 497
road_type "RS-101"
road_keys Return Return
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no refusal of RS-101 on line 2"
road_shot order-typed-twice
road_answer "RS-101 on another line already"
road_type "RS-102"
road_keys Tab
road_shot order-typed-tab
road_wait_query "$TYPED" "RS-101|12.5
RS-102|30"
road_type "2"
road_keys Tab
road_wait_query "$LINES" "RS-101|5|12.5
RS-102|2|30"
road_shot order-typed-lines
road_tool save
road_wait_query "SELECT COUNT(*) FROM Sale WHERE TypeCode='1' AND Code NOT IN ('$ORDER1', '$ORDER2')" "1"
ORDER3=$(road_query "SELECT Code FROM Sale WHERE TypeCode='1' AND Code NOT IN ('$ORDER1', '$ORDER2')")
[ -n "$ORDER3" ] || fail "the typed order was not saved"
echo "the typed order is $ORDER3"
road_shot order-typed-saved

# Check on the typed order, and the program ended with SIGTERM (as the
# desktop's log-out ends it) while the question is open: the question is
# answered No, the order stays unchecked and the program ends with 0.
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
xvfb_poll 30 xvfb_find_window --onlyvisible '^Fabrikon$' || fail "no question after Check"
xvfb_settle
kill -TERM "$APP_PID"
xvfb_wait_exit || fail "the program did not end after SIGTERM"
[ "$APP_CODE" -eq 0 ] || fail "the program ended with $APP_CODE after SIGTERM"

road_reconcile
road_expect "SELECT Code, TypeCode, Checked FROM Sale ORDER BY Code" \
  "$ORDER1|1|1
$ORDER2|1|-1
$ORDER3|1|0
SQ0001|0|1
SQ0002|0|1
SR0001|2|1
SUO0001|4|1"
# RS-101: 4 on the first order, the stopped order's 6 given back, the
# return's 1 taken off; RS-102: 3 on the first order and 10 on the stock-up
# order.
road_expect "SELECT Code, OnSaleOrder FROM Mate WHERE Code LIKE 'RS-1%' ORDER BY Code" \
  "RS-101|3
RS-102|13"
road_expect "SELECT MateCode, CustCode, Qty, Price, Notes FROM SalePrice ORDER BY ID" \
  "RS-101|CU-101|4|12.5|Sales Quotation
RS-102|CU-101|3|30|Sales Quotation
RS-101|CU-101|4|12.5|Sales Order
RS-102|CU-101|3|30|Sales Order
RS-101|CU-101|6|12.5|Sales Quotation
RS-101|CU-101|6|12.5|Sales Order
RS-102||10|0|Sales Order"
# The typed order's lines hold the prices they showed.
road_expect "SELECT MateCode, Qty, Price FROM SaleDtl WHERE SaleCode='$ORDER3' ORDER BY MateCode" \
  "RS-101|5|12.5
RS-102|2|30"
road_pdf_has sale-quote 1 "SQ0001" "Road Customer" "RS-101" "RS-102"
road_pdf_has sale-order 1 "$ORDER1" "Road Customer" "RS-101" "RS-102"
road_pdf_has sale-order-list 1 "Sale Order List" "$ORDER1" "$ORDER2" "215.00"
road_pdf_has sale-quote-list 1 "Sale Quote List" "SQ0001" "SQ0002"
road_pdf_has stock-up-order 1 "SUO0001" "RS-102"
road_pdf_has stock-up-order-list 1 "Stock-up Order List" "SUO0001"
road_pdf_has sale-return 1 "SR0001" "RS-101"
road_pdf_has sale-return-list 1 "Sale Return List" "SR0001"
echo "PASS"
