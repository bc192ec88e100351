#!/usr/bin/env bash
# The stock totals road: on a fresh copy of the sample account holding the
# row set "stock_totals" (the account started, two materials with on-hand
# in the first two sample stocks, journal rows of today and an unchecked
# exchange page between those stocks), a user opens the on-hand totals
# over all stocks and the cross table with a column per stock, prints the
# cross table to a PDF file, opens the first stock's totals and its period
# totals, its journal for the current month through the date dialog,
# checks the exchange page and sees the moved quantities in the totals
# opened again, and previews a category report.
#
# Usage: stock_totals.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" stock_totals

STOCK_A=$(road_query "SELECT Code FROM StockWorkroom ORDER BY ID LIMIT 1")
STOCK_B=$(road_query "SELECT Code FROM StockWorkroom ORDER BY ID LIMIT 1 OFFSET 1")
NAME_A=$(road_query "SELECT Name FROM StockWorkroom ORDER BY ID LIMIT 1")
echo "stocks $STOCK_A and $STOCK_B"

# Menu &OnHand and OnHandD&tl: 0 OnHand Total, 1 the first stock. Menu
# T&ransTotal: 0 the first stock. Menu Stock&InOut: 6 Exchange, 11 the
# popup InOut Trans.
MENU_EXCHANGE=6
MENU_JOURNAL=11

# The totals over all stocks and the cross table, each with a column per
# stock.
road_menu o 0
road_wait_title "^All Stocks On-hand Total List - "
road_shot totals-all
road_menu t 0
road_wait_title "^All Stocks On-hand List - "
road_shot cross-table
road_print_pdf cross-table
road_wait_query "SELECT MateCode, Total FROM OnHandTotal WHERE MateCode LIKE 'RT-%' ORDER BY MateCode" \
  "RT-001|40
RT-002|50"

# The first stock's totals and its period totals.
road_menu o 1
road_wait_title "^$NAME_A-On-hand Total List - "
road_shot stock-totals
road_menu r 0
road_wait_title "^$NAME_A-Transaction Totals - "
road_shot trans-total

# The first stock's journal for the current month.
# F10, the menu, down to the popup, Right into it, Enter on its first stock.
xdotool key F10
xvfb_settle
xdotool key i
xvfb_settle
for ((i = 0; i < MENU_JOURNAL; i++)); do
  xdotool key Down
  sleep 0.1
done
road_keys Right Return
DIALOG=$(xvfb_wait_window 30 '^Select Date$') || fail "no date dialog"
road_shot date-dialog
# Cur Month, then Select.
xdotool mousemove --window "$DIALOG" 59 214 click 1
road_shot date-dialog-month
xdotool mousemove --window "$DIALOG" 268 214 click 1
road_wait_gone '^Select Date$'
road_wait_title "^$NAME_A-Trans - "
road_shot journal

# The exchange page checked in its list: its first row, the tool bar's
# Check, Yes to the question, OK to the result.
road_menu i "$MENU_EXCHANGE"
road_wait_title "^Stock Transfer List - "
road_click 80 110
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
xvfb_settle
xdotool key Return
xvfb_settle
xdotool key Return
road_wait_query "SELECT Checked FROM InOut WHERE Code='RT-X1'" "1"

# The totals opened again: rebuilt, with the moved quantities.
road_menu o 0
road_wait_title "^All Stocks On-hand Total List - "
road_wait_query "SELECT MateCode, Total FROM OnHandTotalAll WHERE MateCode='RT-001'" "RT-001|40"
road_shot totals-after

# A category report previewed from the period totals' context menu: its
# first item, "OnHand Product Total".
road_menu r 0
road_wait_title "^$NAME_A-Transaction Totals - "
road_open_popup 80 130 3
xvfb_settle
road_keys Down Return
road_shot category-preview

road_quit

QA=$(printf '"%s"' "${STOCK_A//\"/\"\"}")
QB=$(printf '"%s"' "${STOCK_B//\"/\"\"}")
road_expect "SELECT $QA, $QB FROM OnHandTotalAll WHERE MateCode='RT-001'" "26|14"
road_pdf_has cross-table 1 "RT-001" "RT-002" "Road gear"
echo "PASS"
