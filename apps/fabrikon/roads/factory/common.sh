#!/usr/bin/env bash
# The shared part of the factory road's stages (sourced by each). The
# factory road sets a factory up from an empty account through the windows
# alone and walks it through a month: its stages run one after another where
# each needs what the one before typed, and side by side where they do not.
# The first stage creates the account and types it; each later stage starts
# the program on a copy of the account an earlier stage of the same run
# saved, as a user opens yesterday's account, and saves its own for the
# stages after it (ctest's fixtures order them):
#
#   1_account     the new account, an employee, stocks, a department, work
#                 procedures, a supplier and a customer
#   2_goods       (from 1_account) materials with a bill and a routing,
#                 opening stock, the system started
#   3_sale        (from 2_goods) quote, order, delivery, return, receipt
#   4_purchase    (from 3_sale) order, receipt, payment
#   5_plan        (from 4_purchase) plan, the purchase orders of its
#                 material request and for scrap, received
#   6_production  (from 5_plan) produce order, issue, both steps, Add
#                 Material, finished goods
#   7_outsourcing (from 6_production) the outside firm, its semi-product,
#                 outsourcing order, issue and receipt
#   8_stock       (from 7_outsourcing) a transfer and a count
#   9_month_end   (from 8_stock) their lists printed, End Month, Alt+F4
#                 over an unsaved customer, every row as typed
#   lists_sale    (from 3_sale) the master-data and sale lists printed
#   production_stop (from 5_plan) a produce order stopped with its
#                 material out, the material returned to stock
#   outsourcing_steps (from 7_outsourcing) an outsourced product with a
#                 two-step routing received in two batches
#   lists_goods   (from 7_outsourcing) the purchase, production and
#                 outsourcing lists, suppliers and materials printed
#   production_mixed (from 7_outsourcing) the table's assembly sent
#                 out between two steps in house: a produce order's
#                 issue drawn on two lots of its boards, its cut made in
#                 house, its outsourcing order made from the assembly's
#                 step and checked from its list, its receipt typed by
#                 hand, the finishing step's transfer generated, both
#                 orders finished
#   production_batches (from 7_outsourcing) a second batch of tables
#                 beside the first in its lot, its last received on a
#                 receipt typed by hand; an order stopped after a price
#                 change, its material returned
#
# Each stage's figures are those worked by hand in the comments of the
# stage that made them, and each stage that checks pages ends with the
# books reconciled.
#
# Usage: <stage>.sh <fabrikon> <fab_road_account> <work folder> <saved accounts folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

FACTORY_HERE="$(dirname "${BASH_SOURCE[0]}")"
source "$FACTORY_HERE/../../../../scripts/xvfb-test.sh"
source "$FACTORY_HERE/../../../../scripts/fabrikon-road.sh"
road_stage_init "$@"

# The account's admin password, typed when the first stage created it.
FACTORY_PASSWORD="road-1"

# factory_start <stage>: the program on a copy of the account the stage
# saved, logged in as admin.
factory_start() {
  road_stage_start "$1" Factory.edb "$FACTORY_PASSWORD"
}

# factory_forget <stage>, factory_save <stage>: see road_stage_forget and
# road_stage_save.
factory_forget() {
  road_stage_forget "$1"
}
factory_save() {
  road_stage_save "$1"
}

# Menu Basic, counted from its first item: 5 Setup Stock, 6 Setup
# Department, 7 Setup Empl Allowment, 8 Setup WorkProcedure, 9 Supplier, 10 Material, 11 Customer,
# 12 OnHand Initial, 15 Start the system.
MENU_STOCK=5
MENU_DEPARTMENT=6
MENU_EMPLOYEE=7
MENU_WORK_PROCEDURE=8
MENU_SUPPLIER=9
MENU_MATERIAL=10
MENU_CUSTOMER=11
MENU_ONHAND_INITIAL=12
MENU_START=15

