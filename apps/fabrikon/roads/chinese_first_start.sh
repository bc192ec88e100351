#!/usr/bin/env bash
# The first start of a Chinese user: Fabrikon started in Simplified Chinese
# (the user's locale) on a fresh user folder, without an account on its
# command line. The tip of the day and the account dialog speak Chinese,
# the sample account the user gets is the Chinese one (its stocks and
# templates in Chinese), the system is started, the sale order list is
# printed to PDF with Chinese headings and exported to a workbook whose
# amounts are number cells adding up to the list's total and whose states
# are words, and the report centre says what New
# does and starts the designer on a new template; the designer speaks
# Chinese too (its About box, opened from its Help menu, is titled in
# Chinese). Two templates made with New in a row are both listed, each with
# its own content, and one saved with Save As under its own name. Create
# New Account on the open account's own file is refused and the account
# keeps its data. Both programs end normally.
#
# Usage: chinese_first_start.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require

# Menu Basic, counted from its first item: 15 Start the system. Menu
# Sale: 3 Sale Order. Menu Finance: 4 the report centre.
MENU_START=15
MENU_ORDER=3
MENU_REPORT_CENTRE=4

# wait_named <seconds> <pattern>: the id of the first shown window whose
# name matches the extended regular expression, waiting up to the seconds.
# Windows named in Chinese are found by their names as xdotool reads them:
# its own name search does not match them.
wait_named() {
  local i id name
  for ((i = 0; i <= $1 * 5; i++)); do
    for id in $(xdotool search --onlyvisible --name '.' 2> /dev/null); do
      name=$(xdotool getwindowname "$id" 2> /dev/null) || continue
      if [[ "$name" =~ $2 ]]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.2
  done
  return 1
}

# gone_named <pattern>: waits up to 30 s until no shown window's name
# matches.
gone_named() {
  local i
  for ((i = 0; i < 150; i++)); do
    wait_named 0 "$1" > /dev/null || return 0
    sleep 0.2
  done
  fail "the window $1 is still open"
}

rm -rf "$OUT"
mkdir -p "$OUT"
FAIL_LOGS=("$OUT/fabrikon.out")
ROAD_OUT="$OUT"
ROAD_TOOL="$TOOL"
xvfb_start "$OUT"
xvfb_start_wm "$OUT"
export CUPS_SERVER="$OUT/no-cups.sock"
export LANG=zh_CN.UTF-8 LC_ALL= LC_MESSAGES=
"$PROGRAM" > "$OUT/fabrikon.out" 2>&1 &
APP_PID=$!
ROAD_WIN=$(xvfb_wait_window 60 'Mirolan$') || fail "no main window"
wait_named 60 '^每日提示$' > /dev/null || fail "no tip of the day in Chinese"
road_shot tip
xdotool key Escape
wait_named 60 '^打开账套$' > /dev/null || fail "no account dialog in Chinese"
road_shot account-dialog
xdotool key Return
road_wait_title '^主页 - .*SampleDB.edb - admin - Mirolan$'
road_shot main-page

# The user's copy is the Chinese sample.
ROAD_ACCOUNT="$FABRIKON_USER_DIR/SampleDB.edb"
road_expect "SELECT COUNT(*) FROM StockWorkroom WHERE Code='成品仓'" "1"
road_expect "SELECT COUNT(*) FROM _vqys_ReportTemplateList WHERE Title='Sale Order'" "1"

road_start_system "$MENU_START"
# Two orders of a Chinese customer, for the list printed and exported.
"$TOOL" "$ROAD_ACCOUNT" chinese-orders || fail "the orders were not written"
road_menu s "$MENU_ORDER"
road_wait_title '^销售订单列表 - '
road_shot sale-order-list

# Printed through the Chinese print dialog into a PDF.
road_tool print
dialog=$(wait_named 30 '^打印$') || fail "no print dialog in Chinese"
xvfb_settle
xdotool mousemove --window "$dialog" 415 140 click 1
xvfb_settle
road_keys Home shift+End
road_type "$OUT/sale-order-list.pdf"
road_shot print-dialog
xdotool key Return
for ((i = 0; i < 150; i++)); do
  [ -s "$OUT/sale-order-list.pdf" ] && ! wait_named 0 '^打印$' > /dev/null && break
  sleep 0.2
