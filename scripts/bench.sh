#!/usr/bin/env bash
# Runs the big hotel benchmark on a private server of its own (var/bench), which it starts with a
# buffer pool that holds the hotel and that starts empty after each restart (the cold runs).
#   scripts/bench.sh [PORT] [bench_lists options...]   e.g. scripts/bench.sh 3310 --bookings=300000
# The hotels are filled on first use and kept in var/bench; stop the server with
# scripts/db.sh stop bench.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PORT="${1:-3310}"
shift || true
export VELMORA_DB_FAST=1
export VELMORA_DB_OPTIONS="--innodb-buffer-pool-size=2G --innodb-buffer-pool-load-at-startup=0 --innodb-buffer-pool-dump-at-shutdown=0"
"$ROOT/scripts/db.sh" start bench "$PORT"
"$ROOT/scripts/db.sh" sql bench -e "
  CREATE USER IF NOT EXISTS 'velmora_test'@'127.0.0.1' IDENTIFIED BY 'velmora-test';
  GRANT ALL PRIVILEGES ON *.* TO 'velmora_test'@'127.0.0.1';"
export VELMORA_TEST_DB_HOST=127.0.0.1 VELMORA_TEST_DB_PORT="$PORT"
export VELMORA_TEST_DB_USER=velmora_test VELMORA_TEST_DB_PASSWORD=velmora-test
export QT_QPA_PLATFORM=offscreen
"$ROOT/build/bench/bench_lists" --server=bench --port="$PORT" "$@"
