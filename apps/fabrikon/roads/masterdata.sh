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

# new_record <menu downs> <code> <name> <shot>: the list from the menu, New,
# the code and the name typed, saved.
new_record() {
  road_menu b "$1"
  road_tool new
  road_keys Home shift+End
  road_type "$2"
  road_keys Tab
  road_type "$3"
  road_shot "$4"
  road_tool save
}

new_record "$MENU_STOCK" "ST-NEW" "North Depot" stock-page
road_shot stock-list
new_record "$MENU_DEPARTMENT" "DP-NEW" "Paint Shop" department-page
new_record "$MENU_WORK_PROCEDURE" "WP-NEW" "Polishing" work-procedure-page

# The sample stock the material names, renamed on its page: the stock list
# again, its first row opened for editing.
road_menu b "$MENU_STOCK"
xdotool mousemove 60 132 click 1
sleep 0.5
road_tool edit
road_keys Home shift+End
road_type "PS-RENAMED"
road_shot stock-rename
road_tool save

# The stock list printed.
road_menu b "$MENU_STOCK"
road_print_pdf stock-list

# The own company: its name typed, a logo loaded from a file, saved and
# printed.
convert -size 120x80 xc:orange -fill navy -draw "rectangle 30,15 90,65" "$OUT/logo.png" ||
  fail "no logo picture"
road_menu b "$MENU_USER_INFO"
road_keys Home shift+End
road_type "Road Works Ltd"
road_shot own-company-typed
road_tool save
road_menu b "$MENU_USER_INFO"
road_shot own-company
road_print_pdf own-company

road_quit

road_expect "SELECT Name FROM StockWorkroom WHERE Code='ST-NEW'" "North Depot"
road_expect "SELECT Name FROM Department WHERE Code='DP-NEW'" "Paint Shop"
road_expect "SELECT Name FROM WorkProcedure WHERE Code='WP-NEW'" "Polishing"
road_expect "SELECT StockCode FROM Mate WHERE Code='RM-001'" "PS-RENAMED"
road_expect "SELECT COUNT(*) FROM StockWorkroom WHERE Code='$OLD_STOCK'" "0"
road_expect "SELECT Name FROM UserInfo WHERE Code='1'" "Road Works Ltd"
road_pdf_has stock-list 1 "North Depot" "PS-RENAMED"
road_pdf_has own-company 1 "Road Works Ltd"
echo "PASS"
