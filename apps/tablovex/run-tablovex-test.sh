#!/usr/bin/env bash
# Starts tablovex on a copy of a fixture template on a private virtual
# display and edits it as a user would: the label tool inserts a label in
# the Top Main Body band, its caption is typed into the caption editor and
# closed with Enter, the format bar's bold button makes it bold, Ctrl+Insert
# copies it and Shift+Insert pastes the copy 5 pixels to its right, the copy
# is dragged away and Alt+Backspace takes the drag back, Ctrl+S saves and
# Alt+F4 quits. The saved template, read back with tablovex-dump, must hold
# the fixture's label unchanged and the two bold labels, the copy where the
# paste put it. The screenshots are left in the work folder.
#
# Usage: run-tablovex-test.sh <tablovex executable> <fixture .rpt> <work folder> <tablovex-dump>
# Exit code 77 (skipped) when the virtual display or the input tool is missing.
set -uo pipefail

PROGRAM="$1"
FIXTURE="$2"
OUT="$3"
DUMP="$4"
rm -rf "$OUT"
mkdir -p "$OUT"
TEMPLATE="$OUT/label.rpt"
cp "$FIXTURE" "$TEMPLATE"
# Typed as key presses: the input tool's way of typing other characters
# (remapping a key for each) loses some of them.
CAPTION="Total amount"

source "$(dirname "$0")/../../scripts/xvfb-test.sh"
xvfb_require Xvfb xdotool import convert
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

# Events reach the program in order; a short pause after each step only
# lets the display catch up for the screenshots.
xdotool mousemove --sync "$TOOL_X" "$TOOL_Y" click 1
sleep 0.3
xdotool mousemove --sync "$AT_X" "$AT_Y" click 1
sleep 0.5
xdotool type --delay 50 "$CAPTION"
sleep 0.3
shot caption
xdotool key Return
sleep 0.3
xdotool mousemove --sync "$BOLD_X" "$BOLD_Y" click 1
sleep 0.3
xdotool key ctrl+Insert
sleep 0.3
xdotool key shift+Insert
sleep 0.5
shot pasted
# The copy lies 5 pixels right of the label and above it: a press just
# inside its top-left corner takes the copy, which moves 80 pixels right.
xdotool mousemove --sync $((AT_X + 12)) $((AT_Y + 6)) mousedown 1
for dx in 20 40 60 80; do
  xdotool mousemove --sync $((AT_X + 12 + dx)) $((AT_Y + 6))
  sleep 0.1
done
xdotool mouseup 1
sleep 0.5
shot dragged
xdotool key alt+BackSpace
sleep 0.5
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
echo "screenshots: $OUT/caption.png $OUT/pasted.png $OUT/dragged.png $OUT/edited.png"
echo "PASS"
