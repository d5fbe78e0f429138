#!/usr/bin/env bash
# The wizard benchmark (WizardBench.cpp) on a display of its own, with Xvfb's process named
# so that its CPU is counted with the program's and the Wine server's.
# Usage: bench/wizard/run_wizard_bench.sh   (after the Windows build of wizard_bench)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/env.sh"
source "$here/../../tools/display.sh"
start_display
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true; stop_display' EXIT
export XVFB_PID
wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
wine "${WIZARD_BENCH_EXE:-$BUILD_DIR/win/bin/wizard_bench.exe}" </dev/null
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
