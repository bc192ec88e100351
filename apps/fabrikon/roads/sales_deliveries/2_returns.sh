#!/usr/bin/env bash
# The sales road from quote to return-in, stage 2_returns (the stages: common.sh).
source "$(dirname "$0")/common.sh"
road_stage_forget 2_returns
road_stage_start 1_deliveries "$SALES_ACCOUNT" ""

# new_sale_return <material> <qty>: a sale return of one line, saved in its
# editor; its code in RETURN.
new_sale_return() {
  road_new_page s "$MENU_RETURN" "Sale Return"
  road_click 383 375
  road_type "CU-101"
  road_keys Return
  road_sale_line 473 "$1" "$2"
  road_tool save
  RETURN=$(road_query "SELECT MAX(Code) FROM Sale WHERE TypeCode='2'")
  road_wait_query "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='$RETURN'" "$1|$2"
}

# sale_return <material> <qty>: the same, checked from its editor.
sale_return() {
  new_sale_return "$1" "$2"
  road_check Sale "$RETURN"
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
xvfb_settle
road_keys Return
road_wait_title "^Sale Return In - "
RETIN1=$(road_query "SELECT MAX(Code) FROM InOut WHERE TypeCode='32'")
echo "the return is taken in by $RETIN1"
road_query "SELECT InStock, PageCode FROM InOut WHERE Code='$RETIN1'"
road_check InOut "$RETIN1"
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
road_shot return-beyond-delivered
road_answer "the return of 20 where 3 were delivered"
road_wait_query "SELECT Checked FROM Sale WHERE Code='$RETURN2'" "0"
road_click 380 473
road_type "1"
road_keys Return
road_tool save
road_wait_query "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='$RETURN2'" "RS-102|1"
road_check Sale "$RETURN2"
road_new_page i "$MENU_SALE_RETIN" "Sale Return In"
road_shot retin-new
RETIN2=$(road_query "SELECT MAX(Code) FROM InOut WHERE TypeCode='32'")
road_click 765 189
road_type "$STOCK"
road_keys Return
road_click 300 227
road_type "$RETURN2"
road_keys Return
road_shot retin-copied
road_tool save
RETIN2=$(road_query "SELECT Code FROM InOut WHERE TypeCode='32' AND PageCode='$RETURN2'")
[ -n "$RETIN2" ] || fail "the hand-made return-in was not saved"
road_wait_query "SELECT MateCode, Qty FROM InOutDtl WHERE InOutCode='$RETIN2'" "RS-102|1"
road_check InOut "$RETIN2"
road_menu i "$MENU_SALE_RETIN"
road_wait_title "^Sale Return In List - "
road_print_pdf sale-return-in-list

road_pdf_has sale-return 1 "$RETURN1" "RS-101"
road_pdf_has sale-return-in 1 "$RETIN1" "$RETURN1" "RS-101"
road_pdf_has sale-return-in-list 1 "Sale Return In List" "$RETIN1" "$RETIN2" "$RETURN2"
road_reconcile
road_stage_save 2_returns BEFORE ORDER FIRST LAST REST STOCK RETURN1 RETIN1 RETURN2 RETIN2
echo "PASS"
