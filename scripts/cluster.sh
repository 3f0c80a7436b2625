#!/usr/bin/env bash
# A three-node MariaDB Galera cluster on loopback for the multi-primary load run, each node a
# private server whose data folder lives in var/galera1..3.
#   cluster.sh install          the cluster-only packages (galera-4, rsync for state transfer)
#   cluster.sh start [PORT]     nodes on PORT, PORT+1, PORT+2 (default 3340); group ports 4561-4563,
#                               incremental transfer 4571-4573, full transfer 4581-4583
#   cluster.sh stop             stops the three nodes
#   cluster.sh status           the cluster size as node 1 sees it
# The test user of scripts/test.sh (velmora_test) is created on the cluster.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cmd="${1:?install|start|stop|status}"
BASE="${2:-3340}"
RUN_AS="$(id -un)"
PROVIDER=/usr/lib/galera/libgalera_smm.so
PEERS="gcomm://127.0.0.1:4561,127.0.0.1:4562,127.0.0.1:4563"

client() { mariadb --no-defaults --protocol=socket --socket="$ROOT/var/galera$1/mysqld.sock" -uroot "${@:2}"; }

start_node() {
  local n="$1" bootstrap="$2" data="$ROOT/var/galera$1"
  mkdir -p "$data"
  if [ ! -d "$data/db/mysql" ]; then
    mariadb-install-db --no-defaults --datadir="$data/db" --user="$RUN_AS" \
      --auth-root-authentication-method=socket --skip-test-db >"$data/install.log" 2>&1
  fi
  local extra=()
  [ "$bootstrap" = 1 ] && extra+=(--wsrep-new-cluster)
  # The state transfer's rsync daemon drops to "nobody" when started by root and must write the
  # joining node's data folder (a throw-away folder of this loopback cluster).
  [ "$(id -u)" = 0 ] && chmod 0777 "$data/db"
  setsid mariadbd --no-defaults --datadir="$data/db" --socket="$data/mysqld.sock" --pid-file="$data/mysqld.pid" \
    --port=$((BASE + n - 1)) --bind-address=127.0.0.1 --skip-name-resolve --user="$RUN_AS" \
    --log-error="$data/error.log" --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --innodb-buffer-pool-size=128M --max-connections=300 --innodb-flush-log-at-trx-commit=2 \
    --binlog-format=ROW --innodb-autoinc-lock-mode=2 --default-storage-engine=InnoDB \
    --wsrep-on=ON --wsrep-provider="$PROVIDER" --wsrep-cluster-name=velmora --wsrep-node-name="node$n" \
    --wsrep-node-address=127.0.0.1 --wsrep-cluster-address="$PEERS" \
    --wsrep-provider-options="base_port=$((4560 + n));ist.recv_addr=127.0.0.1:$((4570 + n));gcache.recover=yes" \
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$((4580 + n))" \
    "${extra[@]}" >/dev/null 2>&1 &
  for _ in $(seq 1 240); do
    if client "$n" -N -e "SHOW STATUS LIKE 'wsrep_ready'" 2>/dev/null | grep -q ON; then return 0; fi
    sleep 0.5
  done
  echo "Galera node $n did not start; see $data/error.log" >&2
  tail -20 "$data/error.log" >&2 || true
  return 1
}

stop_node() {
  local data="$ROOT/var/galera$1"
  if [ -S "$data/mysqld.sock" ]; then
    mariadb-admin --no-defaults --protocol=socket --socket="$data/mysqld.sock" -uroot shutdown >/dev/null 2>&1 || true
  fi
  for _ in $(seq 1 240); do
    [ -f "$data/mysqld.pid" ] || return 0
    sleep 0.25
  done
}

case "$cmd" in
  install)
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    missing=()
    for p in galera-4 rsync mariadb-server mariadb-client; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
      $SUDO apt-get update -qq
      DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    ;;
  start)
    "$0" install
    if [ ! -d "$ROOT/var/galera1/db/mysql" ]; then
      # First start: node 1 is made and stopped cleanly, and its data folder becomes the other two
      # nodes' starting state, so they join with the same state and need no full state transfer.
      start_node 1 1
      client 1 -e "CREATE USER IF NOT EXISTS 'velmora_test'@'127.0.0.1' IDENTIFIED BY 'velmora-test';
                   GRANT ALL PRIVILEGES ON *.* TO 'velmora_test'@'127.0.0.1';"
      stop_node 1
      for n in 2 3; do
        rm -rf "$ROOT/var/galera$n"
        mkdir -p "$ROOT/var/galera$n"
        cp -a "$ROOT/var/galera1/db" "$ROOT/var/galera$n/db"
        rm -f "$ROOT/var/galera$n/db/gvwstate.dat"
      done
    fi
    start_node 1 1
    start_node 2 0
    start_node 3 0
    "$0" status "$BASE"
    ;;
  stop)
    # Node 1 last: it is the one started first (bootstrapped) next time.
    for n in 3 2 1; do stop_node "$n"; done
    ;;
  status)
    client 1 -N -e "SHOW STATUS LIKE 'wsrep_cluster_size'"
    ;;
  *)
    echo "usage: cluster.sh install|start [PORT]|stop|status" >&2; exit 2 ;;
esac
