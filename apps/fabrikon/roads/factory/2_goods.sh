#!/usr/bin/env bash
# The factory road, stage 2_goods (the stages: common.sh).
# In the account the first stage typed: two bought materials and a made
# product (codes, names, units, main stocks, a sale price with cents) with
# its bill of materials and two-step routing, the opening stock of the two
# bought materials entered on the opening-stock page and checked there
# (Check is greyed until the page is saved), and the system started.
# Lookups are left with Enter, with Tab (a material's type and main
# supplier) or not at all before the save (a main supplier), and take the
# typed code each way. The account is saved for the stages after it.
#
# Worked by hand (opening stock in ST-RAW, lot L1; BOARD typed on two
# pages, 60 and 40, which add up):
#   BOARD  100 pcs at 12.70 = 1,270.00
#   SCREW  500 pcs at  0.35 =   175.00
#   TABLE  nothing yet
source "$(dirname "$0")/common.sh"
factory_forget 2_goods
factory_start 1_account

# material <code> <name> <stock> <leave>: the material page's code, name,
# unit, main stock and main supplier typed; the quantity and price decimals
# are left at what a new material starts with (its table's defaults, 2 and
# 2). The supplier's lookup is left with Enter, with Tab, or not at all
# before the save ("enter", "tab", "save").
material() {
  field 160 138 "$1"
  field 620 138 "$2"
  field 150 175 "pcs"
  pick 612 178 "$3"
  case "$4" in
    enter) pick 885 178 "SU-01" ;;
    tab) pick_tab 885 178 "SU-01" ;;
    save) field 885 178 "SU-01" ;;
  esac
}
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
road_tool new
road_wait_title "^Material - "
material BOARD "Oak board" ST-RAW tab
road_shot material-board
road_tool save
road_wait_query "SELECT Name FROM Mate WHERE Code='BOARD'" "Oak board"
road_expect "SELECT QtyDot, PriceDot FROM Mate WHERE Code='BOARD'" "2|2"
road_tool new
xvfb_settle
material SCREW "Wood screw" ST-RAW save
road_tool save
road_wait_query "SELECT Name FROM Mate WHERE Code='SCREW'" "Wood screw"
# The made product: its type 1 Prod typed into the type lookup and left
# with Tab first (a type chosen after the code would generate a code of its
# own), then the rest,
# the sale price with cents and its source SelfMake (the second item of the
# Source list). Its bill of materials on the BOM tab: 4 BOARD cut at WP-CUT
# and 16 SCREW put in at WP-ASM (BomTotal 4 x 1 + 16 x 1 = 20.00: before
# the opening stock both stand at the price a new material starts with, 1);
# its routing on the WPList tab: WP-CUT then WP-ASM, both in DP-MK.
# Each cell's text is replaced; a lookup cell takes its typed code on
# Enter (a second Enter moves on) or on Tab.
road_tool new
xvfb_settle
pick_tab 420 139 1
material TABLE "Oak table" ST-FG enter
field 960 210 "150.25"
road_open_popup 448 278
road_keys Down Return
road_shot material-table
road_click 511 327
road_click 90 374
road_type WP-CUT
road_keys Return Return
road_type BOARD
road_keys Return Return
road_type 4
road_keys Return
road_click 90 398
road_type WP-ASM
road_keys Return Return
road_type SCREW
road_keys Tab
road_type 16
road_keys Return
road_click 314 422
road_shot material-table-bom
road_click 452 327
pick 90 374 WP-CUT
pick 240 374 DP-MK
pick 390 374 0.5
pick 90 398 WP-ASM
pick 240 398 DP-MK
pick 390 398 1.25
road_click 465 422
road_shot material-table-routing
road_tool save
road_wait_query "SELECT Name FROM Mate WHERE Code='TABLE'" "Oak table"

# new_opening_page: a new opening-stock page from its list, its stock the
# raw store.
new_opening_page() {
  road_menu b "$MENU_ONHAND_INITIAL"
  road_wait_title "^Opening Stock List - "
  road_tool new
  road_wait_title "^Opening Stock - "
  pick 730 191 ST-RAW
}
# opening_line <row y> <code> <qty> <price>: a line of lot L1.
opening_line() {
  type_cell 80 "$1" "$2"
  type_cell 374 "$1" L1
  type_cell 577 "$1" "$3"
  type_cell 726 "$1" "$4"
}

# The opening stock of the two bought materials in the raw store: Check is
# greyed until the page is saved, then checked from the page itself.
new_opening_page
opening_line 288 BOARD 60 12.70
opening_line 312 SCREW 500 0.35
road_shot onhand-typed
# Check on the unsaved page does nothing.
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
xvfb_settle
road_expect "SELECT COUNT(*) FROM InOut" "0"
xvfb_wait_window 1 --onlyvisible '^Fabrikon$' > /dev/null && fail "Check ran on an unsaved page"
road_tool save
road_wait_query "SELECT MateCode, Lot, Qty, Price FROM InOutDtl ORDER BY MateCode" "BOARD|L1|60|12.7
SCREW|L1|500|0.35"
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
xvfb_settle
road_keys Return
road_wait_query "SELECT Checked FROM InOut WHERE TypeCode=2048" "1"
road_shot onhand-checked
road_print_pdf onhand-initial
# The other 40 boards of the lot on a second page: they add to the 60, and
# the lot stays at 12.70 a board.
new_opening_page
opening_line 288 BOARD 40 12.70
road_tool save
road_wait_query "SELECT COUNT(*) FROM InOut WHERE TypeCode=2048" "2"
PAGE2=$(road_query "SELECT i.Code FROM InOut i JOIN InOutDtl d ON d.InOutCode=i.Code
  WHERE i.TypeCode=2048 AND d.Qty=40")
[ -n "$PAGE2" ] || fail "the second opening stock page was not saved"
road_check InOut "$PAGE2"
road_shot onhand-second-page
road_expect "SELECT StockCode, Lot, Qty FROM OnHand WHERE MateCode='BOARD'" "ST-RAW|L1|100"
road_expect "SELECT Price, Total FROM MateLot WHERE MateCode='BOARD'" "12.7|1270"

# Start the system.
road_start_system "$MENU_START"
road_shot started
road_reconcile
road_pdf_has onhand-initial 1 "BOARD" "SCREW"
factory_save 2_goods
echo "PASS"
