#!/usr/bin/env bash
# The shared part of the tests that run a program on a private virtual
# display (the window demo, Tablovex, Fabrikon). Source it from the test
# script, then:
#
#   xvfb_require Xvfb xdotool import   # exit 77 (skipped) when one is missing
#   FAIL_LOGS=("$OUT/app.out")         # printed by fail
#   xvfb_start "$OUT"                  # the display, DISPLAY and the user folder
#   "$PROGRAM" ... > "$OUT/app.out" 2>&1 &
#   APP_PID=$!
#   ...
#   xvfb_wait_exit || fail "..."       # waits up to 30 s; the exit code in APP_CODE
#   xvfb_poll 30 some_check args       # tries the check until it holds, up to 30 s
#   xvfb_settle                        # after an action: until all is idle again
#
# On exit the program and the display are stopped.

APP_PID=""
XVFB_PID=""
WM_PID=""
APP_CODE=""
FAIL_LOGS=()

# sleep <seconds>: a pause that starts no process: a read with a time limit
# on a pipe that nobody writes to. A test pauses hundreds of times, and on a
# busy machine starting /usr/bin/sleep for each pause costs more than the
# pause itself.
exec {XVFB_PAUSE_FD}<> <(:)
sleep() {
  read -rt "$1" -u "$XVFB_PAUSE_FD"
  return 0
}

