#!/usr/bin/env bash
# The master data road: on a fresh copy of the sample account holding the
# row set "masterdata" (a material kept in a sample stock), a user creates a
# stock, a department and a work procedure in their lists' pages, edits the
# own company (a region added in the region combo's tree, a logo picture),
# renames the material's stock on its page, and prints the stock list and
# the own company's page to PDF files. Afterwards the account holds the new
# rows, the material carries the new stock code, and each PDF reads the new
# names.
#
# Usage: masterdata.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" masterdata

OLD_STOCK=$(road_query "SELECT StockCode FROM Mate WHERE Code='RM-001'")
[ -n "$OLD_STOCK" ] || fail "the row set holds no material in a stock"
echo "the material is kept in $OLD_STOCK"

# Menu Basic, counted from its first item: 1 User Basic Info, 5 Setup
# Stock, 6 Setup Department, 8 Setup WorkProcedure.
MENU_USER_INFO=1
MENU_STOCK=5
MENU_DEPARTMENT=6
MENU_WORK_PROCEDURE=8

road_new_record "$MENU_STOCK" "Stock List" "Stock" StockWorkroom "ST-NEW" "North Depot" stock-page
road_new_record "$MENU_DEPARTMENT" "Department List" "Department" Department "DP-NEW" "Paint Shop" \
  department-page
road_new_record "$MENU_WORK_PROCEDURE" "Work Procedure List" "Work Procedure" WorkProcedure "WP-NEW" \
  "Polishing" work-procedure-page

# The sample stock the material names, renamed on its page: the stock list
# again, its first row opened for editing.
road_menu b "$MENU_STOCK"
road_wait_title "^Stock List - "
road_shot stock-list
road_click 60 113
road_tool edit
road_wait_title "^Stock - "
road_keys Home shift+End
road_type "PS-RENAMED"
road_shot stock-rename
road_tool save
road_wait_query "SELECT StockCode FROM Mate WHERE Code='RM-001'" "PS-RENAMED"

# The stock list printed.
road_menu b "$MENU_STOCK"
road_wait_title "^Stock List - "
road_print_pdf stock-list

# The own company: a region added in the region combo's tree and chosen,
# a logo loaded from a file, the name typed; saved and printed.
convert -size 120x80 xc:orange -fill navy -draw "rectangle 30,15 90,65" "$OUT/logo.jpg" ||
  fail "no logo picture"
road_menu b "$MENU_USER_INFO"
road_wait_title "^User Basic Info - "
road_shot own-company-opened
# The combo's button drops the region tree down; the menu of its root item
# adds a child, which the Region dialog names (the name field first).
road_open_popup 387 379
road_open_popup 264 407 3
road_click 340 454
xvfb_wait_window 30 --onlyvisible '^Region$' > /dev/null || fail "no region dialog"
xvfb_settle
road_type "Road Region"
road_keys Tab
road_type "RR"
road_shot region-dialog
xdotool key Return
road_wait_query "SELECT Name FROM Region WHERE Code='RR'" "Road Region"
road_shot region-added
# The new region is the tree's selected item: with the keyboard back in
# the combo's field, Enter chooses it and closes the tree.
road_click 285 379
road_shot region-combo-focused
road_keys Return
road_shot region-chosen
# The logo picture's menu: Load From File..., then the file named.
road_open_popup 252 591 3
road_keys Down Return
xvfb_wait_window 30 --onlyvisible '^Open$' > /dev/null || fail "no file dialog for the logo"
xvfb_settle
road_type "$OUT/logo.jpg"
xdotool key Return
road_wait_gone '^Open$'
road_click 340 190
road_keys Home shift+End
road_type "Road Works Ltd"
road_shot own-company-typed
road_tool save
road_wait_query "SELECT Name FROM UserInfo WHERE Code='1'" "Road Works Ltd"
road_shot own-company
road_print_pdf own-company

road_quit

road_expect "SELECT Name FROM StockWorkroom WHERE Code='ST-NEW'" "North Depot"
road_expect "SELECT Name FROM Department WHERE Code='DP-NEW'" "Paint Shop"
road_expect "SELECT Name FROM WorkProcedure WHERE Code='WP-NEW'" "Polishing"
road_expect "SELECT StockCode FROM Mate WHERE Code='RM-001'" "PS-RENAMED"
road_expect "SELECT StockCode FROM Mate WHERE Code='RM-001'" "PS-RENAMED"
road_expect "SELECT COUNT(*) FROM StockWorkroom WHERE Code='$OLD_STOCK'" "0"
road_expect "SELECT Name, RegionCode FROM UserInfo WHERE Code='1'" "Road Works Ltd|RR"
road_expect "SELECT COUNT(*) FROM UserInfo WHERE Code='1' AND Logo IS NOT NULL" "1"
road_pdf_has stock-list 1 "North Depot" "PS-RENAMED"
road_pdf_has own-company 1 "Road Works Ltd" "Road Region"
echo "PASS"
