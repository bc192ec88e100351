#!/usr/bin/env bash
# The shared steps of the Fabrikon roads: scripts in apps/fabrikon/roads/
# that drive the real program under a private virtual display as a user
# does, then check the account and the printed files. Source it after
# scripts/xvfb-test.sh:
#
#   source scripts/xvfb-test.sh
#   source scripts/fabrikon-road.sh
#   road_require                            # exit 77 (skipped) without the tools
#   road_start "$PROGRAM" "$TOOL" "$OUT" masterdata   # row sets after the work folder
#   road_start_saved "$PROGRAM" "$TOOL" "$OUT" "$SAVED/x.edb" pw  # an account a road saved
#   road_login "$WIN2" pw                   # a second program window logged in
#   road_menu b 5                           # F10, B, five times Down, Enter
#   road_wait_title "^Stock List - "        # the page the command opened
#   road_shot stock-list
#   road_tool new                           # a tool bar button
#   road_click 387 379 [button] [clicks]    # a place in the main window
#   road_open_popup 264 407 3               # a click that opens a drop-down or menu
#   road_new_record 5 "Stock List" "Stock" StockWorkroom ST-NEW "North Depot" stock-page
#   road_wait_query "SELECT ..." "rows"     # a save reached the account
#   road_new_page s 2 "Sale Quote"          # a page's list from the menu, New
#   road_sale_line 473 RS-101 4             # a line of a sale page
#   road_check Sale SO0001                  # the open page checked from the tool bar
#   road_uncheck Sale SO0001                # the same, unchecked
#   road_answer "after 4810"                # Enter on the program's question box
#   road_print_pdf stock-list               # Print into $OUT/stock-list.pdf
#   road_pdf_has stock-list 1 "Stock List" "North Depot"
#   road_quit                               # Alt+F4, exit code 0
#   road_query "SELECT Code FROM StockWorkroom"
#   road_reconcile                          # the account's books agree
#
# A road in stages (roads/<road>/<stage>.sh) passes its accounts from stage
# to stage in a saved folder:
#
#   road_stage_init "$@"                    # the stage's arguments, the tools
#   road_stage_forget 2_goods               # what this stage saved before
#   road_stage_start 1_account Factory.edb pw   # the account that stage saved
#   road_stage_save 2_goods [VARIABLE...]   # Alt+F4, the account kept
#
# The account is a fresh copy of the build's sample account in the work
# folder, given to the program on its command line; the user folder is a
# fresh one. A small window manager runs on the display, as on a desktop.
# No printer queue is reached: the print dialog offers the PDF
# printer, which writes the file named in the dialog.

ROAD_OUT=""
ROAD_REVIEW_COUNT=0
ROAD_TOOL=""
ROAD_ACCOUNT=""
ROAD_WIN=""

road_require() {
  xvfb_require Xvfb openbox xprop xdotool import pdfinfo pdftotext
}

# road_start <fabrikon> <fab_road_account> <work folder> [row sets...]
road_start() {
  local program="$1" tool="$2" out="$3" set
  shift 3
  road_prepare "$tool" "$out"
  ROAD_ACCOUNT="$ROAD_OUT/RoadDB.edb"
  cp "$(dirname "$program")/SampleDB.edb" "$ROAD_ACCOUNT" || fail "no sample account beside $program"
  for set in "$@"; do
    "$ROAD_TOOL" "$ROAD_ACCOUNT" "$set" || fail "the row set $set was not written"
  done
  road_launch "$program" ""
}

# road_start_saved <fabrikon> <fab_road_account> <work folder> <account>
# <password>: the same on a copy of an account an earlier road saved (into
# the work folder under the account's own file name), logged in as admin
# with that password.
road_start_saved() {
  local program="$1" tool="$2" out="$3" saved="$4"
  road_prepare "$tool" "$out"
  [ -s "$saved" ] || fail "no saved account $saved"
  ROAD_ACCOUNT="$ROAD_OUT/$(basename "$saved")"
  cp "$saved" "$ROAD_ACCOUNT" || fail "the account $saved was not copied"
  road_launch "$program" "$5"
}

# road_prepare <fab_road_account> <work folder>: an empty work folder.
road_prepare() {
  ROAD_TOOL="$1"
  ROAD_OUT="$2"
  rm -rf "$ROAD_OUT"
  mkdir -p "$ROAD_OUT"
  FAIL_LOGS=("$ROAD_OUT/fabrikon.out")
  FAIL_SHOT="$ROAD_OUT/failed.png"
}

