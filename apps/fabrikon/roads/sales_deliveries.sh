#!/usr/bin/env bash
# The sales road from quote to return-in: on a fresh copy of the sample
# account holding the row set "sales" (the account started in the current
# month, a customer, two materials of different main stocks), with the
# options SaleOut_To_Sale and SaleRetIn_To_SaleRet on, a user turns a
# checked quote of two lines into a sale order (4800) and checks it in its
# list. The order list's 4810 makes the delivery pages on the two stocks
# and opens the last one; its quantity is lowered and it is checked there,
# the other is checked from the delivery list. The order stays checked with
# one line open; 4810 again delivers the rest, and the order is finished.
# A sale return for part of the goods is checked and taken in by 4809; a
# second return, typed first above what was delivered (the check asks, and
# No leaves it unchecked), is corrected, checked and taken in by a return-in
# page entered by hand, picking the return copies its lines. A quick sale is checked, and the customer
# list shows the customer's balance. Then every page is unchecked in
# reverse order, from its list and its editor by turns, and the account is
# back where it was before the first check. Every page and list is printed
# to PDF.
#
# Usage: sales_deliveries.sh <fabrikon> <fab_road_account> <work folder>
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

# Menu Sale, counted from its first item: 0 Customer, 2 Sale Quote, 3 Sale
# Order, 5 Sale Return. Menu Stock&InOut: 3 Sale Quick, 4 Sale Out, 5 Sale
# Return In (below the purchase pages).
MENU_CUSTOMER=0
MENU_QUOTE=2
MENU_ORDER=3
MENU_RETURN=5
MENU_SALE_QUICK=3
MENU_SALE_OUT=4
MENU_SALE_RETIN=5

# check_tool <table> <code>: the tool bar's Check, Yes, and the page is
# checked.
check_tool() {
  xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
  sleep 1
  road_keys Return
  road_wait_query "SELECT Checked FROM $1 WHERE Code='$2'" "${3:-1}"
  sleep 0.5
}

# uncheck_tool <table> <code>: the tool bar's Uncheck, Yes, and the page is
# back to be checked.
uncheck_tool() {
  xdotool mousemove --window "$ROAD_WIN" 522 46 click 1
  sleep 1
  road_keys Return
  road_wait_query "SELECT Checked FROM $1 WHERE Code='$2'" "0"
  sleep 0.5
}

# sale_line <row y> <material> <qty>: a line of a sale page.
sale_line() {
  road_click 75 "$1"
  road_type "$2"
  road_keys Return
  road_click 380 "$1"
  road_type "$3"
  road_keys Return
}

# The state the checks change, before the first check and at the end.
STATE_SQL="SELECT 'onhand', StockCode, MateCode, Qty FROM OnHand WHERE MateCode LIKE 'RS-1%' AND Qty<>0
UNION ALL SELECT 'mate', Code, OnSaleOrder, 0 FROM Mate WHERE Code LIKE 'RS-1%'
UNION ALL SELECT 'cust', Code, Balance, 0 FROM Cust WHERE Code='CU-101'
ORDER BY 1, 2, 3"

# A quote with two lines, the customer picked in its lookup, saved and
# checked from its editor; 4800 from its popup makes the order, Yes opens
# it.
road_menu s "$MENU_QUOTE"
road_wait_title "^Sale Quote List - "
road_tool new
road_wait_title "^Sale Quote - "
road_click 765 189
road_type "CU-101"
road_keys Return
sale_line 473 RS-101 4
sale_line 497 RS-102 3
road_tool save
road_wait_query "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='SQ0001' ORDER BY MateCode" \
  "RS-101|4
RS-102|3"
BEFORE=$(road_query "$STATE_SQL")
echo "before the checks:"
echo "$BEFORE"
check_tool Sale SQ0001
road_print_pdf sale-quote
road_open_popup 950 300 3
road_click 935 328
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no question after 4800"
sleep 0.5
road_keys Return
road_wait_title "^Sale Order - "
ORDER=$(road_query "SELECT Code FROM Sale WHERE TypeCode='1'")
[ -n "$ORDER" ] || fail "no sale order was made"
echo "the order is $ORDER"

