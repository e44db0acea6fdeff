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
set -o pipefail
bash cmake/wine-session.sh build/win64 ctest --preset win64 -j "$jobs" --repeat until-pass:2 2>&1 |
  tee build/win64/test-run.log || status=1
# No failed run at all is the usual case: grep finding nothing must not end the script.
retried=$({ grep -E 'Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception)' build/win64/test-run.log || true; } |
  sed -E 's/.*Test +#[0-9]+: ([^ ]+).*/\1/' | sort -u)
for name in $retried; do
  if grep -qE "Test +#[0-9]+: $name \.+ +Passed" build/win64/test-run.log; then
    echo "passed only on its second run: $name"
  fi
done
exit $status
