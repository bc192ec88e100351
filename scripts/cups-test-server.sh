# Sourced by scripts/test.sh: a private CUPS scheduler for one test run.
#
# cups_test_server_start writes a scheduler configuration into a temporary
# server root, starts cupsd on a private local socket (no network port) and
# exports its address for the tests:
#   CUPS_SERVER       the socket, which libcups and the lp tools use
#   FAB_CUPS_TEST_DIR a folder the tests may create file-device queues in
# cups_test_server_stop stops it and removes the folder.

cups_test_server_start() {
  local cupsd=/usr/sbin/cupsd
  if [ ! -x "$cupsd" ]; then
    echo "cupsd not found; the printing tests cannot run." >&2
    return 1
  fi
  CUPS_TEST_DIR="$(mktemp -d /tmp/fab-cups.XXXXXX)"
  chmod 755 "$CUPS_TEST_DIR"
  local root="$CUPS_TEST_DIR/root"
  mkdir -p "$root/ppd" "$root/ssl" "$CUPS_TEST_DIR/spool/tmp" "$CUPS_TEST_DIR/cache" \
    "$CUPS_TEST_DIR/state" "$CUPS_TEST_DIR/log" "$CUPS_TEST_DIR/out"
  chmod 1777 "$CUPS_TEST_DIR/out"
  local sock="$CUPS_TEST_DIR/cups.sock"
  local group=lp
  getent group lp > /dev/null || group="$(id -gn)"
  # Run by another user than root, the scheduler's administrators are that
  # user's group.
  local sysgroup=root
  [ "$(id -u)" -eq 0 ] || sysgroup="$(id -gn)"
  cat > "$root/cups-files.conf" <<CONF
ServerRoot $root
RequestRoot $CUPS_TEST_DIR/spool
TempDir $CUPS_TEST_DIR/spool/tmp
CacheDir $CUPS_TEST_DIR/cache
StateDir $CUPS_TEST_DIR/state
ErrorLog $CUPS_TEST_DIR/log/error_log
AccessLog $CUPS_TEST_DIR/log/access_log
PageLog $CUPS_TEST_DIR/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice Yes
Group $group
SystemGroup $sysgroup
CONF
  cat > "$root/cupsd.conf" <<CONF
Listen $sock
Browsing No
LogLevel warn
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
  touch "$root/printers.conf" "$root/classes.conf"
  chmod -R go-w "$root"
  "$cupsd" -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" \
    > "$CUPS_TEST_DIR/log/cupsd.out" 2>&1 &
  CUPS_TEST_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -S "$sock" ] && break
    if ! kill -0 "$CUPS_TEST_PID" 2> /dev/null; then
      cat "$CUPS_TEST_DIR/log/cupsd.out" "$CUPS_TEST_DIR/log/error_log" >&2 2> /dev/null
      return 1
    fi
    sleep 0.1
  done
  if [ ! -S "$sock" ]; then
    echo "The CUPS test scheduler did not start." >&2
    return 1
  fi
  export CUPS_SERVER="$sock"
  export FAB_CUPS_TEST_DIR="$CUPS_TEST_DIR/out"
  echo "CUPS test scheduler on $sock"
}

cups_test_server_stop() {
  if [ -n "${CUPS_TEST_PID:-}" ]; then
    kill "$CUPS_TEST_PID" 2> /dev/null || true
    wait "$CUPS_TEST_PID" 2> /dev/null || true
    CUPS_TEST_PID=""
  fi
  if [ -n "${CUPS_TEST_DIR:-}" ] && [ -d "$CUPS_TEST_DIR" ]; then
    rm -rf "$CUPS_TEST_DIR"
  fi
  unset CUPS_SERVER FAB_CUPS_TEST_DIR
}
