#!/usr/bin/env bash
# The wizard's start to first painted frame at 144 dpi against the same at 96 dpi, in one run:
# 96 in the project's prefix, 144 in a copy of it (tools/high_dpi_test.sh). Goal: <= 1.2x.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools="$here/../../tools"
bash "$tools/setup.sh"
source "$tools/env.sh"
cmake -S "$PROJECT_DIR" -B "$BUILD_DIR/win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PROJECT_DIR/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$BUILD_DIR/win" --target wizard_bench
bench="$BUILD_DIR/win/bin/wizard_bench.exe"
source "$tools/display.sh"
start_display 2560x1600
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true; stop_display' EXIT
log=$(mktemp)
wine "$bench" --first-frame </dev/null >"$log" 2>&1 || true
at96=$(grep -o 'at [0-9]* dpi: [0-9]* ms' "$log" | tail -1)
cat "$log"
wineserver -k </dev/null >/dev/null 2>&1 || true
at144=$(bash "$tools/high_dpi_test.sh" 144 "$bench" --first-frame | tee /dev/stderr | grep -o 'at [0-9]* dpi: [0-9]* ms' | tail -1)
rm -f "$log"
ms96=${at96##*: }; ms96=${ms96% ms}
ms144=${at144##*: }; ms144=${ms144% ms}
echo "start to first painted frame: 144 dpi ${ms144} ms, 96 dpi ${ms96} ms, ratio $(awk "BEGIN{printf \"%.2f\", $ms144/$ms96}") (goal <= 1.2)"
