#!/usr/bin/env bash
# Starts tablovex on a copy of a fixture template on a private virtual
# display and edits it as a user would: the label tool inserts a label in
# the Top Main Body band, its caption is typed into the caption editor and
# closed with Enter, the format bar's bold button makes it bold, Ctrl+Insert
# copies it and Shift+Insert pastes the copy 5 pixels to its right, the copy
# is dragged away and Alt+Backspace takes the drag back, Ctrl+S saves and
# Alt+F4 quits. The saved template, read back with tablovex-dump, must hold
# the fixture's label unchanged and the two bold labels, the copy where the
# paste put it. Then, on a new template, the tool box's line and rectangle
# buttons insert a line and a rectangle, and the saved template holds
# exactly those two. Last, a template with 25 mm margins (written by
# tablovex-margins) is previewed, paged through and zoomed, the preview is
# closed with Escape, and the template is printed to a PDF file whose
# texts and ink, read with the poppler tools, all lie inside the margins.
# The same template with a page header taller than the page is previewed:
# one message says so, Enter leaves it and the design view is back.
# The screenshots are left in the work folder.
#
# Usage: run-tablovex-test.sh <tablovex executable> <fixture .rpt> <work folder> <tablovex-dump>
#                             <tablovex-margins>
# Exit code 77 (skipped) when the virtual display or the input tool is missing.
set -uo pipefail

PROGRAM="$1"
FIXTURE="$2"
OUT="$3"
DUMP="$4"
MARGINS="$5"
rm -rf "$OUT"
mkdir -p "$OUT"
TEMPLATE="$OUT/label.rpt"
cp "$FIXTURE" "$TEMPLATE"
# Typed as key presses: the input tool's way of typing other characters
# (remapping a key for each) loses some of them.
CAPTION="Total amount"

source "$(dirname "$0")/../../scripts/xvfb-test.sh"
xvfb_require Xvfb xdotool xprop import convert compare pdftotext pdftoppm
FAIL_LOGS=("$OUT/tablovex.out")
xvfb_start "$OUT"

# Takes a screenshot into $OUT/$1.png.
shot() { import -window root "$OUT/$1.png" || fail "no screenshot $1"; }
# The number of colours of a screenshot.
colours() { convert "$OUT/$1.png" -format %k info:; }

# The command of the README: the program, the template, "-o" and the
# connection values (database type, server, account, an ignored place, the
# database), as the main program starts it for an Access account.
"$PROGRAM" "$TEMPLATE" -o access "" "" "" acct > "$OUT/tablovex.out" 2>&1 &
APP_PID=$!

WIN=$(xvfb_wait_window 60 '^Brimot Report Designer') ||
  fail "no designer window"
# The task bar shows the program's icon.
xprop -id "$WIN" _NET_WM_ICON | grep -qE 'Icon \(32 x 32\)|= 32, 32,' ||
  fail "the designer window has no icon"
# The window is up once its bars and the paper are painted.
for ((i = 0; i < 120; i++)); do
  shot screen
  [ "$(colours screen)" -gt 100 ] && break
  sleep 0.5
done
[ "$(colours screen)" -gt 100 ] || fail "the designer window was not painted"
eval "$(xdotool getwindowgeometry --shell "$WIN")"
echo "window $WIN at $X,$Y size ${WIDTH}x${HEIGHT}"

# Places in the window, as the screenshot of the window at this size shows
# them: the label button of the tool box at the left, the bold button of
# the format bar, and a free place in the Top Main Body band.
TOOL_X=$((X + 9)) TOOL_Y=$((Y + 144))
BOLD_X=$((X + 367)) BOLD_Y=$((Y + 60))
AT_X=$((X + 196)) AT_Y=$((Y + 331))

# Events reach the program in order; after each step the test waits until
# the program is idle, so that the screenshots show what the step did.
xdotool mousemove --sync "$TOOL_X" "$TOOL_Y" click 1
xvfb_settle
xdotool mousemove --sync "$AT_X" "$AT_Y" click 1
xvfb_settle
xdotool type --delay 50 "$CAPTION"
xvfb_settle
shot caption
xdotool key Return
xvfb_settle
xdotool mousemove --sync "$BOLD_X" "$BOLD_Y" click 1
xvfb_settle
xdotool key ctrl+Insert
xvfb_settle
xdotool key shift+Insert
xvfb_settle
shot pasted
# The copy lies 5 pixels right of the label and above it: a press just
# inside its top-left corner takes the copy, which moves 80 pixels right.
xdotool mousemove --sync $((AT_X + 12)) $((AT_Y + 6)) mousedown 1
for dx in 20 40 60 80; do
  xdotool mousemove --sync $((AT_X + 12 + dx)) $((AT_Y + 6))
  sleep 0.1
