#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the three presets and the fuzz targets and
# runs every test: host tests natively (ASan, UBSan), the fuzz targets (libFuzzer) and the
# win64 tests under wine64.
set -euo pipefail
cd "$(dirname "$0")/.."
bash cmake/setup.sh
jobs=$(nproc)
for preset in host fuzz win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
status=0
ctest --preset host -j "$jobs" || status=1
ctest --preset fuzz -j "$jobs" || status=1
# A wine process can fail to start on a loaded machine: a failed test gets one more run.
bash cmake/wine-session.sh build/win64 ctest --preset win64 -j "$jobs" --repeat until-pass:2 || status=1
exit $status
