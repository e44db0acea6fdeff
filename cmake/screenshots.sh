#!/usr/bin/env bash
# Makes the README's screenshots: builds the win64 preset, runs the main program's screenshot
# test under wine64 and Xvfb, and copies its pictures into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j4
rm -rf build/win64/test-bin/screenshots
bash cmake/wine-session.sh build/win64 ctest --preset win64 -R MainProgramScreenshots --output-on-failure
mkdir -p docs/screenshots
cp build/win64/test-bin/screenshots/*.png docs/screenshots/
ls docs/screenshots
