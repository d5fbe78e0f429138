#!/usr/bin/env bash
# The main job: installs the sample application into the project's Wine prefix and removes
# it again with a silent run of the uninstaller from cmd.exe, showing its console lines and
# what was there before and after.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bash "$here/setup.sh"
source "$here/env.sh"
cmake -S "$PROJECT_DIR" -B "$BUILD_DIR/win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PROJECT_DIR/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$BUILD_DIR/win" -j "$(nproc)" --target uninstaller sample_install timeout >/dev/null
cp -f "$BUILD_DIR/win/bin/timeout.exe" "$WINEPREFIX/drive_c/windows/system32/timeout.exe"
source "$here/display.sh"
start_display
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
echo "== cmd /c uninstaller.exe -silent -r \"C:\\Program Files\\Sample App\\InstallReport.ini\""
status=0
wine cmd /c "$uninstaller" -silent -r 'C:\Program Files\Sample App\InstallReport.ini' </dev/null | tr -d '\r' | sed 's/^/   /' || status=$?
echo "   exit status: ${PIPESTATUS[0]}"
echo
echo "== after the uninstall"
show
