#!/usr/bin/env bash
# The wizard benchmark (WizardBench.cpp) on a display of its own, with Xvfb's process named
# so that its CPU is counted with the program's and the Wine server's, and the screen grabber
# (bench/support/ScreenGrab.cpp, built here natively) that reads the starts off the X server.
# Usage: bench/wizard/run_wizard_bench.sh [--screen-start]   (after the Windows build of wizard_bench;
# --screen-start: only the starts on the screen)
# BENCH_ROUNDS sets the interleaved starts on the screen (15); BENCH_GRAB_FRAMES=1 lists
# each start's frames.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/env.sh"
source "$here/../../tools/display.sh"
grab_dir="$BUILD_DIR/bench-grab"
mkdir -p "$grab_dir"
rm -f "$grab_dir"/request* "$grab_dir"/ready* "$grab_dir"/result*
g++ -std=c++20 -O2 -Wall -Wextra -Wshadow -Werror -o "$grab_dir/screen_grab" "$here/../support/ScreenGrab.cpp" -lX11 -lXext
start_display
grab_pid=
trap '[ -n "$grab_pid" ] && kill "$grab_pid" 2>/dev/null; wineserver -k </dev/null >/dev/null 2>&1 || true; stop_display' EXIT
export XVFB_PID
# The pointer away from the windows: a hover would change the frames the grabber waits on.
xdotool mousemove 0 0
"$grab_dir/screen_grab" "$grab_dir" &
grab_pid=$!
export BENCH_GRAB_DIR="$grab_dir"
wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
wine "${WIZARD_BENCH_EXE:-$BUILD_DIR/win/bin/wizard_bench.exe}" "$@" </dev/null
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
