#!/usr/bin/env bash
# Runs windemo on a private virtual display with a window manager (openbox),
# as on a desktop, and lets it ask its question by itself. Checks that the
# message box is framed as a dialog with a close button only (what the
# window manager allows it, read with xprop), that it has the keyboard, and
# reports how soon it was on the screen after its call, as boxwatch reads
# the display from outside (the goal is 100 ms; the figure is reported, not
# judged, as the machine's load moves it).
#
# Usage: run-box-wm-test.sh <windemo executable> <boxwatch executable> <work folder>
# Exit code 77 (skipped) when the virtual display, the window manager or a
# tool is missing.
set -uo pipefail

DEMO="$1"
WATCH="$2"
OUT="$3"
rm -rf "$OUT"
mkdir -p "$OUT"
LOG="$OUT/events.log"

source "$(dirname "$0")/../../../../scripts/xvfb-test.sh"
xvfb_require Xvfb openbox xprop xdotool import
FAIL_LOGS=("$LOG" "$OUT/demo.out" "$OUT/watch.out")

# Waits up to $2 seconds for a line matching $1 in the event log.
wait_for() {
  local pattern="$1" limit="${2:-20}" i
  for ((i = 0; i < limit * 10; i++)); do
    grep -qE "$pattern" "$LOG" 2> /dev/null && return 0
    sleep 0.1
  done
  fail "no event matching '$pattern' within ${limit}s"
}

xvfb_start "$OUT"
xvfb_start_wm "$OUT"
"$DEMO" --log "$LOG" --ask-after 1500 > "$OUT/demo.out" 2>&1 &
APP_PID=$!
wait_for '^ready$' 60
# The frame is there: the box will be the one new window of that name.
"$WATCH" windemo 30 > "$OUT/watch.out" 2>&1 || fail "boxwatch saw no message box settle"
wait_for '^asked ' 5
asked=$(sed -n 's/^asked //p' "$LOG")
shown=$(sed -n 's/^shown //p' "$OUT/watch.out")

BOX=$(xdotool search --name '^windemo$' 2> /dev/null | tail -n 1)
[ -n "$BOX" ] || fail "no message box window"
xprop -id "$BOX" _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_ALLOWED_ACTIONS WM_TRANSIENT_FOR \
  > "$OUT/box.xprop" 2>&1
cat "$OUT/box.xprop"
actions=$(grep _NET_WM_ALLOWED_ACTIONS "$OUT/box.xprop")
echo "$actions" | grep -q _NET_WM_ACTION_CLOSE || fail "the box cannot be closed from its frame"
if echo "$actions" | grep -qE '_NET_WM_ACTION_(MINIMIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE)'; then
  fail "the box's frame offers more than closing"
fi
grep -q _NET_WM_STATE_MODAL "$OUT/box.xprop" || fail "the box is not marked modal"
import -window root "$OUT/box-wm.png" || fail "no screenshot of the message box"

# The box has the keyboard: N answers No.
xdotool key n
wait_for '^answer 7$'

FRAME=$(xdotool search --name '^windemo$' 2> /dev/null | head -n 1)
xdotool windowactivate --sync "$FRAME" key alt+F4 2> /dev/null || xdotool key alt+F4
wait_for '^close$'
xvfb_wait_exit || fail "the program did not end"
[ "$APP_CODE" -eq 0 ] || fail "the program ended with $APP_CODE"

echo "message box on screen $((shown - asked)) ms after its call (goal: 100 ms)"
echo "screenshot: $OUT/box-wm.png"
echo "PASS"