# road_launch <fabrikon> <password>: the display, its window manager and
# the program on $ROAD_ACCOUNT; past the tip of the day, logged in as
# admin with the password.
road_launch() {
  local program="$1" password="$2"
  xvfb_start "$ROAD_OUT"
  xvfb_start_wm "$ROAD_OUT"
  # No print queue: the PDF printer is the one offered.
  export CUPS_SERVER="$ROAD_OUT/no-cups.sock"
  "$program" "$ROAD_ACCOUNT" > "$ROAD_OUT/fabrikon.out" 2>&1 &
  APP_PID=$!
  ROAD_WIN=$(xvfb_wait_window 60 'Mirolan$') || fail "no main window"
  road_login "$ROAD_WIN" "$password"
}

# road_login <window> <password>: a program window that has just opened on
# $ROAD_ACCOUNT, past the tip of the day, logged in as admin with the
# password; waits up to 60 s until the window's title names the account
# and the user.
road_login() {
  local win="$1" password="$2"
  local logged_in="${ROAD_ACCOUNT##*/}"
  logged_in="${logged_in//./\\.} - admin - Mirolan\$"
  xvfb_wait_window 60 '^Tip of the Day$' > /dev/null || fail "no tip of the day"
  xvfb_settle
  xdotool key Escape
  xvfb_wait_window 60 '^Open Account$' > /dev/null || fail "no account dialog"
  xvfb_settle
  # The password has the focus; the user name above it is empty for an
  # account the user folder has not met.
  xdotool key shift+Tab
  xvfb_settle
  xdotool type admin
  xdotool key Tab
  [ -z "$password" ] || xdotool type "$password"
  xdotool key Return
  xvfb_poll 60 road_title_is "$win" "$logged_in" ||
    fail "not logged in on the account copy (the window reads \"$ROAD_TITLE\")"
  xvfb_settle
}

# road_title_is <window> <pattern>: the window's title, in ROAD_TITLE,
# matches the extended regular expression.
road_title_is() {
  ROAD_TITLE=$(xdotool getwindowname "$1" 2> /dev/null)
  [[ "$ROAD_TITLE" =~ $2 ]]
}

# road_menu <menu letter> <downs>: F10 to the menu bar, the menu's letter,
# down from its first item to the item, and Enter.
road_menu() {
  local letter="$1" downs="$2" i
  xdotool key F10
  xvfb_settle
  xdotool key "$letter"
  xvfb_settle
  for ((i = 0; i < downs; i++)); do
    xdotool key Down
    sleep 0.1
  done
  xdotool key Return
  xvfb_settle
}

# road_tool <button>: clicks a button of the main tool bar, at its place in
# the main window's client area: new, edit, save, print.
road_tool() {
  local x
  case "$1" in
    new) x=261 ;;
    edit) x=353 ;;
    save) x=421 ;;
    print) x=588 ;;
    *) fail "no tool bar button $1" ;;
  esac
  xdotool mousemove --window "$ROAD_WIN" "$x" 46 click 1
  xvfb_settle
}

# road_click <x> <y> [button] [clicks]: clicks at a place of the main
# window's client area (drop-downs and menus over it included).
road_click() {
  xdotool mousemove --window "$ROAD_WIN" "$1" "$2" click --repeat "${4:-1}" "${3:-1}"
  xvfb_settle
}

