#!/usr/bin/env bash
# The factory road, stage 9_month_end (the stages: common.sh).
# The last stage: the transfer and count lists printed, End Month, and
# Alt+F4 over a new customer not yet saved asks about it (Cancel stays, Yes
# saves it and ends the program). At the end every row holds what the
# stages typed, every lot's value is as worked by hand, and the books
# reconcile.
source "$(dirname "$0")/common.sh"
factory_start 8_stock

# End Month closes December 2026: the account's period is January 2027.
# First the lists of the transfer and the count, printed.
print_list exchange-list "Stock Transfer List" road_menu i "$MENU_EXCHANGE"
print_list stock-check-list "Stock Check List" road_menu i "$MENU_STOCK_CHECK"
road_pdf_has exchange-list 1 "EHG0001"
road_pdf_has stock-check-list 1 "CHK0001"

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
  xvfb_settle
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
echo "PASS"
