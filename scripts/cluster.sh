#!/usr/bin/env bash
# A three-node MariaDB Galera cluster on loopback with HAProxy in front of it, the way a hotel runs
# one: the desks connect to one address, and the proxy sends each new connection only to a node
# that is synced with the cluster. Each node is a private server whose data folder lives in
# var/galera1..3; the proxy's files live in var/haproxy.
#   cluster.sh install          the cluster-only packages (galera-4, rsync, haproxy)
#   cluster.sh start [PORT]     nodes on PORT, PORT+1, PORT+2 (default 3340) and the proxy on PORT+3;
#                               group ports 4561-4563, incremental transfer 4571-4573, full
#                               transfer 4581-4583
#   cluster.sh stop             stops the proxy and the three nodes
#   cluster.sh status           each node's state (synced, joining, donor, down) and the proxy's view
#   cluster.sh kill N           kills node N outright (SIGKILL), as a machine that loses power
#   cluster.sh start-node N [full]
#                               starts node N again: it finds the last transaction it stored, rejoins,
#                               and reports how long that took and whether it caught up by an
#                               incremental transfer (IST) or needed a full copy (SST); "full" throws
#                               its state away first, so that it gets a full copy (as after a long
#                               absence, or a replaced disk)
# The accounts of scripts/test.sh (velmora_test, and velmora_desk with a desk's rights) are created
# on the cluster.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cmd="${1:?install|start|stop|status|kill N|start-node N}"
# The base port is remembered by start, so the one-node commands and stop find the same cluster.
if [ "$cmd" = start ] && [ -n "${2:-}" ]; then BASE="$2"
elif [ -f "$ROOT/var/galera.port" ]; then BASE="$(cat "$ROOT/var/galera.port")"
else BASE=3340; fi
PROXY_PORT=$((BASE + 3))
PROVIDER=/usr/lib/galera/libgalera_smm.so
PEERS="gcomm://127.0.0.1:4561,127.0.0.1:4562,127.0.0.1:4563"
PROXY="$ROOT/var/haproxy"
# Until the others give up on a node that died without a word, the cluster commits nothing (its
# members must all see each transaction). Galera waits 5 s by default; on a hotel's LAN a node
# that has not answered for 2 s is gone.
EVS="evs.keepalive_period=PT0.5S;evs.suspect_timeout=PT2S;evs.inactive_timeout=PT4S;evs.inactive_check_period=PT0.5S"

# The nodes never run as root: started by root they run as the system's "mysql" account, which
# then owns every file of their data folders, including those a full state transfer (rsync, run by
# the server) writes.
RUN_AS="$(id -un)"
[ "$(id -u)" = 0 ] && RUN_AS=mysql

client() { mariadb --no-defaults --protocol=socket --socket="$ROOT/var/galera$1/mysqld.sock" -uroot "${@:2}"; }
state_of() { client "$1" -N -e "SHOW STATUS LIKE 'wsrep_local_state'" 2>/dev/null | awk '{print $2}'; }
node_pid() {
  local f="$ROOT/var/galera$1/mysqld.pid"
  [ -f "$f" ] && kill -0 "$(cat "$f")" 2>/dev/null && cat "$f"
}

node_options() {
  local n="$1" data="$ROOT/var/galera$1"
  echo --no-defaults --datadir="$data/db" --socket="$data/mysqld.sock" --pid-file="$data/mysqld.pid" \
    --port=$((BASE + n - 1)) --bind-address=127.0.0.1 --skip-name-resolve --user="$RUN_AS" \
    --log-error="$data/error.log" --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --innodb-buffer-pool-size=128M --max-connections=300 --innodb-flush-log-at-trx-commit=2 \
    --binlog-format=ROW --innodb-autoinc-lock-mode=2 --default-storage-engine=InnoDB \
    --wsrep-on=ON --wsrep-provider="$PROVIDER" --wsrep-cluster-name=velmora --wsrep-node-name="node$n" \
    --wsrep-node-address=127.0.0.1 --wsrep-cluster-address="$PEERS" \
    "--wsrep-provider-options=base_port=$((4560 + n));ist.recv_addr=127.0.0.1:$((4570 + n));gcache.size=256M;gcache.recover=yes;$EVS" \
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$((4580 + n))"
}

