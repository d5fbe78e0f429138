#!/usr/bin/env bash
# Runs N mutated install reports (default 50) through the real uninstaller.exe -silent from
# cmd.exe, each against a fresh sample installation, in a Wine prefix of its own that reaches
# no host file. Fails when a run crashed, hung, ended with another status than 0, 1 or 2, or
# changed anything outside the sample installation. Findings are kept in the work folder
# (build/fuzz-reports unless FUZZ_DIR says otherwise), under findings/.
# Usage: tools/fuzz_reports.sh [N]   (FUZZ_SEED=n picks another sequence of reports, FUZZ_DIR another work folder)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/env.sh"
count=${1:-50}
if [ "${FUZZ_NO_BUILD:-}" != 1 ]; then
  bash "$here/setup.sh"
  cmake -S "$PROJECT_DIR" -B "$BUILD_DIR/win" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PROJECT_DIR/cmake/mingw-w64-x86_64.cmake" >/dev/null
  cmake --build "$BUILD_DIR/win" -j "$(nproc)" --target uninstaller sample_install timeout >/dev/null
fi
FUZZ_DIR="${FUZZ_DIR:-$BUILD_DIR/fuzz-reports}" BIN_DIR="${BIN_DIR:-$BUILD_DIR/win/bin}" exec python3 "$here/fuzz_reports.py" "$count"
