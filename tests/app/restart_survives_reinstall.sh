#!/usr/bin/env bash
# A program of the install folder runs while the uninstaller deletes it: its file is moved
# aside and that new name is left for the restart. The application is installed again before
# the restart, and the restart (simulated: "wineserver -k", then "wine wineboot", which carries
# out the pending file operations as Windows does at boot) keeps the new file.
# It stops every Wine process of its prefix, so it runs in a prefix of its own
# (RESTART_DIR, default build/restart-test), made on first use and kept.
# Usage: BIN_DIR=<the Windows build's programs> tests/app/restart_survives_reinstall.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/env.sh"
work="${RESTART_DIR:-$BUILD_DIR/restart-test}"
export WINEPREFIX="$work/prefix" HOME="$work/home"
unset DISPLAY  # nothing here shows a window
drive="$WINEPREFIX/drive_c"
fail() { echo "restart test: $*" >&2; exit 1; }
quiet() { "$@" </dev/null >/dev/null 2>&1; }

mkdir -p "$HOME"
if [ ! -f "$WINEPREFIX/.restart-ready" ]; then
  echo "restart test: creating its Wine prefix"
  rm -rf "$WINEPREFIX"
  quiet wineboot -i
  quiet wineserver -w
  touch "$WINEPREFIX/.restart-ready"
fi
trap 'quiet wineserver -k || true' EXIT
mkdir -p "$drive/restart-test"
cp -f "$BIN_DIR/uninstaller.exe" "$BIN_DIR/sample_install.exe" "$drive/restart-test/"
rm -rf "$drive"/uninstall-pending-*

name="Restart App $$"
install="$drive/Program Files/$name"
busy="$install/bin/restart-busy.exe"
quiet wine "C:\\restart-test\\sample_install.exe" --name "$name" --no-data --shortcuts none
[ -f "$install/InstallReport.ini" ] || fail "no sample installation"
# A program of the application that does not close when the uninstall asks it to.
cp -f "$BIN_DIR/test_window.exe" "$busy"
wine "C:\\Program Files\\$name\\bin\\restart-busy.exe" -stubborn </dev/null >/dev/null 2>&1 &
for _ in $(seq 100); do pgrep -f 'restart-busy.exe' >/dev/null && break; sleep 0.1; done
pgrep -f 'restart-busy.exe' >/dev/null || fail "the program in the install folder did not start"
sleep 1  # its image is mapped by now

# The run ends with 3010 ("success, restart required"), of which Wine passes on the low 8 bits.
status=0
output=$(wine cmd /c "C:\\restart-test\\uninstaller.exe" -r "C:\\Program Files\\$name\\InstallReport.ini" -silent \
         </dev/null 2>&1 | tr -d '\r') || status=$?
echo "$output"
[ "$status" = $((3010 % 256)) ] || fail "the uninstall ended with $status, not 3010"
grep -qx "(!) Some files are in use: they will be removed when Windows restarts" <<<"$output" ||
  fail "the running program was not left for the restart"
[ ! -e "$busy" ] || fail "the running program's file still holds its place"
[ ! -e "$install" ] || fail "the install folder stays although only the moved file kept it"
aside=("$drive"/uninstall-pending-*)
[ -d "${aside[0]}" ] || fail "no folder of entries moved aside at the volume root"
[ "$(find "${aside[0]}" -type f | wc -l)" = 1 ] || fail "the moved file is not in ${aside[0]}"

# The program ends, the application is installed again, then the machine restarts.
quiet wineserver -k
mkdir -p "$install/bin"
echo "installed again" >"$busy"
quiet wine wineboot
quiet wineserver -w
[ "$(cat "$busy" 2>/dev/null)" = "installed again" ] || fail "the restart removed the file installed again"
[ ! -e "${aside[0]}" ] || fail "the restart left ${aside[0]}"
rm -rf "$install"
echo "restart test: the file installed again survived the restart"
