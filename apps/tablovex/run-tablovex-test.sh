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
mkdir -p "$OUT/user"
TEMPLATE="$OUT/label.rpt"
cp "$FIXTURE" "$TEMPLATE"

for tool in Xvfb xdotool import; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

XVFB_PID=""
APP_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2> /dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2> /dev/null
  [ -n "$APP_PID" ] && wait "$APP_PID" 2> /dev/null
  [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2> /dev/null
  exec 3<&- 2> /dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- program output ---"
  cat "$OUT/tablovex.out" 2> /dev/null
  exit 1
}

exec 3<> <(:)
DISPLAY_FILE="$OUT/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$DISPLAY_FILE" \
  > "$OUT/xvfb.out" 2>&1 &
XVFB_PID=$!
for ((i = 0; i < 300; i++)); do
  [ -s "$DISPLAY_FILE" ] && break
  sleep 0.1
done
[ -s "$DISPLAY_FILE" ] || fail "the virtual display did not start"
export DISPLAY=":$(head -n1 "$DISPLAY_FILE" | tr -d '[:space:]')"
echo "display $DISPLAY"

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export FABRIKON_USER_DIR="$OUT/user"
unset FABRIKON_HEADLESS WAYLAND_DISPLAY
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
for ((i = 0; i < 300; i++)); do
  kill -0 "$APP_PID" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$APP_PID" 2> /dev/null; then fail "the program did not end"; fi
wait "$APP_PID"
code=$?
APP_PID=""
[ "$code" -eq 0 ] || fail "the program ended with $code"

[ "$(stat -c %s "$TEMPLATE")" -eq "$(stat -c %s "$FIXTURE")" ] || fail "the saved template changed length"
cmp -s "$TEMPLATE" "$FIXTURE" && fail "the saved template does not hold the moved label"
# The label's left edge (the 32-bit value at byte 201 of the fixture) moved right.
LEFT_BEFORE=$(od -An -tu4 -j201 -N4 "$FIXTURE" | tr -d ' ')
LEFT_AFTER=$(od -An -tu4 -j201 -N4 "$TEMPLATE" | tr -d ' ')
[ "$LEFT_AFTER" -gt "$LEFT_BEFORE" ] || fail "the label did not move ($LEFT_BEFORE -> $LEFT_AFTER)"
echo "screenshots: $OUT/screen.png $OUT/moved.png"
echo "PASS"