done
road_pdf_has sale-order-list 1 "销售订单" "编号"
if grep -qE "Sale Order|Code|Customer|Made By" "$OUT/sale-order-list.txt"; then
  fail "the Chinese sale order list prints English: $(grep -E 'Sale Order|Code|Customer|Made By' "$OUT/sale-order-list.txt")"
fi

# Exported to a workbook from the list's right-click menu (its grid part
# ends with Export, Import, a separator, Show Image and SQL: End, then three
# up), through the Chinese save dialog. The amounts are number cells with
# two decimals that add up to the orders' total, and every state is a word.
road_click 130 109
road_open_popup 200 111 3
road_keys End Up Up Up Return
dialog=$(wait_named 30 '^另存为$') || fail "no save dialog in Chinese"
xvfb_settle
road_keys Home shift+End
road_type "$OUT/sale-orders.xlsx"
road_shot export-dialog
xdotool key Return
gone_named '^另存为$'
box=$(wait_named 30 '^Fabrikon$') || fail "no notice of the workbook saved"
road_shot export-saved
# "Saved" is a notice (Enter); "open it now?" a question, answered No.
xdotool key n
xvfb_settle
wait_named 0 '^Fabrikon$' > /dev/null && xdotool key Return
[ -s "$OUT/sale-orders.xlsx" ] || fail "no workbook written"
TOTAL=$(road_query "SELECT SUM(Total) FROM Sale WHERE TypeCode=1")
/usr/bin/python3 - "$OUT/sale-orders.xlsx" "$TOTAL" << 'PY' || fail "the workbook's figures are not the list's"
import sys, openpyxl
rows = list(openpyxl.load_workbook(sys.argv[1])["Sheet1"].iter_rows())
head = [c.value for c in rows[0]]
sub, state = head.index("小计"), head.index("当前状态")
cells = [r[sub] for r in rows[1:]]
assert cells, "no rows"
for c in cells:
    assert isinstance(c.value, (int, float)) and c.number_format == "#,##0.00", (c.value, c.number_format)
for r in rows[1:]:
    assert r[state].value in ("待审核", "已审核", "已完成", "已中止"), r[state].value
total = "%.2f" % sum(c.value for c in cells)
assert total == "%.2f" % float(sys.argv[2]), (total, sys.argv[2])
print("workbook: %d orders, total %s" % (len(cells), total))
PY

# The report centre: empty, it says what New does; New starts the designer,
# which speaks the language of the program that started it. Meanwhile the
# main window says why it takes no input.
road_menu n "$MENU_REPORT_CENTRE"
road_wait_title '^扩展报表中心 - '
road_shot report-centre
road_tool new
# The designer's caption names it in Chinese, with the new template.
DESIGNER=$(wait_named 120 '^Brimot 报表设计器 - \[新报表\.rpt\]$') ||
  fail "the designer did not start, or not in Chinese"
road_shot designer
xdotool windowminimize --sync "$DESIGNER" 2> /dev/null
road_shot main-window-waits
xdotool windowactivate --sync "$DESIGNER" 2> /dev/null
xvfb_settle
xdotool key F10
xvfb_settle
xdotool key h
road_shot designer-help-menu
xdotool key a
wait_named 30 '^关于 Tablovex$' > /dev/null || fail "the designer's About box is not titled in Chinese"
road_shot designer-about
xdotool key Escape
xvfb_settle

# wait_file <path>: waits up to 30 s for the designer to write the file.
wait_file() {
  local i
  for ((i = 0; i < 150; i++)); do
    [ -s "$1" ] && return 0
    sleep 0.2
  done
  return 1
}
# Saved under the proposed name, in the per-user template folder, and
# closed: listed.
xdotool key ctrl+s
for ((i = 0; i < 150; i++)); do
  FIRST_FILE=$(find "$FABRIKON_USER_DIR" -name '新报表.rpt' -size +0 2> /dev/null | head -1)
  [ -n "$FIRST_FILE" ] && break
  sleep 0.2
