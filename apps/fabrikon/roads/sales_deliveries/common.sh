#!/usr/bin/env bash
# The shared part of the stages of the sales road from quote to return-in
# (sourced by each). On a fresh copy of the sample account holding the row
# set "sales" (the account started in the current month, a customer, two
# materials of different main stocks), with the options SaleOut_To_Sale and
# SaleRetIn_To_SaleRet on, the stages run one after another, each on a copy
# of the account the stage before saved (ctest's fixtures order them):
#
#   1_deliveries  a user turns a checked quote of two lines into a sale
#                 order (4800) and checks it in its list. The order list's
#                 4810 makes the delivery pages on the two stocks and opens
#                 the last one; its quantity is lowered and it is checked
#                 there, the other is checked from the delivery list. The
#                 order stays checked with one line open; 4810 again
#                 delivers the rest, and the order is finished.
#   2_returns     a sale return for part of the goods is checked and taken
#                 in by 4809; a second return, typed first above what was
#                 delivered (the check asks, and No leaves it unchecked), is
#                 corrected, checked and taken in by a return-in page
#                 entered by hand, picking the return copies its lines.
#   3_unchecks    a quick sale is checked, and the customer list shows the
#                 customer's balance. Then every page is unchecked in
#                 reverse order, from its list and its editor by turns, and
#                 the account is back where it was before the first check.
#
# Each stage ends with the books reconciled. Every page and list is printed
# to PDF. The pages' codes and the state before the first check pass from
# stage to stage in the saved folder.
#
# Usage: <stage>.sh <fabrikon> <fab_road_account> <work folder> <saved accounts folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
SAVED="$4"
SALES_HERE="$(dirname "${BASH_SOURCE[0]}")"
source "$SALES_HERE/../../../../scripts/xvfb-test.sh"
source "$SALES_HERE/../../../../scripts/fabrikon-road.sh"
road_require

# sales_start <stage>: the program on a copy of the account the stage
# saved (admin, empty password), and the codes it noted.
sales_start() {
  road_start_saved "$PROGRAM" "$TOOL" "$OUT" "$SAVED/$1/RoadDB.edb" ""
  source "$SAVED/$1/codes.sh" || fail "no codes noted by $1"
}

# sales_forget <stage>: what this stage saved in an earlier run is gone
# before it starts.
sales_forget() {
  rm -rf "${SAVED:?}/$1"
}

# sales_save <stage> <variable...>: the program ended with Alt+F4 (status
# 0); the account and the variables kept for the stage after it.
sales_save() {
  local stage="$1" name
  shift
  road_quit
  mkdir -p "$SAVED/$stage"
  for name in "$@"; do
    printf '%s=%q\n' "$name" "${!name}"
  done > "$SAVED/$stage/codes.sh"
  cp "$ROAD_ACCOUNT" "$SAVED/$stage/RoadDB.edb.part" || fail "the account was not saved after $stage"
  mv "$SAVED/$stage/RoadDB.edb.part" "$SAVED/$stage/RoadDB.edb"
}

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
UNION ALL SELECT 'mate', Code, OnSaleOrder, Total FROM Mate WHERE Code LIKE 'RS-1%'
UNION ALL SELECT 'lot', MateCode, Lot, Total FROM MateLot WHERE MateCode LIKE 'RS-1%' AND Total<>0
UNION ALL SELECT 'cust', Code, Balance, 0 FROM Cust WHERE Code='CU-101'
ORDER BY 1, 2, 3"
