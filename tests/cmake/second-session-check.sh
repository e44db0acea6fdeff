#!/usr/bin/env bash
# second-session-check.sh SESSION_SCRIPT BUILD_DIR
# Run by ctest inside BUILD_DIR's own wine session, which is up with its desktop: starts two
# more sessions of the same kind at the same moment, on copies of the build's prefix, each with
# its desktop keeper started late as on a busy machine. Each must get a display of its own and
# wait for its own desktop: the desktop that its first test finds must be the one its keeper
# reported before the test started. That first test (a program that opens a window and leaves
# a child holding its output) must succeed and end in seconds, not when the child or the
# session ends.
set -euo pipefail
session=$1
build=$(cd "$2" && pwd)
probe=$build/test-bin/session_probe.exe
deadline=120
# Well past the deadline, so that a first test held until its child ends cannot pass.
child_lifetime=$((deadline * 5))
own_display=${DISPLAY:-}

run_second_session() {
  local dir=$1
  mkdir -p "$dir/test-bin"
  cp "$build/test-bin/desktop_keeper.exe" "$dir/test-bin/"
  # A copy of the ready prefix spares the second session the prefix's set-up. It is kept for
  # the next run: a session first stops a server of its prefix left by a killed run. It is made
  # under another name and moved into place whole, so that a run stopped during the copy leaves
  # nothing that a later run takes for a ready prefix.
  if [ ! -f "$dir/wineprefix/.morva-ready" ]; then
    rm -rf "$dir/wineprefix" "$dir/wineprefix.partial"
    cp -a "$build/wineprefix" "$dir/wineprefix.partial"
    rm -f "$dir/wineprefix.partial/wineserver"
    mv "$dir/wineprefix.partial" "$dir/wineprefix"
  fi
  rm -f "$dir/result" "$dir/display" "$dir/desktop-ready" "$dir/desktop-before-test" "$dir/probe-output"
  # Inside the session: what its keeper has reported by the time the first test starts, then
  # that test with its output piped, as ctest runs it.
  MORVA_SESSION_KEEPER_DELAY=3 env -u DISPLAY bash "$session" "$dir" bash -c '
      echo "$DISPLAY" >"$0/display"
      cp "$0/desktop-ready" "$0/desktop-before-test" 2>/dev/null || true
      start=$SECONDS
      status=0
      timeout "$3" bash -c "set -o pipefail; \"\$0\" \"\$1\" --leave-child \"\$2\" 2>&1 | cat >\"\$3\"" \
        "$1" "$2" "$4" "$0/probe-output" || status=$?
      echo "$status $((SECONDS - start))" >"$0/result"' \
    "$dir" "$build/wine-exec.sh" "$probe" "$deadline" "$child_lifetime" >"$dir/session.log" 2>&1 || true
}

# first_test_fault DIR: what the first test of the session in DIR got wrong, or nothing.
first_test_fault() {
  local dir=$1 status seconds output desktop before
  if ! read -r status seconds <"$dir/result" 2>/dev/null; then
    echo "has no result: the session did not run its command"
    return
  fi
  if [ "$status" -eq 124 ]; then
    echo "was still held after $seconds s"
    return
  fi
  if [ "$status" -ne 0 ]; then
    echo "failed with exit $status after $seconds s"
    return
  fi
  output=$(tr -d '\r' <"$dir/probe-output")
  if ! grep -qx 'session probe: ok' <<<"$output"; then
    echo "ended after $seconds s without its line \"session probe: ok\""
    return
  fi
  desktop=$(sed -n 's/^session probe: desktop of process \([0-9][0-9]*\)$/\1/p' <<<"$output")
  before=$(cat "$dir/desktop-before-test" 2>/dev/null || true)
  if [ -z "$before" ]; then
    echo "started before the session's keeper had reported its desktop up"
  elif [ "$desktop" != "$before" ]; then
    echo "found the desktop of process ${desktop:-none}, not that of process $before, which the session's keeper reported"
  fi
}

run_second_session "$build/second-session-1" &
first=$!
run_second_session "$build/second-session-2" &
second=$!
wait "$first" "$second"

status=0
displays=("$own_display")
for n in 1 2; do
  dir=$build/second-session-$n
  fault=$(first_test_fault "$dir")
  display=$(cat "$dir/display" 2>/dev/null || true)
  if [ -z "$fault" ]; then
    echo "second session $n on display $display: its first test ended after $(cut -d' ' -f2 "$dir/result") s" \
      "on the desktop of process $(cat "$dir/desktop-before-test")"
  else
    echo "second session $n on display ${display:-none}: its first test $fault"
    status=1
    sed 's/^/  first test: /' "$dir/probe-output" 2>/dev/null || true
    sed 's/^/  session: /' "$dir/session.log"
  fi
  for other in "${displays[@]}"; do
    if [ -z "$display" ] || [ "$display" = "$other" ]; then
      echo "second session $n has no display of its own (${display:-none})"
      status=1
    fi
  done
  displays+=("$display")
done
exit $status