# The order checked in its list (the list's tab, its row).
road_click 422 705
road_wait_title "^Sale Order List - "
road_click 130 109
check_tool Sale "$ORDER"
road_keys Return
road_shot order-checked

# 4810 from the order list's popup: the delivery pages, one per stock.
road_open_popup 200 111 3
road_shot order-list-popup
road_click 300 334
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no question after 4810"
sleep 0.5
road_shot deliveries-made
road_keys Return
road_wait_title "^Sale Out - "
road_query "SELECT Code, OutStock, PageCode, CustCode FROM InOut WHERE TypeCode='2' ORDER BY Code"
LAST=$(road_query "SELECT MAX(Code) FROM InOut WHERE TypeCode='2'")
FIRST=$(road_query "SELECT MIN(Code) FROM InOut WHERE TypeCode='2'")
echo "deliveries $FIRST and $LAST"
road_shot delivery-opened

# The last delivery (the second material) lowered to 2 in its editor,
# saved and checked there.
road_click 577 326
road_type "2"
road_keys Return
road_tool save
road_wait_query "SELECT Qty FROM InOutDtl WHERE InOutCode='$LAST'" "2"
check_tool InOut "$LAST"
road_shot delivery-checked
# The other from the delivery list (its tab, its row).
road_click 649 705
road_wait_title "^Sale Out List - "
road_click 130 111
check_tool InOut "$FIRST"
road_keys Return
road_wait_query "SELECT Checked FROM Sale WHERE Code='$ORDER'" "1"
road_wait_query "SELECT MateCode, Qty - PostedQty FROM SaleDtl WHERE SaleCode='$ORDER' ORDER BY MateCode" \
  "RS-101|0
RS-102|1"
# A new delivery's order lookup still lists the order, with its open line.
road_tool new
road_wait_title "^Sale Out - "
road_click 379 227
sleep 1
road_shot new-delivery-order-lookup
road_keys Escape

# 4810 again: the rest of the order.
road_menu s "$MENU_ORDER"
road_wait_title "^Sale Order List - "
road_open_popup 200 111 3
road_click 300 334
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no question after the second 4810"
sleep 0.5
road_keys Return
road_wait_title "^Sale Out - "
REST=$(road_query "SELECT MAX(Code) FROM InOut WHERE TypeCode='2'")
echo "the rest is delivered by $REST"
road_shot rest-opened
check_tool InOut "$REST"
road_wait_query "SELECT COUNT(*) FROM SaleDtl WHERE SaleCode='$ORDER' AND PostedQty<>Qty" "0"
road_wait_query "SELECT Checked FROM Sale WHERE Code='$ORDER'" "2"
road_print_pdf sale-out
road_click 649 705
road_wait_title "^Sale Out List - "
road_print_pdf sale-out-list
road_menu s "$MENU_ORDER"
road_wait_title "^Sale Order List - "
road_shot order-finished
road_print_pdf sale-order-list

STOCK=$(road_query "SELECT Code FROM StockWorkroom ORDER BY ID LIMIT 1")

# new_sale_return <material> <qty>: a sale return of one line, saved in its
# editor; its code in RETURN.
new_sale_return() {
  road_menu s "$MENU_RETURN"
  road_wait_title "^Sale Return List - "
  road_tool new
  road_wait_title "^Sale Return - "
  road_click 383 375
  road_type "CU-101"
  road_keys Return
  sale_line 473 "$1" "$2"
  road_tool save
  RETURN=$(road_query "SELECT MAX(Code) FROM Sale WHERE TypeCode='2'")
  road_wait_query "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='$RETURN'" "$1|$2"
}

# sale_return <material> <qty>: the same, checked from its editor.
sale_return() {
  new_sale_return "$1" "$2"
  check_tool Sale "$RETURN"
}

