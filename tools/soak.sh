#!/usr/bin/env bash
# Runs the whole test command N times, each time on a fresh clone of the committed state
# (so with a brand-new build folder and Wine prefix), and reports each run's failures and
# slowest tests, with the machine's load at the start and end of each run.
# Usage: tools/soak.sh N [folder for the clones and logs, default build/soak]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
project=$(cd "$here/.." && pwd)
runs=${1:?usage: tools/soak.sh N [folder]}
root=${2:-$project/build/soak}
mkdir -p "$root"
root=$(cd "$root" && pwd)
commit=$(git -C "$project" rev-parse --short HEAD)
load() { cut -d' ' -f1-3 /proc/loadavg; }

summary="$root/summary.txt"
echo "soak of $commit: $runs fresh-clone runs of tools/test.sh on $(nproc) cores" | tee "$summary"
passed=0
for i in $(seq "$runs"); do
  clone="$root/run$i"
  log="$root/run$i.log"
  rm -rf "$clone"
  git clone --quiet --no-hardlinks "$project" "$clone"
  git -C "$clone" checkout --quiet "$commit"
  start_load=$(load)
  start=$(date +%s)
  # A fresh prefix needs a fresh HOME and build folder: the clone's own, as a new user's.
  (cd "$clone" && env -u BUILD_DIR -u WINEPREFIX_OVERRIDE bash tools/test.sh) >"$log" 2>&1
  status=$?
  seconds=$(($(date +%s) - start))
  ((status == 0)) && passed=$((passed + 1))
  {
    echo
    echo "run $i: status $status, ${seconds} s; load $start_load at the start, $(load) at the end"
    failures=$(grep -E '\*\*\*(Failed|Timeout|Exception)|Not Run|Failed  ' "$log" | grep -E '^ *[0-9]+/[0-9]+ Test' || true)
    if [ -n "$failures" ]; then
      echo "  failures:"
      echo "$failures" | sed 's/^ */    /'
    fi
    [ "$status" -ne 0 ] && [ -z "$failures" ] && echo "  failed before the Wine tests: see $log" && tail -n 5 "$log" | sed 's/^/    /'
    echo "  slowest Wine tests:"
    sed -n '/== tests under Wine/,$p' "$log" | grep -E '^ *[0-9]+/[0-9]+ Test' |
      sed -E 's/.* Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' | sort -rn | head -n 5 | sed 's/^/    /'
  } | tee -a "$summary"
  # Keep the log, not the build: each clone's build folder is large.
  rm -rf "$clone"
done
echo | tee -a "$summary"
echo "$passed of $runs runs passed" | tee -a "$summary"
((passed == runs))