# Waits until node n is synced (state 4); false after limit seconds.
wait_synced() {
  local n="$1" limit="$2"
  for _ in $(seq 1 $((limit * 4))); do
    [ "$(state_of "$n")" = 4 ] && return 0
    [ -z "$(node_pid "$n")" ] && [ ! -f "$ROOT/var/galera$n/starting" ] && return 1
    sleep 0.25
  done
  return 1
}

start_node() {
  local n="$1" bootstrap="$2" data="$ROOT/var/galera$1"
  mkdir -p "$data"
  if [ ! -d "$data/db/mysql" ]; then
    mariadb-install-db --no-defaults --datadir="$data/db" --user="$RUN_AS" \
      --auth-root-authentication-method=socket --skip-test-db >"$data/install.log" 2>&1
  fi
  [ "$(id -u)" = 0 ] && chown -R "$RUN_AS": "$data"
  local extra=()
  [ "$bootstrap" = 1 ] && extra+=(--wsrep-new-cluster)
  # A node that was killed has lost its saved position (grastate.dat says seqno -1) and would ask
  # for a full copy. The position of its last committed transaction is in its InnoDB logs: recover
  # it first, and the node asks only for what it missed (an incremental transfer from a donor's
  # gcache), as long as the donor still holds it.
  if [ -z "${SKIP_RECOVER:-}" ] && grep -q '^seqno: *-1' "$data/db/grastate.dat" 2>/dev/null; then
    # shellcheck disable=SC2046
    mariadbd $(node_options "$n") --log-error="$data/recover.log" --wsrep-recover >/dev/null 2>&1 || true
    local pos
    pos="$(grep -o 'Recovered position: *[0-9a-f-]*:-\?[0-9]*' "$data/recover.log" 2>/dev/null | tail -1 | sed 's/.*position: *//')"
    if [ -n "$pos" ] && [ "${pos##*:}" != -1 ]; then
      extra+=(--wsrep-start-position="$pos")
      echo "node $n: recovered position $pos"
    fi
  fi
  touch "$data/starting"
  # shellcheck disable=SC2046
  setsid mariadbd $(node_options "$n") "${extra[@]}" >/dev/null 2>&1 &
  local ok=0
  wait_synced "$n" 300 && ok=1
  rm -f "$data/starting"
  if [ "$ok" = 1 ]; then return 0; fi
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
    [ -z "$(node_pid "$1")" ] && return 0
    sleep 0.25
  done
}

# The proxy's health check asks a node for its Galera state with an account that may do nothing
# else. Its password is made at random when the cluster is made and kept in a file only the
# cluster's owner can read, never written into a script.
make_check_account() {
  mkdir -p "$PROXY"
  chmod 700 "$PROXY"
  local pw
  pw="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
  (umask 077; printf '[client]\nuser=velmora_check\npassword=%s\n' "$pw" >"$PROXY/check.cnf")
  # Through standard input, so that the password never shows in the process list.
  client 1 <<<"CREATE OR REPLACE USER 'velmora_check'@'127.0.0.1' IDENTIFIED BY '$pw';"
}

