#!/usr/bin/env bash
# Fuzzes the rules that judge outside input (which folders may go, path placeholders, the
# command-line split, the report's integers) with clang's libFuzzer, natively, under
# AddressSanitizer and UndefinedBehaviorSanitizer, for SECONDS seconds.
# Usage: tools/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/env.sh"
seconds=${1:-60}

missing=()
for p in clang libclang-rt-14-dev cmake ninja-build googletest; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "fuzz: installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build="$BUILD_DIR/fuzz"
# Every library is instrumented for coverage; only the fuzz target links libFuzzer's main.
cmake -S "$PROJECT_DIR" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_FUZZERS=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --target rules_fuzzer -j "$(nproc)" >/dev/null

# New inputs go to a scratch corpus; the seeds in tests/fixtures stay as they are.
corpus="$build/corpus/rules"
mkdir -p "$corpus"
log="$build/rules_fuzzer.log"
status=0
"$build/bin/rules_fuzzer" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/" "$corpus" "$PROJECT_DIR/tests/fixtures/fuzz/rules" >"$log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n1)
if ((status != 0)); then
  tail -n 40 "$log"
  echo "fuzz: FAILED after ${runs:-?} executions (the input is saved under $build/, log $log)"
  exit 1
fi
echo "fuzz: ${runs} executions in ${time:-$seconds} s, $((runs / ${time:-$seconds})) per second, no finding" \
     "(corpus $(ls "$corpus" | wc -l) inputs)"
