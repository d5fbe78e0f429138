#!/usr/bin/env bash
# Runs a test program at DPI dots per inch: in a copy of the project's prefix whose LogPixels
# is DPI, with a wineserver (one per prefix) and an X display of its own, so that the DPI
# reaches no other test running meanwhile.
# Usage: tools/high_dpi_test.sh DPI PROGRAM.exe [arguments...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/env.sh"
dpi=$1
shift
work="$BUILD_DIR/dpi-$dpi"
copy="$work/prefix"
rm -rf "$work"
mkdir -p "$copy/drive_c/windows"
# Everything is copied but the system folder's programs and libraries, which no test writes
# and which are linked instead (they are most of the prefix's size).
shopt -s dotglob
for entry in "$WINEPREFIX"/*; do
  [ "${entry##*/}" = drive_c ] || cp -a "$entry" "$copy/"
done
# Tests running beside this one create and remove files meanwhile (sample installations, their
# temporary copies): an entry that is gone before it is copied is simply not copied.
for entry in "$WINEPREFIX"/drive_c/*; do
  [ "${entry##*/}" = windows ] || cp -a "$entry" "$copy/drive_c/" 2>/dev/null || true
done
for entry in "$WINEPREFIX"/drive_c/windows/*; do
  if [ "${entry##*/}" = system32 ]; then cp -al "$entry" "$copy/drive_c/windows/"; else cp -a "$entry" "$copy/drive_c/windows/" 2>/dev/null || true; fi
done
export WINEPREFIX="$copy" WINEPREFIX_OVERRIDE="$copy"
source "$here/display.sh"
# Room for the wizard at twice its size.
start_display 2560x1600
cleanup() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
  stop_display
  rm -rf "$copy"
}
trap cleanup EXIT
# The DPI takes effect when the wineserver starts again.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
wineserver -k </dev/null >/dev/null 2>&1 || true
wineserver -w </dev/null >/dev/null 2>&1 || true
# Wine's background processes inherit the streams of the program that starts them: the
# program's own output goes through a file, so that nothing holds ctest's pipe afterwards.
log="$work/output.txt"
status=0
wine "$@" </dev/null >"$log" 2>&1 || status=$?
cat "$log"
exit $status