# A return of one of the gears, taken in by 4809 from the return list.
sale_return RS-101 1
RETURN1="$RETURN"
road_print_pdf sale-return
road_menu s "$MENU_RETURN"
road_wait_title "^Sale Return List - "
road_open_popup 200 111 3
road_shot return-list-popup
road_click 300 334
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no question after 4809"
sleep 0.5
road_keys Return
road_wait_title "^Sale Return In - "
RETIN1=$(road_query "SELECT MAX(Code) FROM InOut WHERE TypeCode='32'")
echo "the return is taken in by $RETIN1"
road_query "SELECT InStock, PageCode FROM InOut WHERE Code='$RETIN1'"
check_tool InOut "$RETIN1"
road_print_pdf sale-return-in

# A second return, of one shaft, typed first as 20 where 3 were delivered:
# the check asks, naming both, and Enter (No, the default) leaves it
# unchecked. Corrected to 1, it is checked, and taken in by a page entered
# by hand: the receiving stock typed, the return picked in 257 brings its
# line.
new_sale_return RS-102 20
RETURN2="$RETURN"
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
road_answer "Check on the return of 20"
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no question on the return of 20"
sleep 0.5
road_shot return-beyond-delivered
road_answer "the return of 20 where 3 were delivered"
road_wait_query "SELECT Checked FROM Sale WHERE Code='$RETURN2'" "0"
road_click 380 473
road_type "1"
road_keys Return
road_tool save
road_wait_query "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='$RETURN2'" "RS-102|1"
check_tool Sale "$RETURN2"
road_menu i "$MENU_SALE_RETIN"
road_wait_title "^Sale Return In List - "
road_tool new
road_wait_title "^Sale Return In - "
road_shot retin-new
RETIN2=$(road_query "SELECT MAX(Code) FROM InOut WHERE TypeCode='32'")
road_click 765 189
road_type "$STOCK"
road_keys Return
road_click 300 227
road_type "$RETURN2"
road_keys Return
sleep 1
road_shot retin-copied
road_tool save
RETIN2=$(road_query "SELECT Code FROM InOut WHERE TypeCode='32' AND PageCode='$RETURN2'")
[ -n "$RETIN2" ] || fail "the hand-made return-in was not saved"
road_wait_query "SELECT MateCode, Qty FROM InOutDtl WHERE InOutCode='$RETIN2'" "RS-102|1"
check_tool InOut "$RETIN2"
road_menu i "$MENU_SALE_RETIN"
road_wait_title "^Sale Return In List - "
road_print_pdf sale-return-in-list

# A quick sale of two gears at 12.5 from the first stock.
road_menu i "$MENU_SALE_QUICK"
road_wait_title "^Sale Quick List - "
road_tool new
road_wait_title "^Sale Quick - "
road_shot quick-new
road_click 290 227
road_type "CU-101"
road_keys Return
road_click 775 189
road_type "$STOCK"
road_keys Return
road_click 85 326
road_type "RS-101"
road_keys Return
road_click 577 326
road_type "2"
road_keys Return
road_click 726 326
road_type "12.5"
road_keys Return
road_tool save
QUICK=$(road_query "SELECT Code FROM InOut WHERE TypeCode='4096'")
[ -n "$QUICK" ] || fail "the quick sale was not saved"
road_wait_query "SELECT MateCode, Qty, Price FROM InOutDtl WHERE InOutCode='$QUICK'" "RS-101|2|12.5"
check_tool InOut "$QUICK"
road_shot quick-checked
road_print_pdf sale-quick
road_menu i "$MENU_SALE_QUICK"
road_wait_title "^Sale Quick List - "
road_print_pdf sale-quick-list

# The customer's balance after the deliveries, the returns and the quick
# sale, in the customer list.
BALANCE=$(road_query "SELECT Balance FROM Cust WHERE Code='CU-101'")
echo "the customer's balance is $BALANCE"
# Delivered 4 x 12.5 + 3 x 30, returned 12.5 + 30, sold quickly 2 x 12.5.
[ "$BALANCE" = "122.5" ] || fail "the customer's balance is $BALANCE, not 122.5"
road_menu s "$MENU_CUSTOMER"
road_wait_title "^Customer List - "
road_shot customer-balance
road_print_pdf customer-list

