# The body of a wine session, sourced by cmake/wine-session.sh (64-bit) and
# cmake/wine32-session.sh (the 32-bit runner) after they have set, for their width:
#   build_dir            the build tree; its prefix is build_dir/wineprefix
#   wine_command         (array) the session's wine, as a command that runs a program
#   server_command       (array) the session's wineserver
#   wine_root            where the wine processes' / is ("" for the machine's own)
#   fonts_source         the folder of Wine's own fonts
# It starts an Xvfb when no display is set, makes the prefix, starts its persistent wineserver
# and the prefix's desktop, runs the session's command, and at exit stops exactly what it
# started: the prefix's server (and with it the desktop), then its own Xvfb by PID. A killed
# session's Xvfb ends with it; the next session on the build tree stops the server it left.
export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winealsa.drv=d;winepulse.drv=d"

server() { "${server_command[@]}" "$@"; }

xvfb_pid=""
server_pid=""
# Set once any server of the prefix is the session's own: from then on the session stops it at
# exit, the set-up's server too when a step of the set-up gave up.
prefix_server=""
cleanup() {
  if [ -n "$prefix_server" ]; then
    server -k 2>/dev/null || true
    [ -z "$server_pid" ] || wait "$server_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

session_error() {
  echo "wine session ($build_dir): $*" >&2
  exit 1
}

# wait_for SECONDS WHAT TEST...: true once TEST succeeds; otherwise says what it waited for and
# ends the session, since what comes next would hang or run on something not its own.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || session_error "gave up after ${seconds} s waiting for $what"
    sleep 0.1
  done
}

# run_within SECONDS WHAT COMMAND...: runs COMMAND without input or output and gives its exit
# status; one still running after SECONDS is stopped (killed if it has not ended 10 s later),
# and the session says what it waited for and ends.
run_within() {
  local seconds=$1 what=$2 start=$SECONDS status=0
  shift 2
  timeout --foreground --kill-after=10 "$seconds" "$@" </dev/null >/dev/null 2>&1 || status=$?
  [ "$status" -eq 0 ] || [ $((SECONDS - start)) -lt "$seconds" ] ||
    session_error "gave up after ${seconds} s waiting for $what"
  return "$status"
}

# Xvfb chooses a free display itself and reports it (-displayfd), so two sessions started at
# the same moment cannot take one display. It ends with this shell however the shell ends
# (the parent-death signal), since a killed session runs no clean-up.
if [ -z "${DISPLAY:-}" ]; then
  display_file="$build_dir/xvfb-display"
  rm -f "$display_file"
  setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  xvfb_reported() {
    kill -0 "$xvfb_pid" 2>/dev/null || session_error "Xvfb ended before it reported its display"
    grep -qE '^[0-9]+$' "$display_file" 2>/dev/null
  }
  wait_for 30 "Xvfb to report its display" xvfb_reported
  export DISPLAY=":$(cat "$display_file")"
fi

# A stale server of this prefix (from an interrupted run) would keep old settings.
server -k 2>/dev/null || true
prefix_server=1

# Each step of the prefix's set-up ends with the server that its program started.
set_up_step() {
  local what=$1
  shift
  run_within 300 "$what" "$@" || session_error "$what failed (exit $?)"
  run_within 120 "the wineserver of $WINEPREFIX to end after $what" "${server_command[@]}" -w
}
if [ ! -f "$WINEPREFIX/.morva-ready" ]; then
  rm -rf "$WINEPREFIX"
  # The prefix links Documents and Desktop into $HOME: give it a scratch one.
  mkdir -p "$build_dir/winehome"
  set_up_step "the new prefix $WINEPREFIX" \
    env HOME="$build_dir/winehome" WINEARCH=win64 "${wine_command[@]}" wineboot --init
  # A crashing child must print its backtrace and exit, not wait on a dialog.
  set_up_step "the crash dialog setting of $WINEPREFIX" \
    "${wine_command[@]}" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
  touch "$WINEPREFIX/.morva-ready"
