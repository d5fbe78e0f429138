#!/usr/bin/env bash
# Blur benchmark: GaussianBlur and FastBlur under Wine against ImageMagick (one thread) and a
# plain separable float blur compiled natively with -O3, on the same 1920x1080 image.
# Usage: BUILD_DIR=... bench/blur/run_blur_bench.sh   (after the Windows build of blur_bench)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/env.sh"
work="$BUILD_DIR/bench-blur"
mkdir -p "$work"
runs=${RUNS:-7}

# A deterministic photo-like test image.
[ -f "$work/input.ppm" ] || convert -seed 7 -size 1920x1080 plasma:fractal -depth 8 "$work/input.ppm"

g++ -O3 -std=c++20 -o "$work/separable_blur" "$here/SeparableBlur.cpp"
native_out=$("$work/separable_blur" "$work/input.ppm" "$runs")
echo "$native_out"
native_ms=$(sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' <<<"$native_out")

magick_times=()
for _ in 1 2 3; do
  start=$(date +%s.%N)
  MAGICK_THREAD_LIMIT=1 convert "$work/input.ppm" -blur 0x8 "$work/magick.ppm"
  end=$(date +%s.%N)
  magick_times+=("$(echo "($end - $start) * 1000" | bc -l)")
done
magick_ms=$(printf '%s\n' "${magick_times[@]}" | sort -n | sed -n 2p)
printf 'ImageMagick convert -blur 0x8 (1 thread, whole process): median %.1f ms (3 runs)\n' "$magick_ms"

wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1 || true
bench_out=$(cd "$work" && "$here/../../tools/wine-run" "$BUILD_DIR/win/bin/blur_bench.exe" input.ppm "$runs")
echo "$bench_out"
wineserver -k </dev/null >/dev/null 2>&1 || true

gauss_ms=$(sed -n 's/^GaussianBlur radius 8.*median \([0-9.]*\) ms.*/\1/p' <<<"$bench_out")
printf 'GaussianBlur / native plain blur: %.2f\n' "$(echo "$gauss_ms / $native_ms" | bc -l)"
printf 'GaussianBlur / ImageMagick: %.3f\n' "$(echo "$gauss_ms / $magick_ms" | bc -l)"
while read -r line; do
  ms=$(sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' <<<"$line")
  [ -n "$ms" ] && printf '%s / native plain blur: %.3f\n' "${line%%:*}" "$(echo "$ms / $native_ms" | bc -l)"
done < <(grep '^FastBlur' <<<"$bench_out" || true)
