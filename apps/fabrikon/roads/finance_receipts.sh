#!/usr/bin/env bash
# The receipts road: on a fresh copy of the sample account holding the row
# set "finance_receipts" (the account started, a customer owed 130 on a
# checked delivery, a supplier owed 120 on a checked purchase receipt, an
# unchecked return of each, and a second customer's advance receipt used
# up by a later receipt, both checked), a user first checks the customer's return
# (a valve, 15) and the return to the supplier (two pipes, 24), then
# types an opening receivable of 150 for the customer, who already owes
# 115 (Basic > Opening Receivables, a new page, the customer and the
# amount, saved and checked on the page): the 150 is added to what is
# owed, 265, which the customer's statement (from the customer list)
# reads row by row, 130 - 15 + 150. The user then
# enters a receipt for the customer, first typing the second customer's
# checked receipt's code over its code (refused: the code exists already,
# and the rows AutoFill writes next are the new receipt's, the checked one
# keeping its row and figures), types an amount above what is owed
# on the delivery and fills it with AutoFill (the amount stays as typed
# and a box tells what is left over for an advance receipt), types a
# figure into a line's Received Now (it goes to the new receipt), types what
# the delivery's lines are owed instead, saves it and
# checks it in the receipt list, tries there to uncheck a second
# customer's advance receipt that a later receipt has used (refused, naming
# that receipt; nothing changes), tries to uncheck the delivery the receipt
# has paid (refused, naming the receipt; nothing changes), and then pays
# the supplier the same way through the payment list; the receipt is
# printed to a PDF file. AutoFill
# asks for what the lines are owed after the returns, 115 and 96: the
# opening amount stands on no line, so afterwards the customer owes the
# 150 (265 - 115) and the supplier nothing, the account's books agree,
# and the PDF reads the amount in capital numerals.
#
# Usage: finance_receipts.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT" finance_receipts
# The account opens with the notice of the newly checked sale order the
# delivery was made from; No: not again.
road_answer "the newly checked sale order notice"

# The lists are opened from the menus with the mouse, where their items
# stand whatever other items are greyed: Sale > Gathering List and
# Purchase > Payment List (menu title, then item).
MENU_GATHERING=(170 12 221 266)
MENU_PAYMENT=(279 12 311 340)
# Basic > Opening Receivables.
MENU_REV_INITIAL=(121 12 188 425)

# Places in the page editor (the stored layout): the code field, the
# partner combo's field, the amount field and the AutoFill button; the
# list's first row; the tool bar's Check.
CODE=(320 152)
PARTNER=(310 301)
AMOUNT=(820 219)
AUTOFILL=(152 338)
# The first line's Related Page cell.
FIRST_LINE=(95 435)
FIRST_ROW=(130 109)
ROW_HEIGHT=24
CHECK_TOOL=(489 46)
UNCHECK_TOOL=(522 46)
# The opening-receivable page's first line: its customer and amount cells.
OPENING_CUSTOMER=(112 286)
OPENING_AMOUNT=(349 286)
# The customer list's first row, right of its tree, and its row menu's
# statement item.
CUST_ROW=(200 111)
STATEMENT_ITEM=(275 167)

# type_amount <amount>: the amount field's text replaced by the amount,
# left with Tab.
type_amount() {
  road_click "${AMOUNT[@]}"
  road_keys Home shift+End BackSpace
  [ -z "$1" ] || road_type "$1"
  road_keys Tab
}