# xvfb_poll <seconds> <command...>: runs the command (a shell function or
# a program) until it succeeds, for at least the seconds of wall time: the
# last try starts after they have passed. FALSE when it never succeeded.
# The first pause is 0.1 s, since what a test waits for mostly comes at
# once; each next one 0.05 s longer, up to 0.5 s, so that a long wait does
# not keep the machine busy starting the command.
xvfb_poll() {
  local limit=$(($1 * 1000000)) start at pause=100 seconds
  shift
  start=${EPOCHREALTIME//[!0-9]/}
  while true; do
    at=${EPOCHREALTIME//[!0-9]/}
    "$@" && return 0
    ((at - start < limit)) || return 1
    printf -v seconds '0.%03d' "$pause"
    sleep "$seconds"
    ((pause < 500)) && pause=$((pause + 50))
  done
}

# xvfb_settle [seconds]: waits until what the test started has dealt with
# what it was sent: every process started from the test's shell (the
# display server, the window manager, the program and whatever it starts
# in turn) idle for 0.15 s on end; at most the seconds (10 unless told).
# Idle means that at four looks 0.05 s apart none of their threads was
# running, waiting for a processor or waiting on the disk, and that
# between two looks they ran under 8 ms in all: a program at work keeps a
# processor busy, while its timers (a blinking caret, a tool tip watching
# the pointer ten times a second) wake it for a few ms at a time. Whatever
# an action sets off (a repaint, a dialog, its window placed by the window
# manager) passes from one of them to another through the display, so
# while it goes on one of them is busy: unlike a fixed pause, the wait is
# as long as the work, on a busy machine too. The looks read /proc only
# and start no process.
XVFB_SETTLES=0
XVFB_SETTLED_US=0
xvfb_settle() {
  local limit=$((${1:-10} * 1000000)) start now quiet=0 last=-1
  start=${EPOCHREALTIME//[!0-9]/}
  XVFB_SETTLES=$((XVFB_SETTLES + 1))
  while true; do
    sleep 0.05
    xvfb_cpu_look
    if ((XVFB_BUSY)); then
      quiet=0
      last=-1
    else
      if ((last >= 0 && XVFB_CPU - last < 8000000)); then
        quiet=$((quiet + 1))
        if ((quiet >= 3)); then
          now=${EPOCHREALTIME//[!0-9]/}
          XVFB_SETTLED_US=$((XVFB_SETTLED_US + now - start))
          return 0
        fi
      else
        quiet=0
      fi
      last=$XVFB_CPU
    fi
    now=${EPOCHREALTIME//[!0-9]/}
    if ((now - start >= limit)); then
      XVFB_SETTLED_US=$((XVFB_SETTLED_US + now - start))
      echo "still busy after ${1:-10} s: going on"
      return 0
    fi
  done
}

# xvfb_cpu_look: the time (in ns) every thread of every process started
# from the test's shell has run, in XVFB_CPU; XVFB_BUSY is 1 when one of
# them runs, waits for a processor or waits on the disk now. The shells
# themselves are left out.
xvfb_cpu_look() {
  local pids=("$$") pid task run rest stat kids
  XVFB_CPU=0
  XVFB_BUSY=0
  while ((${#pids[@]})); do
    pid=${pids[-1]}
    unset 'pids[-1]'
    for task in /proc/"$pid"/task/*; do
      # The list ends without a newline: read fails, having read it.
      kids=()
      read -ra kids 2> /dev/null < "$task/children"
      pids+=("${kids[@]}")
      [ "$pid" = "$$" ] || [ "$pid" = "$BASHPID" ] && continue
      { read -r run rest < "$task/schedstat" && read -r stat < "$task/stat"; } 2> /dev/null ||
        continue
      XVFB_CPU=$((XVFB_CPU + run))
      stat=${stat##*) }
      [[ "$stat" == [RD]* ]] && XVFB_BUSY=1
    done
  done
  return 0
}

# xdotool: the input tool, with one rule added: a click that repeats the
# last click (the same place, the same button) comes at least 0.6 s after
# it. The program takes two presses on one place within its double-click
# time (0.5 s) for a double click; with fixed pauses after each step two
# clicks never came that close, and now that a wait ends as soon as the
# program is idle they could. A double click meant as one is a single
# "click --repeat 2". The place is what the last move named (its --sync
# left out).
XVFB_POINTER=""
XVFB_LAST_CLICK=""
XVFB_LAST_CLICK_AT=0
xdotool() {
  local args=" $* "
  if [[ "$args" == " mousemove "* ]]; then
    args=${args%% click *}
    args=${args// --sync / }
    XVFB_POINTER=${args% }
  fi
  if [[ " $* " != *" click "* ]]; then
    command xdotool "$@"
    return
  fi
  local click="$XVFB_POINTER|${*: -1}" now wait status
  if [ "$click" = "$XVFB_LAST_CLICK" ]; then
    now=${EPOCHREALTIME//[!0-9]/}
    wait=$((600000 - (now - XVFB_LAST_CLICK_AT)))
    if ((wait > 0)); then
      printf -v wait '%d.%06d' $((wait / 1000000)) $((wait % 1000000))
      sleep "$wait"
    fi
  fi
  command xdotool "$@"
  status=$?
  XVFB_LAST_CLICK="$click"
  XVFB_LAST_CLICK_AT=${EPOCHREALTIME//[!0-9]/}
  return "$status"
}

xvfb_cleanup() {
  ((XVFB_SETTLES == 0)) ||
    printf 'waited for the program %d times, %d.%01d s in all\n' "$XVFB_SETTLES" \
      $((XVFB_SETTLED_US / 1000000)) $((XVFB_SETTLED_US / 100000 % 10))
  [ -n "$APP_PID" ] && kill "$APP_PID" 2> /dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2> /dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2> /dev/null
  [ -n "$APP_PID" ] && wait "$APP_PID" 2> /dev/null
  [ -n "$WM_PID" ] && wait "$WM_PID" 2> /dev/null
  [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2> /dev/null
  exec 3<&- 2> /dev/null
}
trap xvfb_cleanup EXIT

# fail <text>: the road ends with status 1, after its logs and, where
# FAIL_SHOT names a file and the display is up, the screen as it stood.
fail() {
  echo "FAIL: $*"
  if [ -n "${FAIL_SHOT:-}" ] && [ -n "${XVFB_PID:-}" ]; then
    local shot="$FAIL_SHOT"
    FAIL_SHOT=""
    import -window root "$shot" 2> /dev/null &&
      echo "screenshot $shot (after step ${FAIL_SHOT_STEP:-none})"
  fi
  local log
  for log in "${FAIL_LOGS[@]}"; do
    echo "--- $(basename "$log") ---"
    cat "$log" 2> /dev/null
  done
  exit 1
}

xvfb_require() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" > /dev/null; then
      echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
}

# Starts Xvfb on a free display (it writes the number to fd 3), exports
# DISPLAY, and gives the program a fresh user folder $1/user. Leaks of the
# desktop libraries at exit are not the program's.
xvfb_start() {
  local out="$1"
  mkdir -p "$out/user"
  exec 3<> <(:)
  local display_file="$out/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$display_file" \
    > "$out/xvfb.out" 2>&1 &
  XVFB_PID=$!
  xvfb_poll 30 test -s "$display_file" || fail "the virtual display did not start"
  export DISPLAY=":$(head -n1 "$display_file" | tr -d '[:space:]')"
  echo "display $DISPLAY"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  export FABRIKON_USER_DIR="$out/user"
  unset FABRIKON_HEADLESS WAYLAND_DISPLAY
}

# Starts a small window manager (openbox) on the display and waits until it
# has taken the screen, as a desktop always has one. Without one, the
# desktop library gives the keyboard to each window it shows, menus
# included, and once a menu closes no window has it: typed keys are lost
# until the next dialog opens.
# Call after xvfb_start; the log is $1/wm.out.
xvfb_start_wm() {
  local out="$1"
  openbox --sm-disable > "$out/wm.out" 2>&1 &
  WM_PID=$!
  xvfb_poll 10 xvfb_wm_ready || fail "the window manager did not start"
}

# xvfb_wm_ready: the window manager has taken the screen; fails the test
# when the window manager has ended.
xvfb_wm_ready() {
  local root
  root=$(xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null)
  [[ "$root" == *'window id'* ]] && return 0
  kill -0 "$WM_PID" 2> /dev/null || fail "the window manager did not start"
  return 1
}

# Prints the id of the first window whose name matches the pattern (extra
# xdotool search options may come first), waiting up to the given seconds.
# A search fails outright when a window goes away while it walks the window
# tree (BadWindow), which happens while dialogs close, so each failed search
# is simply tried again.
# Usage: xvfb_wait_window <seconds> [search options…] <name pattern>
xvfb_wait_window() {
  local seconds="$1"
  shift
  xvfb_poll "$seconds" xvfb_find_window "$@" || return 1
  echo "$XVFB_WINDOW"
}

# xvfb_find_window [search options…] <name pattern>: the id of the first
# window whose name matches, in XVFB_WINDOW; FALSE when there is none.
xvfb_find_window() {
  XVFB_WINDOW=$(xdotool search --limit 1 "${@:1:$#-1}" --name "${@: -1}" 2> /dev/null)
  XVFB_WINDOW=${XVFB_WINDOW%%$'\n'*}
  [ -n "$XVFB_WINDOW" ]
}

# Waits up to 30 s for the program to end; APP_CODE is its exit code.
# FALSE when it is still running.
xvfb_wait_exit() {
  xvfb_poll 30 xvfb_app_ended || return 1
  wait "$APP_PID"
  APP_CODE=$?
  APP_PID=""
  return 0
}

# xvfb_app_ended: the program has ended.
xvfb_app_ended() {
  ! kill -0 "$APP_PID" 2> /dev/null
}
