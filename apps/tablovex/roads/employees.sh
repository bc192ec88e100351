#!/usr/bin/env bash
# The designer's road: on a fresh copy of the sample account, a user makes
# a new template of the employees through the menus and the tool box (a
# sub-body whose SQL text is typed into the property sheet, View > Connect
# to Database, which opens the sub-body's field list, two text boxes in the
# sub-body bound by clicks alone: the Data Src Type row's list, Sub DB, the
# Field row's list, the field), saves it, looks at the print preview and
# prints it to a PDF file. The field list shows the connected fields, each
# bound text box is wide enough for its field's name and widened further by
# its handle, the saved template holds the bound text boxes, and the PDF's
# text holds the code and the name of every employee of the account.
#
# Usage: employees.sh <tablovex> <fab_road_account> <tablovex-dump> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
DUMP="$3"
OUT="$4"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
xvfb_require Xvfb openbox xprop xdotool import compare pdftotext

rm -rf "$OUT"
mkdir -p "$OUT"
ACCOUNT="$OUT/RoadDB.edb"
TEMPLATE="$OUT/employees.rpt"
PDF="$OUT/employees.pdf"
SQL="SELECT Code, Name FROM Empl ORDER BY Code"
cp "$(dirname "$PROGRAM")/SampleDB.edb" "$ACCOUNT" || fail "no sample account beside $PROGRAM"
FAIL_LOGS=("$OUT/tablovex.out")
xvfb_start "$OUT"
xvfb_start_wm "$OUT"
# No print queue: the print dialog offers the PDF printer.
export CUPS_SERVER="$OUT/no-cups.sock"

shot() { import -window root "$OUT/$1.png" || fail "no screenshot $1"; }
# A place on the screen: the pointer rests on it before the click, so a
# busy machine sees both.
click_at() {
  xdotool mousemove --sync "$1" "$2"
  xvfb_settle
  xdotool click 1
  xvfb_settle
}
# Pixels that differ between two screenshots.
differ() {
  local ae
  ae=$(compare -metric AE "$OUT/$1.png" "$OUT/$2.png" null: 2>&1 | cut -d' ' -f1)
  echo "${ae%.*}"
}
press() {
  xdotool windowfocus "$WIN" 2> /dev/null
  xdotool key "$@"
}

# The main program's command line for an Access account: a new template
# under the path, the type, three empty server values and the account file.
"$PROGRAM" "$TEMPLATE" -n access "" "" "" "$ACCOUNT" > "$OUT/tablovex.out" 2>&1 &
APP_PID=$!
WIN=$(xvfb_wait_window 60 '^Brimot Report Designer') || fail "no designer window"
for ((i = 0; i < 120; i++)); do
  shot start
  [ "$(convert "$OUT/start.png" -format %k info:)" -gt 100 ] && break
  sleep 0.5
done

# Places on the screen, as the screenshots of the window maximised on the
# 1024 x 768 display show them: the tool box on the left, the property
# sheet's value column on the right, the bands in between.
SUBBODY_TOOL="14 411"
TEXTBOX_TOOL="14 187"
VALUE_X=980
ROW_SQL=181          # the sub-body's SQL row, and a text box's Data Src Type row
ROW_FIELD=223        # a text box's Field row
PROPERTIES_PAGE="903 117"

# The sub-body tool and a click in the Top Main Body band: a sub-body
# appears below it, with its red caption bar.
click_at $SUBBODY_TOOL
click_at 300 320
shot subbody
# Its caption bar shows its properties; the SQL text is typed into them.
click_at 300 359
click_at $VALUE_X $ROW_SQL
xdotool type --delay 20 "$SQL"
press Return
xvfb_settle
shot subbody-sql

# View > Connect to Database: the side bar opens the sub-body's field list,
# which lists the two fields.
shot before-connect
click_at 134 31
shot view-menu
click_at 200 220
xvfb_settle
shot field-list
[ "$(differ before-connect field-list)" -gt 2000 ] || fail "the connect did not open the field list"
click_at $PROPERTIES_PAGE

# A text box in the sub-body's content band, bound by clicks: the Data Src
# Type row's list drops at one click and Sub DB is taken from it; the Field
# row then drops the sub-body's fields (Code, Name, in that order) at one
# click too.
# add_text_box <x of the click> <item of the field in the list: 0 or 1>
add_text_box() {
  local x="$1" item="$2"
  click_at $TEXTBOX_TOOL
  click_at "$x" 410
  click_at $VALUE_X $ROW_SQL
  click_at 984 232
  click_at $VALUE_X $ROW_FIELD
  shot "field-dropped-$item"
  click_at $VALUE_X $((ROW_FIELD + 30 + 22 * item))
}
add_text_box 150 0
add_text_box 450 1
shot bound

