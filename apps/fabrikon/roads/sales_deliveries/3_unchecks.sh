#!/usr/bin/env bash
# The sales road from quote to return-in, stage 3_unchecks (the stages: common.sh).
source "$(dirname "$0")/common.sh"
road_stage_start 2_returns "$SALES_ACCOUNT" ""

# A quick sale of two gears at 12.5 from the first stock.
road_new_page i "$MENU_SALE_QUICK" "Sale Quick"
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
road_check InOut "$QUICK"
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
  road_uncheck "$1" "$2"
  road_answer "the count of unchecked pages"
}
# uncheck_in_editor <title> <table> <code>: the selected page opened in
# its editor and unchecked there.
uncheck_in_editor() {
  road_tool edit
  road_wait_title "^$1 - "
  road_uncheck "$2" "$3"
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
road_pdf_has sale-quick 1 "$QUICK" "RS-101"
road_pdf_has sale-quick-list 1 "Sale Quick List" "$QUICK" "25.00"
road_pdf_has customer-list 1 "CU-101"
road_pdf_has sale-quote-list 1 "Sale Quote List" "SQ0001"
road_reconcile
echo "PASS"
