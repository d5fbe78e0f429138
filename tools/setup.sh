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
  # without a window manager, open fonts under the face names the product asks for.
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
"Segoe UI"="Liberation Sans"
"Segoe UI Light"="Liberation Sans"
"Segoe Fluent Icons"="DejaVu Sans"
"Segoe MDL2 Assets"="DejaVu Sans"
REG
  wine regedit /S "$(winepath -w "$reg_file")" </dev/null >/dev/null 2>&1
  for f in /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf; do
    [ -f "$f" ] && cp -f "$f" "$WINEPREFIX/drive_c/windows/Fonts/"
  done
  wineserver -w
  if ! grep -q '"Segoe UI"="Liberation Sans"' "$WINEPREFIX/user.reg"; then
    echo "setup: the prefix's registry settings were not written" >&2
    exit 1
  fi
  touch "$WINEPREFIX/.project-ready"
fi

# A face name that stands for a weight draws that weight only from a font whose family is that
# name: Liberation Sans Bold renamed, once per build folder, to "Segoe UI Bold" and (the open
# fonts have no semibold) "Segoe UI Semibold". A prefix made before these fonts existed loses
# its replacements of the two names, which would point them at the regular face.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
faces=("Segoe UI Bold:700" "Segoe UI Semibold:600")
# The font file of a face ("family:weight"): the family without its spaces.
face_file() {
  local family=${1%%:*}
  echo "$fonts/${family// /}.ttf"
}
made=1
for face in "${faces[@]}"; do
  [ -f "$(face_file "$face")" ] || made=0
done
if ((made == 0)); then
  echo "setup: making the faces Segoe UI Bold and Segoe UI Semibold"
  rename_font='
import sys, fontforge
source, target, family, weight = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
font = fontforge.open(source)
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
'
  for face in "${faces[@]}"; do
    family=${face%%:*}
    fontforge -quiet -lang=py -script <(printf '%s' "$rename_font") \
      /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf "$(face_file "$face")" \
      "$family" "${face##*:}" >/dev/null 2>&1
  done
  reg_file="$BUILD_DIR/prefix-faces.reg"
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"Segoe UI Semibold"=-' '"Segoe UI Bold"=-' >"$reg_file"
  wine regedit /S "$(winepath -w "$reg_file")" </dev/null >/dev/null 2>&1
  wineserver -w
  for face in "${faces[@]}"; do
    file=$(face_file "$face")
    if [ ! -s "$file" ]; then
      echo "setup: fontforge did not make $file" >&2
      exit 1
    fi
  done
fi
