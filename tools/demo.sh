#!/usr/bin/env bash
# The main job: installs the sample application into the project's Wine prefix and removes
# it again with the uninstaller's wizard, showing what was there before and after.
#
#   tools/demo.sh            the wizard: on the current display for you to click through, or,
#                            without a display, on a private one where the script clicks
#                            Uninstall and Close and saves a screenshot of each page
#   tools/demo.sh --silent   a silent run from cmd.exe instead, with its console lines
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=window
case "${1:-}" in
  --silent) mode=silent ;;
  "") ;;
  *) echo "usage: tools/demo.sh [--silent]" >&2; exit 2 ;;
esac
user_display="${DISPLAY:-}"
bash "$here/setup.sh"
source "$here/env.sh"
cmake -S "$PROJECT_DIR" -B "$BUILD_DIR/win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PROJECT_DIR/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$BUILD_DIR/win" -j "$(nproc)" --target uninstaller sample_install timeout >/dev/null
cp -f "$BUILD_DIR/win/bin/timeout.exe" "$WINEPREFIX/drive_c/windows/system32/timeout.exe"
source "$here/display.sh"
if [ "$mode" = window ] && [ -n "$user_display" ]; then
  export DISPLAY="$user_display"
else
  start_display
fi
wineserver -p </dev/null >/dev/null 2>&1 || true  # already running is fine
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true; stop_display' EXIT

drive="$WINEPREFIX/drive_c"
show() {
  echo "   install folder:   $(ls "$drive/Program Files/Sample App" 2>/dev/null | tr '\n' ' ' || true)"
  echo "   data folder:      $(ls "$drive/users/$USER/AppData/Local/Sample App" 2>/dev/null | tr '\n' ' ' || true)"
  echo "   shortcuts:        $(cd "$drive/users" && ls */Desktop/'Sample App.lnk' */AppData/Roaming/Microsoft/Windows/'Start Menu'/Programs/'Sample App.lnk' 2>/dev/null | tr '\n' ' ' || true)"
  echo -n "   uninstall record: "
  wine reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Sample App' /reg:64 </dev/null 2>/dev/null | tr -d '\r' | grep -q DisplayName && echo present || echo none
}

export USER="${USER:-$(id -un)}"
echo "== sample installation"
wine "$BUILD_DIR/win/bin/sample_install.exe" </dev/null | tr -d '\r' | sed 's/^/   /'
show
echo
uninstaller=$(winepath -w "$BUILD_DIR/win/bin/uninstaller.exe")
report='C:\Program Files\Sample App\InstallReport.ini'

if [ "$mode" = silent ]; then
  echo "== cmd /c uninstaller.exe -silent -r \"$report\""
  wine cmd /c "$uninstaller" -silent -r "$report" </dev/null | tr -d '\r' | sed 's/^/   /' || true
  echo "   exit status: ${PIPESTATUS[0]}"
elif [ -n "$user_display" ]; then
  echo "== uninstaller.exe -r \"$report\" (the wizard is open on $DISPLAY; close it when done)"
  wine "$uninstaller" -r "$report" </dev/null >/dev/null 2>&1 || true
else
  echo "== uninstaller.exe -r \"$report\" on a private display, clicked through by the script"
  wine "$uninstaller" -r "$report" </dev/null >/dev/null 2>&1 &
  wizard=$!
  shots="$BUILD_DIR/demo"
  mkdir -p "$shots"
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --name '^Sample App Uninstaller$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the wizard's window did not open" >&2; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The navigation button lies at the bottom right of the window (586, 418, 140 x 35).
  button_x=$((X + 656)) button_y=$((Y + 435))
  shot() {
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$1.png"
    echo "   $2: $shots/$1.png"
  }
  sleep 1.5
  shot page1-welcome "page 1, welcome"
  # A first click on a freshly shown window can be lost on a new prefix: move, then click.
  xdotool mousemove "$button_x" "$button_y"; sleep 0.3; xdotool click 1
  sleep 2.2
  shot page3-uninstall "page 3, uninstalling"
  sleep 4
  shot page4-success "page 4, result"
  xdotool mousemove "$button_x" "$button_y" click 1
  for _ in $(seq 100); do kill -0 "$wizard" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$wizard" 2>/dev/null; then echo "the wizard did not close" >&2; exit 1; fi
fi
echo
echo "== after the uninstall"
show
