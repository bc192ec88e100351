#!/usr/bin/env bash
# Starts fabrikon on a private virtual display with a fresh user folder, as
# a first start: the main window must come up maximised and show the tip of
# the day over it (its screenshot's white tip area, the light bulb and the
# tip's text are checked); Escape closes the tip, and the account dialog on
# the sample account follows; Enter logs in as admin with the empty
# password. The main window then shows its tool bar, the main page, the
# status bar and the menus of an open account (File, Skins, Basic, Help);
# the screenshots' pixels are checked. Then, under a window manager, the
# road of a user: the employee list and its quick find, a new employee with
# a taken code (one message, then corrected and saved), the list exported to
# .xlsx and read back, and a damaged account file (said once, the account
# dialog again, the open account kept). Then Alt+F4 ends the program, which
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
xvfb_require Xvfb xdotool xwininfo xprop import identify sqlite3 python3
FAIL_LOGS=("$OUT/fabrikon.out")
xvfb_start "$OUT"

"$PROGRAM" > "$OUT/fabrikon.out" 2>&1 &
APP_PID=$!

WIN=$(xvfb_wait_window 60 'Mirolan$') || fail "no main window"
# The task bar shows the program's icon.
xprop -id "$WIN" _NET_WM_ICON | grep -qE 'Icon \(32 x 32\)|= 32, 32,' ||
  fail "the main window has no icon"
TIP=$(xvfb_wait_window 60 '^Tip of the Day$') || fail "no tip of the day"
xvfb_settle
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
xvfb_settle
import -window root "$OUT/dialog.png" || fail "no screenshot of the dialog"
xdotool key Return
xvfb_wait_window 60 'SampleDB.edb - admin - Mirolan$' > /dev/null ||
  fail "not logged in on the sample account"
xvfb_settle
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
grep -q '^ACCESS_DBName=.*/SampleDB.edb' "$OUT/user/Fabrikon.ini" ||
  fail "the sample account was not proposed"

# The road goes on as a user would, under a window manager when one is
# installed (real focus moves back to the main window after popups): the
# employee list, its quick find, a new employee whose code is taken (one
# message, then the code corrected and saved), the list exported to .xlsx
# and read back, and a damaged account file.
if command -v openbox > /dev/null; then
  xvfb_start_wm "$OUT"
  xvfb_settle
fi
read -r X Y < <(xwininfo -id "$WIN" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click "${3:-1}"; }
shot() { import -window root "$OUT/$1.png" || fail "no screenshot $1"; }
boxes() { xdotool search --name '^Fabrikon$' 2> /dev/null | wc -l; }
click 121 13 # Basic
xvfb_settle
click 196 249 # Setup Empl Allowment
xvfb_wait_window 30 'Employee List' > /dev/null || fail "no employee list"
xvfb_settle
click 71 46 # the quick-find edit
xvfb_settle
xdotool type --delay 250 "Employee1"
xvfb_settle
shot list-found
# Employee1 and Employee10 stay: a second row, and no third.
second=$(convert "$OUT/list-found.png" -crop "60x14+$((X + 20))+$((Y + 126))" +repage -format %k info:)
third=$(convert "$OUT/list-found.png" -crop "60x14+$((X + 20))+$((Y + 150))" +repage -format %k info:)
# A row far below, surely empty: what an empty row's grid lines and
# background give.
empty=$(convert "$OUT/list-found.png" -crop "60x14+$((X + 20))+$((Y + 270))" +repage -format %k info:)
echo "quick find: colours of the second row $second, of the third $third, of an empty row $empty"
[ "$second" -gt "$empty" ] && [ "$third" -le "$empty" ] || fail "the quick find did not keep what was typed"
click 71 46
xdotool key End shift+Home BackSpace
xvfb_settle
# A new employee with a taken code: one message, the code selected again.
click 260 46 # New
xvfb_wait_window 30 '^Employee Rights - ' > /dev/null || fail "no employee page"
xvfb_settle
click 296 185 # the code
xdotool key End
for _ in 1 2 3 4 5 6 7 8; do xdotool key BackSpace; done
xdotool type --delay 100 "Employee1"
xdotool key Tab
xvfb_settle
shot duplicate-code
[ "$(boxes)" -eq 1 ] || fail "not one message for the taken code"
xdotool key Return
sleep 2
shot duplicate-code-after
[ "$(boxes)" -eq 0 ] || fail "the message came again"
# The code's text is selected: typing replaces it.
xdotool type --delay 100 "Employee11"
click 420 46 # Save
sleep 3
[ "$(boxes)" -eq 0 ] || fail "the corrected code was not saved without a message"
sqlite3 "$OUT/user/SampleDB.edb" "SELECT COUNT(*) FROM Empl WHERE Code='Employee11'" |
  grep -qx 1 || fail "the corrected employee was not saved"
