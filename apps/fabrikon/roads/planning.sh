#!/usr/bin/env bash
# The planning road: on a fresh copy of the sample account holding the row
# set "planning" (the account started, a made product whose bill of
# materials holds two bought components with their main stock and last
# supplier, that supplier, a checked sale order of the product with its
# product request), a user opens the product request tree (its "Auto Gen
# Produce Plan" greyed: no order chosen), enters a produce plan of the
# product, saves it and lets the material list be rebuilt, sees both
# components on the material tab, checks the plan from the editor, opens
# the material request list, generates the purchase order from it and
# finds it in the purchase order list, and prints the plan to a PDF file.
# The plan then becomes its produce order, checked, and the purchase
# generation, run twice more, finds nothing more to buy. The purchase order
# is checked; then the two sale orders, which share both components, are
# planned one after the other from the sale order list's Product Request
# List and the tree's Generate Production Plans, each plan checked, the
# generation run and its purchase order checked; run once more it buys
# nothing. Afterwards the account holds the three plans checked, the first
# plan's material rows, the components' needed quantities and the three
# purchase orders.
#
# Usage: planning.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" planning

# Menu Plan: 0 Product Request Tree, 1 Produce Plan List, 2 Produce Plan
# Dtl List, 3 Material Request List, 4 Auto Gen Purchase Order.
MENU_TREE=0
MENU_PLANS=1
MENU_REQUESTS=3
MENU_GEN_PURC=4

# The request tree of every order: the order's product; the popup's
# command is greyed.
road_menu l "$MENU_TREE"
road_wait_title "^Product Request Tree - "
road_shot request-tree
road_open_popup 120 111 3
road_shot request-tree-menu
xdotool key Escape
xvfb_settle

# A new plan with a line of 5 of the product; Save and Yes to the
# material question.
road_menu l "$MENU_PLANS"
road_wait_title "^Produce Plan List - "
road_tool new
road_wait_title "^Produce Plan - "
road_shot plan-new

# type_cell <x> <y> <text>: a grid cell clicked, the text typed, Enter.
type_cell() {
  road_click "$1" "$2"
  road_type "$3"
  road_keys Return
}

# Places are in the main window's client area (the screenshots show them
# 19 pixels lower, under the title bar).
# The planned quantity stands right of the visible columns: the grid's
# scroll bar arrow moves them one column left.
type_cell 619 286 "PL-P1"
road_click 989 641
type_cell 917 286 "5"
road_shot plan-line
road_tool save
road_shot plan-question
xdotool key Return
PLAN=$(road_query "SELECT Code FROM PO")
echo "plan $PLAN"
road_wait_query "SELECT MateCode || '/' || Qty FROM PODtl" "PL-P1/5.0"
road_wait_query "SELECT MateCode || '/' || Total FROM POMate ORDER BY MateCode" "PL-M1/5.0
PL-M2/15.0"
# The material tab lists both components.
road_click 236 228
road_shot plan-materials

# Check from the editor.
xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
road_shot plan-check-question
xdotool key Return
road_shot plan-checked
road_wait_query "SELECT Checked FROM PO WHERE Code='$PLAN'" "1"

# The material requests of the checked plan: both components, all to buy.
# From the plan list's tab: a page editor keeps the main window's low
# command ids for its own fields.
road_click 360 705
road_wait_title "^Produce Plan List - "
road_menu l "$MENU_REQUESTS"
road_wait_title "^Material Request List - "
road_wait_query "SELECT POCode || '/' || MateCode || '/' || NeedToAdd FROM MateRequest ORDER BY MateCode" \
  "$PLAN/PL-M1/5.0
$PLAN/PL-M2/15.0"
road_shot material-requests

# Auto Gen Purchase Order: the count, then Yes to opening the made order.
road_click 360 705
road_wait_title "^Produce Plan List - "
road_menu l "$MENU_GEN_PURC"
road_shot purchase-result
xdotool key Return
road_shot purchase-question
xdotool key Return
road_wait_title "^Purchase Order"
PURC=$(road_query "SELECT Code FROM Purc WHERE POCode='$PLAN'")
echo "purchase order $PURC"
road_shot purchase-order

