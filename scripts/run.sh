#!/usr/bin/env bash
# Sets everything up and runs Velmora. Without a My.ini naming another server, the program runs
# on a private MariaDB server in var/demo holding the demo hotel.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh"
# Only the program is built here; the tests and benchmarks are built by scripts/test.sh.
cmake --build "$ROOT/build" --target velmora
BIN="$ROOT/build/velmora"
INI="$(dirname "$BIN")/My.ini"
PORT="${VELMORA_DEMO_PORT:-3307}"

server_in_ini=""
if [ -f "$INI" ]; then
  server_in_ini="$(grep -i '^server=' "$INI" | head -1 | cut -d= -f2- | tr -d '\r')"
  port_in_ini="$(grep -i '^port=' "$INI" | head -1 | cut -d= -f2- | tr -d '\r')"
fi
if [ -z "$server_in_ini" ] || { [ "$server_in_ini" = "127.0.0.1" ] && [ "${port_in_ini:-}" = "$PORT" ]; }; then
  "$ROOT/scripts/demo-db.sh" "$PORT"
  # The private demo server is stopped cleanly when the program ends, also on Ctrl+C.
  trap '"$ROOT/scripts/db.sh" stop demo' EXIT
  # Written with CR LF line ends, as the settings file always has been.
  printf '[Konfig]\r\nSERVER=127.0.0.1\r\nDATABASE=velmora\r\nUSER=velmora\r\nPASSWORD=velmora-demo\r\nPORT=%s\r\n' "$PORT" >"$INI"
fi

# Without a desktop session there is no runtime folder; Qt would warn about it on every use.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -un)"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR" 2>/dev/null || true
fi

status=0
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1366x768x24" "$ROOT/scripts/virtual-screen.sh" "$BIN" || status=$?
else
  "$BIN" || status=$?
fi
exit "$status"