done
[ -n "$FIRST_FILE" ] || fail "the designer did not save 新报表.rpt"
TEMPLATES=$(dirname "$FIRST_FILE")
xdotool key alt+F4
gone_named '报表设计器'
road_wait_title '^扩展报表中心 - '
# The program stores the template once the designer has ended, which is
# a moment after its window has gone.
road_wait_query "SELECT COUNT(*) FROM _vqys_CustomReportList WHERE Title='新报表'" "1"
FIRST=$(road_query "SELECT LENGTH(LayOut) FROM _vqys_CustomReportList WHERE Title='新报表'")

# New again: a name of its own, never the first template's. A text box
# makes it a template of its own; saved, then saved as mats too.
road_tool new
DESIGNER=$(wait_named 120 '^Brimot 报表设计器 - \[新报表1\.rpt\]$') ||
  fail "the second New did not propose a name of its own"
xvfb_settle
xdotool windowactivate --sync "$DESIGNER" 2> /dev/null
xdotool mousemove 14 187 click 1
xvfb_settle
xdotool mousemove 300 320 click 1
road_shot designer-text-box
xdotool key ctrl+s
wait_file "$TEMPLATES/新报表1.rpt" || fail "the designer did not save 新报表1.rpt"
xdotool key F10
xvfb_settle
xdotool key f
xvfb_settle
xdotool key a
dialog=$(wait_named 30 '^另存为$') || fail "no Save As dialog in the designer"
xvfb_settle
xdotool key ctrl+a
road_type "$TEMPLATES/mats.rpt"
road_shot designer-save-as
xdotool key Return
wait_file "$TEMPLATES/mats.rpt" || fail "the designer did not save mats.rpt"
wait_named 30 '^Brimot 报表设计器 - \[mats\.rpt\]$' > /dev/null || fail "the designer is not on mats.rpt"
xdotool key alt+F4
gone_named '报表设计器'
road_wait_title '^扩展报表中心 - '
road_shot report-centre-three
# Each template under its own name; the first kept its own content.
road_wait_query "SELECT Title FROM _vqys_CustomReportList ORDER BY Title" "mats
新报表
新报表1"
road_expect "SELECT LENGTH(LayOut) FROM _vqys_CustomReportList WHERE Title='新报表'" "$FIRST"
road_expect "SELECT COUNT(*) FROM _vqys_CustomReportList WHERE Title='新报表1' AND LENGTH(LayOut)>$FIRST" "1"

# Create New Account on the open account's own file is refused with a
# message that says so; the dialog comes back, Cancel keeps everything.
CUSTOMERS=$(road_query "SELECT COUNT(*) FROM Cust")
ORDERS=$(road_query "SELECT COUNT(*) FROM Sale")
[ "$CUSTOMERS" -gt 0 ] && [ "$ORDERS" -gt 0 ] || fail "no customers or orders to keep"
road_menu f 2
dialog=$(wait_named 30 '^新建账套$') || fail "no Create New Account dialog in Chinese"
road_shot create-account-dialog
# The name field has the focus, its proposal selected.
road_keys Home shift+End
road_type "$ROAD_ACCOUNT"
xdotool key Return
wait_named 30 '^Fabrikon$' > /dev/null || fail "no refusal of the open account's file"
road_shot create-account-refused
xdotool key Return
dialog=$(wait_named 30 '^新建账套$') || fail "the dialog did not come back for another name"
xdotool key Escape
gone_named '^新建账套$'
road_wait_title '^扩展报表中心 - '
road_expect "SELECT COUNT(*) FROM Cust" "$CUSTOMERS"
road_expect "SELECT COUNT(*) FROM Sale" "$ORDERS"
road_expect "SELECT COUNT(*) FROM _vqys_CustomReportList" "3"

road_quit
road_reconcile
echo "PASS"
