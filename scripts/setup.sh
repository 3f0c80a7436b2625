#!/usr/bin/env bash
# Installs what Velmora needs on a Debian machine (idempotent), registers the MariaDB ODBC driver
# under the name the program's connection string uses, and configures the build folder. Building
# is left to the caller, which builds only what it needs (run.sh the program, test.sh everything).
# When everything is installed it touches no network, so an offline machine starts at once.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-odbc qt6-serialport-dev qt6-multimedia-dev qt6-svg-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  mariadb-server mariadb-client
  unixodbc unixodbc-dev odbc-mariadb
  libxlsxwriter-dev
  python3-openpyxl python3-pil
  xvfb xauth x11-utils
  fonts-dejavu-core
  dpkg-dev lintian
)

# The names above are real binary package names, so one dpkg query tells what is missing;
# a name only provided by another package would never show as installed.
installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null \
  | awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }' || true)"
missing=()
for p in "${PACKAGES[@]}"; do
  if ! grep -qx "$p" <<<"$installed"; then missing+=("$p"); fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  # The packaged MariaDB service is not used (the project runs its own private server), so
  # service starts during installation are suppressed where no init system runs.
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Register MariaDB Connector/ODBC as "MySQL ODBC 3.51 Driver", leaving other entries alone.
DRIVER_SO="$(dpkg -L odbc-mariadb | grep -m1 '/libmaodbc\.so$')"
if ! grep -q '^\[MySQL ODBC 3.51 Driver\]' /etc/odbcinst.ini 2>/dev/null; then
  printf '\n[MySQL ODBC 3.51 Driver]\nDescription=MariaDB Connector/ODBC registered for Velmora\nDriver=%s\nThreading=0\n' \
    "$DRIVER_SO" | $SUDO tee -a /etc/odbcinst.ini >/dev/null
fi

# Configured once; afterwards Ninja re-runs CMake by itself whenever a CMake file changes.
if [ ! -f "$ROOT/build/build.ninja" ]; then
  cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
