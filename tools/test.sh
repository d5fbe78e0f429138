#!/usr/bin/env bash
# Checks the layering, builds everything and runs every test: the platform-free modules
# natively under the sanitizers, then every test program under Wine with a virtual display.
# Usage: tools/test.sh [ctest arguments...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Includes go down the layers only: a wrong one fails the run before anything is built. First
# the check must reject every wrong include of its fixture tree, and only those.
bash "$here/check_layers.sh" --expect-marked "$here/../tests/layers"
bash "$here/check_layers.sh"
bash "$here/setup.sh"
source "$here/env.sh"
jobs=$(nproc)

cmake -S "$PROJECT_DIR" -B "$BUILD_DIR/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$BUILD_DIR/native" -j "$jobs"
cmake -S "$PROJECT_DIR" -B "$BUILD_DIR/win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PROJECT_DIR/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$BUILD_DIR/win" -j "$jobs"

# Wine 8 has no timeout.exe; the uninstaller's self-deletion uses the system's.
cp -f "$BUILD_DIR/win/bin/timeout.exe" "$WINEPREFIX/drive_c/windows/system32/timeout.exe"

echo "== native tests (sanitizers)"
ctest --test-dir "$BUILD_DIR/native" --output-on-failure -j "$jobs"

echo "== tests under Wine"
source "$here/display.sh"
start_display
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true; stop_display' EXIT
# Wine's background processes would otherwise inherit ctest's output pipe and stall it.
wineserver -p </dev/null >/dev/null 2>&1 || true  # already running is fine
wine wineboot </dev/null >/dev/null 2>&1
# The desktop process too: it inherits the streams of the program that starts it and lives
# while any program uses the desktop, so a test that started it would keep ctest waiting on
# its output until every other test had ended. The keeper starts it here and holds it.
ready="$BUILD_DIR/desktop-ready"
rm -f "$ready"
wine "$BUILD_DIR/win/bin/desktop_keeper.exe" "Z:$ready" </dev/null >/dev/null 2>&1 &
for _ in $(seq 1200); do
  [ -f "$ready" ] && break
  kill -0 $! 2>/dev/null || break
  sleep 0.1
done
if [ ! -f "$ready" ]; then
  echo "test: the Wine desktop did not come up" >&2
  exit 1
fi
status=0
ctest --test-dir "$BUILD_DIR/win" --output-on-failure -j "$jobs" "$@" || status=$?
exit $status