# field <x> <y> <text>: a field of a page clicked, its text replaced.
field() {
  road_click "$1" "$2"
  road_keys Home shift+End
  road_type "$3"
}

# pick <x> <y> <code>: a lookup's text replaced by the code; Enter takes
# the row the typing found.
pick() {
  field "$1" "$2" "$3"
  road_keys Return
}

# pick_tab <x> <y> <code>: the same, the lookup left with Tab instead: the
# typed code is taken all the same. (A lookup left with a click is typed
# with field and left by the click of the step after it.)
pick_tab() {
  field "$1" "$2" "$3"
  road_keys Tab
}

# type_cell <x> <y> <text>: a grid cell clicked, the text typed, Enter.
type_cell() {
  road_click "$1" "$2"
  road_type "$3"
  road_keys Return
}

# add_material_page <code> <lot> <qty>: a new Add Material page from the
# Produce menu, the raw store, the workroom and the order PT0001 picked by
# their codes, one line of the code, lot and quantity typed; not saved.
add_material_page() {
  road_menu_at d $ADD_MATERIAL_ITEM
  road_wait_title "^Add Material List - "
  road_tool new
  road_wait_title "^Add Material - "
  xvfb_settle
  pick_tab 250 195 ST-RAW
  pick_tab 515 195 DP-MK
  pick_tab 815 195 PT0001
  type_cell 160 286 "$1"
  type_cell 425 286 "$2"
  type_cell 630 286 "$3"
}

# click_item <menu x> <menu y> <item x> <item y>: a menu's title clicked,
# then its item.
click_item() {
  road_click "$1" "$2"
  road_click "$3" "$4"
}

# new_page <menu letter> <downs> <title>: see road_new_page.
new_page() {
  road_new_page "$@"
}

# transmit_from_list <menu letter> <downs> <list title> <page title> [row]
# [item]: the list's row (1 unless told), the transmit item of its
# right-click menu (the first below the column commands unless told, 2 for
# the second), Yes to the question; the page made opens. The item is
# clicked where the menu shows it: a menu opened low on the screen opens
# higher, so that all of it shows.
transmit_from_list() {
  local y=$((109 + 24 * (${5:-1} - 1))) before menu top
  road_menu "$1" "$2"
  road_wait_title "^$3 - "
  road_click 130 "$y"
  before=$(xdotool search --onlyvisible --pid "$APP_PID" 2> /dev/null)
  road_open_popup 200 $((y + 2)) 3
  for menu in $(xdotool search --onlyvisible --pid "$APP_PID" 2> /dev/null); do
    [[ $'\n'"$before"$'\n' == *$'\n'"$menu"$'\n'* ]] && continue
    top=$(xdotool getwindowgeometry --shell "$menu" | sed -n 's/^Y=//p')
  done
  [ -n "$top" ] || fail "no menu found on the row of $3"
  xdotool mousemove 300 $((top + 222 + 28 * (${6:-1} - 1))) click 1
  xvfb_settle
  road_answer "after the transmit from $3"
  road_wait_title "^$4 - "
}

# Menu Sale, counted from its first item: 2 Sale Quote, 3 Sale Order,
# 5 Sale Return; its Gathering List is clicked (menu title, then item).
MENU_QUOTE=2
MENU_ORDER=3
MENU_RETURN=5
MENU_GATHERING=(170 12 221 266)
# Menu Purchase, counted from its first item: 2 Purchase Order; its
# Payment List is clicked.
MENU_PURCHASE_ORDER=2
MENU_PAYMENT=(279 12 311 340)
# Menu Plan, counted from its first item: 1 Produce Plan List, 3 Material
# Request List, 4 Auto Gen Purchase Order. The Produce menu's items are
# clicked at their places on the screen.
MENU_PLANS=1
MENU_REQUESTS=3
MENU_GEN_PURC=4
PRODUCE_ORDER_ITEM="790 62"
TAKE_MATERIAL_ITEM="786 155"
ADD_MATERIAL_ITEM="786 183"
RETURN_MATERIAL_ITEM="786 211"
PRODUCE_IN_ITEM="778 267"
# The Produce menu's outsourcing items are clicked at their places on the
# screen.
EXT_ORDER_ITEM="803 360"
EXT_ISSUE_ITEM="827 416"
EXT_IN_ITEM="789 472"
# The outsourcing list's right-click menu: Generate Outsourcing Material
# Issue and ->Transmit to Outsourced In (screen places).
ITEM_EXT_ISSUE="259 355"
ITEM_EXT_IN="234 383"