# The made order in the purchase order list.
road_click 800 705
road_wait_title "^Purchase Order List - "
road_keys F5
road_shot purchase-order-list

# The plan printed from its editor.
road_click 493 705
road_wait_title "^Produce Plan - "
road_print_pdf produce-plan

# The plan becomes its produce order from the plan list's right-click
# menu (its second item), in the first workroom, saved and checked. Then
# Auto Gen Purchase Order twice: the purchase made for the plan still
# counts for its materials while it is open, so nothing more is bought
# (each time the notice says so).
WORKROOM=$(road_query "SELECT Code FROM Department ORDER BY Code LIMIT 1")
road_click 360 705
road_wait_title "^Produce Plan List - "
road_click 130 109
road_open_popup 200 111 3
road_click 300 $((109 + 225 + 28))
road_answer "after the transmit from the plan list"
road_wait_title "^Produce Order - "
road_click 810 227
road_keys Home shift+End
road_type "$WORKROOM"
road_keys Return
road_tool save
ORDER=$(road_query "SELECT Code FROM ProduceOrder WHERE POCode='$PLAN'")
echo "produce order $ORDER"
[ -n "$ORDER" ] || fail "the plan made no produce order"
road_check ProduceOrder "$ORDER"
road_shot produce-order
PURCHASES=$(road_query "SELECT COUNT(*) FROM Purc")
for run in 1 2; do
  road_menu l "$MENU_GEN_PURC"
  road_answer "after purchase generation $run"
  road_shot "purchase-again-$run"
  road_expect "SELECT COUNT(*) FROM Purc" "$PURCHASES"
done
road_wait_query "SELECT COUNT(*) FROM MateRequest WHERE NeedToAdd>0" "0"
# The material request list opened before shows the needs as they are now.
road_click 636 705
road_wait_title "^Material Request List - "
road_shot material-requests-after

# The purchase order checked from its list's first row; the count told in
# a box.
road_click 800 705
road_wait_title "^Purchase Order List - "
road_click 130 109
road_check Purc "$PURC"
road_answer "the count of checked pages"

# plan_sale_order <row y> <order> [recalculate]: the sale order's row in
# the sale order list, the popup's Product Request List (Yes to calculating
# an order calculated before), the tree's Generate Production Plans on the
# order's product, Yes to opening the plan, which is checked; its code in
# NEW_PLAN.
MENU_SALE_ORDERS=3
plan_sale_order() {
  local before
  before=$(road_query "SELECT COUNT(*) FROM PO")
  road_menu s "$MENU_SALE_ORDERS"
  road_wait_title "^Sale Order List - "
  road_click 200 "$1"
  road_open_popup 200 "$1" 3
  road_shot "sale-order-popup-$2"
  road_click 270 $(("$1" + 308))
  [ -n "${3:-}" ] && road_answer "to calculate $2 again" y
  road_wait_title "^Product Request Tree - "
  road_shot "request-tree-$2"
  road_open_popup 120 111 3
  road_click 232 139
  road_answer "with the count of plans for $2"
  road_answer "to open the plan of $2"
  road_wait_title "^Produce Plan - "
  road_wait_query "SELECT COUNT(*) FROM PO" "$((before + 1))"
  NEW_PLAN=$(road_query "SELECT POCode FROM PODtl WHERE SaleCode='$2'")
  echo "plan $NEW_PLAN for $2"
  road_check PO "$NEW_PLAN"
}