start_proxy() {
  stop_proxy
  cat >"$PROXY/node-synced" <<EOF
#!/bin/sh
# HAProxy's external check: the node at \$3:\$4 takes connections only while it is synced
# (wsrep_local_state 4). A joining, donor or cut-off node answers but may not be written to.
state=\$(mariadb --defaults-extra-file="$PROXY/check.cnf" -h "\$3" -P "\$4" --connect-timeout=1 -N \\
  -e "SHOW STATUS LIKE 'wsrep_local_state'" 2>/dev/null | cut -f2)
[ "\$state" = 4 ]
EOF
  chmod 700 "$PROXY/node-synced"
  cat >"$PROXY/haproxy.cfg" <<EOF
global
    external-check
    insecure-fork-wanted
    pidfile $PROXY/haproxy.pid
    stats socket $PROXY/stats.sock mode 600 level admin
    maxconn 2000
defaults
    mode tcp
    timeout connect 2s
    # A desk may sit idle for hours; the connection stays open until it asks again.
    timeout client 8h
    timeout server 8h
    retries 2
    option redispatch
listen velmora_galera
    bind 127.0.0.1:$PROXY_PORT
    balance leastconn
    option external-check
    external-check path "/usr/bin:/bin"
    external-check command $PROXY/node-synced
    # A node that stops being synced (cut off from the others, or a donor of a full copy, which
    # blocks its writes) is taken out after three failed checks, 1.5 s, and the connections
    # through it are closed, so that each desk's next action reconnects through a node that is
    # synced. A donor of an incremental transfer is out of sync for about a second only and keeps
    # its desks. A killed node needs no check: its connections break at once, and a new
    # connection to it is refused and sent to another node.
    default-server inter 500ms fastinter 500ms downinter 1s rise 2 fall 3 on-marked-down shutdown-sessions
    server node1 127.0.0.1:$BASE check
    server node2 127.0.0.1:$((BASE + 1)) check
    server node3 127.0.0.1:$((BASE + 2)) check
EOF
  haproxy -D -f "$PROXY/haproxy.cfg"
  # The proxy is ready when it sees at least one node up.
  for _ in $(seq 1 40); do
    if proxy_view | grep -q ' UP'; then return 0; fi
    sleep 0.25
  done
  echo "the proxy sees no synced node; see $PROXY/haproxy.cfg" >&2
  return 1
}

stop_proxy() {
  if [ -f "$PROXY/haproxy.pid" ]; then
    kill "$(cat "$PROXY/haproxy.pid")" 2>/dev/null || true
    rm -f "$PROXY/haproxy.pid"
  fi
}

proxy_view() {
  [ -S "$PROXY/stats.sock" ] || return 0
  echo "show stat" | socat - "UNIX-CONNECT:$PROXY/stats.sock" 2>/dev/null |
    awk -F, '$1 == "velmora_galera" && $2 ~ /^node/ {print $2, $18}'
}

