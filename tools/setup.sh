#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12 (as root) and prepares the
# project's own Wine prefix. Safe to run again: every step checks first.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/env.sh"

packages=(cmake ninja-build g++ googletest mingw-w64 g++-mingw-w64-x86-64-posix wine wine64
          xvfb xdotool x11-apps imagemagick fonts-liberation2 fonts-dejavu-core fontforge xcompmgr procps python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -q i386; then dpkg --add-architecture i386; fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p "$BUILD_DIR" "$HOME"
if [ ! -f "$WINEPREFIX/.project-ready" ]; then
  echo "setup: creating the Wine prefix"
  rm -rf "$WINEPREFIX"
  # The first boot creates the prefix, updates its registry from wine.inf and starts the
  # desktop and service processes; wineserver -w returns once all of them have ended and the
  # server has written the registry to disk.
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
  if [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -f "$WINEPREFIX/.update-timestamp" ]; then
    echo "setup: the Wine prefix's first boot did not finish" >&2
    exit 1
  fi
  # Windows 10, no crash debugger (a crash must fail its test), no 2 s delay per window close
  # without a window manager, open fonts under the face names the product asks for (the Segoe UI
  # faces themselves are made below).
  wine winecfg -v win10 </dev/null >/dev/null 2>&1
  reg_file="$BUILD_DIR/prefix-setup.reg"
  cat >"$reg_file" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
"Auto"="0"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Segoe UI Light"="Liberation Sans"
"Segoe Fluent Icons"="DejaVu Sans"
"Segoe MDL2 Assets"="DejaVu Sans"
REG
  wine regedit /S "$(winepath -w "$reg_file")" </dev/null >/dev/null 2>&1
  for f in /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf; do
    [ -f "$f" ] && cp -f "$f" "$WINEPREFIX/drive_c/windows/Fonts/"
  done
  wineserver -w
  if ! grep -q '"Segoe UI Light"="Liberation Sans"' "$WINEPREFIX/user.reg"; then
    echo "setup: the prefix's registry settings were not written" >&2
    exit 1
  fi
  touch "$WINEPREFIX/.project-ready"
fi

# The faces the product asks for, made once per prefix from the open Liberation Sans: "Segoe UI"
# (the regular), "Segoe UI Semibold" (the regular made heavier: the open fonts have no
# semibold) and "Segoe UI Bold" (the bold). Each carries Segoe UI's vertical metrics (2048 units
# per em, ascent 2210, descent 514), because GDI reads a positive font height as the cell height:
# with Liberation's own smaller cell every such height would draw about 17 % larger than on
# Windows; and each is smoothed at every size, as Segoe UI is. A face name that stands for a weight draws that weight only from a font whose family
# is that name, so each is a font file of its own, and no replacement names these faces.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
# family:weight:source:embolden (font units added to the stems)
faces=("Segoe UI:400:Regular:0" "Segoe UI Semibold:600:Regular:36" "Segoe UI Bold:700:Bold:0")
faces_recipe=5  # raise when the faces are made differently: set-up makes them again
# The font file of a face: the family without its spaces.
face_file() {
  local family=${1%%:*}
  echo "$fonts/${family// /}.ttf"
}
liberation=/usr/share/fonts/truetype/liberation2
if [ "$(cat "$fonts/.faces-recipe" 2>/dev/null)" != "$faces_recipe" ]; then
  echo "setup: making the faces Segoe UI, Segoe UI Semibold and Segoe UI Bold"
  make_face='
import sys, fontforge, psMat
source, target, family, weight, embolden, bold = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), sys.argv[6]
font = fontforge.open(source)
if embolden:
    # A weight between the two: stems made heavier in place, then each advance set halfway
    # between those of the regular and the bold, the outline centred in it.
    # (Latin and punctuation only: the stroker takes minutes on the rest, which no text here uses.)
    font.is_quadratic = False
    font.selection.all()
    font.unlinkReferences()
    regular = {glyph.glyphname: glyph.width for glyph in font.glyphs()}
    font.selection.select(("ranges", "unicode"), 0x20, 0x24F)
    font.selection.select(("ranges", "unicode", "more"), 0x2000, 0x206F)
    font.selection.select(("ranges", "unicode", "more"), 0x20AC, 0x20AC)
    font.changeWeight(embolden, "LCG", 0, 0, "squish")
    heavy = fontforge.open(bold)
    for glyph in font.glyphs():
        if glyph.glyphname not in heavy or regular[glyph.glyphname] == 0:
            continue
        width = int(round((regular[glyph.glyphname] + heavy[glyph.glyphname].width) / 2))
        glyph.transform(psMat.translate((width - glyph.width) / 2, 0))
        glyph.width = width
    font.is_quadratic = True
