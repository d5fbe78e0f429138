#!/usr/bin/env bash
# Uninstall of a large tree (P1): the uninstaller's silent run (with -log: "logged") against the
# strict minimal recursion (MinimalDelete.cpp), the same recursion on worker threads (ThreadedDelete.cpp),
# "cmd /c rd /s /q" and native "rm -rf", taking turns on freshly made trees, with the CPU time
# of the Wine server in each run. Then start-up (P2): a silent run with nothing to remove
# against a do-nothing GUI program. Prints medians and the ratios against the baselines.
# Usage: [BENCH_CONTESTANTS="uninstaller logged minimal threaded rd rm"] [BENCH_BUILD=<build tree>]
#        bench/uninstall/run_uninstall_bench.sh [rounds] [files] [folders] [threads]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools="$here/../../tools"
rounds=${1:-5}; files=${2:-20000}; folders=${3:-2000}; threads=${4:-4}
bash "$tools/setup.sh"
source "$tools/env.sh"
build="${BENCH_BUILD:-$BUILD_DIR/win}"  # another build tree may be named, to bench while the tests run
cmake -S "$PROJECT_DIR" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PROJECT_DIR/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build" --target uninstaller minimal_delete threaded_delete do_nothing startup_bench >/dev/null
wineserver -p </dev/null >/dev/null 2>&1 || true  # already running is fine
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1  # the prefix's services are up before the first timing

root="$WINEPREFIX/drive_c/Program Files/Bench App"
win_root='C:\Program Files\Bench App'
report="$BUILD_DIR/bench-report.ini"
printf '[Report]\r\nReport Version=1.0.0\r\n[Application]\r\nName=Bench App\r\nInstall Path=%s\r\nData Path=\r\nExecutable=%s\\bench.exe\r\n' \
  "$win_root" "$win_root" >"$report"
win_report=$(winepath -w "$report")
log="$BUILD_DIR/bench-uninstall.log"  # the "logged" contestant's -log, a line per entry removed
win_log=$(winepath -w "$log")
bin="$build/bin"
uninstaller=$(winepath -w "$bin/uninstaller.exe")
minimal=$(winepath -w "$bin/minimal_delete.exe")
threaded=$(winepath -w "$bin/threaded_delete.exe")

make_tree() {  # about 200 MB: $files files of 10 kB in $folders folders, depth up to 6, every tenth read-only
  python3 - "$root" "$files" "$folders" <<'PY'
import os, sys
root, files, folders = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
paths = [root]
for i in range(1, folders):
    parent = paths[(i - 1) // 3]
    depth = parent[len(root):].count('/')
    paths.append(os.path.join(parent if depth < 5 else root, f"dir{i}"))
for p in paths: os.makedirs(p, exist_ok=True)
block = b"x" * 10000
for i in range(files):
    f = os.path.join(paths[i % len(paths)], f"file{i}.dat")
    with open(f, "wb") as h: h.write(block)
    if i % 10 == 0: os.chmod(f, 0o444)
PY
}

server_cpu() {  # user+system seconds of this prefix's Wine server (its folder names the prefix's device and inode)
  local id pid
  id=$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
  for pid in $(pgrep wineserver); do
    if [[ "$(readlink "/proc/$pid/cwd")" == *"/$id" ]]; then
      awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) / hz}' "/proc/$pid/stat"
      return
    fi
  done
  echo 0
}

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "machine: $(nproc) cores, load average $(load) at the start"
declare -A times servers
run() {  # name command...
  make_tree
  sync
  local start end s0 s1
  s0=$(server_cpu)
  start=$(date +%s.%N)
  "${@:2}" </dev/null >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  s1=$(server_cpu)
  [ -e "$root" ] && { echo "  $1 left files behind" >&2; chmod -R u+w "$root"; rm -rf "$root"; }
  times[$1]+="$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.2f", b - a}') "
  servers[$1]+="$(awk -v a="$s0" -v b="$s1" 'BEGIN {printf "%.2f", b - a}') "
}

# BENCH_CONTESTANTS picks some of them; the minimal recursion always runs, as the baseline.
read -r -a names <<<"${BENCH_CONTESTANTS:-uninstaller minimal threaded rd rm}"
[[ " ${names[*]} " == *" minimal "* ]] || names+=(minimal)
for ((r = 1; r <= rounds; r++)); do
  order=("${names[@]}")
  ((r % 2 == 0)) && for ((i = ${#names[@]} - 1, j = 0; i >= 0; i--, j++)); do order[j]=${names[i]}; done
  for name in "${order[@]}"; do
    case $name in
      uninstaller) run uninstaller wine cmd /c "$uninstaller" -silent -r "$win_report" ;;
      logged) rm -f "$log"; run logged wine cmd /c "$uninstaller" -silent -r "$win_report" -log "$win_log" ;;
      minimal) run minimal wine "$minimal" "$win_root" ;;
      threaded) run threaded wine "$threaded" "$threads" "$win_root" ;;
      rd) run rd wine cmd /c rd /s /q "$win_root" ;;
      rm) run rm rm -rf "$root" ;;
    esac
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
base=$(echo "${times[minimal]}" | median)
echo "tree: $files files in $folders folders (about $((files * 10 / 1000)) MB), $rounds rounds, medians:"
for name in "${names[@]}"; do
  m=$(echo "${times[$name]}" | median)
  # Each round's time against the minimal recursion's in the same round: the load changes less within a round.
  per_round=$(paste -d' ' <(echo "${times[$name]}" | tr ' ' '\n' | grep -v '^$') \
    <(echo "${times[minimal]}" | tr ' ' '\n' | grep -v '^$') | awk '{printf "%.2f ", $1 / $2}')
  printf '  %-12s %8.2f s   %5.2f x minimal recursion (median of the rounds: %5.2f x)   Wine server CPU %5.2f s   (runs: %s)\n' \
    "$name" "$m" "$(awk -v a="$m" -v b="$base" 'BEGIN {print a / b}')" "$(echo "$per_round" | median)" \
    "$(echo "${servers[$name]}" | median)" "${times[$name]}"
done
echo "  (threaded: the minimal recursion on $threads worker threads)"
echo "  load average $(load) after the deletions"

echo "start-up: a silent run with nothing to remove, medians of $((rounds * 10 + 1)) interleaved starts:"
nothing="$BUILD_DIR/nothing-report.ini"
printf '[Report]\r\nReport Version=1.0.0\r\n[Application]\r\nName=Nothing App\r\nInstall Path=C:\\Program Files\\Nothing App\r\nData Path=\r\nExecutable=C:\\Program Files\\Nothing App\\n.exe\r\n' >"$nothing"
wine "$bin/startup_bench.exe" $((rounds * 10 + 1)) "$(winepath -w "$bin/do_nothing.exe")" \
  "$uninstaller -silent -r $(winepath -w "$nothing")" </dev/null | grep -v '^(!) '
echo "  load average $(load) at the end"
goal=1500000
bytes=$(stat -c %s "$bin/uninstaller.exe")
echo "executable: $bytes bytes, $(awk -v a="$bytes" -v b="$goal" 'BEGIN {printf "%.3f", a / b}') x the goal of $goal bytes"