click 786 46 # close the page
xvfb_settle
# The list's right-click menu holds the grid's Export to Excel, fourth from
# the end.
click 300 111 3
xvfb_settle
shot list-menu
for _ in 1 2 3 4; do xdotool key Up; done
xdotool key Return
xvfb_wait_window 30 --onlyvisible '^Save As$' > /dev/null || fail "no file dialog for the workbook"
xvfb_settle
shot exported
# The proposed name is the list's; the workbook goes where the user says.
# The desktop has no program for workbooks, so the box only says where the
# workbook was saved.
xdotool type --delay 20 "$OUT/user/Export-Employees.xlsx"
xdotool key Return
xvfb_settle
shot exported-saved
[ "$(boxes)" -eq 1 ] || fail "no word of where the workbook was saved"
xdotool key Return
xvfb_settle
book=$(find "$OUT/user" -name 'Export-*.xlsx' | head -n1)
[ -n "$book" ] || fail "no exported workbook"
python3 - "$book" > "$OUT/exported.txt" << 'PY' || fail "the exported workbook cannot be read"
import re, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as book:
    names = book.namelist()
    text = book.read("xl/sharedStrings.xml").decode() if "xl/sharedStrings.xml" in names else ""
    text += "".join(book.read(n).decode() for n in names if n.startswith("xl/worksheets/"))
for word in sorted(set(re.findall(r"Employee\d+", text))):
    print(word)
PY
grep -qx Employee11 "$OUT/exported.txt" && grep -qx Employee1 "$OUT/exported.txt" ||
  fail "the workbook does not hold the list"
# A damaged account file: said once, and the account dialog comes back; the
# open account stays named.
printf 'SQLite format 3\000%4000s' damaged > "$OUT/damaged.edb"
click 21 13 # File
xvfb_settle
click 60 136 # Open Account
xvfb_wait_window 30 '^Open Account$' > /dev/null || fail "no account dialog for the damaged file"
xvfb_settle
click 525 336 # the account name
xdotool key End shift+Home
xdotool type "$OUT/damaged.edb"
xdotool key Return
xvfb_settle
shot damaged
[ "$(boxes)" -eq 1 ] || fail "not one message for the damaged file"
xdotool key Return
sleep 1
xvfb_wait_window 30 '^Open Account$' > /dev/null || fail "the account dialog did not come back"
[ "$(boxes)" -eq 0 ] || fail "a second message for the damaged file"
xdotool key Escape
xvfb_settle
xvfb_wait_window 10 'SampleDB.edb - admin - Mirolan$' > /dev/null ||
  fail "the title does not name the open account"

xdotool key alt+F4
xvfb_wait_exit || fail "the program did not end"
[ "$APP_CODE" -eq 0 ] || fail "the program ended with $APP_CODE"
grep -q '^FilePos=[1-9]' "$OUT/user/Brimot.profile" || fail "the tip's position was not stored"
! grep -q '^StartUp=' "$OUT/user/Brimot.profile" || fail "Escape stored the tip's start-up choice"
echo "screenshots: $OUT/*.png"
echo "PASS"
