#!/usr/bin/env bash
# The long proof runs (minutes, so not part of scripts/test.sh): K front desks working on one
# hotel at once, then the invariant checker over the whole database.
#   load.sh server [bench options]    8 desks for 60 s on one private server (var/loaddb)
#   load.sh cluster [bench options]   8 desks for 60 s on a three-node Galera cluster, connected
#                                     through its proxy as a hotel's desks are; every node is checked
#   e.g. load.sh cluster --seconds 90 --seed 1 --kill-node 2 --kill-at 30 --start-at 55
#                                     node 2 killed (SIGKILL) at 30 s and started again at 55 s
# Two of the desks run as processes of their own, killed (SIGKILL) in the middle of their work and
# started again, and desks reach for the same stays: --killed-desks N (0: none), --kill-every-ms M,
# --mid-work-ms W (how long a desk holds a stay before saving it), --hold-expiry S (seconds, 10),
# --same-stays P (percent of openings of a stored stay that reach for the same few stays, 30).
# Ports: VELMORA_LOAD_PORT (default 3330) for the server, VELMORA_CLUSTER_PORT (default 3340,
# and the two after it) for the cluster. Options are passed to bench_workstations, e.g.
# --desks 8 --seconds 60 --seed 1.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-server}"
shift || true
"$ROOT/scripts/setup.sh"
export VELMORA_TEST_DB_HOST=127.0.0.1 VELMORA_TEST_DB_USER=velmora_test VELMORA_TEST_DB_PASSWORD=velmora-test
export QT_QPA_PLATFORM=offscreen
case "$mode" in
  server)
    PORT="${VELMORA_LOAD_PORT:-3330}"
    trap '"$ROOT/scripts/db.sh" stop loaddb || true' EXIT
    VELMORA_DB_FAST=1 "$ROOT/scripts/db.sh" start loaddb "$PORT"
    "$ROOT/scripts/db.sh" sql loaddb -e "
      CREATE USER IF NOT EXISTS 'velmora_test'@'127.0.0.1' IDENTIFIED BY 'velmora-test';
      GRANT ALL PRIVILEGES ON *.* TO 'velmora_test'@'127.0.0.1';
      CREATE USER IF NOT EXISTS 'velmora_desk'@'127.0.0.1' IDENTIFIED BY 'velmora-desk';
      GRANT SELECT, INSERT, UPDATE, DELETE, CREATE TEMPORARY TABLES ON *.* TO 'velmora_desk'@'127.0.0.1';"
    VELMORA_TEST_DB_PORT="$PORT" "$ROOT/build/bench/bench_workstations" --desks 8 --seconds 60 "$@"
    ;;
  cluster)
    BASE="${VELMORA_CLUSTER_PORT:-3340}"
    trap '"$ROOT/scripts/cluster.sh" stop || true' EXIT
    "$ROOT/scripts/cluster.sh" start "$BASE"
    VELMORA_TEST_DB_PORT="$BASE" "$ROOT/build/bench/bench_workstations" --desks 8 --seconds 60 \
      --nodes "$BASE,$((BASE + 1)),$((BASE + 2))" --proxy "$((BASE + 3))" "$@"
    ;;
  *)
    echo "usage: load.sh server|cluster [bench options]" >&2; exit 2 ;;
esac