# pay_partner <menu places> <list title> <page title> <table> <partner>
# <shot prefix> [amount typed first] [code another page holds]: a new page
# from the list; with a taken code, that code typed over the page's code
# and left with Tab, and the box saying it exists already read and
# answered; the partner typed into its lookup and taken with Enter; with
# an amount, that amount is typed and AutoFilled first, the box telling
# what is left over is read and answered, and the amount is cleared again;
# AutoFill, saved; the page's code is left in PAGE. With a taken code and
# an amount, the first line's Received Now is typed over after the first
# AutoFill: the figure goes to this page, and the page holding the taken
# code keeps its row and lines.
pay_partner() {
  local typed="${7:-}" taken="${8:-}"
  local places=($1)
  local taken_sql="SELECT 'page', Code, Amount, Checked FROM $4 WHERE Code='$taken'
UNION ALL SELECT 'line', MateCode, Lot, Amount FROM ${4}Dtl WHERE ${4}Code='$taken'"
  local taken_rows=""
  [ -z "$taken" ] || taken_rows=$(road_query "$taken_sql")
  road_click "${places[0]}" "${places[1]}"
  road_click "${places[2]}" "${places[3]}"
  road_wait_title "^$2 - "
  road_tool new
  road_wait_title "^$3 - "
  if [ -n "$taken" ]; then
    road_click "${CODE[@]}"
    road_keys Home shift+End
    road_type "$taken"
    road_keys Tab
    xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no word on the taken code $taken"
    road_shot "$6-code-taken"
    road_answer "the code $taken exists already"
    road_shot "$6-code-given-back"
  fi
  road_click "${PARTNER[@]}"
  road_type "$5"
  road_keys Return
  road_shot "$6-partner"
  if [ -n "$typed" ]; then
    type_amount "$typed"
    road_click "${AUTOFILL[@]}"
    xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no left-over box"
    road_shot "$6-left-over"
    road_answer "the left-over box"
    road_wait_query "SELECT Amount FROM $4 WHERE Code NOT LIKE '%-ADV-%'" "$typed"
    if [ -n "$taken" ]; then
      # Tab from the first line's Related Page stops in the line's next
      # editable cells, Material Code and Lot, and then in its Received
      # Now, right of the window's edge: the grid scrolls it into view.
      # 60 typed there and left with Tab.
      road_click "${FIRST_LINE[@]}"
      road_shot "$6-related-page"
      road_keys Tab Tab Tab
      road_shot "$6-received-now"
      road_type 60
      road_keys Tab
      road_shot "$6-received-now-typed"
      road_wait_query "SELECT MateCode, Lot, Amount FROM ${4}Dtl WHERE ${4}Code IN (SELECT Code FROM $4 WHERE Code NOT LIKE '%-ADV-%') ORDER BY ID" \
        "RM-201|P01|60
RM-202|P01|30
RM-202|P01|-15"
      road_expect "$taken_sql" "$taken_rows"
    fi
    type_amount ""
  fi
  road_click "${AUTOFILL[@]}"
  PAGE=$(road_query "SELECT Code FROM $4 WHERE Code NOT LIKE '%-ADV-%'")
  [ -n "$PAGE" ] || fail "AutoFill wrote no $4 page"
  road_shot "$6-autofill"
  road_tool save
}

# check_in_list <menu places> <list title> <table> [row]: the list again
# from its menu item (which brings the open list forward, wherever its tab
# stands), the page's row (the first unless told), the tool bar's Check with Yes, and the box telling the
# count.
check_in_list() {
  local places=($1)
  road_click "${places[0]}" "${places[1]}"
  road_click "${places[2]}" "${places[3]}"
  road_wait_title "^$2 - "
  road_click "${FIRST_ROW[0]}" $((FIRST_ROW[1] + ${4:-0} * ROW_HEIGHT))
  xdotool mousemove --window "$ROAD_WIN" "${CHECK_TOOL[@]}" click 1
  xvfb_settle
  road_keys Return
  road_wait_query "SELECT Checked FROM $3 WHERE Code='$PAGE'" "1"
  xvfb_settle
  road_keys Return
}

# check_return <menu downs> <list title> <code>: the return's list from the
# Stock&InOut menu, its first row checked with the tool bar's Check.
check_return() {
  road_menu i "$1"
  road_wait_title "^$2 - "
  road_click "${FIRST_ROW[0]}" $((FIRST_ROW[1] + ${4:-0} * ROW_HEIGHT))
  xdotool mousemove --window "$ROAD_WIN" "${CHECK_TOOL[@]}" click 1
  xvfb_settle
  road_keys Return
  road_wait_query "SELECT Checked FROM InOut WHERE Code='$3'" "1"
  xvfb_settle
  road_keys Return
}

