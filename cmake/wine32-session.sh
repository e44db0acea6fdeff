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

unset WINELOADER WINESERVER
# The root's wine: /usr/bin/wine starts 32-bit programs with the 32-bit loader and hands
# 64-bit ones to wine64; it runs in this folder, as seen from the root.
wine_command=(chroot "$root32" /bin/sh -c 'cd "$1" && shift && exec "$@"' sh "$PWD" /usr/bin/wine)
server_command=(chroot "$root32" /usr/lib/wine/wineserver64)
wine_root=$root32
fonts_source=$root32/usr/share/wine/fonts

source "$(dirname "${BASH_SOURCE[0]}")/wine-session-common.sh"
