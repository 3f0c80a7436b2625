#!/usr/bin/env bash
# Sets everything up, starts a private MariaDB server for the tests, runs the whole suite
# through CTest, and stops the server again.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"
# Everything: the program, every test, the benchmarks and what the package test needs.
cmake --build "$ROOT/build"
PORT="${VELMORA_TEST_PORT:-3317}"
NAME=testdb
cleanup() { "$ROOT/scripts/db.sh" stop "$NAME" || true; }
trap cleanup EXIT
VELMORA_DB_FAST=1 "$ROOT/scripts/db.sh" start "$NAME" "$PORT"
"$ROOT/scripts/db.sh" sql "$NAME" -e "
  CREATE USER IF NOT EXISTS 'velmora_test'@'127.0.0.1' IDENTIFIED BY 'velmora-test';
  GRANT ALL PRIVILEGES ON *.* TO 'velmora_test'@'127.0.0.1' WITH GRANT OPTION;
  CREATE USER IF NOT EXISTS 'velmora_desk'@'127.0.0.1' IDENTIFIED BY 'velmora-desk';
  GRANT SELECT, INSERT, UPDATE, DELETE, CREATE TEMPORARY TABLES ON *.* TO 'velmora_desk'@'127.0.0.1';"
# The suites make their databases with velmora_test; the program under test signs in as
# velmora_desk, which has only the rights a front desk is given.
# Databases left behind by an interrupted earlier run are dropped.
for d in $("$ROOT/scripts/db.sh" sql "$NAME" -N -e "SHOW DATABASES LIKE 'vt\\_%'"); do
  "$ROOT/scripts/db.sh" sql "$NAME" -e "DROP DATABASE \`$d\`"
done
export VELMORA_TEST_DB_HOST=127.0.0.1
export VELMORA_TEST_DB_PORT="$PORT"
export VELMORA_TEST_DB_USER=velmora_test
export VELMORA_TEST_DB_PASSWORD=velmora-test
export VELMORA_TEST_DB_SOCKET="$ROOT/var/$NAME/mysqld.sock"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$ROOT/build" --output-on-failure -j "$(nproc)" "$@"