# The returns, before any money moves: the customer owes 115 and the
# supplier is owed 96.
check_return 5 "Sale Return In List" RI-FIN-1
road_shot return-in-checked
check_return 2 "Purchase Return Out List" RO-FIN-1
road_shot return-out-checked
road_expect "SELECT Code, Balance FROM Cust WHERE Code='CU-FIN'" "CU-FIN|115"
road_expect "SELECT Code, Balance FROM Supp WHERE Code='SP-FIN'" "SP-FIN|96"

# The opening receivable, typed after trading began: a new page from its
# list, the customer taken from its lookup with Enter, 150 typed, saved,
# and checked on the page. The 150 is added to the 115 owed.
road_click "${MENU_REV_INITIAL[0]}" "${MENU_REV_INITIAL[1]}"
road_click "${MENU_REV_INITIAL[2]}" "${MENU_REV_INITIAL[3]}"
road_wait_title "^Opening Receivable List - "
road_tool new
road_wait_title "^Opening Receivables - "
road_click "${OPENING_CUSTOMER[@]}"
road_type CU-FIN
road_keys Return
road_click "${OPENING_AMOUNT[@]}"
road_type 150
road_keys Return
road_shot opening-typed
road_tool save
road_wait_query "SELECT CustCode, Balance FROM RevInitDtl" "CU-FIN|150"
OPENING=$(road_query "SELECT Code FROM RevInit")
[ -n "$OPENING" ] || fail "the opening receivable was not saved"
road_check RevInit "$OPENING"
road_shot opening-checked
road_expect "SELECT Code, Balance FROM Cust WHERE Code='CU-FIN'" "CU-FIN|265"
# The journal's opening row carries the 150, so the customer's rows add up
# to the balance.
road_expect "SELECT PageCode, InportQty, OutportQty, Balance FROM RevAccTrans WHERE CustCode='CU-FIN' ORDER BY ID" \
  "SO-FIN-1|130|0|130
RI-FIN-1|0|15|115
$OPENING|150|0|265"

# The customer's statement of this month, from the customer list's row
# menu, printed: 130 delivered, 15 returned, the opening 150, and 265 owed.
road_menu s 0
road_wait_title "^Customer List - "
road_click "${CUST_ROW[@]}"
road_click "${CUST_ROW[@]}" 3
road_click "${STATEMENT_ITEM[@]}"
road_wait_title "^Customer Receivables - "
road_shot opening-statement
road_print_pdf opening-statement

# The receipt: what the delivery's lines are owed after the return, 115.
# 200 is typed first: AutoFill fills the two open lines (115) and keeps the
# 200, telling that 85.00 is left over for an advance receipt.
# The second customer's checked receipt's code is typed over the new
# receipt's first: refused, and the rows AutoFill writes and the figure
# typed into a line's Received Now are the new receipt's; the checked
# receipt keeps its row and figures.
ADVANCE_SQL="SELECT 'page', Code, CustCode, Amount, Checked, '' FROM Gathering WHERE Code='GA-ADV-2'
UNION ALL SELECT 'line', GatheringCode, SaleOutCode, MateCode, Lot, Amount FROM GatheringDtl WHERE GatheringCode='GA-ADV-2'"
ADVANCE=$(road_query "$ADVANCE_SQL")
pay_partner "${MENU_GATHERING[*]}" "Receipt List" "Receipt" Gathering CU-FIN receipt 200 GA-ADV-2
RECEIPT="$PAGE"
[ "$RECEIPT" = GA0001 ] || fail "the receipt was saved as $RECEIPT, not under its proposed GA0001"
road_wait_query "SELECT CustCode, Amount FROM Gathering WHERE CustCode='CU-FIN'" "CU-FIN|115"
road_expect "$ADVANCE_SQL" "$ADVANCE"
road_expect "SELECT COUNT(*) FROM GatheringDtl WHERE GatheringCode='$RECEIPT' AND SaleOutCode='SO-FIN-1'" "2"
road_query "SELECT SaleOutCode, MateCode, Amount FROM GatheringDtl ORDER BY SaleOutCode, MateCode"
road_print_pdf receipt
check_in_list "${MENU_GATHERING[*]}" "Receipt List" Gathering 2
road_shot gathering-list

