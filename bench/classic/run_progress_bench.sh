#!/usr/bin/env bash
# CPU of the progress bar's glow under Wine: the program, every Wine process of the project's
# prefix (the Wine server included) and Xvfb together, over 10 s, for
#   - the idle prefix (no program), and a shown form with another program in the foreground;
#   - a bare window repainting 200 x 20 pixels on a 1 ms timer (the baseline);
#   - the wizard's 425 x 20 bar glowing on a shown form;
#   - the same bar while another program's window has the foreground.
# Then the time of one glow repaint. Usage: bench/classic/run_progress_bench.sh (after the
# Windows build of progress_bench); RUNS=n repeats every measurement (the medians are shown).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/env.sh"
source "$here/../../tools/display.sh"
exe="${PROGRESS_BENCH_EXE:-$BUILD_DIR/win/bin/progress_bench.exe}"  # another build's may be named
runs=${RUNS:-1}
seconds=10
warmup=2

start_display
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true; stop_display' EXIT
wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1

# Clock ticks used so far by Xvfb and by each process of this prefix, and the times its
# threads were scheduled in (wake-ups, from schedstat), one "pid ticks wakeups" a line.
snapshot() {
  python3 - "$XVFB_PID" "$WINEPREFIX" <<'PY'
import os, sys
xvfb, prefix = sys.argv[1], ("WINEPREFIX=" + sys.argv[2]).encode()
for pid in filter(str.isdigit, os.listdir("/proc")):
    try:
        if pid == xvfb or prefix in open(f"/proc/{pid}/environ", "rb").read().split(b"\0"):
            fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
            wakeups = 0
            for task in os.listdir(f"/proc/{pid}/task"):
                try:
                    wakeups += int(open(f"/proc/{pid}/task/{task}/schedstat").read().split()[2])
                except (OSError, IndexError, ValueError):
                    pass
            print(pid, int(fields[11]) + int(fields[12]), wakeups)
    except OSError:
        pass
PY
}
# Ticks (or, with column 3, wake-ups) between two snapshots: what each process used since the
# first (all of it for a new one).
ticks_between() {
  awk -v col="${3:-2}" 'NR == FNR { before[$1] = $col; next } { total += $col - before[$1] } END { print total + 0 }' "$1" "$2"
}

hz=$(getconf CLK_TCK)
# Percent of one core over the measured seconds while MODE runs (no mode: nothing runs).
measure() {
  local mode=${1:-} pid=
  if [ -n "$mode" ]; then
    wine "$exe" "$mode" $((warmup + seconds + 1)) </dev/null >"$BUILD_DIR/progress-bench-$mode.txt" 2>&1 &
    pid=$!
  fi
  sleep "$warmup"
  snapshot >"$BUILD_DIR/progress-bench-t0"
  sleep "$seconds"
  snapshot >"$BUILD_DIR/progress-bench-t1"
  [ -n "$pid" ] && wait "$pid"
  local used wakeups
  used=$(ticks_between "$BUILD_DIR/progress-bench-t0" "$BUILD_DIR/progress-bench-t1")
  wakeups=$(ticks_between "$BUILD_DIR/progress-bench-t0" "$BUILD_DIR/progress-bench-t1" 3)
  echo "$((wakeups / seconds))" >"$BUILD_DIR/progress-bench-wakeups"
  echo "scale=2; $used * 100 / $hz / $seconds" | bc -l
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

declare -A result wakes
for mode in prefix idle bare glow inactive; do
  values=() counts=()
  for _ in $(seq "$runs"); do
    if [ "$mode" = prefix ]; then values+=("$(measure)"); else values+=("$(measure "$mode")"); fi
    counts+=("$(cat "$BUILD_DIR/progress-bench-wakeups")")
  done
  result[$mode]=$(median "${values[@]}")
  wakes[$mode]=$(median "${counts[@]}")
  [ "$mode" != prefix ] && sed 's/^/  /' "$BUILD_DIR/progress-bench-$mode.txt"
  echo "$mode: ${result[$mode]} % of one core, ${wakes[$mode]} wake-ups a second (runs: ${values[*]})"
done

above() { echo "scale=2; $1 - $2" | bc -l; }
bare=$(above "${result[bare]}" "${result[prefix]}")
glow=$(above "${result[glow]}" "${result[prefix]}")
inactive=$(above "${result[inactive]}" "${result[idle]}")
echo "Bare window 200 x 20 on a 1 ms timer: $bare % of one core above the idle prefix (baseline)"
echo "Progress bar 425 x 20 glowing: $glow % of one core above the idle prefix; ratio to the baseline $(echo "scale=2; $glow / $bare" | bc -l)"
echo "Wake-ups a second above the idle prefix: bare $((wakes[bare] - wakes[prefix])), glowing $((wakes[glow] - wakes[prefix])), inactive $((wakes[inactive] - wakes[idle])) above the same scene without the bar"
echo "Progress bar, application inactive: $inactive % of one core above the same scene without the bar"
wine "$exe" frame </dev/null 2>&1
