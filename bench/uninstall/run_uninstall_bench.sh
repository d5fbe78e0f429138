#!/usr/bin/env bash
# Uninstall of a large tree (P1): the uninstaller's silent run against the strict minimal
# recursion (MinimalDelete.cpp), the same recursion on worker threads (ThreadedDelete.cpp),
# "cmd /c rd /s /q" and native "rm -rf", taking turns on freshly made trees, with the CPU time
# of each run and of the Wine server. Then start-up (P2): a silent run with nothing to remove
# against a do-nothing GUI program. Prints medians and the ratios against the baselines.
# Usage: bench/uninstall/run_uninstall_bench.sh [rounds] [files] [folders] [threads]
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

server_cpu() {  # user+system seconds of the running Wine server
  local pid; pid=$(pgrep -n -x wineserver || pgrep -n wineserver64 || true)
  [ -n "$pid" ] || { echo 0; return; }
  awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) / hz}' "/proc/$pid/stat"
}

declare -A times cpus servers
run() {  # name command...
  make_tree
  sync
  local start end s0 s1 t0 t1
  s0=$(server_cpu)
  t0=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
  start=$(date +%s.%N)
  "${@:2}" </dev/null >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  t1=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
  s1=$(server_cpu)
  [ -e "$root" ] && { echo "  $1 left files behind" >&2; chmod -R u+w "$root"; rm -rf "$root"; }
  times[$1]+="$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.2f", b - a}') "
  cpus[$1]+="$(awk -v a="$t0" -v b="$t1" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", (b - a) / hz}') "
  servers[$1]+="$(awk -v a="$s0" -v b="$s1" 'BEGIN {printf "%.2f", b - a}') "
}

names=(uninstaller minimal threaded rd rm)
for ((r = 1; r <= rounds; r++)); do
  order=("${names[@]}")
  ((r % 2 == 0)) && order=(rm rd threaded minimal uninstaller)
  for name in "${order[@]}"; do
    case $name in
      uninstaller) run uninstaller wine cmd /c "$uninstaller" -silent -r "$win_report" ;;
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
  printf '  %-12s %8.2f s   %5.2f x minimal recursion   CPU: process %5.2f s, Wine server %5.2f s   (runs: %s)\n' \
    "$name" "$m" "$(awk -v a="$m" -v b="$base" 'BEGIN {print a / b}')" "$(echo "${cpus[$name]}" | median)" \
    "$(echo "${servers[$name]}" | median)" "${times[$name]}"
done
[ "$name" ] && echo "  (threaded: $threads worker threads)"

echo "start-up: a silent run with nothing to remove, medians of $((rounds * 10 + 1)) interleaved starts:"
nothing="$BUILD_DIR/nothing-report.ini"
printf '[Report]\r\nReport Version=1.0.0\r\n[Application]\r\nName=Nothing App\r\nInstall Path=C:\\Program Files\\Nothing App\r\nData Path=\r\nExecutable=C:\\Program Files\\Nothing App\\n.exe\r\n' >"$nothing"
wine "$bin/startup_bench.exe" $((rounds * 10 + 1)) "$(winepath -w "$bin/do_nothing.exe")" \
  "$uninstaller -silent -r $(winepath -w "$nothing")" </dev/null
