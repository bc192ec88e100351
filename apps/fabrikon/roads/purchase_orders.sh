#!/usr/bin/env bash
# The purchase order road: on a fresh copy of the sample account holding the
# row set "purchase-orders" (the account started, a supplier with a contact,
# two bought materials with last purchase prices), a user enters a purchase
# enquiry with two lines and a pay date typed as the field shows it after a
# click on its month, checks
# it in its list, turns it into a purchase
# order (4806) and opens the order, checks the order from its editor, stops
# it in the order list (4822) and prints it. Afterwards the account holds
# the enquiry checked, the order stopped and the materials' on-order
# quantities where they were before the check.
#
# Usage: purchase_orders.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" purchase-orders

ON_ORDER_BEFORE=$(road_query "SELECT Code, OnPurcOrder FROM Mate WHERE Code LIKE 'RM-1%' ORDER BY Code")
echo "on order before: $ON_ORDER_BEFORE"

# Menu Purchase, counted from its first enabled item (the supplier list
# is not built yet, so its item is passed over): 1 Purchase Enquiry, 2
# Purchase Order.
MENU_ENQUIRE=1
MENU_ORDER=2

road_menu u "$MENU_ENQUIRE"
road_wait_title "^Purchase Enquiry List - "
road_shot enquire-list
road_tool new
road_wait_title "^Purchase Enquiry - "
road_shot enquire-new

# The supplier typed into its lookup and taken with Enter fills the
# contacts.
road_click 790 188
road_type "SP-001"
road_keys Return
road_shot enquire-supplier
# The pay date typed in full as the field shows it after a click on its
# month part, in another month than the one it shows: it reads back as
# typed.
PAY_DATE=$(date -d "+100 days" +%Y-%m-%d)
road_click 680 658
road_type "$PAY_DATE"
road_shot enquire-pay-date
# Two lines: the material cell's lookup takes the typed code with Enter.
road_click 75 471
road_type "RM-101"
road_keys Return
road_shot enquire-line1
road_click 629 471
road_type "4"
road_keys Return
road_click 75 495
road_type "RM-102"
road_keys Return
road_click 629 495
road_type "3"
road_keys Return
road_shot enquire-lines
road_tool save
road_wait_query "SELECT MateCode, Qty FROM PurcDtl WHERE PurcCode='PQ0001' ORDER BY MateCode" \
  "RM-101|4
RM-102|3"
road_wait_query "SELECT PayDate FROM Purc WHERE Code='PQ0001'" "$PAY_DATE"
road_shot enquire-saved

# Checked in the list: the list's tab, its first row, the tool bar's Check.
road_click 205 705
road_wait_title "^Purchase Enquiry List - "
road_click 130 109
road_shot enquire-list-row
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
road_shot enquire-check
road_keys Return
road_wait_query "SELECT Checked FROM Purc WHERE Code='PQ0001'" "1"
# The count of checked pages, told in a box.
xvfb_settle
road_keys Return

# 4806 from the row's popup: "->Transmit to Purchase Order", then Yes to
# open the made order.
road_open_popup 130 109 3
road_shot enquire-popup
road_click 250 333
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no question after the transmit"
road_shot enquire-transmit-question
road_keys Return
road_wait_title "^Purchase Order - "
ORDER=$(road_query "SELECT Code FROM Purc WHERE TypeCode='1'")
[ -n "$ORDER" ] || fail "no purchase order was made"
echo "the order is $ORDER"
road_shot order-opened

# Checked from the editor; the materials are then on order.
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
road_shot order-check
road_keys Return
road_wait_query "SELECT Checked FROM Purc WHERE Code='$ORDER'" "1"
road_wait_query "SELECT Code, OnPurcOrder FROM Mate WHERE Code LIKE 'RM-1%' ORDER BY Code" \
  "RM-101|4
RM-102|3"
road_shot order-checked

# The order printed from its editor.
road_print_pdf purchase-order

# Stopped in the order list: its tab, the row, the popup's "Stop Execute".
road_click 517 705
road_wait_title "^Purchase Order List - "
road_click 130 109
road_open_popup 130 109 3
road_shot order-popup
road_click 250 389
road_wait_query "SELECT Checked FROM Purc WHERE Code='$ORDER'" "-1"
road_shot order-list-stopped

road_quit

road_expect "SELECT TypeCode, Checked FROM Purc WHERE Code='PQ0001'" "0|1"
road_expect "SELECT TypeCode, Checked FROM Purc WHERE Code='$ORDER'" "1|-1"
road_expect "SELECT MateCode, Qty FROM PurcDtl WHERE PurcCode='$ORDER' ORDER BY MateCode" \
  "RM-101|4
RM-102|3"
road_expect "SELECT Code, OnPurcOrder FROM Mate WHERE Code LIKE 'RM-1%' ORDER BY Code" \
  "$ON_ORDER_BEFORE"
road_pdf_has purchase-order 1 "$ORDER" "RM-101" "RM-102"
echo "PASS"