# The tool bar's Save button saves under the command line's path (clicked
# again should a busy display lose the click).
save() {
  local before
  before=$(stat -c %y "$TEMPLATE" 2> /dev/null)
  for ((try = 0; try < 3; try++)); do
    click_at 65 55
    for ((i = 0; i < 20; i++)); do
      [ -s "$TEMPLATE" ] && [ "$(stat -c %y "$TEMPLATE")" != "$before" ] && return 0
      sleep 0.3
    done
  done
  shot save-failed
  return 1
}
save || fail "the template was not saved"
"$DUMP" "$TEMPLATE" > "$OUT/bound.txt" || fail "the saved template cannot be read"
cat "$OUT/bound.txt"
# Each box is bound to its field of the sub-body and wider than a new box
# (600 twips), so "[Code]" and "[Name]" show whole.
declare -A LEFT WIDTH
for field in Code Name; do
  line=$(grep "^SubBodyContent CRptEdit .* source=1/0 field=$field\$" "$OUT/bound.txt") ||
    fail "no text box of the sub-body bound to $field by clicks"
  LEFT[$field]=$(sed -E 's/.* left=([0-9-]+).*/\1/' <<< "$line")
  WIDTH[$field]=$(sed -E 's/.* width=([0-9]+).*/\1/' <<< "$line")
  [ "${WIDTH[$field]}" -gt 600 ] || fail "the $field box kept the width of a new box"
done

# The rows' values are longer than the field names: each box is widened by
# its right handle (1 pixel is 15 twips in the design view).
widen() { # <x of the box's left edge> <its width in twips>
  local right=$(($1 + $2 / 15))
  click_at $(($1 + 10)) 418
  xdotool mousemove --sync "$right" 423 mousedown 1
  for dx in 60 120 180 230; do
    xdotool mousemove --sync $((right + dx)) 423
    sleep 0.1
  done
  xdotool mouseup 1
  xvfb_settle
}
widen 150 "${WIDTH[Code]}"
widen 450 "${WIDTH[Name]}"
shot design

save || fail "the widened template was not saved"
"$DUMP" "$TEMPLATE" > "$OUT/template.txt" || fail "the saved template cannot be read"
cat "$OUT/template.txt"
grep -qxF "SubBody sql=$SQL" "$OUT/template.txt" || fail "the sub-body does not hold the SQL text"
for field in Code Name; do
  grep -q "^SubBodyContent CRptEdit .* source=1/0 field=$field\$" "$OUT/template.txt" ||
    fail "no text box of the sub-body bound to $field"
done

# A click on the paper outside the bands shows the report's properties, as
# the preview does; the window as it is then, above its status bar.
click_at 420 650
shot before-preview
# The window above its tab bar (whose two top rows, under the edge of the
# windows' area, a closed preview still leaves grey).
window_part() { convert "$OUT/$1.png" -crop 1024x689+0+0 +repage "$OUT/$1-part.png"; }
window_part before-preview

# The tool bar's Print Preview button: the preview covers the design view.
for ((try = 0; try < 3; try++)); do
  click_at 169 55
  for ((i = 0; i < 15; i++)); do
    sleep 0.5
    shot preview
    [ "$(differ design preview)" -gt 100000 ] && break 2
  done
done
[ "$(differ design preview)" -gt 100000 ] || fail "the preview did not open"
# The preview bar's Close button: the window is back as it was, with
# nothing of the preview's page left between its bars.
click_at 715 40
xvfb_settle
shot after-preview
window_part after-preview
[ "$(differ before-preview-part after-preview-part)" -eq 0 ] ||
  fail "the closed preview left $(differ before-preview-part after-preview-part) pixels behind"

# Ctrl+P, the PDF file's name in the print dialog, Enter.
for ((try = 0; try < 3; try++)); do
  press ctrl+p
  DLG=$(xvfb_wait_window 10 '^Print$') && break
done
[ -n "${DLG:-}" ] || fail "no print dialog"
xvfb_settle
xdotool mousemove --window "$DLG" 415 140 click 1
xvfb_settle
xdotool key Home shift+End
xdotool type --delay 20 "$PDF"
shot print-dialog
xdotool key Return
for ((i = 0; i < 150; i++)); do
  [ -s "$PDF" ] && ! xdotool search --name '^Print$' > /dev/null 2>&1 && break
  sleep 0.2
done
[ -s "$PDF" ] || fail "nothing was printed"
xvfb_settle
for ((try = 0; try < 3; try++)); do
  press alt+F4
  for ((i = 0; i < 50; i++)); do
    kill -0 "$APP_PID" 2> /dev/null || break 2
    sleep 0.2
  done
done
xvfb_wait_exit || fail "the program did not end"

# Every employee's code and name of the account is printed, and no
# placeholder.
pdftotext -layout "$PDF" "$OUT/employees.txt" || fail "the PDF cannot be read"
mapfile -t ROWS < <("$TOOL" "$ACCOUNT" --query "SELECT Code, Name FROM Empl ORDER BY Code")
[ "${#ROWS[@]}" -gt 1 ] || fail "the account holds no employees"
for row in "${ROWS[@]}"; do
  IFS='|' read -r -a TEXTS <<< "$row"
  for text in "${TEXTS[@]}"; do
    grep -qw -- "$text" "$OUT/employees.txt" || fail "the employee's $text is not in the PDF"
  done
done
grep -q '\[Code\]\|\[Name\]' "$OUT/employees.txt" && fail "the PDF prints a placeholder"

echo "screenshots: $OUT/subbody-sql.png $OUT/view-menu.png $OUT/field-list.png $OUT/bound.png"
echo "             $OUT/field-dropped-0.png $OUT/design.png"
echo "             $OUT/preview.png $OUT/print-dialog.png"
echo "PASS"