# Menu Stock&InOut, counted from its first item: 1 Purchase In, 4 Sale
# Out, 5 Sale Return In, 6 Exchange, 7 Stock Check; menu Basic: 17 End
# Month.
MENU_PURCHASE_IN=1
MENU_SALE_OUT=4
MENU_SALE_RETURN_IN=5
MENU_EXCHANGE=6
MENU_STOCK_CHECK=7
MENU_END_MONTH=17

# produce_order_list: the produce order list from the Produce menu, its
# first row chosen.
produce_order_list() {
  road_menu_at d $PRODUCE_ORDER_ITEM
  road_wait_title "^Produce Order List - "
  road_click 88 111
}
# The produce order list's right-click menu (screen places): Generate
# 'Take Material', and Stop Execute below its own separator.
ITEM_TAKE_MATERIAL="192 386"
ITEM_STOP="132 419"
# produce_order_command <item x> <item y>: the produce order list, its first
# row's right-click menu, the item.
produce_order_command() {
  produce_order_list
  road_open_popup 88 111 3
  xdotool mousemove "$1" "$2" click 1
  xvfb_settle
}
# generate_take_material: Generate 'Take Material' for the first order, the
# count told, Yes to open the page made.
generate_take_material() {
  produce_order_command $ITEM_TAKE_MATERIAL
  road_answer "with the count of take-material pages"
  road_answer "to open the take-material page"
  road_wait_title "^Take Material - "
}
# ext_order_command <item x> <item y>: the outsourcing order list from the
# Produce menu, its first row's right-click menu, the item.
ext_order_command() {
  road_menu_at d $EXT_ORDER_ITEM
  road_wait_title "^Outsourcing Order List - "
  road_click 130 111
  road_open_popup 130 113 3
  xdotool mousemove "$1" "$2" click 1
  xvfb_settle
}

# print_list <name> <title> <command...>: the command brings the list up;
# refreshed and printed.
print_list() {
  local name="$1" title="$2"
  shift 2
  "$@"
  road_wait_title "^$title - "
  road_keys F5
  xvfb_settle
  road_print_pdf "$name"
}

# ext_row_command <row> <item x> <item y>: the outsourcing order list from
# the Produce menu, the row's right-click menu, the item (its place given
# for the first row; the menu opens one row lower for each row down).
ext_row_command() {
  local down=$((24 * ($1 - 1)))
  road_menu_at d $EXT_ORDER_ITEM
  road_wait_title "^Outsourcing Order List - "
  road_click 130 $((111 + down))
  road_open_popup 130 $((113 + down)) 3
  xdotool mousemove "$2" $(($3 + down)) click 1
  xvfb_settle
}
# goods_store_onhand <name>: the goods store's on-hand list from the On
# Hand menu (its second stock), refreshed, printed to <name>.pdf.
goods_store_onhand() {
  road_menu t 2
  road_wait_title "^Goods Store-On-hand List - "
  road_keys F5
  road_shot "$1"
  road_print_pdf "$1"
}

# A produce order's progress tab, its first three steps' rows (window
# places), and the items of a row's right-click menu (screen places; the
# menu's items are 28 apart, its separators 9).
WP_TAB="330 265"
WP_ROW_1="610 325"
WP_ROW_2="610 349"
WP_ROW_3="610 373"
ITEM_WP_SEND="680 565"
ITEM_WP_EXT_PRODUCE="680 593"
ITEM_WP_TAKE_WP_PROD="680 630"
ITEM_WP_FINISH="680 686"
ITEM_WP_TO_PRODUCE_IN="680 714"

