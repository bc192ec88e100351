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

SALES_HERE="$(dirname "${BASH_SOURCE[0]}")"
source "$SALES_HERE/../../../../scripts/xvfb-test.sh"
source "$SALES_HERE/../../../../scripts/fabrikon-road.sh"
road_stage_init "$@"

# The account each stage saves, and its admin's password (none).
SALES_ACCOUNT=RoadDB.edb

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

# The state the checks change, before the first check and at the end.
STATE_SQL="SELECT 'onhand', StockCode, MateCode, Qty FROM OnHand WHERE MateCode LIKE 'RS-1%' AND Qty<>0
UNION ALL SELECT 'mate', Code, OnSaleOrder, Total FROM Mate WHERE Code LIKE 'RS-1%'
UNION ALL SELECT 'lot', MateCode, Lot, Total FROM MateLot WHERE MateCode LIKE 'RS-1%' AND Total<>0
UNION ALL SELECT 'cust', Code, Balance, 0 FROM Cust WHERE Code='CU-101'
ORDER BY 1, 2, 3"
