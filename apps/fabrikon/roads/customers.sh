#!/usr/bin/env bash
# The customers road: on a fresh copy of the sample account with the system
# started (row set "customers", so the Sale menu is offered), a user enters
# a customer on a new customer page (type and region picked in their trees,
# two contacts and one action), finds it in the customer list with the
# contact first by name, lists the action through Sale > CustAction, and
# prints the list and the page to PDF files. Afterwards the account holds the
# customer with its contacts and action, and the PDFs read the names.
#
# Usage: customers.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" customers

# Menu Sale, counted from its first item: 0 Customer, 1 CustAction.
MENU_CUSTOMER=0
MENU_CUST_ACTION=1

# Grid cells: the centres of the first four columns, and of the first two
# rows, in the page's tab area.
COL=(85 160 235 310)
ROW=(500 524)

# grid_row <row> <text...>: types the texts into the row's cells from the
# first column on (an empty text skips a cell); Enter ends each edit.
grid_row() {
  local row="${ROW[$1]}" col=0 text
  shift
  for text in "$@"; do
    if [ -n "$text" ]; then
      road_click "${COL[$col]}" "$row"
      road_type "$text"
      road_keys Return
    fi
    col=$((col + 1))
  done
}

# A new customer from the customer list: code and name, its type and
# region picked in their trees.
road_menu s "$MENU_CUSTOMER"
road_wait_title "^Customer List - "
road_tool new
road_wait_title "^Customer - "
road_type "CU-ROAD"
road_click 265 174
road_type "Road Customer Co"
road_click 340 338
road_click 256 389 1 2
road_click 340 370
road_click 272 445 1 2
road_shot customer-picked
# Two contacts; Li Na comes first by name.
grid_row 0 "Zhang Wei" "" "555-0101"
grid_row 1 "Li Na" "" "555-0202"
road_shot customer-contacts
# One action on the action tab.
road_click 284 445
grid_row 0 "Li Na" "admin" "" "Road visit"
road_shot customer-action
road_tool save
road_wait_query "SELECT Name, TypeCode, RegionCode FROM Cust WHERE Code='CU-ROAD'" \
  "Road Customer Co|1|hk"
road_click 70 445
road_shot customer-page

# The customer list shows the new customer with Li Na, the first contact by
# name; printed.
road_menu s "$MENU_CUSTOMER"
road_wait_title "^Customer List - "
road_shot customer-list
road_print_pdf customer-list

# Sale > CustAction lists the action.
road_menu s "$MENU_CUST_ACTION"
road_wait_title "^Customer Actions - "
road_shot cust-action-list
road_print_pdf cust-action-list

# A new supplier from the supplier list (menu Basic, item 9).
road_menu b 9
road_wait_title "^Supplier List - "
road_tool new
road_wait_title "^Supplier - "
road_type "SU-ROAD"
road_click 245 174
road_type "Road Supplies Ltd"
COL=(82 157 232 307)
ROW=(498 522)
grid_row 0 "Wang Fang" "" "555-0303"
road_shot supplier-contact
road_tool save
road_wait_query "SELECT Name, ContactName FROM Supp WHERE Code='SU-ROAD'" "Road Supplies Ltd|Wang Fang"
# The purchase history tab is there and empty.
road_click 140 450
road_shot supplier-purchase-history
road_print_pdf supplier-page
road_menu b 9
road_wait_title "^Supplier List - "
road_print_pdf supplier-list

# The customer's code renamed on its page, opened from the list's first
# row; the page printed.
road_menu s "$MENU_CUSTOMER"
road_wait_title "^Customer List - "
road_click 60 113
road_tool edit
road_wait_title "^Customer - "
road_keys Home shift+End
road_type "CU-RENAMED"
road_shot customer-rename
road_tool save
road_wait_query "SELECT COUNT(*) FROM CustContact WHERE CustCode='CU-RENAMED'" "2"
road_print_pdf customer-page

road_quit

road_expect "SELECT ContactName FROM CustContact WHERE CustCode='CU-RENAMED' ORDER BY ContactName" \
  "Li Na
Zhang Wei"
road_expect "SELECT CustContact, ActionTitle FROM CustAction WHERE CustCode='CU-RENAMED'" \
  "Li Na|Road visit"
road_expect "SELECT COUNT(*) FROM Cust WHERE Code='CU-ROAD'" "0"
road_expect "SELECT Name, ContactName FROM Cust WHERE Code='CU-RENAMED'" "Road Customer Co|Li Na"
road_expect "SELECT ContactName FROM SuppContact WHERE SuppCode='SU-ROAD'" "Wang Fang"
road_pdf_has customer-list 1 "CU-ROAD" "Road Customer Co" "Li Na"
road_pdf_has cust-action-list 1 "CU-ROAD" "Li Na" "Road visit"
road_pdf_has supplier-list 1 "SU-ROAD" "Road Supplies Ltd" "Wang Fang"
road_pdf_has supplier-page 1 "SU-ROAD" "Road Supplies Ltd"
road_pdf_has customer-page 1 "CU-RENAMED" "Road Customer Co"
echo "PASS"