done
xdotool mouseup 1
xvfb_settle
shot dragged
xdotool key alt+BackSpace
xvfb_settle
shot edited
xdotool key ctrl+s
# Saved once the file changed.
for ((i = 0; i < 100; i++)); do
  cmp -s "$TEMPLATE" "$FIXTURE" || break
  sleep 0.3
done
xdotool key alt+F4
xvfb_wait_exit || fail "the program did not end"
[ "$APP_CODE" -eq 0 ] || fail "the program ended with $APP_CODE"

# What the template held before and holds now.
"$DUMP" "$FIXTURE" > "$OUT/before.txt" || fail "the fixture cannot be read"
"$DUMP" "$TEMPLATE" > "$OUT/after.txt" || fail "the saved template cannot be read"
cat "$OUT/after.txt"
# Labels fit their size to their text when drawn: the fixture's label is
# compared without it.
no_size() { sed -E 's/ width=[0-9]+ height=[0-9]+//' "$1"; }
grep -qxF -f <(no_size "$OUT/before.txt") <(no_size "$OUT/after.txt") || fail "the fixture's label changed"
[ "$(wc -l < "$OUT/after.txt")" -eq 3 ] || fail "the template does not hold exactly three objects"
mapfile -t NEW < <(grep '^TopMainBody CRptLabel ' "$OUT/after.txt")
[ "${#NEW[@]}" -eq 2 ] || fail "not two labels in the Top Main Body band"
field() { sed -E "s/.* $2=([^ ]*).*/\1/" <<< "$1"; }
for line in "${NEW[@]}"; do
  [ "$(field "$line" bold)" = 1 ] || fail "a label is not bold: $line"
  [ "${line#*caption=}" = "$CAPTION" ] || fail "a label does not hold the typed caption: $line"
  # Wider than a new label: the caption editor grew with the caption.
  [ "$(field "$line" width)" -gt 600 ] || fail "a label did not widen to its caption: $line"
done
# The copy: 5 pixels right of the label (under 200 twips; the drag of 80
# pixels was taken back), at the same top and of the same size.
LABEL="${NEW[0]}" COPY="${NEW[1]}"
SHIFT=$(($(field "$COPY" left) - $(field "$LABEL" left)))
[ "$SHIFT" -gt 0 ] && [ "$SHIFT" -lt 200 ] || fail "the copy is $SHIFT twips right of the label"
for f in top width height; do
  [ "$(field "$COPY" $f)" = "$(field "$LABEL" $f)" ] || fail "the copy's $f differs from the label's"
done

# Starts the designer on a template with the given flag and waits until its
# window is painted; WIN, X, Y, WIDTH and HEIGHT describe the window.
start_designer() {
  "$PROGRAM" "$1" "$2" access "" "" "" acct > "$3" 2>&1 &
  APP_PID=$!
  FAIL_LOGS=("$3")
  WIN=$(xvfb_wait_window 60 '^Brimot Report Designer') || fail "no designer window"
  for ((i = 0; i < 120; i++)); do
    shot screen
    [ "$(colours screen)" -gt 100 ] && break
    sleep 0.5
  done
  [ "$(colours screen)" -gt 100 ] || fail "the designer window was not painted"
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  # The window takes the keyboard, and a first click on its status bar
  # makes it the active one, so no later click only activates it.
  xdotool windowfocus "$WIN" 2> /dev/null
  xdotool mousemove --sync $((X + 400)) $((Y + HEIGHT - 10)) click 1
  xvfb_settle
}

# Keys for the designer's window. Without a window manager the display
# leaves the keyboard with no window once a popup (a tool tip) goes away,
# so the window is given the keyboard before each press.
press() {
  xdotool windowfocus "$WIN" 2> /dev/null
  xdotool key "$@"
}

# Alt+F4, pressed again should a busy display lose the keys; waits for the
# program to end.
close_designer() {
  for ((try = 0; try < 3; try++)); do
    press alt+F4
    for ((i = 0; i < 50; i++)); do
      kill -0 "$APP_PID" 2> /dev/null || break 2
      sleep 0.2
    done
  done
  xvfb_wait_exit
}

# The tool box's buttons below the label's, one button height apart: text
# box, line, rectangle, as its pictures show them.
BUTTON_H=28
LINE_X=$TOOL_X LINE_Y=$((TOOL_Y + 2 * BUTTON_H))
RECT_X=$TOOL_X RECT_Y=$((TOOL_Y + 3 * BUTTON_H))