# Segoe UI vertical metrics, in the Windows, the typographic and the hhea values.
for attribute in ("os2_winascent_add", "os2_windescent_add", "os2_typoascent_add", "os2_typodescent_add",
                  "hhea_ascent_add", "hhea_descent_add"):
    setattr(font, attribute, False)
font.os2_winascent, font.os2_windescent = 2210, 514
font.os2_typoascent, font.os2_typodescent, font.os2_typolinegap = 2210, -514, 0
font.hhea_ascent, font.hhea_descent, font.hhea_linegap = 2210, -514, 0
# Smoothed at every size, as Segoe UI is (Liberation Sans asks for none from 9 to 17 pixels,
# the sizes of the dialog and the buttons).
font.gasp_version = 1
font.gasp = ((65535, ("gridfit", "antialias", "symmetric-smoothing", "gridfit+smoothing")),)
name = family.replace(" ", "")
font.familyname, font.fullname, font.fontname, font.weight = family, family, name, "Regular"
font.os2_weight = weight
font.os2_stylemap = 0x40  # regular: the weight is in the family name, as the product expects
font.macstyle = 0
kept = ("Copyright", "Version", "Trademark", "Manufacturer", "Designer", "Vendor URL", "License", "License URL")
font.sfnt_names = tuple(n for n in font.sfnt_names if n[1] in kept)
for key, value in (("Family", family), ("SubFamily", "Regular"), ("Fullname", family), ("PostScriptName", name),
                   ("UniqueID", family)):
    font.appendSFNTName("English (US)", key, value)
font.generate(target)
check = fontforge.open(target)
assert (check.em, check.os2_winascent, check.os2_windescent, check.hhea_ascent, check.hhea_descent) == (2048, 2210, 514, 2210, -514), target
'
  for face in "${faces[@]}"; do
    IFS=: read -r family weight source embolden <<<"$face"
    rm -f "$(face_file "$face")"
    fontforge -quiet -lang=py -script <(printf '%s' "$make_face") "$liberation/LiberationSans-$source.ttf" \
      "$(face_file "$face")" "$family" "$weight" "$embolden" "$liberation/LiberationSans-Bold.ttf" >/dev/null 2>&1 || true
    if [ ! -s "$(face_file "$face")" ]; then
      echo "setup: fontforge did not make $(face_file "$face")" >&2
      exit 1
    fi
  done
  # A prefix made before these faces pointed their names at Liberation Sans itself.
  reg_file="$BUILD_DIR/prefix-faces.reg"
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"Segoe UI"=-' '"Segoe UI Semibold"=-' '"Segoe UI Bold"=-' >"$reg_file"
  wine regedit /S "$(winepath -w "$reg_file")" </dev/null >/dev/null 2>&1
  wineserver -w
  if grep -q '"Segoe UI"="Liberation Sans"' "$WINEPREFIX/user.reg"; then
    echo "setup: the replacement of Segoe UI was not removed" >&2
    exit 1
  fi
  echo "$faces_recipe" >"$fonts/.faces-recipe"
fi
