#!/usr/bin/env bash
# wine-session.sh BUILD_DIR COMMAND...
# Runs COMMAND with a private wine prefix inside BUILD_DIR, a persistent wineserver for
# that prefix and, when no display is set, an Xvfb of its own. At the end it stops
# exactly what it started: the prefix's wineserver, then its own Xvfb by PID.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
shift

export WINELOADER=/usr/lib/wine/wine64
wine_command=(/usr/lib/wine/wine64)
server_command=(/usr/lib/wine/wineserver64)
wine_root=""
fonts_source=/usr/share/wine/fonts

source "$(dirname "${BASH_SOURCE[0]}")/wine-session-common.sh"
