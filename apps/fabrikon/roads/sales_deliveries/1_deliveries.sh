#!/usr/bin/env bash
# The sales road from quote to return-in, stage 1_deliveries (the stages: common.sh).
source "$(dirname "$0")/common.sh"
road_stage_forget 1_deliveries
road_start "$PROGRAM" "$TOOL" "$OUT" sales

# A quote with two lines, the customer picked in its lookup, saved and
# checked from its editor; 4800 from its popup makes the order, Yes opens
# it.
road_new_page s "$MENU_QUOTE" "Sale Quote"
road_click 765 189
road_type "CU-101"
road_keys Return
road_sale_line 473 RS-101 4
road_sale_line 497 RS-102 3
road_tool save
road_wait_query "SELECT MateCode, Qty FROM SaleDtl WHERE SaleCode='SQ0001' ORDER BY MateCode" \
  "RS-101|4
RS-102|3"
BEFORE=$(road_query "$STATE_SQL")
echo "before the checks:"
echo "$BEFORE"
road_check Sale SQ0001
road_print_pdf sale-quote
road_open_popup 950 300 3
road_click 935 328
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no question after 4800"
xvfb_settle
road_keys Return
road_wait_title "^Sale Order - "
ORDER=$(road_query "SELECT Code FROM Sale WHERE TypeCode='1'")
[ -n "$ORDER" ] || fail "no sale order was made"
echo "the order is $ORDER"

# The order checked in its list (the list's tab, its row).
road_click 422 705
road_wait_title "^Sale Order List - "
road_click 130 109
road_check Sale "$ORDER"
road_answer "the count of checked pages"
road_shot order-checked

# 4810 from the order list's popup: the delivery pages, one per stock.
road_open_popup 200 111 3
road_shot order-list-popup
road_click 300 334
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no question after 4810"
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
road_check InOut "$LAST"
road_shot delivery-checked
# The other from the delivery list (its tab, its row).
road_click 649 705
road_wait_title "^Sale Out List - "
road_click 130 111
road_check InOut "$FIRST"
road_answer "the count of checked pages"
road_wait_query "SELECT Checked FROM Sale WHERE Code='$ORDER'" "1"
road_wait_query "SELECT MateCode, Qty - PostedQty FROM SaleDtl WHERE SaleCode='$ORDER' ORDER BY MateCode" \
  "RS-101|0
RS-102|1"
# A new delivery's order lookup still lists the order, with its open line.
road_tool new
road_wait_title "^Sale Out - "
road_click 379 227
road_shot new-delivery-order-lookup
road_keys Escape

# 4810 again: the rest of the order.
road_menu s "$MENU_ORDER"
road_wait_title "^Sale Order List - "
road_open_popup 200 111 3
road_click 300 334
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no question after the second 4810"
xvfb_settle
road_keys Return
road_wait_title "^Sale Out - "
REST=$(road_query "SELECT MAX(Code) FROM InOut WHERE TypeCode='2'")
echo "the rest is delivered by $REST"
road_shot rest-opened
road_check InOut "$REST"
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
road_pdf_has sale-quote 1 "SQ0001" "RS-101" "RS-102"
road_pdf_has sale-out 1 "$REST" "$ORDER" "RS-102"
road_pdf_has sale-out-list 1 "Sale Out List" "$FIRST" "$LAST" "$REST" "Road Customer"
road_pdf_has sale-order-list 1 "Sale Order List" "$ORDER"
road_reconcile
road_stage_save 1_deliveries BEFORE ORDER FIRST LAST REST STOCK
echo "PASS"
