#!/usr/bin/env bash
# The sale due-lists road: on a fresh copy of the sample account holding
# the row sets "sales" and "sales-due" (the account started, a customer,
# three materials with sale prices, N = 2 days for the recent list), a user
# enters a sale order for the customer with three lines whose ship dates
# are picked in the line grid's date picker: yesterday, today and
# tomorrow. The order is checked from its editor. The overdue, today and
# recent lists each show their line, and the list of all lines all three.
# The three reminder switches are turned on in the system parameters
# (166); the account is opened again and the three lists open themselves,
# in that order. Each due list is printed to PDF. The order's delivery
# pages are made from the order list (4810) and checked in the delivery
# list; on Refresh the lines leave the three due lists, which are printed
# again. The business tree (44008) shows the order with its deliveries;
# Alt+X closes it. Afterwards the account holds the order finished, its
# lines delivered with their ship dates, and the switches on.
#
# Usage: sales_due_lists.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" sales sales-due

YESTERDAY=$(date -d yesterday +%Y-%m-%d)
TODAY=$(date +%Y-%m-%d)
TOMORROW=$(date -d tomorrow +%Y-%m-%d)

# Menu Sale, from Customer: 3 Sale Order, 6 Sale Out State (Outdate,
# Today, Recent, All Sale Out List), 9 Business Tree. Menu Basic: 2 Setup
# System Parameter. Menu File: 3 Open Account.
MENU_ORDER=3
MENU_OUT_STATE=6
MENU_TREE=9
MENU_PARAMETERS=2
MENU_OPEN_ACCOUNT=3
# Places: the order editor's customer field; the line grid's columns
# (material, quantity, ship date) and its first three rows; the tool bar's
# Check; a list's first row and the order list's row menu item
# "->Transmit to Sale Out"; the system parameters' Sale tab, its three
# reminder switches (overdue, next days, today) and Save; the tabs of the
# three lists the reminders open, after the main page.
CUSTOMER=(300 190)
COL_MATE=75
COL_QTY=380
COL_SHIP=725
ROWS=(473 497 521)
CHECK_TOOL=(489 46)
SALE_TAB=(273 175)
SWITCHES=(226 259 291)
SWITCH_X=146
SAVE_PARAMETERS=(741 620)
FIRST_ROW=(200 109)
REFRESH_TOOL=(321 46)
SALE_OUT_LIST_TAB=(791 704)
# Inside the first column (never narrower than 40 px), clear of its edge.
PAGE_X=45
PAGE_ROWS=(110 134)
TO_SALE_OUT=(299 332)
OUTDATE_TAB=(204 704)
TODAY_TAB=(367 704)
RECENT_TAB=(525 704)

# out_state_list <downs>: Sale > Sale Out State, that many items down from
# the first, and Enter.
out_state_list() {
  local i
  xdotool key F10
  xvfb_settle
  xdotool key s
  xvfb_settle
  for ((i = 0; i < MENU_OUT_STATE; i++)); do
    xdotool key Down
    sleep 0.1
  done
  xdotool key Right
  xvfb_settle
  for ((i = 0; i < $1; i++)); do
    xdotool key Down
    sleep 0.1
  done
  xdotool key Return
  xvfb_settle
}

# order_line <row> <material> <qty> <keys...>: the material typed into its
# lookup and taken with Enter, the quantity, then the ship date's calendar
# (F4, which opens on today) moved by the keys and taken with Enter.
order_line() {
  local y="${ROWS[$1]}"
  road_click "$COL_MATE" "$y"
  road_type "$2"
  road_keys Return
  road_click "$COL_QTY" "$y"
  road_type "$3"
  road_keys Return
  road_click "$COL_SHIP" "$y"
  shift 3
  road_keys F4 "$@" Return
}

# The order: the customer picked in its lookup, three lines due yesterday,
# today and tomorrow, saved and checked from the editor.
road_menu s "$MENU_ORDER"
road_wait_title "^Sale Order List - "
road_tool new
road_wait_title "^Sale Order - "
road_click "${CUSTOMER[@]}"
road_type "CU-101"
road_keys Return
order_line 0 RS-101 4 Left
order_line 1 RS-102 3
order_line 2 RS-103 2 Right
road_shot order-lines
road_tool save
ORDER=$(road_query "SELECT Code FROM Sale WHERE TypeCode='1'")
[ -n "$ORDER" ] || fail "the order was not saved"
echo "the order is $ORDER"
road_wait_query "SELECT MateCode, Qty, ShipDate FROM SaleDtl WHERE SaleCode='$ORDER' ORDER BY MateCode" \
  "RS-101|4|$YESTERDAY
RS-102|3|$TODAY
RS-103|2|$TOMORROW"
xdotool mousemove --window "$ROAD_WIN" "${CHECK_TOOL[@]}" click 1
xvfb_settle
road_keys Return
road_wait_query "SELECT Checked FROM Sale WHERE Code='$ORDER'" "1"
road_shot order-checked

# The four lists from the order list's tab (a page editor takes the
# commands 100 to 500 as its field commands, the all-lines list's 154
# among them).
road_menu s "$MENU_ORDER"
road_wait_title "^Sale Order List - "
out_state_list 0
road_wait_title "^Overdue Sale Out List - "
road_shot outdate-list
out_state_list 1
road_wait_title "^Today Sale Out List - "
road_shot today-list
out_state_list 2
road_wait_title "^2 days Sale Out List - "
road_shot recent-list
out_state_list 3
road_wait_title "^Sale Order Lines - "
road_shot all-lines-list
road_print_pdf all-lines-list

