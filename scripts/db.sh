#!/usr/bin/env bash
# A private MariaDB server whose data folder lives inside the work tree (var/<name>),
# listening on loopback only.
#   db.sh start NAME PORT      start it (creating the data folder on first use)
#   db.sh stop NAME            stop it cleanly
#   db.sh sql NAME [ARGS...]   run the client as the server's administrator
# VELMORA_DB_FAST=1 turns durability off (throw-away servers); VELMORA_DB_OPTIONS adds server
# options (the benchmarks give a bigger buffer pool and start it empty).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cmd="${1:?start|stop|sql}"
name="${2:?name}"
DATA="$ROOT/var/$name"
SOCK="$DATA/mysqld.sock"
RUN_AS="$(id -un)"

client() { mariadb --no-defaults --protocol=socket --socket="$SOCK" -uroot "$@"; }

case "$cmd" in
  start)
    port="${3:?port}"
    # The server keeps its temporary tables in a folder of its own, out of the reach of whatever
    # else on the machine tidies the shared /tmp.
    mkdir -p "$DATA" "$DATA/tmp"
    if [ ! -d "$DATA/db/mysql" ]; then
      mariadb-install-db --no-defaults --datadir="$DATA/db" --user="$RUN_AS" \
        --auth-root-authentication-method=socket --skip-test-db >"$DATA/install.log" 2>&1
    fi
    if [ -S "$SOCK" ] && client -e "SELECT 1" >/dev/null 2>&1; then
      exit 0
    fi
    extra=()
    if [ "${VELMORA_DB_FAST:-0}" = "1" ]; then
      # Throw-away test server: durability is not wanted, speed is.
      extra+=(--innodb-flush-log-at-trx-commit=0 --sync-binlog=0 --innodb-doublewrite=0)
    fi
    if [ -n "${VELMORA_DB_OPTIONS:-}" ]; then
      read -r -a more <<<"$VELMORA_DB_OPTIONS"
      extra+=("${more[@]}")
    fi
    setsid mariadbd --no-defaults --datadir="$DATA/db" --socket="$SOCK" --pid-file="$DATA/mysqld.pid" \
      --port="$port" --bind-address=127.0.0.1 --skip-name-resolve --user="$RUN_AS" \
      --log-error="$DATA/error.log" --tmpdir="$DATA/tmp" --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
      --innodb-buffer-pool-size=256M --max-connections=500 ${extra[@]+"${extra[@]}"} >/dev/null 2>&1 &
    # Up to a minute: a server killed mid-write recovers first, slowly on a busy machine.
    for _ in $(seq 1 240); do
      if client -e "SELECT 1" >/dev/null 2>&1; then exit 0; fi
      sleep 0.25
    done
    echo "The database server in $DATA did not start; see $DATA/error.log" >&2
    tail -20 "$DATA/error.log" >&2 || true
    exit 1
    ;;
  stop)
    if [ -S "$SOCK" ]; then
      mariadb-admin --no-defaults --protocol=socket --socket="$SOCK" -uroot shutdown >/dev/null 2>&1 || true
    fi
    for _ in $(seq 1 80); do
      [ -f "$DATA/mysqld.pid" ] || exit 0
      sleep 0.25
    done
    ;;
  sql)
    shift 2
    client "$@"
    ;;
  *)
    echo "usage: db.sh start|stop|sql NAME ..." >&2; exit 2 ;;
esac
