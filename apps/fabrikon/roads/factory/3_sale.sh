#!/usr/bin/env bash
# The factory road, stage 3_sale (the stages: common.sh).
# The sale road in the account the first stage typed: quote, order,
# delivery, return, return-in and the receipt AutoFill makes, each page
# checked and printed. The quote's customer lookup is left with Tab, the
# return's with a click. The account is saved for the stages after it.
source "$(dirname "$0")/common.sh"
factory_forget 3_sale
factory_start 2_goods

# The sale road. Worked by hand (BOARD's cost 12.70 a piece, its lot L1):
#   quote and order  10 BOARD at 18.45 = 184.50
#   delivery         10 BOARD out of ST-RAW: 100 - 10 = 90 on hand
#   return            2 BOARD at 18.45 = 36.90, taken back in at cost:
#                    92 on hand, 92 x 12.70 = 1,168.40
#   the customer owes 184.50 - 36.90 = 147.60, and the receipt that
#   AutoFill makes brings it to 0.00.
# sale_line <row y>: a line of BOARD, 10 or 2 of it, at 18.45: the code,
# the quantity and the price typed in their cells.
sale_line() {
  type_cell 75 "$1" BOARD
  type_cell 380 "$1" "$2"
  pick 455 "$1" 18.45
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
road_pdf_has sale-quote 1 "SQ0001" "BOARD" "184.50"
road_pdf_has sale-order 1 "SO0001" "BOARD" "184.50"
road_pdf_has sale-out 1 "SOUT0001" "SO0001" "BOARD"
road_pdf_has sale-return 1 "SR0001" "36.90"
road_pdf_has sale-return-in 1 "SRI0001" "SR0001" "BOARD"
road_pdf_has receipt 1 "GA0001" "CU-01" "147.60"
factory_save 3_sale
echo "PASS"