# list_row <menu letter> <downs> <title> <row y>: a page list from the
# menu, its row selected.
list_row() {
  road_menu "$1" "$2"
  road_wait_title "^$3 List - "
  road_click 130 "$4"
}
# uncheck_in_list <table> <code>: the selected page unchecked from its
# list (the count told in a box).
uncheck_in_list() {
  uncheck_tool "$1" "$2"
  road_keys Return
}
# uncheck_in_editor <title> <table> <code>: the selected page opened in
# its editor and unchecked there.
uncheck_in_editor() {
  road_tool edit
  road_wait_title "^$1 - "
  uncheck_tool "$2" "$3"
}

# Every page unchecked in reverse order, by the editor and the list in turn.
list_row i "$MENU_SALE_QUICK" "Sale Quick" 111
uncheck_in_editor "Sale Quick" InOut "$QUICK"
list_row i "$MENU_SALE_RETIN" "Sale Return In" 135
uncheck_in_list InOut "$RETIN2"
list_row s "$MENU_RETURN" "Sale Return" 135
uncheck_in_editor "Sale Return" Sale "$RETURN2"
list_row i "$MENU_SALE_RETIN" "Sale Return In" 111
uncheck_in_list InOut "$RETIN1"
list_row s "$MENU_RETURN" "Sale Return" 111
uncheck_in_editor "Sale Return" Sale "$RETURN1"
list_row i "$MENU_SALE_OUT" "Sale Out" 159
uncheck_in_list InOut "$REST"
list_row i "$MENU_SALE_OUT" "Sale Out" 135
uncheck_in_editor "Sale Out" InOut "$LAST"
list_row i "$MENU_SALE_OUT" "Sale Out" 111
uncheck_in_list InOut "$FIRST"
list_row s "$MENU_ORDER" "Sale Order" 111
uncheck_in_editor "Sale Order" Sale "$ORDER"
list_row s "$MENU_QUOTE" "Sale Quote" 111
uncheck_in_list Sale SQ0001
road_shot all-unchecked
road_print_pdf sale-quote-list

road_quit

road_expect "$STATE_SQL" "$BEFORE"
road_expect "SELECT TypeCode, Code, Checked FROM Sale ORDER BY TypeCode, Code" \
  "0|SQ0001|0
1|$ORDER|0
2|$RETURN1|0
2|$RETURN2|0"
road_expect "SELECT TypeCode, Code, Checked FROM InOut ORDER BY TypeCode, Code" \
  "2|$FIRST|0
2|$LAST|0
2|$REST|0
32|$RETIN1|0
32|$RETIN2|0
4096|$QUICK|0"
road_expect "SELECT MateCode, PostedQty FROM SaleDtl WHERE SaleCode='$ORDER' ORDER BY MateCode" \
  "RS-101|0
RS-102|0"
road_pdf_has sale-quote 1 "SQ0001" "RS-101" "RS-102"
road_pdf_has sale-out 1 "$REST" "$ORDER" "RS-102"
road_pdf_has sale-out-list 1 "Sale Out List" "$FIRST" "$LAST" "$REST" "Road Customer"
road_pdf_has sale-order-list 1 "Sale Order List" "$ORDER"
road_pdf_has sale-return 1 "$RETURN1" "RS-101"
road_pdf_has sale-return-in 1 "$RETIN1" "$RETURN1" "RS-101"
road_pdf_has sale-return-in-list 1 "Sale Return In List" "$RETIN1" "$RETIN2" "$RETURN2"
road_pdf_has sale-quick 1 "$QUICK" "RS-101"
road_pdf_has sale-quick-list 1 "Sale Quick List" "$QUICK" "25.00"
road_pdf_has customer-list 1 "CU-101"
road_pdf_has sale-quote-list 1 "Sale Quote List" "SQ0001"
echo "PASS"
