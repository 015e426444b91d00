#!/usr/bin/env bash
# Starts or stops a private MariaDB server for the opening-book tests and benchmark.
#
#   book-server.sh start DIR   fresh data directory in DIR, server on DIR/mysqld.sock and on a
#                              loopback port written to DIR/port; a user "varnek" with the
#                              password "varnek-test" may create databases
#   book-server.sh stop DIR    stops the server started in DIR and removes DIR
#
# Runs as root (the server is started with --user=root). Every failure exits non-zero with the
# server's error log, so tests that need the server fail loudly instead of being skipped.
set -euo pipefail

command=${1:-}
dir=${2:-}
if [[ -z $command || -z $dir ]]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi

socket=$dir/mysqld.sock

stop_server() {
  [[ -f $dir/mysqld.pid ]] || return 0
  local pid
  pid=$(cat "$dir/mysqld.pid")
  if kill -0 "$pid" 2>/dev/null; then
    mariadb-admin --no-defaults --socket="$socket" --user=root shutdown 2>/dev/null ||
      kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 300); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      kill -9 "$pid" 2>/dev/null || true
    fi
  fi
  rm -f "$dir/mysqld.pid"
}

fail() {
  echo "book-server: $*" >&2
  [[ -f $dir/error.log ]] && tail -n 40 "$dir/error.log" >&2
  stop_server
  exit 1
}

case $command in
  stop)
    stop_server
    rm -rf "$dir"
    exit 0
    ;;
  start) ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac

for tool in mariadb-install-db mariadbd mariadb-admin mariadb; do
  command -v "$tool" >/dev/null || PATH=$PATH:/usr/sbin:/usr/local/sbin
  command -v "$tool" >/dev/null || fail "$tool not found: install mariadb-server"
done

# A server left over from an interrupted run in the same directory goes first.
stop_server
rm -rf "$dir"
mkdir -p "$dir/data" "$dir/tmp"

# Small memory and log sizes: the tests hold a few hundred rows.
options=(--no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" --user=root
         --innodb-buffer-pool-size=16M --innodb-log-file-size=8M)
mariadb-install-db "${options[@]}" --skip-test-db >"$dir/install.log" 2>&1 ||
  { cat "$dir/install.log" >&2; fail "mariadb-install-db failed"; }

# The port is derived from the directory so that two builds rarely pick the same one; a port that
# is taken makes the server fail at once, and the next one is tried.
base=$(( 20000 + $(printf '%s' "$dir" | cksum | cut -d' ' -f1) % 20000 ))
started=false
for attempt in $(seq 0 19); do
  port=$(( base + attempt ))
  rm -f "$dir/error.log"
  mariadbd "${options[@]}" --socket="$socket" --pid-file="$dir/mysqld.pid" \
    --bind-address=127.0.0.1 --port="$port" --log-error="$dir/error.log" \
    --skip-log-bin >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 600); do
    if mariadb-admin --no-defaults --socket="$socket" --user=root ping >/dev/null 2>&1; then
      started=true
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  $started && break
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    fail "mariadbd did not answer within 60 seconds"
  fi
  grep -q -i 'address already in use\|Do you already have another' "$dir/error.log" 2>/dev/null ||
    fail "mariadbd failed to start"
done
$started || fail "no free port from $base"
echo "$pid" >"$dir/mysqld.pid"
echo "$port" >"$dir/port"

mariadb --no-defaults --socket="$socket" --user=root <<'SQL' || fail "creating the test user failed"
CREATE USER 'varnek'@'localhost' IDENTIFIED BY 'varnek-test';
CREATE USER 'varnek'@'127.0.0.1' IDENTIFIED BY 'varnek-test';
GRANT ALL PRIVILEGES ON *.* TO 'varnek'@'localhost';
GRANT ALL PRIVILEGES ON *.* TO 'varnek'@'127.0.0.1';
SQL
echo "book-server: MariaDB on $socket and 127.0.0.1:$port"
