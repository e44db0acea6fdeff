#!/usr/bin/env bash
# Runs the 32-bit main program on the virtual seat for 30 s on each kind of source (UDP
# datagrams, a plug-in's shared-memory record, a 64-bit game's memory through
# MorvaExplorer64) with the forces window open, under the 32-bit runner, and leaves a
# picture of each run's forces window in build/win32/test-bin/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j4 --target win64_programs
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j4 --target gui_three_sources_run desktop_keeper
bash cmake/wine32-session.sh build/win32 build/win32/wine-exec.sh build/win32/test-bin/gui_three_sources_run.exe "$@"
ls build/win32/test-bin/screenshots/three-sources-*.png
