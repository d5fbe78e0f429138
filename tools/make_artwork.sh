#!/usr/bin/env bash
# Turns the wizard's SVG artwork into the PNGs, and the icon's into the ICO file, that the
# build embeds. They are committed, so a build needs no converter; run this after changing an
# SVG (Debian 12; installs rsvg-convert from librsvg2-bin when it is missing, which needs
# root; ImageMagick's convert, which set-up installs, packs the icon).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
art="$here/../app/resources/artwork"

if ! command -v rsvg-convert >/dev/null; then
  echo "make_artwork: installing librsvg2-bin"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends librsvg2-bin >/dev/null
fi

# name width height: the sizes the main window's pictures are drawn at, at 96 dpi.
# The cover is drawn smaller than it is (at most 1.3 times larger, at 192 dpi): one rendering.
# Each page picture also comes at 1.5 and 2 times its size (name-150, name-200), which the
# wizard picks from by its DPI, so that no picture is drawn larger than it is.
# Each PNG packed as tightly as ImageMagick's encoder goes: the executable carries them all.
render() {
  rsvg-convert -w "$2" -h "$3" -o "$4" "$art/$1.svg"
  convert "$4" -strip -define png:compression-level=9 -define png:compression-filter=5 \
    -define png:compression-strategy=1 "$4"
  echo "$4 ($2 x $3)"
}
while read -r name width height; do
  render "$name" "$width" "$height" "$art/$name.png"
  [ "$name" = cover ] && continue
  for percent in 150 200; do
    render "$name" $(( (width * percent + 50) / 100 )) $(( (height * percent + 50) / 100 )) "$art/$name-$percent.png"
  done
done <<'SIZES'
cover 343 615
welcome 75 75
processes 45 45
uninstall 75 75
success 50 50
fail 50 50
SIZES

# The program's icon: the sizes Windows picks from, the largest stored as PNG by convert.
icon_sizes=(16 24 32 48 256)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=()
for size in "${icon_sizes[@]}"; do
  rsvg-convert -w "$size" -h "$size" -o "$work/icon-$size.png" "$art/icon.svg"
  frames+=("$work/icon-$size.png")
done
convert "${frames[@]}" "$art/uninstaller.ico"
echo "$art/uninstaller.ico (${icon_sizes[*]})"
