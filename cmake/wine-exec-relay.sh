# Sourced by the build's wine-exec.sh. run_relayed COMMAND...: runs COMMAND with its output in
# files of its own, relayed to this script's output while it runs, and gives its exit status.
# Whatever the program starts and leaves running (Wine's desktop and services, a helper)
# inherits only those files, never the caller's pipes: the caller (ctest) sees the end of the
# output when the program ends. The files are unlinked at once, so nothing is left behind.
run_relayed() {
  relay_out=$(mktemp) && relay_err=$(mktemp) || return 127
  # The program reads this script's input, where there is one.
  if [ -e /proc/self/fd/0 ]; then exec 5<&0; else exec 5</dev/null; fi
  exec 6<"$relay_out" 7<"$relay_err" 8>"$relay_out" 9>"$relay_err"
  rm -f "$relay_out" "$relay_err"
  "$@" <&5 >&8 2>&9 5<&- 6<&- 7<&- 8>&- 9>&- &
  relay_pid=$!
  exec 5<&- 8>&- 9>&-
  tail -s 0.1 -c +1 -f --pid="$relay_pid" <&6 6<&- 7<&- &
  relay_tail_out=$!
  tail -s 0.1 -c +1 -f --pid="$relay_pid" <&7 >&2 6<&- 7<&- &
  relay_tail_err=$!
  exec 6<&- 7<&-
  relay_status=0
  wait "$relay_pid" || relay_status=$?
  wait "$relay_tail_out" "$relay_tail_err" || true
  return "$relay_status"
}