# road_count_windows: how many windows the program shows, in ROAD_WINDOWS
# (a search that meets a closing window fails and is tried again).
road_count_windows() {
  local ids i
  for ((i = 0; i < 10; i++)); do
    if ids=$(xdotool search --onlyvisible --pid "$APP_PID" 2> /dev/null); then
      ids=($ids)
      ROAD_WINDOWS=${#ids[@]}
      return 0
    fi
    sleep 0.1
  done
  ROAD_WINDOWS=0
}

# road_more_windows <count>: the program shows more windows than that.
road_more_windows() {
  road_count_windows
  [ "$ROAD_WINDOWS" -gt "$1" ]
}

# road_open_popup <x> <y> [button]: a click that drops a list or a tree down
# or opens a menu; waits up to 30 s until the program shows one more window,
# so the next click lands on it and not on what lay beneath it (on a busy
# machine the program may take its time).
road_open_popup() {
  road_count_windows
  local before="$ROAD_WINDOWS"
  xdotool mousemove --window "$ROAD_WIN" "$1" "$2" click "${3:-1}"
  xvfb_poll 30 road_more_windows "$before" || fail "nothing opened after the click at $1,$2"
  xvfb_settle
}

# road_new_record <menu downs> <list title> <page title> <table> <code>
# <name> <shot>: the list from menu Basic, New, the code and the name typed,
# saved; the row reaches the account.
road_new_record() {
  road_menu b "$1"
  road_wait_title "^$2 - "
  road_tool new
  road_wait_title "^$3 - "
  road_keys Home shift+End
  road_type "$5"
  road_keys Tab
  road_type "$6"
  road_shot "$7"
  road_tool save
  road_wait_query "SELECT Name FROM $4 WHERE Code='$5'" "$6"
}

# road_type <text>: types into the focused field.
road_type() {
  xdotool type --delay 30 "$1"
  xvfb_settle
}

# road_keys <key...>: presses the keys one after another.
road_keys() {
  local key
  for key in "$@"; do
    xdotool key "$key"
    xvfb_settle
  done
}

# road_shot <name>: the step a reader may want to see. The program is let
# settle as before; the screen is written to $ROAD_OUT/<name>.png only with
# ROAD_SHOTS=1 (or ROAD_REVIEW_SHOTS=1) in the environment, since a shot
# costs about a second under load and nothing reads it. A road that fails
# writes the screen as it stood to $ROAD_OUT/failed.png whatever the
# setting (fail in xvfb-test.sh), named after the last step reached.
road_shot() {
  xvfb_settle
  FAIL_SHOT_STEP="$1"
  if [ "${ROAD_SHOTS:-0}" = 1 ] || [ "${ROAD_REVIEW_SHOTS:-0}" = 1 ]; then
    import -window root "$ROAD_OUT/$1.png" || fail "no screenshot $1"
    echo "screenshot $ROAD_OUT/$1.png at ${SECONDS}s"
  fi
}

# road_review_shot <label>: with ROAD_REVIEW_SHOTS=1 in the environment, a
# numbered screenshot of what the road has just reached (each page a title
# wait finds, each message box before it is answered), so that a person can
# read every window a road passes; without it, nothing.
road_review_shot() {
  [ "${ROAD_REVIEW_SHOTS:-0}" = 1 ] || return 0
  local label="${1//[^A-Za-z0-9]/_}"
  ROAD_REVIEW_COUNT=$((ROAD_REVIEW_COUNT + 1))
  road_shot "review-$(printf %03d "$ROAD_REVIEW_COUNT")-${label:0:40}"
}

# road_print_pdf <name>: the print dialog (the tool bar's Print) answered
# with the PDF printer writing $ROAD_OUT/<name>.pdf: the PDF printer is the
# one chosen; a click puts the caret in its file name.
road_print_pdf() {
  local name="$1" dialog
  local pdf="$ROAD_OUT/$name.pdf"
  road_tool print
  dialog=$(xvfb_wait_window 30 '^Print$') || fail "no print dialog for $name"
  xvfb_settle
  xdotool mousemove --window "$dialog" 415 140 click 1
  xvfb_settle
  road_keys Home shift+End
  road_type "$pdf"
  road_shot "$name-dialog"
  xdotool key Return
  xvfb_poll 30 road_printed "$pdf"
  [ -s "$pdf" ] || fail "$name was not printed to $pdf"
  echo "printed $pdf"
}

# road_printed <pdf>: the file is written and the print dialog has closed.
road_printed() {
  [ -s "$1" ] && ! xdotool search --name '^Print$' > /dev/null 2>&1
}

# road_answer <what> [key]: waits up to 30 s for the program's message box
# (a question or a notice, titled Fabrikon), answers it with the key (Enter,
# its default button, unless told: y for Yes where No is the default), and
# waits until it has closed.
road_answer() {
  xvfb_poll 30 xvfb_find_window --onlyvisible '^Fabrikon$' || fail "no message box $1"
  local box="$XVFB_WINDOW"
  xvfb_settle
  road_review_shot "box $1"
  xdotool key "${2:-Return}"
  # The box answered has closed (another may open at once).
  xvfb_poll 30 road_box_closed "$box" || fail "the message box $1 is still open"
}

# road_box_closed <window>: no shown message box is that window.
road_box_closed() {
  local ids
  ids=$'\n'$(xdotool search --onlyvisible --name '^Fabrikon$' 2> /dev/null)$'\n'
  [[ "$ids" != *$'\n'"$1"$'\n'* ]]
}

# road_check <table> <code> [state]: the tool bar's Check on the page open
# in its editor (or selected in its list), Yes to the question; the page's
# Checked becomes the state (1 unless told).
road_check() {
  xdotool mousemove --window "$ROAD_WIN" 489 46 click 1
  road_answer "after Check on $2"
  road_wait_query "SELECT Checked FROM $1 WHERE Code='$2'" "${3:-1}"
}

# road_uncheck <table> <code>: the tool bar's Uncheck on the page open in
# its editor (or selected in its list), Yes to the question; the page's
# Checked becomes 0.
road_uncheck() {
  xdotool mousemove --window "$ROAD_WIN" 522 46 click 1
  road_answer "after Uncheck on $2"
  road_wait_query "SELECT Checked FROM $1 WHERE Code='$2'" "0"
}

# road_new_page <menu letter> <downs> <title>: a page's list from the menu
# (the item that many down from its first), New; the page titled so opens.
road_new_page() {
  road_menu "$1" "$2"
  road_wait_title "^$3 List - "
  road_tool new
  road_wait_title "^$3 - "
}

# road_sale_line <row y> <material> <qty>: a line of a sale page (quote,
# order, return): the material typed into its lookup and taken with Enter
# (the sale price follows), then the quantity.
road_sale_line() {
  road_click 75 "$1"
  road_type "$2"
  road_keys Return
  road_click 380 "$1"
  road_type "$3"
  road_keys Return
}

# road_menu_at <letter> <x> <y>: the menu bar's menu opened from the
# keyboard (F10, its letter), the item at that place of the screen clicked
# (by place: a menu greys the kinds no module has built, which the arrow
# keys would not count alike).
road_menu_at() {
  xdotool key F10
  xvfb_settle
  xdotool key "$1"
  xvfb_settle
  xdotool mousemove "$2" "$3" click 1
  xvfb_settle
}

# road_start_system <item>: Basic > Start the system (the menu's item
# number), Yes to its question (No is the default button), Enter on the
# notice; waits until the account is started.
road_start_system() {
  road_menu b "$1"
  xvfb_settle
  xdotool key y
  xvfb_settle
  xdotool key Return
  road_wait_query "SELECT CurAccState FROM UserInfo" "1"
}

# road_wait_title <pattern>: waits up to 30 s until the main window's title
# (the active page's name first) matches the extended regular expression.
road_wait_title() {
  xvfb_poll 30 road_title_is "$ROAD_WIN" "$1" ||
    fail "the main window reads \"$ROAD_TITLE\", not $1"
  road_review_shot "$ROAD_TITLE"
}

# road_wait_gone <pattern>: waits up to 30 s until no shown window's name
# matches (a dialog has closed).
road_wait_gone() {
  xvfb_poll 30 road_none_named "$1" || fail "the window $1 is still open"
}

# road_none_named <pattern>: no shown window's name matches.
road_none_named() {
  ! xdotool search --onlyvisible --name "$1" > /dev/null 2>&1
}

# road_wait_query <sql> <expected rows>: waits up to 60 s until the
# account answers the query with these rows (a save has reached it).
road_wait_query() {
  road_account_serve
  xvfb_poll 60 road_query_gives "$1" "$2" || fail "$1 gave \"$ROAD_GOT\", not \"$2\""
}

# road_query_gives <sql> <expected rows>: the account answers the query
# with these rows; what it answered in ROAD_GOT.
road_query_gives() {
  ROAD_GOT=$(road_query "$1" 2> /dev/null)
  [ "$ROAD_GOT" = "$2" ]
}

# road_pdf_has <name> <pages> <words...>: the PDF has that many pages and
# each word in its text.
road_pdf_has() {
  local name="$1" pages="$2" word
  local pdf="$ROAD_OUT/$name.pdf"
  shift 2
  local info count="" text
  info=$(pdfinfo "$pdf" 2> /dev/null)
  [[ "$info" =~ (^|$'\n')Pages:[[:space:]]*([0-9]+) ]] && count="${BASH_REMATCH[2]}"
  [ "$count" = "$pages" ] || fail "$name.pdf has ${count:-no} pages, not $pages"
  pdftotext -layout "$pdf" "$ROAD_OUT/$name.txt" || fail "no text in $name.pdf"
  IFS= read -rd '' text < "$ROAD_OUT/$name.txt"
  for word in "$@"; do
    [[ "$text" == *"$word"* ]] || fail "$name.pdf does not read \"$word\""
  done
}

# road_quit: Alt+F4, and the program ends with 0.
road_quit() {
  xdotool key alt+F4
  xvfb_wait_exit || { road_shot quit-not-ended 2> /dev/null; fail "the program did not end"; }
  [ "$APP_CODE" -eq 0 ] || fail "the program ended with $APP_CODE"
}

# road_query <sql>: the rows of a query on the account copy, a line each.
road_query() {
  road_account_ask Q "$1"
}

# road_account_serve: the account tool answers this road's queries from one
# process (fab_road_account --serve) on $ROAD_ACCOUNT: it is started when
# none runs for that account. Call it from the road's own shell, not from
# a $(...): a process started there ends with it.
road_account_serve() {
  if [ -n "${ROAD_SERVE_PID:-}" ] && [ "$ROAD_SERVE_ACCOUNT" = "$ROAD_ACCOUNT" ] &&
    kill -0 "$ROAD_SERVE_PID" 2> /dev/null; then
    return 0
  fi
  road_account_close
  coproc ROAD_SERVE { exec "$ROAD_TOOL" "$ROAD_ACCOUNT" --serve; }
  ROAD_SERVE_ACCOUNT="$ROAD_ACCOUNT"
}

# road_account_close: the serving account tool, if any, has ended.
road_account_close() {
  [ -n "${ROAD_SERVE_PID:-}" ] || return 0
  local pid="$ROAD_SERVE_PID"
  [ -z "${ROAD_SERVE[1]:-}" ] || exec {ROAD_SERVE[1]}>&-
  wait "$pid" 2> /dev/null
  ROAD_SERVE_PID=""
}

# road_account_ask <Q|R> [sql]: a query (Q) or the reconciliation (R) of
# the account copy: its lines on standard output, its messages on standard
# error and its exit code, as the one-off call of the account tool gives
# them. Asked of the serving tool when it runs for this account, else of a
# tool started for the one request.
road_account_ask() {
  if [ -z "${ROAD_SERVE_PID:-}" ] || [ "$ROAD_SERVE_ACCOUNT" != "$ROAD_ACCOUNT" ] ||
    ! kill -0 "$ROAD_SERVE_PID" 2> /dev/null; then
    if [ "$1" = Q ]; then
      "$ROAD_TOOL" "$ROAD_ACCOUNT" --query "$2"
    else
      "$ROAD_TOOL" "$ROAD_ACCOUNT" --reconcile
    fi
    return
  fi
  local line
  printf '%s%s\0' "$1" "${2:-}" >&"${ROAD_SERVE[1]}"
  while IFS= read -r line <&"${ROAD_SERVE[0]}"; do
    case "$line" in
      $'\x1e'*) return "${line:1}" ;;
      $'\x1f'*) printf '%s\n' "${line:1}" >&2 ;;
      *) printf '%s\n' "$line" ;;
    esac
  done
  echo "fab_road_account: the serving account tool ended" >&2
  return 1
}

