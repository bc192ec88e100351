#!/usr/bin/env bash
# The statements road: on a fresh copy of the sample account holding the
# row set "finance_statements" (the account started, a customer owing 130
# on a checked delivery due yesterday, the overdue-receivables reminder
# on), logging in as admin opens the overdue receivable list with the
# delivery's lines. A user enters a receipt for the customer, fills it
# with AutoFill, saves it and checks it in the receipt list; the overdue
# list, refreshed, no longer shows the delivery. The customer list's
# statement item opens this month's statement with the receipt; Cur Year
# changes the dates and Query recomputes; the statement is printed to a
# PDF file through the print dialog. A second customer's statement of this
# year brings forward the delivery dated last year, though it was entered
# after the one of today.
#
# Usage: finance_statements.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" finance_statements

# Places: Sale > Gathering List (menu title, then item); in the receipt
# editor (the stored layout) the partner combo's field and the AutoFill
# button; a list's first row; the tool bar's Check and Refresh.
MENU_GATHERING=(170 12 221 266)
PARTNER=(310 301)
AUTOFILL=(152 338)
FIRST_ROW=(130 109)
CHECK_TOOL=(489 46)
REFRESH_TOOL=(321 46)
# The customer list's first row, right of its tree.
CUST_ROW=(200 111)
ROW_HEIGHT=24
# Its row menu's statement item, below Setup Grid and its separator.
STATEMENT_ITEM=(275 167)
# The statement's Cur Year and Query buttons (the stored layout).
CUR_YEAR=(275 226)
QUERY=(397 226)
# The tab of the list the reminder opened (the first after the main page).
OVERDUE_TAB=(210 705)

# The reminder at login: the overdue receivables.
road_wait_title "^Overdue Receivable List - "
road_shot overdue-at-login

# The receipt: the delivery's two lines fill it, 130 in all.
road_click "${MENU_GATHERING[0]}" "${MENU_GATHERING[1]}"
road_click "${MENU_GATHERING[2]}" "${MENU_GATHERING[3]}"
road_wait_title "^Receipt List - "
road_tool new
road_wait_title "^Receipt - "
road_click "${PARTNER[@]}"
road_type CU-STM
road_keys Return
road_click "${AUTOFILL[@]}"
RECEIPT=$(road_query "SELECT Code FROM Gathering")
[ -n "$RECEIPT" ] || fail "AutoFill wrote no receipt"
road_wait_query "SELECT SaleOutCode, MateCode, Amount FROM GatheringDtl ORDER BY MateCode" \
  "SO-STM-1|RM-301|100
SO-STM-1|RM-302|30"
road_shot receipt-autofill
road_tool save

# Checked from the receipt list: its tab, its first row, Check with Yes,
# and the box telling the count.
road_menu n 0
road_wait_title "^Receipt List - "
road_click "${FIRST_ROW[@]}"
xdotool mousemove --window "$ROAD_WIN" "${CHECK_TOOL[@]}" click 1
xvfb_settle
road_keys Return
road_wait_query "SELECT Checked FROM Gathering WHERE Code='$RECEIPT'" "1"
xvfb_settle
road_keys Return
road_expect "SELECT Payed FROM InOutDtl WHERE InOutCode='SO-STM-1' ORDER BY MateCode" "100
30"

# The overdue list's tab again, refreshed from the tool bar: the delivery
# is gone.
road_click "${OVERDUE_TAB[@]}"
road_wait_title "^Overdue Receivable List - "
road_click "${REFRESH_TOOL[@]}"
road_shot overdue-after-receipt

# The customer list's statement item (the first of the list's own items).
road_menu s 0
road_wait_title "^Customer List - "
road_click "${CUST_ROW[@]}"
road_click "${CUST_ROW[@]}" 3
road_shot customer-menu
road_click "${STATEMENT_ITEM[@]}"
road_wait_title "^Customer Receivables - "
road_shot statement-opened

# Cur Year changes the dates, Query recomputes; then the statement is
# printed.
road_click "${CUR_YEAR[@]}"
road_click "${QUERY[@]}"
road_shot statement-after-query
road_print_pdf statement

# The second customer's statement of this year: its delivery of last year,
# entered after the one of today, is brought forward.
road_menu s 0
road_wait_title "^Customer List - "
road_click "${CUST_ROW[0]}" $((CUST_ROW[1] + ROW_HEIGHT))
road_shot back-dated-customer-list
road_click "${CUST_ROW[0]}" $((CUST_ROW[1] + ROW_HEIGHT)) 3
road_shot back-dated-customer-menu
road_click "${STATEMENT_ITEM[0]}" $((STATEMENT_ITEM[1] + ROW_HEIGHT))
road_wait_title "^Customer Receivables - "
road_click "${CUR_YEAR[@]}"
road_click "${QUERY[@]}"
road_shot back-dated-statement
road_print_pdf back-dated-statement

road_quit

road_expect "SELECT Checked FROM Gathering WHERE Code='$RECEIPT'" "1"
road_expect "SELECT Code, Balance FROM Cust WHERE Code='CU-STM'" "CU-STM|0"
road_expect "SELECT PageCode, InportQty, OutportQty, Balance FROM RevAccTrans WHERE CustCode='CU-STM' ORDER BY ID" \
  "SO-STM-1|130|0|130
$RECEIPT|0|130|0"
road_pdf_has statement 1 "CU-STM" "130.00"
# Brought forward 80.00, 50.00 added, 130.00 at the end.
road_pdf_has back-dated-statement 1 "CU-TBK" "SO-TBK-1" "80.00" "50.00" "130.00"
road_reconcile
echo "PASS"
