#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds every deliverable and starts the main
# program's 64-bit build under wine64 on the virtual seat.
set -euo pipefail
cd "$(dirname "$0")/.."
bash cmake/setup.sh
jobs=$(nproc)
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
# The program runs in this machine's network: telemetry sent to 127.0.0.1 reaches it. Closing
# its window (or Ctrl+C here) ends it, and the session then stops its wine server.
cd build/win64/bin
MORVA_WINE_NETWORK=host exec bash ../../../cmake/wine-session.sh .. /usr/lib/wine/wine64 ./MorvaManager.exe -virtualDevice "$@"