# The advance receipt of the second customer, which the later receipt
# (the list's second row) has used: its uncheck, answered Yes, is refused,
# naming that receipt; nothing changes.
road_click "${FIRST_ROW[@]}"
xdotool mousemove --window "$ROAD_WIN" "${UNCHECK_TOOL[@]}" click 1
road_answer "the Uncheck question of the advance receipt"
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no refusal of the used advance"
road_shot used-advance-refused
road_answer "the refusal of the used advance"
road_expect "SELECT Code, Checked FROM Gathering WHERE CustCode='CU-ADV' ORDER BY Code" "GA-ADV-1|1
GA-ADV-2|1"
road_expect "SELECT Balance, PreBalance FROM Cust WHERE Code='CU-ADV'" "0|0"

# The delivery the receipt has paid: the user tries to uncheck it from the
# Sale Out list (Stock&InOut menu). The question is answered Yes; the
# refusal names the receipt, and the delivery stays checked and paid.
PAYED_SQL="SELECT SUM(Payed) FROM InOutDtl WHERE InOutCode='SO-FIN-1'"
PAYED=$(road_query "$PAYED_SQL")
road_menu i 4
road_wait_title "^Sale Out List - "
road_click "${FIRST_ROW[@]}"
xdotool mousemove --window "$ROAD_WIN" "${UNCHECK_TOOL[@]}" click 1
road_answer "the Uncheck question"
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no refusal of the paid delivery"
road_shot paid-delivery-refused
road_answer "the refusal of the paid delivery"
road_expect "SELECT Code, Checked FROM InOut WHERE TypeCode='2' AND CustCode='CU-FIN'" "SO-FIN-1|1"
road_expect "SELECT Code, Balance FROM Cust WHERE Code='CU-FIN'" "CU-FIN|150"
road_expect "$PAYED_SQL" "$PAYED"

# The customer list shows the customer owing the opening 150.
road_menu s 0
road_wait_title "^Customer List - "
road_shot customer-list

# The payment: what the supplier is owed after the return, 96.
pay_partner "${MENU_PAYMENT[*]}" "Payment List" "Payment" Payment SP-FIN payment
road_wait_query "SELECT SuppCode, Amount FROM Payment" "SP-FIN|96"
road_query "SELECT PurcInCode, MateCode, Amount FROM PaymentDtl ORDER BY PurcInCode, MateCode"
check_in_list "${MENU_PAYMENT[*]}" "Payment List" Payment
road_shot payment-list

road_quit

road_expect "SELECT Code, Balance FROM Cust WHERE Code='CU-FIN'" "CU-FIN|150"
road_expect "SELECT Code, Balance FROM Supp WHERE Code='SP-FIN'" "SP-FIN|0"
road_expect "SELECT Checked FROM Gathering WHERE Code='$RECEIPT'" "1"
road_reconcile
road_pdf_has receipt 1 "$RECEIPT" "CU-FIN" "115.00"
# The statement: the opening row's 150, Add Total 280.00 (130 + 150),
# Subtract Total 15.00, and the balance 265.00.
road_pdf_has opening-statement 1 "CU-FIN" "$OPENING" "150.00" "280.00" "15.00" "265.00"
grep -qE "$OPENING +0\.00 +0\.00 +150\.00 +0\.00 +265\.00" "$ROAD_OUT/opening-statement.txt" ||
  fail "the statement has no opening row adding 150.00 to reach 265.00"
echo "PASS"
