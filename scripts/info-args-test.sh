#!/bin/bash
# A program asked for --help or --version answers on its standard output
# and ends with status 0, without a display and with one (here the tests'
# off-screen one), and never starts its windows.
#     info-args-test.sh <program> <name> <user folder>
set -u
program=$1 name=$2 user=$3
mkdir -p "$user"
fail() { echo "FAIL: $*"; exit 1; }
for display in none headless; do
  if [ "$display" = none ]; then
    run=(env -u DISPLAY -u WAYLAND_DISPLAY -u FABRIKON_HEADLESS)
  else
    run=(env FABRIKON_HEADLESS=1)
  fi
  for arg in --version --help -h; do
    out=$("${run[@]}" FABRIKON_USER_DIR="$user" timeout 20 "$program" "$arg" 2>&1)
    rc=$?
    [ $rc -eq 0 ] || fail "$name $arg ($display display): status $rc: $out"
    case $arg in
      --version) grep -qE "^$name [0-9]+\.[0-9]+" <<< "$out" || fail "$name $arg: $out" ;;
      *) grep -q "^Usage: $name " <<< "$out" || fail "$name $arg: $out" ;;
    esac
  done
done
# The settings folder stays untouched: nothing was started.
[ -z "$(ls -A "$user")" ] || fail "$name wrote into the user folder: $(ls -A "$user")"
echo "ok"