# road_reconcile: the account's books agree with each other (partners'
# balances with their journals and open lines, material values with their
# lots, on-hand with its journal, page totals with their lines).
road_reconcile() {
  local got
  road_account_serve
  got=$(road_account_ask R) || fail "the account does not reconcile:
$got"
}

# road_expect <sql> <expected rows>: the query's rows are exactly these.
road_expect() {
  local got
  road_account_serve
  got=$(road_query "$1") || fail "the query failed: $1"
  [ "$got" = "$2" ] || fail "$1 gave \"$got\", not \"$2\""
}

# road_stage_init <fabrikon> <fab_road_account> <work folder> <saved
# accounts folder>: a stage's arguments as PROGRAM, TOOL, OUT and SAVED;
# exit 77 (skipped) without the tools.
road_stage_init() {
  PROGRAM="$1"
  TOOL="$2"
  OUT="$3"
  SAVED="$4"
  road_require
}

# road_stage_forget <stage>: what the stage saved in an earlier run is gone
# before it starts, so a later stage never starts from a stale account.
road_stage_forget() {
  rm -rf "${SAVED:?}/$1"
}

# road_stage_start <stage> <account file> <password>: the program on a copy
# of the account the stage saved, logged in as admin; the variables it
# kept, if any, are set again.
road_stage_start() {
  road_start_saved "$PROGRAM" "$TOOL" "$OUT" "$SAVED/$1/$2" "$3"
  [ ! -e "$SAVED/$1/codes.sh" ] || source "$SAVED/$1/codes.sh" ||
    fail "the codes $1 noted cannot be read"
}

# road_stage_save <stage> [variable...]: the program ended with Alt+F4
# (status 0); the account, under its own file name, and the variables kept
# for the stages after it.
road_stage_save() {
  local stage="$1" name file
  shift
  road_quit
  mkdir -p "$SAVED/$stage"
  if [ $# -gt 0 ]; then
    for name in "$@"; do
      printf '%s=%q\n' "$name" "${!name}"
    done > "$SAVED/$stage/codes.sh"
  fi
  file="$(basename "$ROAD_ACCOUNT")"
  cp "$ROAD_ACCOUNT" "$SAVED/$stage/$file.part" || fail "the account was not saved for the stages after $stage"
  mv "$SAVED/$stage/$file.part" "$SAVED/$stage/$file"
}