# A new template: the line button, a click in a band, the rectangle button,
# a click in a band, Ctrl+S, Alt+F4.
SHAPES="$OUT/shapes.rpt"
start_designer "$SHAPES" -n "$OUT/tablovex-shapes.out"
# A busy machine may be slow to draw: the pointer rests on each place
# before the click.
click_at() {
  xdotool mousemove --sync "$1" "$2"
  xvfb_settle
  xdotool click 1
  xvfb_settle
}
# Both go well inside the Top Main Body band of a new template, clear of
# its bottom edge (where a press moves the edge).
# A tool button pressed twice arms its tool all the same, and a busy
# display that loses one press still sees the other.
click_at "$LINE_X" "$LINE_Y"
click_at "$LINE_X" "$LINE_Y"
click_at "$AT_X" $((AT_Y - 40))
click_at "$RECT_X" "$RECT_Y"
click_at "$RECT_X" "$RECT_Y"
click_at $((AT_X + 150)) $((AT_Y - 40))
shot shapes
# The tool bar's Save button (pressed again should a busy display lose the
# click).
for ((try = 0; try < 3; try++)); do
  click_at $((X + 65)) $((Y + 35))
  for ((i = 0; i < 20; i++)); do
    [ -s "$SHAPES" ] && break 2
    sleep 0.3
  done
done
[ -s "$SHAPES" ] || { shot shapes-save; fail "the shapes template was not saved"; }
close_designer || fail "the program did not end after the shapes"
[ "$APP_CODE" -eq 0 ] || fail "the program ended with $APP_CODE after the shapes"
"$DUMP" "$SHAPES" > "$OUT/shapes.txt" || fail "the shapes template cannot be read"
cat "$OUT/shapes.txt"
[ "$(wc -l < "$OUT/shapes.txt")" -eq 2 ] || fail "the shapes template does not hold exactly two objects"
[ "$(grep -c ' CRptLine ' "$OUT/shapes.txt")" -eq 1 ] || fail "the line button did not insert a line"
[ "$(grep -c ' CRptRect ' "$OUT/shapes.txt")" -eq 1 ] || fail "the rectangle button did not insert a rectangle"

# The template with 25 mm margins: preview, page through, zoom, Escape.
WIDE="$OUT/margins.rpt"
"$MARGINS" "$WIDE" || fail "the margins template cannot be written"
start_designer "$WIDE" -o "$OUT/tablovex-margins.out"
shot margins-design
# The tool bar's Print Preview button, as the screenshot shows it.
# The preview covers the design view once the pages are laid out.
for ((try = 0; try < 3; try++)); do
  click_at $((X + 169)) $((Y + 35))
  for ((i = 0; i < 15; i++)); do
    sleep 0.5
    shot preview
    ae=$(compare -metric AE "$OUT/margins-design.png" "$OUT/preview.png" null: 2>&1 | cut -d' ' -f1)
    [ "${ae%.*}" -gt 100000 ] && break 2
  done
done
[ "${ae%.*}" -gt 100000 ] || fail "the preview did not open"
# The preview bar's buttons, as its screenshot shows them: Next Page and
# Zoom In.
NEXT_X=$((X + 239)) NEXT_Y=$((Y + 22))
ZOOM_X=$((X + 535)) ZOOM_Y=$((Y + 22))
# Each step changes what the preview shows; a busy machine may take some
# seconds to draw the new page, so the screen is looked at until it has,
# and a click the busy display lost is given once more.
preview_step() { # step x y previous
  local try
  for ((try = 0; try < 2; try++)); do
    click_at "$2" "$3"
    for ((i = 0; i < 20; i++)); do
      shot "$1"
      ae=$(compare -metric AE "$OUT/$4.png" "$OUT/$1.png" null: 2>&1 | cut -d' ' -f1)
      [ "${ae%.*}" -gt 1000 ] && return 0
      sleep 0.5
    done
  done
  fail "$1 did not change the preview"
}
preview_step preview-next "$NEXT_X" "$NEXT_Y" preview
preview_step preview-zoomed "$ZOOM_X" "$ZOOM_Y" preview-next
# Escape: the design view is back as it was before the preview (the key
# is pressed again should a busy display lose it).
for ((try = 0; try < 3; try++)); do
  press Escape
  xvfb_settle
  shot preview-closed
  ae=$(compare -metric AE "$OUT/margins-design.png" "$OUT/preview-closed.png" null: 2>&1 | cut -d' ' -f1)
  [ "${ae%.*}" -lt 20000 ] && break
