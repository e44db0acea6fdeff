#!/usr/bin/env bash
# wine-session.sh BUILD_DIR COMMAND...
# Runs COMMAND with a private wine prefix inside BUILD_DIR, a persistent wineserver for
# that prefix and, when no display is set, an Xvfb of its own. At the end it stops
# exactly what it started: the prefix's wineserver, then its own Xvfb by PID.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
shift

export WINEPREFIX="$build_dir/wineprefix"
export WINELOADER=/usr/lib/wine/wine64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winealsa.drv=d;winepulse.drv=d"
wine=/usr/lib/wine/wine64
server_program=/usr/lib/wine/wineserver64
server() { "$server_program" "$@"; }

source "$(dirname "${BASH_SOURCE[0]}")/wine-session-common.sh"

# A stale server of this prefix (from an interrupted run) would keep old settings.
server -k 2>/dev/null || true

if [ ! -f "$WINEPREFIX/.morva-ready" ]; then
  rm -rf "$WINEPREFIX"
  # The prefix links Documents and Desktop into $HOME: give it a scratch one.
  mkdir -p "$build_dir/winehome"
  HOME="$build_dir/winehome" "$wine" wineboot --init >/dev/null 2>&1
  server -w
  # A crashing child must print its backtrace and exit, not wait on a dialog.
  "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  server -w
  touch "$WINEPREFIX/.morva-ready"
fi
# On our own virtual display no window manager runs: windows are left unmanaged there, or
# the X11 driver waits two seconds on every visible top-level window it destroys. On a
# desktop with a window manager it manages them as usual.
managed=Y
[ -n "$xvfb_pid" ] && managed=N
if [ "$(cat "$WINEPREFIX/.morva-managed" 2>/dev/null)" != "$managed" ]; then
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$managed" /f >/dev/null 2>&1
  server -w
  echo "$managed" >"$WINEPREFIX/.morva-managed"
fi
# Dialogs are laid out in units of their font: with Wine's Tahoma in the prefix they get
# the sizes they have on Windows, not those of a wider Linux fallback font.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$fonts/tahoma.ttf" ] && [ -d /usr/share/wine/fonts ]; then
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/*.ttf "$fonts/"
fi

# As root the server gets a network namespace of its own: the test run's ports are private.
# MORVA_WINE_NETWORK=host keeps it in this machine's network (the run command), so that a
# simulator or a sender on this machine reaches the program's ports.
if [ "${MORVA_WINE_NETWORK:-private}" != host ] && [ "$(id -u)" -eq 0 ] && unshare -n true 2>/dev/null; then
  setsid unshare -n sh -c "ip link set lo up && exec $server_program -p -f" </dev/null >/dev/null 2>&1 &
else
  setsid "$server_program" -p -f </dev/null >/dev/null 2>&1 &
fi
server_pid=$!
sleep 0.3
# Warm-up: the services started by the first program must not hold the caller's pipes.
"$wine" wineboot </dev/null >/dev/null 2>&1 || true
# Likewise the desktop process, which the first program with a window starts: the build's
# keeper starts it here and keeps it up until the server stops.
keeper="$build_dir/test-bin/desktop_keeper.exe"
if [ -f "$keeper" ]; then
  setsid "$wine" "$keeper" </dev/null >/dev/null 2>&1 &
  for _ in $(seq 50); do
    pgrep -f 'explorer.exe /desktop' >/dev/null && break
    sleep 0.1
  done
fi

"$@"