# generate_and_check <plan>: Auto Gen Purchase Order, Yes to opening the
# made order, which is the plan's and is checked; its code in NEW_PURC.
generate_and_check() {
  road_menu l "$MENU_GEN_PURC"
  road_answer "with the count of purchase orders for $1"
  road_answer "to open the purchase order of $1"
  road_wait_title "^Purchase Order - "
  NEW_PURC=$(road_query "SELECT Code FROM Purc WHERE POCode='$1'")
  echo "purchase order $NEW_PURC for $1"
  road_shot "purchase-order-$1"
  road_check Purc "$NEW_PURC"
}

# Worked by hand: the first plan's produce order still takes 5 PL-M1 and
# 15 PL-M2, which its checked purchase order brings; nothing is on hand.
# PL-S1 (5 pumps) needs 5 PL-M1 and 15 PL-M2, all bought at 2: 40.00.
plan_sale_order 111 PL-S1 recalculate
PLAN1="$NEW_PLAN"
generate_and_check "$PLAN1"
PURC1="$NEW_PURC"
road_expect "SELECT MateCode || '/' || Qty FROM PurcDtl WHERE PurcCode='$PURC1' ORDER BY MateCode" \
  "PL-M1/5.0
PL-M2/15.0"
road_expect "SELECT Total FROM Purc WHERE Code='$PURC1'" "40"
# PL-S2 (3 pumps) needs 3 PL-M1 and 9 PL-M2; what PL-S1's order brings is
# its plan's: all bought, 24.00.
plan_sale_order 135 PL-S2
PLAN2="$NEW_PLAN"
generate_and_check "$PLAN2"
PURC2="$NEW_PURC"
road_expect "SELECT MateCode || '/' || Qty FROM PurcDtl WHERE PurcCode='$PURC2' ORDER BY MateCode" \
  "PL-M1/3.0
PL-M2/9.0"
road_expect "SELECT Total FROM Purc WHERE Code='$PURC2'" "24"
# 5 + 5 + 3 = 13 PL-M1 are needed against 5 + 5 + 3 on order, and 15 +
# 15 + 9 = 39 PL-M2 against 15 + 15 + 9: the generation buys nothing, and
# the material request list, opened anew, proposes nothing.
PURCHASES=$(road_query "SELECT COUNT(*) FROM Purc")
road_menu l "$MENU_GEN_PURC"
road_answer "after the generation with everything bought"
road_shot purchase-nothing-left
road_expect "SELECT COUNT(*) FROM Purc" "$PURCHASES"
road_menu l "$MENU_REQUESTS"
road_wait_title "^Material Request List - "
road_wait_query "SELECT POCode || '/' || MateCode || '/' || NeedToAdd FROM MateRequest ORDER BY POCode, MateCode" \
  "$PLAN1/PL-M1/0.0
$PLAN1/PL-M2/0.0
$PLAN2/PL-M1/0.0
$PLAN2/PL-M2/0.0"
road_shot material-requests-nothing-left

road_quit

road_expect "SELECT Checked FROM PO WHERE Code='$PLAN'" "1"
road_expect "SELECT MateCode || '/' || Total FROM POMate WHERE POCode='$PLAN' ORDER BY MateCode" \
  "PL-M1/5.0
PL-M2/15.0"
road_expect "SELECT Code || '/' || OnNeedQty FROM Mate WHERE Code IN ('PL-M1', 'PL-M2') ORDER BY Code" \
  "PL-M1/13.0
PL-M2/39.0"
road_expect "SELECT SuppCode || '/' || TypeCode FROM Purc WHERE POCode='$PLAN'" "PL-SU1/1"
road_expect "SELECT MateCode || '/' || Qty FROM PurcDtl WHERE PurcCode='$PURC' ORDER BY MateCode" \
  "PL-M1/5.0
PL-M2/15.0"
road_expect "SELECT Code || '/' || Checked FROM PO ORDER BY Code" "$PLAN/1
$PLAN1/1
$PLAN2/1"
road_expect "SELECT Code || '/' || Checked FROM Purc ORDER BY Code" "$PURC/1
$PURC1/1
$PURC2/1"
road_pdf_has produce-plan 1 "$PLAN" "PL-P1"
road_reconcile
echo "PASS"