# order_row_command <row> <item x> <item y>: the produce order list, the
# row's right-click menu, the item (its place given for the first row).
order_row_command() {
  local down=$((24 * ($1 - 1)))
  road_menu_at d $PRODUCE_ORDER_ITEM
  road_wait_title "^Produce Order List - "
  road_click 88 $((111 + down))
  road_open_popup 88 $((111 + down)) 3
  xdotool mousemove "$2" $(($3 + down)) click 1
  xvfb_settle
}
# order_take_material <row>: Generate 'Take Material' for the order of
# the list's row, the count told, Yes to open the page made.
order_take_material() {
  order_row_command "$1" $ITEM_TAKE_MATERIAL
  road_answer "with the count of take-material pages"
  road_answer "to open the take-material page"
  road_wait_title "^Take Material - "
}
# order_wp <row>: the produce order of the list's row in its editor, on
# its progress tab.
order_wp() {
  road_menu_at d $PRODUCE_ORDER_ITEM
  road_wait_title "^Produce Order List - "
  road_click 88 $((111 + 24 * ($1 - 1)))
  road_tool edit
  road_wait_title "^Produce Order - "
  road_click $WP_TAB
}
# order_wp_command <row x> <row y> <item x> <item y>: a step's row, the
# item of its right-click menu.
order_wp_command() {
  road_click "$1" "$2" 3
  xdotool mousemove "$3" "$4" click 1
  xvfb_settle
}
# order_send <row x> <row y> <qty>: Send To Produce with that quantity to
# produce at the step, saved.
order_send() {
  order_wp_command "$1" "$2" $ITEM_WP_SEND
  xvfb_wait_window 30 --onlyvisible '^Send To Produce$' > /dev/null || fail "no send-to-produce dialog"
  xvfb_settle
  xdotool mousemove 515 309 click 1
  road_keys Home shift+End
  road_type "$3"
  xdotool key Return
  xvfb_settle
  xdotool key Escape
  road_wait_gone '^Send To Produce$'
}
# order_send_proposed <row x> <row y> <order> <wp> <qty>: Send To Produce
# saved with the quantity the dialog proposes; the step's quantity to
# produce becomes qty.
order_send_proposed() {
  order_wp_command "$1" "$2" $ITEM_WP_SEND
  xvfb_wait_window 30 --onlyvisible '^Send To Produce$' > /dev/null || fail "no send-to-produce dialog"
  xvfb_settle
  xdotool key Return
  xvfb_settle
  xdotool key Escape
  road_wait_gone '^Send To Produce$'
  road_wait_query "SELECT ToProduceQty FROM ProduceFinishDtl WHERE ProduceOrderCode='$3'
    AND WP='$4'" "$5"
}
# order_finish <row x> <row y> <order> <wp> <finished>: the finish check
# shows the rest sent as good this time; saved, closed: the step has
# finished that many in all.
order_finish() {
  order_wp_command "$1" "$2" $ITEM_WP_FINISH
  xvfb_wait_window 30 --onlyvisible '^Procedure Finish Check$' > /dev/null ||
    fail "no finish-check dialog"
  xvfb_settle
  xdotool key Return
  road_wait_query "SELECT FinishedGood FROM ProduceFinishDtl WHERE ProduceOrderCode='$3'
    AND WP='$4'" "$5"
  xvfb_settle
  xdotool key Return
  xvfb_settle
  xdotool key Escape
  road_wait_gone '^Procedure Finish Check$'
}
# order_made_page <row x> <row y> <item x> <item y> <title>: a page
# generated from the step's row: the count told, Yes to open it.
order_made_page() {
  order_wp_command "$1" "$2" "$3" "$4"
  road_answer "after the command on the step"
  road_answer "to open the made page"
  road_wait_title "^$5 - "
}
