#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks its files, control data and maintainer
# scripts (driver registration in a scratch odbcinst.ini, a real connection through it), and runs
# lintian on it.
#   test_package.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
SRC="${1:?source folder}"
BUILD="${2:?build folder}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what="$1"; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }

# --- build -------------------------------------------------------------------------------------
cpack -G DEB -B "$scratch/out" --config "$BUILD/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
debs=("$scratch"/out/*.deb)
[ "${#debs[@]}" -eq 1 ] || { echo "FAIL: expected one package, found ${#debs[@]}" >&2; exit 1; }
deb="${debs[0]}"
echo "package: $(basename "$deb")"

# --- control data ------------------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
version="$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' "$SRC/CMakeLists.txt")"
check "package name" test "$(field Package)" = velmora
check "version $version" test "$(field Version)" = "$version"
check "architecture is the machine's" test "$(field Architecture)" = "$(dpkg --print-architecture)"
check "maintainer set" grep -q '<.*@.*>' <<<"$(field Maintainer)"
depends="$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ *(.*//; s/ *$//')"
needed=(libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6network6 libqt6serialport6
        libqt6multimedia6 libqt6svg6 qt6-qpa-plugins libqt6sql6-odbc libodbc2 odbcinst odbc-mariadb)
# The spreadsheet library is named by dpkg-shlibdeps as soon as the program links it.
if objdump -p "$BUILD/velmora" | grep -q 'NEEDED.*libxlsxwriter'; then needed+=(libxlsxwriter4); fi
for p in "${needed[@]}"; do
  check "depends on $p" grep -qx "$p" <<<"$depends"
done
check "recommends the sound plug-ins" grep -q 'gstreamer1.0-plugins-good' <<<"$(field Recommends)"

dpkg-deb -e "$deb" "$scratch/control"
check "conffiles: the workstation's My.ini" test "$(cat "$scratch/control/conffiles")" = /etc/velmora/My.ini
for s in postinst postrm; do
  check "$s is an executable sh script with set -e" \
    bash -c '[ -x "$1" ] && head -1 "$1" | grep -qx "#!/bin/sh" && grep -qx "set -e" "$1"' _ "$scratch/control/$s"
done

# --- files -------------------------------------------------------------------------------------
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
inroot() { # resolves a link inside the unpacked tree, as it resolves once installed
  local p="$1"
  while [ -L "$root$p" ]; do
    local t; t="$(readlink "$root$p")"
    case "$t" in /*) p="$t" ;; *) p="$(cd "$(dirname "$root$p")/$(dirname "$t")" && pwd -P)/$(basename "$t")"; p="${p#"$root"}" ;; esac
  done
  echo "$root$p"
}
check "program in /usr/lib/velmora" test -x "$root/usr/lib/velmora/velmora"
check "program is stripped" bash -c '! file -L "$1" | grep -q "not stripped"' _ "$root/usr/lib/velmora/velmora"
check "/usr/bin/velmora starts it" test "$(inroot /usr/bin/velmora)" = "$root/usr/lib/velmora/velmora"
check "alarm sound beside the program" cmp -s "$(inroot /usr/lib/velmora/checkout.mp3)" "$SRC/assets/checkout.mp3"
check "invoice logo in Img beside the program" cmp -s "$(inroot /usr/lib/velmora/Img)/Velmora.PNG" "$SRC/assets/Velmora.PNG"
check "database schema for the server" cmp -s "$root/usr/share/velmora/schema.sql" "$SRC/db/schema.sql"
check "no My.ini in the program folder" test ! -e "$root/usr/lib/velmora/My.ini"
check "workstation My.ini with a [Konfig] section" grep -qx '\[Konfig\]' "$root/etc/velmora/My.ini"
for key in SERVER DATABASE USER PASSWORD PORT; do
  check "My.ini names $key" grep -q "^$key=" "$root/etc/velmora/My.ini"
done
desktop="$root/usr/share/applications/velmora.desktop"
check "desktop entry" test -f "$desktop"
check "desktop entry starts velmora" grep -qx 'Exec=velmora' "$desktop"
check "desktop entry names its icon" grep -qx 'Icon=velmora' "$desktop"
check "desktop entry is an application" grep -qx 'Type=Application' "$desktop"
check "icon installed in the theme" test -f "$root/usr/share/icons/hicolor/scalable/apps/velmora.svg"
if command -v desktop-file-validate >/dev/null 2>&1; then
  check "desktop entry validates" desktop-file-validate "$desktop"
fi
check "manual page" test -f "$root/usr/share/man/man1/velmora.1.gz"
check "database upgrade command" test -x "$root/usr/sbin/velmora-upgrade-database"
check "its manual page" test -f "$root/usr/share/man/man8/velmora-upgrade-database.8.gz"
check "the upgrade command runs the packaged schema" grep -q '/usr/share/velmora/schema.sql' "$root/usr/sbin/velmora-upgrade-database"
check "copyright and changelog" test -f "$root/usr/share/doc/velmora/copyright" -a -f "$root/usr/share/doc/velmora/changelog.gz"
check "nothing outside /usr and /etc" test -z "$(cd "$root" && ls -A | grep -vxE 'usr|etc')"

# --- maintainer scripts on a scratch odbcinst.ini ----------------------------------------------
# unixODBC reads and writes $ODBCSYSINI/odbcinst.ini, so the scripts run here exactly as dpkg
# runs them, on a copy. The group and the settings file's owner and mode are asked of stand-ins
# that note what they were asked, so this machine's groups and dpkg database stay as they are.
stubs="$scratch/bin"
mkdir -p "$stubs"
calls="$scratch/calls"
: >"$calls"
for tool in addgroup dpkg-statoverride; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n%s\n' "$tool" "$calls" \
    "$( [ "$tool" = dpkg-statoverride ] && echo 'case "$1" in --list) grep -q "^dpkg-statoverride --update --add" '"$calls"' && exit 0; exit 1;; esac' )" \
    >"$stubs/$tool"
  chmod +x "$stubs/$tool"
done
printf '#!/bin/sh\n[ "$1" = group ] && [ "$2" = velmora ] && grep -q "^addgroup" "%s"\n' "$calls" >"$stubs/getent"
chmod +x "$stubs/getent"
export PATH="$stubs:$PATH"
export ODBCSYSINI="$scratch/odbc"
mkdir -p "$ODBCSYSINI"
ini="$ODBCSYSINI/odbcinst.ini"
name="MySQL ODBC 3.51 Driver"
# One driver's section as odbcinst reads it; nothing when there is none (odbcinst then prints
# its complaint on standard output, which is not kept).
section() { local out; if out="$(odbcinst -q -d -n "$1" 2>/dev/null)"; then printf '%s' "$out"; fi; }
others='[MariaDB Unicode]
Driver=libmaodbc.so
Description=MariaDB Connector/ODBC(Unicode)
Threading=0
UsageCount=1

[PostgreSQL Unicode]
Description=PostgreSQL ODBC driver (Unicode version)
Driver=psqlodbcw.so
Setup=libodbcpsqlS.so
UsageCount=1
'
printf '%s' "$others" >"$ini"
before_maria="$(section 'MariaDB Unicode')"; before_pg="$(section 'PostgreSQL Unicode')"

sh "$scratch/control/postinst" configure
ours="$(section "$name")"
check "install makes the clerks' group" grep -qx 'addgroup --system velmora' "$calls"
check "install gives My.ini to root and that group, mode 0640" \
  grep -qx 'dpkg-statoverride --update --add root velmora 0640 /etc/velmora/My.ini' "$calls"
check "install registers the driver name" grep -qx 'Driver=libmaodbc.so' <<<"$ours"
check "registered once" test "$(grep -c "^\[$name\]" "$ini")" = 1
sh "$scratch/control/postinst" configure "$version"
check "an upgrade registers nothing more" test "$(section "$name")" = "$ours"
check "an upgrade keeps the group and the file's mode as they are" \
  test "$(grep -c 'addgroup\|--add' "$calls")" = 2
check "other drivers untouched by install" test "$(section 'MariaDB Unicode')$(section 'PostgreSQL Unicode')" = "$before_maria$before_pg"

# A real connection through the registered name, to the test server when one is given.
if [ -n "${VELMORA_TEST_DB_PORT:-}" ] && command -v isql >/dev/null 2>&1; then
  conn="DRIVER={$name};SERVER=${VELMORA_TEST_DB_HOST:-127.0.0.1};PORT=$VELMORA_TEST_DB_PORT;UID=${VELMORA_TEST_DB_USER:-};PWD=${VELMORA_TEST_DB_PASSWORD:-};OPTION=3"
  check "the registered driver connects" bash -c 'echo "SELECT 41+1" | isql -k "$1" -b -x0x09 2>&1 | grep -qx 42' _ "$conn"
else
  echo "note: no test server given; the connection through the driver is not tried"
fi

sh "$scratch/control/postrm" remove
check "removal keeps the registration" test "$(section "$name")" = "$ours"
sh "$scratch/control/postrm" purge
check "purge takes the driver name back" test -z "$(section "$name")"
check "purge forgets the settings file's owner and mode" grep -qx 'dpkg-statoverride --remove /etc/velmora/My.ini' "$calls"
check "other drivers untouched by purge" test "$(section 'MariaDB Unicode')$(section 'PostgreSQL Unicode')" = "$before_maria$before_pg"

# A driver of that name registered by someone else stays as it was, through install and purge.
printf '%s\n[%s]\nDescription=registered by hand\nDriver=/opt/mysql/libmyodbc.so\n' "$others" "$name" >"$ini"
theirs="$(section "$name")"
sh "$scratch/control/postinst" configure
check "install leaves a driver registered by hand" test "$(section "$name")" = "$theirs"
sh "$scratch/control/postrm" purge
check "purge leaves a driver registered by hand" test "$(section "$name")" = "$theirs"

# No odbcinst.ini at all: one is made holding only our driver; purge leaves no driver behind.
rm -f "$ini"
sh "$scratch/control/postinst" configure
check "install on a machine without odbcinst.ini" grep -qx 'Driver=libmaodbc.so' <<<"$(section "$name")"
sh "$scratch/control/postrm" purge
check "purge after that" test -z "$(section "$name")"

# --- lintian -----------------------------------------------------------------------------------
if lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
  echo "ok: lintian reports no error or warning"
else
  grep -v 'running with root privileges' "$scratch/lintian.log" >&2 || true
  fail "lintian"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all package checks passed"
