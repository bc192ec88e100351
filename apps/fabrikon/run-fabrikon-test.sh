#!/usr/bin/env bash
# Starts fabrikon on a private virtual display with a fresh user folder, as
# a first start: the main window must come up maximised and show the tip of
# the day over it (its screenshot's white tip area, the light bulb and the
# tip's text are checked); Escape closes the tip, and the account dialog on
# the sample account follows; Enter logs in as admin with the empty
# password. The main window then shows its tool bar, the main page, the
# status bar and the menus of an open account (File, Skins, Basic, Help);
# the screenshots' pixels are checked. Then Alt+F4 ends the program, which
# must leave the sample account in the settings file, and in the profile the
# tip's position but no start-up choice (Escape stores none).
#
# Usage: run-fabrikon-test.sh <fabrikon executable> <work folder>
# Exit code 77 (skipped) when the virtual display or the input tool is missing.
set -uo pipefail

PROGRAM="$1"
OUT="$2"
rm -rf "$OUT"
mkdir -p "$OUT"

source "$(dirname "$0")/../../scripts/xvfb-test.sh"
xvfb_require Xvfb xdotool import identify
FAIL_LOGS=("$OUT/fabrikon.out")
xvfb_start "$OUT"

"$PROGRAM" > "$OUT/fabrikon.out" 2>&1 &
APP_PID=$!

WIN=$(xvfb_wait_window 60 'Mirolan$') || fail "no main window"
TIP=$(xvfb_wait_window 60 '^Tips On Day$') || fail "no tip of the day"
sleep 1
import -window root "$OUT/tip.png" || fail "no screenshot of the tip"
eval "$(xdotool getwindowgeometry --shell "$TIP")"
echo "tip $TIP at $X,$Y size ${WIDTH}x${HEIGHT}"
# In the tip's coordinates: the white tip area below the heading, the light
# bulb at the heading's left, and the first tip's line.
tip_white=$(identify -format "%[pixel:p{$((X + 200)),$((Y + 300))}]" "$OUT/tip.png")
bulb=$(identify -format "%[pixel:p{$((X + 40)),$((Y + 40))}]" "$OUT/tip.png")
text=$(convert "$OUT/tip.png" -crop "340x20+$((X + 40))+$((Y + 120))" +repage -format %k info:)
echo "tip area $tip_white, bulb $bulb, tip text colours $text"
[ "$tip_white" = "srgb(255,255,255)" ] || fail "the tip's white area is not shown"
[[ "$bulb" =~ ^srgb\(2[4-5][0-9],(19[0-9]|2[0-3][0-9]),[0-9]{1,3}\)$ ]] || fail "no light bulb"
[ "$text" -ge 3 ] || fail "no tip text"
xdotool key Escape
DLG=$(xvfb_wait_window 60 '^Open Account$') ||
  fail "no account dialog"
sleep 1
import -window root "$OUT/dialog.png" || fail "no screenshot of the dialog"
xdotool key Return
xvfb_wait_window 60 'SampleDB.edb - admin - Mirolan$' > /dev/null ||
  fail "not logged in on the sample account"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$WIN")"
echo "window $WIN at $X,$Y size ${WIDTH}x${HEIGHT}"
[ "$WIDTH" -ge 1000 ] && [ "$HEIGHT" -ge 700 ] || fail "the main window is not maximised"
import -window root "$OUT/screen.png" || fail "no screenshot"

pixel() { identify -format "%[pixel:p{$((X + $1)),$((Y + $2))}]" "$OUT/screen.png"; }
colours() { convert "$OUT/screen.png" -crop "$1x$2+$((X + $3))+$((Y + $4))" +repage -format %k info:; }
# In window coordinates: the main page's background (its picture at this
# place), the white quick-find edit at the left of the rebar, and the tool bar's images beside it (a blank strip has one or two
# colours).
page=$(pixel 596 377)
edit=$(pixel 71 46)
icons=$(colours 650 30 146 32)
echo "page $page, edit $edit, tool bar colours $icons"
[ "$page" = "srgb(206,222,255)" ] || fail "the main page is not shown"
[[ "$edit" =~ ^srgb\(2[4-5][0-9],2[4-5][0-9],2[4-5][0-9]\)$ ]] || fail "no quick-find edit"
[ "$icons" -ge 6 ] || fail "no tool bar images"
# The fourth menu, Help, stands where a menu bar without an account has
# nothing.
help=$(colours 40 16 160 5)
echo "menu colours right of Basic $help"
[ "$help" -ge 3 ] || fail "not the menus of an open account"

xdotool key alt+F4
xvfb_wait_exit || fail "the program did not end"
[ "$APP_CODE" -eq 0 ] || fail "the program ended with $APP_CODE"
grep -q '^ACCESS_DBName=.*/SampleDB.edb' "$OUT/user/Fabrikon.ini" ||
  fail "the sample account was not proposed"
grep -q '^FilePos=[1-9]' "$OUT/user/Brimot.profile" || fail "the tip's position was not stored"
! grep -q '^StartUp=' "$OUT/user/Brimot.profile" || fail "Escape stored the tip's start-up choice"
echo "screenshots: $OUT/tip.png $OUT/dialog.png $OUT/screen.png"
echo "PASS"
