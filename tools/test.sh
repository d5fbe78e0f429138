#!/usr/bin/env bash
# Builds everything and runs every test: the platform-free modules natively under the
# sanitizers, then every test program under Wine with a virtual display.
# Usage: tools/test.sh [ctest arguments...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Includes go down the layers only: a wrong one fails the run before anything is built.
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
# Wine's background processes would otherwise inherit ctest's output pipe and stall it.
wineserver -p </dev/null >/dev/null 2>&1 || true  # already running is fine
wine wineboot </dev/null >/dev/null 2>&1
status=0
ctest --test-dir "$BUILD_DIR/win" --output-on-failure -j "$jobs" "$@" || status=$?
wineserver -k </dev/null >/dev/null 2>&1 || true
stop_display
exit $status
