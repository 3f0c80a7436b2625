#!/usr/bin/env bash
# Starts the private demo server and, on first use, creates the database, its account and the
# demo hotel.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PORT="${1:-3307}"
"$ROOT/scripts/db.sh" start demo "$PORT"
sql() { "$ROOT/scripts/db.sh" sql demo "$@"; }
# The desk account gets the desk's rights only: granted first, so that the revoke (which takes
# back what a demo made by an earlier version granted) always has a grant to take back.
sql -e "CREATE DATABASE IF NOT EXISTS velmora CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
        CREATE USER IF NOT EXISTS 'velmora'@'127.0.0.1' IDENTIFIED BY 'velmora-demo';
        CREATE USER IF NOT EXISTS 'velmora'@'localhost' IDENTIFIED BY 'velmora-demo';
        GRANT SELECT, INSERT, UPDATE, DELETE, CREATE TEMPORARY TABLES ON velmora.* TO 'velmora'@'127.0.0.1';
        GRANT SELECT, INSERT, UPDATE, DELETE, CREATE TEMPORARY TABLES ON velmora.* TO 'velmora'@'localhost';
        REVOKE ALL PRIVILEGES ON velmora.* FROM 'velmora'@'127.0.0.1';
        REVOKE ALL PRIVILEGES ON velmora.* FROM 'velmora'@'localhost';
        GRANT SELECT, INSERT, UPDATE, DELETE, CREATE TEMPORARY TABLES ON velmora.* TO 'velmora'@'127.0.0.1';
        GRANT SELECT, INSERT, UPDATE, DELETE, CREATE TEMPORARY TABLES ON velmora.* TO 'velmora'@'localhost';"
tables="$(sql -N -e "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema='velmora'")"
# The schema only creates what is missing, so an older demo database gains new tables.
# The schema (and its upgrade of a demo made by an earlier version) runs as the administrator;
# the program signs in with the desk's rights only.
sql velmora <"$ROOT/db/schema.sql"
if [ "$tables" = "0" ]; then
  sql velmora <"$ROOT/db/demo.sql"
  echo "Demo hotel loaded into the private server on 127.0.0.1:$PORT"
fi
