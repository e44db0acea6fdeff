#!/usr/bin/env bash
# second-session-check.sh SESSION_SCRIPT BUILD_DIR
# Run by ctest inside BUILD_DIR's own wine session, which is up with its desktop: starts two
# more sessions of the same kind at the same moment, on copies of the build's prefix, each with
# its desktop keeper started late as on a busy machine. Each must get a display of its own and
# wait for its own desktop, and its first test (a program that opens a window and leaves a
# child holding its output) must end in seconds, not when the session ends.
set -euo pipefail
session=$1
build=$(cd "$2" && pwd)
probe=$build/test-bin/session_probe.exe
deadline=120
own_display=${DISPLAY:-}

run_second_session() {
  local dir=$1
  mkdir -p "$dir/test-bin"
  cp "$build/test-bin/desktop_keeper.exe" "$dir/test-bin/"
  # A copy of the ready prefix spares the second session the prefix's set-up. It is kept for
  # the next run: a session first stops a server of its prefix left by a killed run.
  if [ ! -f "$dir/wineprefix/.morva-ready" ]; then
    rm -rf "$dir/wineprefix"
    cp -a "$build/wineprefix" "$dir/wineprefix"
    rm -f "$dir/wineprefix/wineserver"
  fi
  rm -f "$dir/result" "$dir/display"
  MORVA_SESSION_KEEPER_DELAY=3 env -u DISPLAY bash "$session" "$dir" bash -c '
      echo "$DISPLAY" >"$0/display"
      start=$SECONDS
      if timeout "$3" bash -c "\"\$0\" \"\$1\" --leave-child 2>&1 | cat >/dev/null" "$1" "$2"; then
        echo "ended after $((SECONDS - start)) s" >"$0/result"
      else
        echo "failed or still held after $((SECONDS - start)) s (exit $?)" >"$0/result"
      fi' "$dir" "$build/wine-exec.sh" "$probe" "$deadline" >"$dir/session.log" 2>&1 || true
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
  result=$(cat "$dir/result" 2>/dev/null || echo "no result: the session did not run its command")
  display=$(cat "$dir/display" 2>/dev/null || true)
  echo "second session $n on display ${display:-none}: its first test $result"
  if [[ "$result" != ended* ]]; then
    status=1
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
