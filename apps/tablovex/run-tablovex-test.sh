#!/usr/bin/env bash
# Starts tablovex on a copy of a fixture template on a private virtual
# display, as a user would: clicks the label, moves it with the Right arrow
# key, saves with Ctrl+S and quits with Alt+F4. The saved file must differ
# from the fixture (the label moved) and keep its length.
#
# Usage: run-tablovex-test.sh <tablovex executable> <fixture .rpt> <work folder>
# Exit code 77 (skipped) when the virtual display or the input tool is missing.
set -uo pipefail

PROGRAM="$1"
FIXTURE="$2"
OUT="$3"
rm -rf "$OUT"
mkdir -p "$OUT"
TEMPLATE="$OUT/label.rpt"
cp "$FIXTURE" "$TEMPLATE"

source "$(dirname "$0")/../../scripts/xvfb-test.sh"
xvfb_require Xvfb xdotool import
FAIL_LOGS=("$OUT/tablovex.out")
xvfb_start "$OUT"

# The command of the README: the program, the template, "-o" and the
# connection values (database type, server, account, an ignored place, the
# database), as the main program starts it for an Access account.
"$PROGRAM" "$TEMPLATE" -o access "" "" "" acct > "$OUT/tablovex.out" 2>&1 &
APP_PID=$!

WIN=$(timeout 60 xdotool search --sync --limit 1 --name '^Brimot Report Designer') ||
  fail "no designer window"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$WIN")"
echo "window $WIN at $X,$Y size ${WIDTH}x${HEIGHT}"
import -window root "$OUT/screen.png" || fail "no screenshot"

# The label of the fixture: one inch from the paper's left edge, at the top
# of the Page Header band, in a 20-point font so that its box is large: a
# point near its middle stays inside when the bars around the view shift a
# little. The point is taken from the window's client corner, where the
# headless picture of the same window puts the label's middle.
xdotool mousemove --sync $((X + 278)) $((Y + 247))
xdotool click 1
sleep 0.5
xdotool key Right
sleep 0.5
import -window root "$OUT/moved.png" || fail "no screenshot"
xdotool key ctrl+s
sleep 1
xdotool key alt+F4
xvfb_wait_exit || fail "the program did not end"
[ "$APP_CODE" -eq 0 ] || fail "the program ended with $APP_CODE"

[ "$(stat -c %s "$TEMPLATE")" -eq "$(stat -c %s "$FIXTURE")" ] || fail "the saved template changed length"
cmp -s "$TEMPLATE" "$FIXTURE" && fail "the saved template does not hold the moved label"
# The label's left edge (the 32-bit value at byte 201 of the fixture) moved right.
LEFT_BEFORE=$(od -An -tu4 -j201 -N4 "$FIXTURE" | tr -d ' ')
LEFT_AFTER=$(od -An -tu4 -j201 -N4 "$TEMPLATE" | tr -d ' ')
[ "$LEFT_AFTER" -gt "$LEFT_BEFORE" ] || fail "the label did not move ($LEFT_BEFORE -> $LEFT_AFTER)"
echo "screenshots: $OUT/screen.png $OUT/moved.png"
echo "PASS"
