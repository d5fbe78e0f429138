# Environment of the project's Wine prefix; sourced by the scripts.
# BUILD_DIR defaults to build/ in the project; the prefix and a scratch HOME live inside it,
# because a fresh prefix links Desktop, Documents and other folders to $HOME.
_project=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export PROJECT_DIR="$_project"
export BUILD_DIR="${BUILD_DIR:-$_project/build}"
export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$BUILD_DIR/wineprefix}"
export HOME="$BUILD_DIR/home"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEARCH=win64
unset _project
