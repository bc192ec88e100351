#!/usr/bin/env bash
# Runs windemo on a private virtual display and drives it with real X input:
# clicks, a double click, the wheel, typed text (Chinese included), a message
# box answered from the keyboard, and Alt+F4. Checks what the demo says it
# received, takes screenshots, and checks that the idle program sleeps.
#
# Usage: run-demo-test.sh <windemo executable> <work folder>
# Exit code 77 (skipped) when the virtual display or the input tool is missing.
set -uo pipefail

DEMO="$1"
OUT="$2"
rm -rf "$OUT"
mkdir -p "$OUT"
LOG="$OUT/events.log"

source "$(dirname "$0")/../../../../scripts/xvfb-test.sh"
xvfb_require Xvfb xdotool import identify
FAIL_LOGS=("$LOG" "$OUT/demo.out")

# Waits up to $2 seconds for a line matching $1 in the event log.
wait_for() {
  local pattern="$1" limit="${2:-20}" i
  for ((i = 0; i < limit * 10; i++)); do
    grep -qE "$pattern" "$LOG" 2> /dev/null && return 0
    sleep 0.1
  done
  fail "no event matching '$pattern' within ${limit}s"
}

# Whether the pane's last text is $1.
last_text_is() {
  [ "$(grep '^text ' "$LOG" 2> /dev/null | tail -n 1)" = "text $1" ]
}

# Waits up to 20 seconds until the pane's last text is $1.
wait_for_text() {
  local i
  for ((i = 0; i < 200; i++)); do
    last_text_is "$1" && return 0
    sleep 0.1
  done
  fail "the pane's last text is not '$1' within 20s"
}

# Characters outside the keyboard map are typed by xdotool through a key it
# maps for the moment; on a busy machine the program may read the key after
# the map was put back and get no character. A character that has not
# arrived within 5 seconds is typed again (at most three times).
type_char() {
  local char="$1" expected="$2" attempt i
  for ((attempt = 0; attempt < 3; attempt++)); do
    xdotool type --delay 100 "$char"
    for ((i = 0; i < 50; i++)); do
      last_text_is "$expected" && return 0
      sleep 0.1
    done
  done
  fail "typing '$char' three times did not give the text '$expected'"
}

xvfb_start "$OUT"
"$DEMO" --log "$LOG" --shot "$OUT/frame.png" > "$OUT/demo.out" 2>&1 &
APP_PID=$!
wait_for '^ready$' 60

WIN=$(xvfb_wait_window 60 '^windemo$') || fail "no window named windemo"
eval "$(xdotool getwindowgeometry --shell "$WIN")"
echo "window $WIN at $X,$Y size ${WIDTH}x${HEIGHT}"
[ "$WIDTH" -gt 300 ] && [ "$HEIGHT" -gt 200 ] || fail "window too small"
sleep 0.5

at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); }

# The pad's client area starts 9 pixels into the frame's (8 + its border).
at 100 100
xdotool click 1
wait_for '^click 91 91$'
at 150 200
xdotool click --repeat 2 --delay 60 1
wait_for '^dblclick 141 191$'
xdotool click 4
wait_for '^wheel 120$'

# The text pane: a click gives it the focus, then keys and typed text.
at $((WIDTH * 3 / 4)) 100
xdotool click 1
sleep 0.3
xdotool type --delay 60 'Hi, 5!'
wait_for '^text Hi, 5!$'
type_char '你' 'Hi, 5!你'
type_char '好' 'Hi, 5!你好'
xdotool key BackSpace
wait_for_text 'Hi, 5!你'
xdotool key F5
wait_for '^shot$'
[ -s "$OUT/frame.png" ] || fail "the frame image was not written"

sleep 0.5
import -window root "$OUT/screen.png" || fail "no screenshot"
# A mark of the first click (dark red, later green) and the white text pane.
mark=$(identify -format "%[pixel:p{$((X + 100)),$((Y + 100))}]" "$OUT/screen.png")
pane=$(identify -format "%[pixel:p{$((X + WIDTH * 3 / 4)),$((Y + 200))}]" "$OUT/screen.png")
echo "mark $mark, pane $pane"
[ "$mark" != "srgb(0,0,0)" ] && [ "$pane" = "srgb(255,255,255)" ] || fail "the screen does not show the window"

# Idle: the program sleeps until its caret timer; a busy loop would use a
# whole processor.
ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep 2
t1=$(ticks)
used=$((t1 - t0))
echo "idle: $used ticks of $((2 * hz)) in 2 s"
[ "$used" -le $((2 * hz / 20)) ] || fail "idle program used $used ticks in 2 s"

# The message box: a real window, answered with the keyboard.
at 80 $((HEIGHT - 25))
xdotool click 1
wait_for '^ask$'
# The frame's title now shows the text, so only the box bears the plain name.
xvfb_wait_window 20 --onlyvisible '^windemo$' > /dev/null ||
  fail "no message box window"
sleep 1
import -window root "$OUT/box.png" || fail "no screenshot of the message box"
xdotool key n
wait_for '^answer 7$'
at 80 $((HEIGHT - 25))
xdotool click 1
sleep 1
xdotool key Escape
wait_for '^answer 2$'

# Alt+F4 closes the frame and ends the program.
at $((WIDTH * 3 / 4)) 100
xdotool click 1
xdotool key alt+F4
wait_for '^close$'
xvfb_wait_exit || fail "the program did not end"
[ "$APP_CODE" -eq 0 ] || fail "the program ended with $APP_CODE"
grep -q '^exit$' "$LOG" || fail "the program did not reach its end"
echo "screenshots: $OUT/screen.png $OUT/box.png"
echo "PASS"
