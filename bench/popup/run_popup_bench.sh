#!/usr/bin/env bash
# Popup menu benchmark on a screen of its own of 1920 x 1080.
# Usage: bench/popup/run_popup_bench.sh   (after the Windows build of popup_bench)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/env.sh"
fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$fd_file" ] && break
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$fd_file")"
rm -f "$fd_file"
wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1
wine "$BUILD_DIR/win/bin/popup_bench.exe" "$@" </dev/null
wineserver -k </dev/null >/dev/null 2>&1 || true
