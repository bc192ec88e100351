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
#
# On exit the program and the display are stopped.

APP_PID=""
XVFB_PID=""
WM_PID=""
APP_CODE=""
FAIL_LOGS=()

xvfb_cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2> /dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2> /dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2> /dev/null
  [ -n "$APP_PID" ] && wait "$APP_PID" 2> /dev/null
  [ -n "$WM_PID" ] && wait "$WM_PID" 2> /dev/null
  [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2> /dev/null
  exec 3<&- 2> /dev/null
}
trap xvfb_cleanup EXIT

fail() {
  echo "FAIL: $*"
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
  local out="$1" i
  mkdir -p "$out/user"
  exec 3<> <(:)
  local display_file="$out/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$display_file" \
    > "$out/xvfb.out" 2>&1 &
  XVFB_PID=$!
  for ((i = 0; i < 300; i++)); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  [ -s "$display_file" ] || fail "the virtual display did not start"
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
  local out="$1" i
  openbox --sm-disable > "$out/wm.out" 2>&1 &
  WM_PID=$!
  for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && return 0
    kill -0 "$WM_PID" 2> /dev/null || break
    sleep 0.1
  done
  fail "the window manager did not start"
}

# Prints the id of the first window whose name matches the pattern (extra
# xdotool search options may come first), waiting up to the given seconds.
# A search fails outright when a window goes away while it walks the window
# tree (BadWindow), which happens while dialogs close, so each failed search
# is simply tried again.
# Usage: xvfb_wait_window <seconds> [search options…] <name pattern>
xvfb_wait_window() {
  local seconds="$1" id i
  shift
  for ((i = 0; i < seconds * 5; i++)); do
    id=$(xdotool search --limit 1 "${@:1:$#-1}" --name "${@: -1}" 2> /dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# Waits up to 30 s for the program to end; APP_CODE is its exit code.
# FALSE when it is still running.
xvfb_wait_exit() {
  local i
  for ((i = 0; i < 300; i++)); do
    kill -0 "$APP_PID" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$APP_PID" 2> /dev/null && return 1
  wait "$APP_PID"
  APP_CODE=$?
  APP_PID=""
  return 0
}
