#!/usr/bin/env bash
# Turns the wizard's SVG artwork into the PNGs that the build embeds. The PNGs are committed,
# so a build needs no converter; run this after changing an SVG (Debian 12; installs
# rsvg-convert from librsvg2-bin when it is missing, which needs root).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
art="$here/../app/resources/artwork"

if ! command -v rsvg-convert >/dev/null; then
  echo "make_artwork: installing librsvg2-bin"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends librsvg2-bin >/dev/null
fi

# name width height: the sizes the main window's pictures are designed for
while read -r name width height; do
  rsvg-convert -w "$width" -h "$height" -o "$art/$name.png" "$art/$name.svg"
  echo "$art/$name.png ($width x $height)"
done <<'SIZES'
cover 343 615
welcome 75 75
processes 512 512
uninstall 75 75
success 50 50
fail 50 50
SIZES