# The reminder switches on in the system parameters, saved.
road_menu b "$MENU_PARAMETERS"
xvfb_wait_window 30 '^Setup System Parameter$' > /dev/null || fail "no system parameters"
xvfb_settle
road_click "${SALE_TAB[@]}"
for y in "${SWITCHES[@]}"; do
  road_click "$SWITCH_X" "$y"
done
road_shot parameters-switches
road_click "${SAVE_PARAMETERS[@]}"
road_wait_gone '^Setup System Parameter$'
road_expect "SELECT SaleOut_OutDate, SaleOut_Today, SaleOut_Recent FROM UserInfo" "1|1|1"

# The account opened again: the three lists open themselves, the recent
# one last and active; the warning of newly checked orders is answered.
road_menu f "$MENU_OPEN_ACCOUNT"
xvfb_wait_window 30 '^Open Account$' > /dev/null || fail "no account dialog"
xvfb_settle
road_keys Return
road_wait_title "^2 days Sale Out List - "
if xvfb_wait_window 10 --onlyvisible '^Fabrikon$' > /dev/null 2>&1; then
  road_shot checked-warning
  road_keys Return
fi
road_shot reminders-at-open

# Each list the reminders opened, printed from its tab.
road_print_pdf recent-list
road_click "${TODAY_TAB[@]}"
road_wait_title "^Today Sale Out List - "
road_print_pdf today-list
road_click "${OUTDATE_TAB[@]}"
road_wait_title "^Overdue Sale Out List - "
road_print_pdf outdate-list

# The order's delivery pages (4810 from the order list's row menu, one
# page per stock), made with Yes to the question.
road_menu s "$MENU_ORDER"
road_wait_title "^Sale Order List - "
road_click "${FIRST_ROW[@]}"
road_click "${FIRST_ROW[@]}" 3
road_shot order-list-popup
road_click "${TO_SALE_OUT[@]}"
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no question after the transmit"
xvfb_settle
road_keys Return
road_wait_query "SELECT COUNT(*) FROM InOut WHERE TypeCode='2' AND PageCode='$ORDER'" "2"
road_wait_title "^Sale Out - "
road_shot sale-out-opened

# Each delivery page checked in the delivery list: its row, the tool bar's
# Check, Yes, and the count told in a box.
road_click "${SALE_OUT_LIST_TAB[@]}"
road_wait_title "^Sale Out List - "
for y in "${PAGE_ROWS[@]}"; do
  road_click "$PAGE_X" "$y"
  xdotool mousemove --window "$ROAD_WIN" "${CHECK_TOOL[@]}" click 1
  xvfb_settle
  road_keys Return
  xvfb_settle
  road_keys Return
done
road_wait_query "SELECT COUNT(*) FROM InOut WHERE TypeCode='2' AND Checked=1" "2"
road_expect "SELECT MateCode, PostedQty FROM SaleDtl WHERE SaleCode='$ORDER' ORDER BY MateCode" \
  "RS-101|4
RS-102|3
RS-103|2"
road_shot deliveries-checked

# The lines leave the three due lists on Refresh; each printed again.
for list in "OUTDATE:^Overdue Sale Out List - :outdate-after" "TODAY:^Today Sale Out List - :today-after" \
  "RECENT:^2 days Sale Out List - :recent-after"; do
  IFS=: read -r tab title name <<< "$list"
  tab_place="${tab}_TAB[@]"
  road_click "${!tab_place}"
  road_wait_title "$title"
  xdotool mousemove --window "$ROAD_WIN" "${REFRESH_TOOL[@]}" click 1
  road_shot "$name"
  road_print_pdf "$name"
done

# The business tree: the order with its delivery pages.
road_menu s "$MENU_TREE"
road_wait_title "^Business Tree - "
road_shot business-tree
# Alt+X closes it.
road_keys alt+x
for ((i = 0; i < 50; i++)); do
  [[ "$(xdotool getwindowname "$ROAD_WIN")" =~ ^Business\ Tree ]] || break
  sleep 0.2
done
[[ "$(xdotool getwindowname "$ROAD_WIN")" =~ ^Business\ Tree ]] && fail "Alt+X left the business tree open"

road_quit

# Delivered in full, the order is finished.
road_expect "SELECT Code, Checked FROM Sale" "$ORDER|2"
road_pdf_has outdate-list 1 "Overdue Sale Out List" "$ORDER" "RS-101" "$YESTERDAY"
road_pdf_has today-list 1 "Today Sale Out List" "$ORDER" "RS-102" "$TODAY"
road_pdf_has recent-list 1 "X days Sale Out List" "$ORDER" "RS-103" "$TOMORROW"
road_pdf_has all-lines-list 1 "Sale Order Lines" "RS-101" "RS-102" "RS-103"
road_pdf_has outdate-after 1 "Overdue Sale Out List"
road_pdf_has today-after 1 "Today Sale Out List"
road_pdf_has recent-after 1 "X days Sale Out List"
for name in outdate-after today-after recent-after; do
  ! grep -qF -- "RS-10" "$OUT/$name.txt" || fail "$name.pdf still lists a line"
done
# Each due list holds its own line only.
for pair in outdate-list:RS-102 outdate-list:RS-103 today-list:RS-101 today-list:RS-103 \
  recent-list:RS-101 recent-list:RS-102; do
  ! grep -qF -- "${pair#*:}" "$OUT/${pair%%:*}.txt" || fail "${pair%%:*}.pdf lists ${pair#*:}"
done
echo "PASS"