fi
# On our own virtual display no window manager runs: windows are left unmanaged there, or
# the X11 driver waits two seconds on every visible top-level window it destroys. On a
# desktop with a window manager it manages them as usual.
managed=Y
[ -n "$xvfb_pid" ] && managed=N
if [ "$(cat "$WINEPREFIX/.morva-managed" 2>/dev/null)" != "$managed" ]; then
  set_up_step "the window management setting of $WINEPREFIX" \
    "${wine_command[@]}" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$managed" /f
  echo "$managed" >"$WINEPREFIX/.morva-managed"
fi
# Dialogs are laid out in units of their font: with Wine's Tahoma in the prefix they get
# the sizes they have on Windows, not those of a wider Linux fallback font.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$fonts/tahoma.ttf" ] && [ -d "$fonts_source" ]; then
  mkdir -p "$fonts"
  cp "$fonts_source"/*.ttf "$fonts/"
fi

# The server's socket: Debian's wine keeps the name of the server's folder under the
# temporary folder in the prefix's "wineserver" file; the folder's name holds the prefix's
# device and inode.
server_socket() {
  local folder
  folder=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 1
  printf '%s%s/%s/server-%x-%x/socket' "$wine_root" "${TMPDIR:-/tmp}" "$folder" $(stat -c '%d %i' "$WINEPREFIX")
}
old_socket=$(server_socket || true)
[ -z "$old_socket" ] || rm -f "$old_socket"

# As root the server gets a network namespace of its own: the test run's ports are private.
# MORVA_WINE_NETWORK=host keeps it in this machine's network (the run command), so that a
# simulator or a sender on this machine reaches the program's ports.
if [ "${MORVA_WINE_NETWORK:-private}" != host ] && [ "$(id -u)" -eq 0 ] && unshare -n true 2>/dev/null; then
  setsid unshare -n sh -c 'ip link set lo up && exec "$@" -p -f' sh "${server_command[@]}" </dev/null >/dev/null 2>&1 &
else
  setsid "${server_command[@]}" -p -f </dev/null >/dev/null 2>&1 &
fi
server_pid=$!
# Until its socket exists, a wine program would start a server of its own beside ours.
server_listens() {
  kill -0 "$server_pid" 2>/dev/null || session_error "the wineserver of $WINEPREFIX ended at its start"
  local socket
  socket=$(server_socket) && [ -S "$socket" ]
}
wait_for 30 "the wineserver of $WINEPREFIX" server_listens
# Warm-up: the services started by the first program must not hold the caller's pipes.
run_within 120 "the warm-up of $WINEPREFIX (wineboot)" "${wine_command[@]}" wineboot || true
# Likewise the desktop process, which the first program with a window starts: the build's
# keeper starts it here, keeps it up until the server stops, and writes its ready file once
# the desktop of this prefix is up. Any desktop of another session on the machine is not ours.
# MORVA_SESSION_KEEPER_DELAY starts the keeper that many seconds late, as on a busy machine
# (the second-session check uses it).
keeper="$build_dir/test-bin/desktop_keeper.exe"
if [ -f "$keeper" ]; then
  desktop_ready="$build_dir/desktop-ready"
  rm -f "$desktop_ready"
  (
    sleep "${MORVA_SESSION_KEEPER_DELAY:-0}"
    exec setsid -w "${wine_command[@]}" "$keeper" "Z:${desktop_ready//\//\\}" </dev/null >/dev/null 2>&1
  ) &
  keeper_pid=$!
  desktop_up() {
    [ -s "$desktop_ready" ] && return 0
    kill -0 "$keeper_pid" 2>/dev/null || session_error "desktop_keeper.exe ended before the desktop of $WINEPREFIX was up"
    return 1
  }
  wait_for 180 "the desktop of $WINEPREFIX" desktop_up
fi

"$@"
