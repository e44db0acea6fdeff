#!/usr/bin/env bash
# wine32-session.sh BUILD_DIR COMMAND...
# Runs COMMAND where the 32-bit programs of BUILD_DIR can run: in a private mount
# namespace, in which the 32-bit runner's root (cmake/setup-32bit.sh) sees /proc, /sys,
# /dev, the X sockets, this source tree and BUILD_DIR at their own paths. Inside it, the
# root's wine (both widths, one 64-bit wineserver, so that 32-bit programs and 64-bit
# helpers share named objects) runs with a private prefix in BUILD_DIR, a persistent
# server for that prefix and, when no display is set, an Xvfb of its own. A program runs
# there through BUILD_DIR/wine-exec.sh (the tests' emulator). At the end it stops exactly
# what it started: the prefix's wineserver, then its own Xvfb by PID; the bind mounts end
# with the namespace.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "$1" && pwd)
export MORVA_ROOT32=${MORVA_ROOT32:-/var/cache/morva/root32}
root32=$MORVA_ROOT32

if [ "${MORVA_ROOT32_NAMESPACE:-}" != "$$" ]; then
  bash "$source_dir/cmake/setup-32bit.sh"
  # The same PID inside marks this script's own namespace, not one inherited from a caller.
  exec unshare --mount --propagation private \
    bash -c 'export MORVA_ROOT32_NAMESPACE=$$; exec bash "$0" "$@"' "$0" "$@"
fi
shift

for path in /proc /sys /dev /tmp/.X11-unix "$source_dir" "$build_dir"; do
  mkdir -p "$path" "$root32$path"
  mount --rbind "$path" "$root32$path"
done

export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winealsa.drv=d;winepulse.drv=d"
unset WINELOADER WINESERVER
# The root's wine: /usr/bin/wine starts 32-bit programs with the 32-bit loader and hands
# 64-bit ones to wine64.
in_root() { chroot "$root32" /bin/sh -c 'cd "$1" && shift && exec "$@"' sh "$PWD" "$@"; }
wine() { in_root /usr/bin/wine "$@"; }
server() { in_root /usr/lib/wine/wineserver64 "$@"; }

source "$(dirname "${BASH_SOURCE[0]}")/wine-session-common.sh"

# A stale server of this prefix (from an interrupted run) would keep old settings.
server -k 2>/dev/null || true

if [ ! -f "$WINEPREFIX/.morva-ready" ]; then
  rm -rf "$WINEPREFIX"
  # The prefix links Documents and Desktop into $HOME: give it a scratch one.
  mkdir -p "$build_dir/winehome"
  HOME="$build_dir/winehome" WINEARCH=win64 wine wineboot --init >/dev/null 2>&1
  server -w
  # A crashing child must print its backtrace and exit, not wait on a dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  server -w
  touch "$WINEPREFIX/.morva-ready"
fi
# On our own virtual display no window manager runs: windows are left unmanaged there, or
# the X11 driver waits two seconds on every visible top-level window it destroys.
managed=Y
[ -n "$xvfb_pid" ] && managed=N
if [ "$(cat "$WINEPREFIX/.morva-managed" 2>/dev/null)" != "$managed" ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$managed" /f >/dev/null 2>&1
  server -w
  echo "$managed" >"$WINEPREFIX/.morva-managed"
fi
# Dialogs are laid out in units of their font: Wine's Tahoma gives them their Windows sizes.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$fonts/tahoma.ttf" ] && [ -d "$root32/usr/share/wine/fonts" ]; then
  mkdir -p "$fonts"
  cp "$root32"/usr/share/wine/fonts/*.ttf "$fonts/"
fi

# As root the server gets a network namespace of its own: the test run's ports are private.
# MORVA_WINE_NETWORK=host keeps it in this machine's network.
if [ "${MORVA_WINE_NETWORK:-private}" != host ] && unshare -n true 2>/dev/null; then
  setsid unshare -n sh -c 'ip link set lo up && exec chroot "$0" /usr/lib/wine/wineserver64 -p -f' "$root32" \
    </dev/null >/dev/null 2>&1 &
else
  setsid chroot "$root32" /usr/lib/wine/wineserver64 -p -f </dev/null >/dev/null 2>&1 &
fi
server_pid=$!
sleep 0.3
# Warm-up: the services started by the first program must not hold the caller's pipes.
wine wineboot </dev/null >/dev/null 2>&1 || true
# Likewise the desktop process, which the first program with a window starts: the build's
# keeper starts it here and keeps it up until the server stops.
keeper="$build_dir/test-bin/desktop_keeper.exe"
if [ -f "$keeper" ]; then
  setsid chroot "$root32" /usr/bin/wine "$keeper" </dev/null >/dev/null 2>&1 &
  for _ in $(seq 100); do
    pgrep -f 'explorer.exe /desktop' >/dev/null && break
    sleep 0.1
  done
fi

"$@"
