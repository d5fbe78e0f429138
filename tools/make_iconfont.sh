#!/usr/bin/env bash
# Builds the icon font that stands in for the system's icon fonts where neither is installed,
# from the SVG glyph sources beside it. The font is committed, so a build needs no fontforge;
# run this after changing a glyph (Debian 12; installs fontforge when it is missing, which
# needs root).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fonts="$here/../app/resources/iconfont"

if ! command -v fontforge >/dev/null; then
  echo "make_iconfont: installing fontforge"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends fontforge python3-fontforge >/dev/null
fi
# The same sources give the same font file.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1767225600}
fontforge -quiet -lang=py -script "$here/make_iconfont.py" "$fonts" "$fonts/VelaIcons.ttf" 2>&1 | grep -v '^Program root\|^copyUIMethods' || true
echo "$fonts/VelaIcons.ttf"
