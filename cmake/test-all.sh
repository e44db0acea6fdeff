#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the three presets and the fuzz targets and
# runs every test: host tests natively (ASan, UBSan), the fuzz targets (libFuzzer), the
# win64 tests under wine64 and the win32 tests as 32-bit programs under the emulation
# (cmake/setup-32bit.sh, cmake/wine32-session.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash cmake/setup.sh
bash cmake/setup-32bit.sh
jobs=$(nproc)
for preset in host fuzz win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
status=0
# The deliverables folder: exactly what a user's PC gets, stripped, debug information apart.
rm -rf build/deliverables
cmake --install build/win32 --prefix build/deliverables >/dev/null
cmake --install build/win64 --prefix build/deliverables >/dev/null
bash cmake/check-deliverables.sh build/deliverables || status=1
ctest --preset host -j "$jobs" || status=1
# The fuzz targets' final coverage (edges and features) is printed after their run.
ctest --preset fuzz -j "$jobs" -V >build/fuzz/fuzz-run.log 2>&1 || { status=1; tail -n 50 build/fuzz/fuzz-run.log; }
awk '/Test command: / { match($0, /^[0-9]+/); n = substr($0, RSTART, RLENGTH); match($0, /fuzz_[A-Za-z0-9_]+/); name[n] = substr($0, RSTART, RLENGTH) }
     /DONE +cov:/ { match($0, /^[0-9]+/); n = substr($0, RSTART, RLENGTH); match($0, /cov: [0-9]+ ft: [0-9]+/); print "fuzz coverage", name[n] ": " substr($0, RSTART, RLENGTH) }' \
  build/fuzz/fuzz-run.log | sort
grep -E 'tests passed|tests failed' build/fuzz/fuzz-run.log || true
# A wine process can fail to start on a loaded machine: a failed test gets one more run,
# and every test that passed only on that second run is listed at the end, so that a
# flaky test is seen.
wine_tests() {
  local preset=$1 session=$2 log=build/$1/test-run.log
  bash "cmake/$session" "build/$preset" ctest --preset "$preset" -j "$jobs" --repeat until-pass:2 2>&1 |
    tee "$log" || status=1
  # No failed run at all is the usual case: grep finding nothing must not end the script.
  local retried name
  retried=$({ grep -E 'Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception)' "$log" || true; } |
    sed -E 's/.*Test +#[0-9]+: ([^ ]+).*/\1/' | sort -u)
  for name in $retried; do
    if grep -qE "Test +#[0-9]+: $name \.+ +Passed" "$log"; then
      echo "passed only on its second run: $name"
    fi
  done
}
set -o pipefail
wine_tests win64 wine-session.sh
# The 32-bit build's tests, each test program in one process, under the emulation.
rm -rf build/win32/test-results
wine_tests win32 wine32-session.sh
exit $status