case "$cmd" in
  install)
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    missing=()
    for p in galera-4 rsync haproxy socat mariadb-server mariadb-client; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
      $SUDO apt-get update -qq
      DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    # The Debian package starts a proxy of its own on boot; this cluster starts its own.
    if systemctl is-active --quiet haproxy 2>/dev/null; then $SUDO systemctl stop haproxy || true; fi
    ;;
  start)
    "$0" install
    mkdir -p "$ROOT/var"
    echo "$BASE" >"$ROOT/var/galera.port"
    if [ ! -d "$ROOT/var/galera1/db/mysql" ]; then
      # First start: node 1 is made and stopped cleanly, and its data folder becomes the other two
      # nodes' starting state, so they join with the same state and need no full state transfer.
      start_node 1 1
      client 1 -e "CREATE USER IF NOT EXISTS 'velmora_test'@'127.0.0.1' IDENTIFIED BY 'velmora-test';
                   GRANT ALL PRIVILEGES ON *.* TO 'velmora_test'@'127.0.0.1';
                   CREATE USER IF NOT EXISTS 'velmora_desk'@'127.0.0.1' IDENTIFIED BY 'velmora-desk';
                   GRANT SELECT, INSERT, UPDATE, DELETE, CREATE TEMPORARY TABLES ON *.* TO 'velmora_desk'@'127.0.0.1';"
      make_check_account
      stop_node 1
      for n in 2 3; do
        rm -rf "$ROOT/var/galera$n"
        mkdir -p "$ROOT/var/galera$n"
        cp -a "$ROOT/var/galera1/db" "$ROOT/var/galera$n/db"
        rm -f "$ROOT/var/galera$n/db/gvwstate.dat"
      done
    fi
    # The node that stopped last holds everything; it starts the cluster again.
    first=1
    for n in 1 2 3; do
      if grep -q '^safe_to_bootstrap: *1' "$ROOT/var/galera$n/db/grastate.dat" 2>/dev/null; then first=$n; break; fi
    done
    [ -n "$(node_pid "$first")" ] || start_node "$first" 1
    for n in 1 2 3; do
      [ "$n" = "$first" ] || [ -n "$(node_pid "$n")" ] || start_node "$n" 0
    done
    start_proxy
    "$0" status
    ;;
  stop)
    stop_proxy
    # The last one stopped holds every transaction and starts the cluster next time.
    for n in 3 2 1; do stop_node "$n"; done
    ;;
  kill)
    n="${2:?node number}"
    pid="$(node_pid "$n" || true)"
    [ -n "$pid" ] || { echo "node $n is not running" >&2; exit 1; }
    kill -KILL "$pid"
    for _ in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    rm -f "$ROOT/var/galera$n/mysqld.pid"
    echo "node $n killed"
    ;;
  start-node)
    n="${2:?node number}"
    [ -z "$(node_pid "$n" || true)" ] || { echo "node $n is already running" >&2; exit 1; }
    if [ "${3:-}" = full ]; then
      # No saved position and nothing to recover it from: the node can only be sent everything.
      rm -f "$ROOT/var/galera$n/db/grastate.dat" "$ROOT/var/galera$n/db/galera.cache"
      printf '# GALERA saved state\nversion: 2.1\nuuid: 00000000-0000-0000-0000-000000000000\nseqno: -1\nsafe_to_bootstrap: 0\n' \
        >"$ROOT/var/galera$n/db/grastate.dat"
      [ "$(id -u)" = 0 ] && chown "$RUN_AS": "$ROOT/var/galera$n/db/grastate.dat"
      SKIP_RECOVER=1
    fi
    log="$ROOT/var/galera$n/error.log"
    from=$(( $(stat -c %s "$log" 2>/dev/null || echo 0) + 1 ))
    began=$(date +%s.%N)
    start_node "$n" 0
    took=$(awk -v a="$began" -v b="$(date +%s.%N)" 'BEGIN {print b - a}')
    new="$(tail -c +"$from" "$log")"
    # The joiner's transfer script says which it was: the donor copied the data files (SST) or
    # only sent the transactions the node had missed (IST, the files' copy bypassed).
    if grep -q 'SST completed on joiner' <<<"$new"; then kind=SST
    elif grep -q 'IST completed on joiner\|IST received' <<<"$new"; then kind=IST
    else kind="none"; fi
    printf 'node %s synced after %.1f s, transfer %s\n' "$n" "$took" "$kind"
    ;;
  status)
    for n in 1 2 3; do
      if [ -z "$(node_pid "$n" || true)" ]; then echo "node $n (port $((BASE + n - 1))): down"; continue; fi
      info="$(client "$n" -N -e "SHOW STATUS WHERE Variable_name IN
        ('wsrep_local_state_comment','wsrep_cluster_size','wsrep_cluster_status','wsrep_last_committed')" 2>/dev/null |
        awk '{v[$1]=$2} END {printf "%s, %s, cluster of %s, last committed %s", v["wsrep_local_state_comment"],
          v["wsrep_cluster_status"], v["wsrep_cluster_size"], v["wsrep_last_committed"]}')"
      echo "node $n (port $((BASE + n - 1))): ${info:-running, not answering}"
    done
    echo "proxy on 127.0.0.1:$PROXY_PORT: $(proxy_view | tr '\n' ' ')"
    ;;
  *)
    echo "usage: cluster.sh install|start [PORT]|stop|status|kill N|start-node N [full]" >&2; exit 2 ;;
esac