done
[ "${ae%.*}" -lt 20000 ] || fail "Escape did not close the preview ($ae pixels differ)"

# Ctrl+P, the PDF file's name, Enter.
PDF="$OUT/margins.pdf"
for ((try = 0; try < 3; try++)); do
  press ctrl+p
  DLG=$(xvfb_wait_window 10 '^Print$') && break
done
[ -n "${DLG:-}" ] || fail "no print dialog"
xvfb_settle
shot print-dialog
# The File name box, as the dialog's screenshot shows it.
eval "$(xdotool getwindowgeometry --shell --prefix D "$DLG")"
echo "print dialog at $DX,$DY"
click_at $((DX + 413)) $((DY + 120))
xdotool windowfocus "$DLG" 2> /dev/null
xdotool key End shift+Home
xdotool type --delay 20 "$PDF"
xvfb_settle
shot print-dialog-file
xdotool key Return
for ((i = 0; i < 100; i++)); do
  [ -s "$PDF" ] && break
  sleep 0.3
done
[ -s "$PDF" ] || fail "nothing was printed"
xvfb_settle
close_designer || fail "the program did not end after printing"

# The same template with a page header taller than the page: Print Preview
# says so in one message, Enter leaves it, and the design view is back with
# no preview and no second message.
TALL="$OUT/tall.rpt"
"$MARGINS" "$TALL" 20000 || fail "the tall template cannot be written"
start_designer "$TALL" -o "$OUT/tablovex-tall.out"
shot tall-design
BOX=""
for ((try = 0; try < 3; try++)); do
  click_at $((X + 169)) $((Y + 35))
  BOX=$(xvfb_wait_window 10 --onlyvisible '^Tablovex$') && break
done
[ -n "$BOX" ] || fail "Print Preview did not say the page header does not fit"
xvfb_settle
shot tall-message
xdotool windowfocus "$BOX" 2> /dev/null
xdotool key Return
for ((i = 0; i < 20; i++)); do
  xvfb_find_window --onlyvisible '^Tablovex$' || break
  sleep 0.3
done
! xvfb_find_window --onlyvisible '^Tablovex$' || fail "the message is still there after Enter"
sleep 1.5
! xvfb_find_window --onlyvisible '^Tablovex$' || fail "a second message came"
shot tall-closed
ae=$(compare -metric AE "$OUT/tall-design.png" "$OUT/tall-closed.png" null: 2>&1 | cut -d' ' -f1)
[ "${ae%.*}" -lt 20000 ] || fail "the design view is not back after the message ($ae pixels differ)"
close_designer || fail "the program did not end after the message"

# Every text of the first page, and all its ink, inside the margins: 25 mm
# is 70.9 points of the 595 x 842 point page.
pdftotext -f 1 -l 1 -bbox "$PDF" "$OUT/margins.html" || fail "the PDF cannot be read"
for word in LeftEdge RightEdge BodyStart FooterRight; do
  grep -q ">$word<" "$OUT/margins.html" || fail "$word is not on the first page"
done
outside=$(grep -o '<word [^>]*>' "$OUT/margins.html" | sed -E 's/.*xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)".*/\1 \2 \3 \4/' |
  awk '$1 < 70.8 || $2 < 70.8 || $3 > 595.3 - 70.8 || $4 > 841.9 - 70.8')
[ -z "$outside" ] || fail "texts outside the margins: $outside"
pdftoppm -f 1 -l 1 -r 72 -gray -singlefile "$PDF" "$OUT/margins-page" || fail "the PDF cannot be drawn"
# The ink's box on the 72-dot page: WxH+left+top.
read -r iw ih il it < <(convert "$OUT/margins-page.pgm" -threshold 50% -trim -format '%w %h %X %Y' info: | tr -d '+')
echo "ink ${iw}x${ih} at $il,$it"
[ "$il" -ge 70 ] && [ "$it" -ge 70 ] && [ $((il + iw)) -le 526 ] && [ $((it + ih)) -le 772 ] ||
  fail "ink outside the margins: ${iw}x${ih} at $il,$it"

echo "screenshots: $OUT/caption.png $OUT/pasted.png $OUT/dragged.png $OUT/edited.png"
echo "             $OUT/shapes.png $OUT/preview.png $OUT/preview-next.png $OUT/preview-zoomed.png"
echo "             $OUT/preview-closed.png $OUT/print-dialog.png $OUT/tall-message.png"
echo "PASS"
