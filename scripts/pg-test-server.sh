# Sourced by scripts/test.sh: a private PostgreSQL server for one test run.
#
# pg_test_server_start creates a data folder in a temporary directory, starts
# the server on a free port of 127.0.0.1 with a password-protected role, and
# exports its address for the tests:
#   FAB_PG_HOST, FAB_PG_PORT, FAB_PG_USER, FAB_PG_PASSWORD, FAB_PG_DATABASE
# pg_test_server_stop stops it and removes the folder.

pg_test_server_bindir() {
  local d
  for d in /usr/lib/postgresql/*/bin; do
    if [ -x "$d/initdb" ]; then echo "$d"; fi
  done | sort -V | tail -n 1
}

pg_test_server_free_port() {
  python3 - <<'PY' 2>/dev/null || echo 55432
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
s.close()
PY
}

pg_test_server_start() {
  local bindir
  bindir="$(pg_test_server_bindir)"
  if [ -z "$bindir" ]; then
    echo "PostgreSQL server binaries not found; the server tests cannot run." >&2
    return 1
  fi
  PG_TEST_DIR="$(mktemp -d /tmp/fab-pg.XXXXXX)"
  PG_TEST_PORT="$(pg_test_server_free_port)"
  local pwfile="$PG_TEST_DIR/pw"
  local password
  password="fab-$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')"
  printf '%s\n' "$password" > "$pwfile"

  # The server refuses to run as root: run it as the postgres account then.
  local runas=()
  if [ "$(id -u)" -eq 0 ]; then
    chown -R postgres:postgres "$PG_TEST_DIR"
    runas=(runuser -u postgres --)
  fi
  chmod 700 "$PG_TEST_DIR"

  "${runas[@]}" "$bindir/initdb" -D "$PG_TEST_DIR/data" -U fabtest --pwfile="$pwfile" \
    -A scram-sha-256 -E UTF8 --locale=C.UTF-8 > "$PG_TEST_DIR/initdb.log" 2>&1 || {
      cat "$PG_TEST_DIR/initdb.log" >&2; return 1; }
  "${runas[@]}" "$bindir/pg_ctl" -D "$PG_TEST_DIR/data" -l "$PG_TEST_DIR/server.log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $PG_TEST_PORT -k $PG_TEST_DIR -c fsync=off -c max_connections=100" \
    start > /dev/null || { cat "$PG_TEST_DIR/server.log" >&2; return 1; }

  export FAB_PG_HOST=127.0.0.1
  export FAB_PG_PORT="$PG_TEST_PORT"
  export FAB_PG_USER=fabtest
  export FAB_PG_PASSWORD="$password"
  export FAB_PG_DATABASE=postgres
  PG_TEST_BINDIR="$bindir"
  PG_TEST_RUNAS=("${runas[@]}")
  echo "PostgreSQL test server on 127.0.0.1:$PG_TEST_PORT"
}

pg_test_server_stop() {
  if [ -n "${PG_TEST_DIR:-}" ] && [ -d "$PG_TEST_DIR/data" ]; then
    "${PG_TEST_RUNAS[@]}" "$PG_TEST_BINDIR/pg_ctl" -D "$PG_TEST_DIR/data" -m fast -w stop > /dev/null 2>&1 || true
    rm -rf "$PG_TEST_DIR"
  fi
}
