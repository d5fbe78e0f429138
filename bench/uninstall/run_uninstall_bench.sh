#!/usr/bin/env bash
# Uninstall of a large tree: the uninstaller's silent run against a minimal FindFirstFileW/
# DeleteFileW/RemoveDirectoryW recursion, "cmd /c rd /s /q" and native "rm -rf", alternating
# on freshly made trees. Prints the medians and the ratios against the minimal recursion.
# Usage: bench/uninstall/run_uninstall_bench.sh [rounds] [files] [folders]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools="$here/../../tools"
rounds=${1:-5}; files=${2:-20000}; folders=${3:-2000}
bash "$tools/setup.sh"
source "$tools/env.sh"
cmake -S "$PROJECT_DIR" -B "$BUILD_DIR/win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PROJECT_DIR/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$BUILD_DIR/win" --target uninstaller minimal_delete >/dev/null
wineserver -p </dev/null >/dev/null 2>&1 || true  # already running is fine
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true' EXIT

root="$WINEPREFIX/drive_c/Program Files/Bench App"
win_root='C:\Program Files\Bench App'
report="$BUILD_DIR/bench-report.ini"
printf '[Report]\r\nReport Version=1.0.0\r\n[Application]\r\nName=Bench App\r\nInstall Path=%s\r\nData Path=\r\nExecutable=%s\\bench.exe\r\n' \
  "$win_root" "$win_root" >"$report"
win_report=$(winepath -w "$report")
uninstaller=$(winepath -w "$BUILD_DIR/win/bin/uninstaller.exe")
minimal=$(winepath -w "$BUILD_DIR/win/bin/minimal_delete.exe")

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

declare -A times
run() {  # name command...
  make_tree
  sync
  local start end
  start=$(date +%s.%N)
  "${@:2}" </dev/null >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  [ -e "$root" ] && { echo "  $1 left files behind" >&2; chmod -R u+w "$root"; rm -rf "$root"; }
  times[$1]+="$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.2f", b - a}') "
}

for ((r = 1; r <= rounds; r++)); do
  order=(uninstaller minimal rd rm)
  ((r % 2 == 0)) && order=(rm rd minimal uninstaller)
  for name in "${order[@]}"; do
    case $name in
      uninstaller) run uninstaller wine cmd /c "$uninstaller" -silent -r "$win_report" ;;
      minimal) run minimal wine "$minimal" "$win_root" ;;
      rd) run rd wine cmd /c rd /s /q "$win_root" ;;
      rm) run rm rm -rf "$root" ;;
    esac
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
base=$(echo "${times[minimal]}" | median)
echo "tree: $files files in $folders folders (about $((files * 10 / 1000)) MB), $rounds rounds, medians:"
for name in uninstaller minimal rd rm; do
  m=$(echo "${times[$name]}" | median)
  printf '  %-12s %8.2f s   %5.2f x minimal recursion   (runs: %s)\n' "$name" "$m" "$(awk -v a="$m" -v b="$base" 'BEGIN {print a / b}')" "${times[$name]}"
done
