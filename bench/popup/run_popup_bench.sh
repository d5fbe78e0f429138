#!/usr/bin/env bash
# Popup menu benchmark on a screen of its own of 1920 x 1080.
# Usage: bench/popup/run_popup_bench.sh   (after the Windows build of popup_bench)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/env.sh"
source "$here/../../tools/display.sh"
start_display 1920x1080
trap stop_display EXIT
wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1
wine "$BUILD_DIR/win/bin/popup_bench.exe" "$@" </dev/null
wineserver -k </dev/null >/dev/null 2>&1 || true
