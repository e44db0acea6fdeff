#!/usr/bin/env bash
# setup-32bit-test.sh recovery|binfmt|sources|paths SETUP_SCRIPT
# Tests cmake/setup-32bit.sh on a scratch root, with a stand-in qemu and mmdebstrap (no
# download), in a private mount namespace whose /dev/shm is a tmpfs of its own and whose
# binfmt_misc folder is a scratch folder of plain files: the machine's 32-bit root,
# binfmt_misc entries and /dev/shm stay out of reach, whatever the script does.
#   recovery: the set-up killed while the root is made, with what an older set-up killed
#             the same way leaves mounted, is made good by the next run, and /dev/shm
#             keeps its files; a mount that cannot be unmounted stops it, removing nothing;
#             a failed qemu download leaves no temporary folder.
#   binfmt:   which binfmt_misc entry is kept and which is registered, case by case.
#   sources:  the Debian archive is the one in apt's sources (one-line and deb822), for the
#             root and the qemu download alike, with apt's proxy; MORVA_DEBIAN_MIRROR
#             overrides it; with none, the set-up says what to set.
#   paths:    a root path that is not a folder of its own is refused, touching nothing; a
#             trailing slash is dropped.
set -euo pipefail
part=$1
setup=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
  echo "SKIPPED: the set-up needs root, and this test a mount namespace of its own"
  exit 77
fi

if [ "${SETUP32_TEST_NAMESPACE:-}" != "$$" ]; then
  scratch=$(mktemp -d /var/tmp/morva-setup32-test.XXXXXX)
  status=0
  # The same PID inside marks this script's own namespace, not one inherited from a caller.
  unshare --mount --propagation private \
    bash -c 'export SETUP32_TEST_NAMESPACE=$$ SCRATCH=$1; shift; exec bash "$@"' sh "$scratch" "$0" "$@" ||
    status=$?
  # Every mount of the test ended with its namespace.
  rm -rf --one-file-system "$scratch"
  exit $status
fi

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
mounts_in_scratch() { findmnt -rn -o TARGET | grep -F -- "$SCRATCH" | tr '\n' ' ' || true; }
expect_no_mounts() {
  local left
  left=$(mounts_in_scratch)
  [ -z "$left" ] || fail "$1: $left"
}
# wait_until SECONDS COMMAND...: polls COMMAND until it succeeds or the deadline passes.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
gone() { [ ! -e "/proc/$1" ] || grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }

mount -t tmpfs tmpfs /dev/shm
echo kept >/dev/shm/marker
binfmt=$SCRATCH/binfmt
mkdir "$binfmt"
: >"$binfmt/register"
mount --bind "$binfmt" /proc/sys/fs/binfmt_misc

# stand_in PATH VERSION: a program that answers --version as qemu-i386 VERSION does.
stand_in() {
  mkdir -p "$(dirname "$1")"
  printf '#!/bin/sh\necho "qemu-i386 version %s (stand-in)"\n' "$2" >"$1"
  chmod +x "$1"
}
# A set-up's qemu folder that looks downloaded, for the root ROOT.
ready_qemu() {
  stand_in "$1-qemu/usr/bin/qemu-i386" 10.0.13
  touch "$1-qemu/.morva-ready"
}
# entry NAME STATE FLAGS INTERPRETER: a binfmt_misc entry file as the kernel shows it.
entry() {
  printf '%s\ninterpreter %s\nflags: %s\noffset 0\nmagic 7f454c4601010100000000000000000002000300\n' \
    "$2" "$4" "${3#-}" >"$binfmt/$1"
}
run_setup() { MORVA_ROOT32=$1 PATH="$here/fakes:$PATH" bash "$setup"; }
# No test reaches an archive; the sources part chooses its own.
export MORVA_DEBIAN_MIRROR=http://archive.test/debian

recovery() {
  local root=$SCRATCH/root32 setup_pid fake_pid left
  ready_qemu "$root"
  entry qemu-i386 enabled F "$root-qemu/usr/bin/qemu-i386"

  # Killed, like a CI run at its time limit, while mmdebstrap has the root's mounts up.
  FAKE_MMDEBSTRAP=wait FAKE_MMDEBSTRAP_PID=$SCRATCH/mmdebstrap.pid MORVA_ROOT32=$root PATH="$here/fakes:$PATH" \
    setsid bash "$setup" &
  setup_pid=$!
  trap 'kill -KILL -- -'"$setup_pid"' 2>/dev/null || true' EXIT
  wait_until 30 test -s "$SCRATCH/mmdebstrap.pid" || { echo "FAILED: mmdebstrap was not started"; exit 1; }
  fake_pid=$(cat "$SCRATCH/mmdebstrap.pid")
  kill -KILL -- -"$setup_pid"
  { wait "$setup_pid"; } 2>/dev/null || true
  wait_until 10 gone "$fake_pid" || { echo "FAILED: the killed mmdebstrap is still there"; exit 1; }
  left=$(mounts_in_scratch)
  [ -z "$left" ] || fail "the killed run left its mounts in the caller's namespace: $left"

  # What an older set-up, killed the same way, left mounted in the machine's namespace
  # (unless the killed run left that already), a mount on another and a stacked one among them.
  if [ -z "$left" ]; then
    mkdir -p "$root.new/proc" "$root.new/sys" "$root.new/dev/pts" "$root.new/dev/shm"
    mount -t proc -o ro proc "$root.new/proc"
    mount -t sysfs sysfs "$root.new/sys"
    mount -t tmpfs tmpfs "$root.new/sys/fs/cgroup"
    mount -t devpts -o noexec,nosuid,uid=5,mode=620,ptmxmode=666 none "$root.new/dev/pts"
    mount -o bind /dev/shm "$root.new/dev/shm"
    mount -o bind /dev/shm "$root.new/dev/shm"
  fi

  if FAKE_MMDEBSTRAP=complete run_setup "$root"; then
    [ -f "$root/.morva-ready" ] && [ -f "$root/etc/debian_version" ] || fail "the root was not made"
    [ ! -e "$root.new" ] || fail "the partial root is still there"
  else
    fail "the run after the killed one failed"
  fi
  [ -f /dev/shm/marker ] || fail "/dev/shm lost its files"
  expect_no_mounts "mounts are left"

  # A mount that cannot be unmounted stops the set-up before anything is removed.
  local busy=$SCRATCH/busy/root32 holder out
  ready_qemu "$busy"
  entry qemu-i386 enabled F "$busy-qemu/usr/bin/qemu-i386"
  mkdir -p "$busy.new/proc" "$busy.new/tmp"
  echo kept >"$busy.new/file"
  mount -t proc -o ro proc "$busy.new/proc"
  mount -t tmpfs tmpfs "$busy.new/tmp"
  echo kept >"$busy.new/tmp/file"
  (cd "$busy.new/tmp" && exec sleep 60) &
  holder=$!
  if out=$(FAKE_MMDEBSTRAP=complete run_setup "$busy" 2>&1); then
    fail "the set-up went on past a busy mount"
  else
    grep -qF "$busy.new/tmp" <<<"$out" || fail "the message does not name the busy mount: $out"
  fi
  [ -f "$busy.new/file" ] && [ -f "$busy.new/tmp/file" ] || fail "files were removed despite the busy mount"
  kill "$holder"
  wait "$holder" || true
  FAKE_MMDEBSTRAP=complete run_setup "$busy" || fail "the run after the busy mount was freed failed"
  [ -f "$busy/.morva-ready" ] || fail "the root was not made once the busy mount was freed"
  [ -f /dev/shm/marker ] || fail "/dev/shm lost its files"
  expect_no_mounts "mounts are left"

  # A failed qemu download leaves no temporary folder behind.
  mkdir "$SCRATCH/tmp"
  if TMPDIR=$SCRATCH/tmp run_setup "$SCRATCH/offline/root32" 2>/dev/null; then
    fail "the set-up went on without qemu"
  fi
  [ -z "$(ls -A "$SCRATCH/tmp")" ] || fail "the failed download left" "$SCRATCH/tmp"/*
}

binfmt() {
  local root=$SCRATCH/root32
  ready_qemu "$root"
  mkdir -p "$root" && touch "$root/.morva-ready"
  local ours=$root-qemu/usr/bin/qemu-i386
  stand_in "$SCRATCH/qemu10/qemu-i386" 10.0.13
  stand_in "$SCRATCH/qemu72/qemu-i386" 7.2.19
  local -A interp=([ours]=$ours [q10]=$SCRATCH/qemu10/qemu-i386 [q72]=$SCRATCH/qemu72/qemu-i386
                   [missing]=$SCRATCH/gone/qemu-i386 [other]=/bin/true)
  # case | qemu-i386 entry | morva-i386 entry | registered | morva-i386 removed first
  local cases=(
    "no entry            | -                 | -                 | qemu-i386  | no"
    "ours                | enabled F ours    | -                 | -          | no"
    "qemu 10             | enabled F q10     | -                 | -          | no"
    "disabled            | disabled F ours   | -                 | morva-i386 | no"
    "no F flag           | enabled - q10     | -                 | morva-i386 | no"
    "qemu 7.2            | enabled F q72     | -                 | morva-i386 | no"
    "not qemu            | enabled F other   | -                 | morva-i386 | no"
    "interpreter gone    | enabled F missing | -                 | morva-i386 | no"
    "ours already added  | enabled F q72     | enabled F ours    | morva-i386 | yes"
    "ours added, gone    | enabled F q72     | enabled F missing | morva-i386 | yes"
    "ours added, no F    | -                 | enabled - ours    | morva-i386 | yes"
    "ours alone          | -                 | enabled F ours    | -          | no"
  )
  local line name machine own want removed state flags key before got
  for line in "${cases[@]}"; do
    IFS='|' read -r name machine own want removed <<<"$(sed 's/ *| */|/g' <<<"$line")"
    rm -f "$binfmt"/*
    : >"$binfmt/register"
    if [ "$machine" != - ]; then
      read -r state flags key <<<"$machine"
      entry qemu-i386 "$state" "$flags" "${interp[$key]}"
    fi
    if [ "$own" != - ]; then
      read -r state flags key <<<"$own"
      entry morva-i386 "$state" "$flags" "${interp[$key]}"
    fi
    before=$(cat "$binfmt/qemu-i386" 2>/dev/null || true)
    if ! run_setup "$root" >/dev/null; then
      fail "$name: the set-up failed"
      continue
    fi
    got=$(cat "$binfmt/register")
    if [ "$want" = - ]; then
      [ -z "$got" ] || fail "$name: registered $got"
    else
      [[ $got == ":$want:M::"*":$ours:F" ]] || fail "$name: expected $want for $ours, got '$got'"
    fi
    [ "$(cat "$binfmt/qemu-i386" 2>/dev/null || true)" = "$before" ] || fail "$name: the machine's qemu-i386 was changed"
    if [ "$removed" = yes ]; then
      [ "$(cat "$binfmt/morva-i386")" = -1 ] || fail "$name: the stale morva-i386 was not removed"
    elif [ -f "$binfmt/morva-i386" ] && [ "$(cat "$binfmt/morva-i386")" = -1 ]; then
      fail "$name: morva-i386 was removed"
    fi
  done
}

sources() {
  local root=$SCRATCH/root32 apt=$SCRATCH/apt args=$SCRATCH/mmdebstrap.args out want name
  ready_qemu "$root"
  entry qemu-i386 enabled F "$root-qemu/usr/bin/qemu-i386"
  mkdir -p "$apt"
  printf '%s\n' "Dir::Etc::SourceList \"$apt/sources.list\";" "Dir::Etc::SourceParts \"$apt/sources.list.d/\";" \
    'Acquire::http::Proxy "http://127.0.0.1:3142";' >"$apt/apt.conf"
  for name in deb822 one-line later-file override none; do
    rm -rf "$apt/sources.list" "$apt/sources.list.d" "$root" "$args"
    mkdir "$apt/sources.list.d"
    unset MORVA_DEBIAN_MIRROR
    case $name in
      deb822)
        # The security archive first; then the main one with two URIs and a key in the stanza.
        printf '%s\n' "Types: deb" "URIs: http://security.test/debian-security" "Suites: bookworm-security" \
          "Components: main" "" "# The main archive." "Types: deb deb-src" \
          "URIs: http://archive.test/debian/ http://second.test/debian" "Suites: bookworm bookworm-updates" \
          "Components: main contrib" "Signed-By:" " -----BEGIN PGP PUBLIC KEY BLOCK-----" " ." \
          " mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w" \
          " -----END PGP PUBLIC KEY BLOCK-----" >"$apt/sources.list.d/debian.sources"
        want=http://archive.test/debian ;;
      one-line)
        printf '%s\n' "# deb http://commented.test/debian bookworm main" \
          "deb-src http://source.test/debian bookworm main" \
          "deb http://contrib.test/debian bookworm contrib" \
          "deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://list.test/debian bookworm main" \
          >"$apt/sources.list"
        want=http://list.test/debian ;;
      later-file)
        printf '%s\n' "Enabled: no" "Types: deb" "URIs: http://off.test/debian" "Suites: bookworm" \
          "Components: main" >"$apt/sources.list.d/a-off.sources"
        echo "deb http://other.test/ubuntu jammy main" >"$apt/sources.list.d/b-other.list"
        printf '%s\n' "Types: deb" "URIs: http://stable.test/debian" "Suites: stable" "Components: main" \
          >"$apt/sources.list.d/c-debian.sources"
        want=http://stable.test/debian ;;
      override)
        echo "deb http://list.test/debian bookworm main" >"$apt/sources.list"
        export MORVA_DEBIAN_MIRROR=http://override.test/debian
        want=http://override.test/debian ;;
      none)
        echo "deb http://contrib.test/debian bookworm contrib non-free" >"$apt/sources.list"
        want= ;;
    esac
    if [ -z "$want" ]; then
      if out=$(APT_CONFIG=$apt/apt.conf FAKE_MMDEBSTRAP=complete run_setup "$root" 2>&1); then
        fail "$name: the set-up went on without a Debian archive"
      else
        grep -qF MORVA_DEBIAN_MIRROR <<<"$out" || fail "$name: the message does not say what to set: $out"
      fi
      [ ! -e "$root" ] || fail "$name: a root was made"
      continue
    fi
    if ! APT_CONFIG=$apt/apt.conf FAKE_MMDEBSTRAP=complete FAKE_MMDEBSTRAP_ARGS=$args run_setup "$root" >/dev/null; then
      fail "$name: the set-up failed"
      continue
    fi
    grep -qxF "deb $want bookworm main" "$args" ||
      fail "$name: the root's source is not $want: $(grep '^deb ' "$args" || true)"
    grep -qxF -- '--aptopt=Acquire::http::Proxy "http://127.0.0.1:3142";' "$args" ||
      fail "$name: mmdebstrap was not given apt's proxy: $(grep -- --aptopt "$args" || true)"
  done

  # The qemu download asks the same archive, for Debian 13.
  rm -rf "$root-qemu" "$root"
  local fetched=$SCRATCH/fetched.list
  export MORVA_DEBIAN_MIRROR=http://override.test/debian
  if out=$(FAKE_APT_SOURCES=$fetched FAKE_MMDEBSTRAP=complete run_setup "$root" 2>&1); then
    fail "the set-up went on without qemu"
  else
    grep -qF "from http://override.test/debian" <<<"$out" || fail "the failed download does not name the archive: $out"
  fi
  [ "$(cat "$fetched" 2>/dev/null || true)" = "deb http://override.test/debian trixie main" ] ||
    fail "qemu was asked of: $(cat "$fetched" 2>/dev/null || true)"
}

paths() {
  local out kept=$SCRATCH/kept
  mkdir -p "$kept/mount" "$kept/foreign"
  mount -t tmpfs tmpfs "$kept/mount"
  echo kept >"$kept/mount/file"
  echo kept >"$kept/foreign/file"
  # root | what the message says
  local cases=(
    "/                      | cannot be \"/\""
    "//                     | cannot be \"/\""
    "var/cache/root32       | absolute"
    "$SCRATCH/a/../root32   | plain path"
    "$SCRATCH/./root32      | plain path"
    "$kept/mount            | mount point"
    "$kept/mount/           | mount point"
    "$kept/foreign          | did not make"
  )
  local line path says
  for line in "${cases[@]}"; do
    IFS='|' read -r path says <<<"$(sed 's/ *| */|/' <<<"$line")"
    if out=$(FAKE_MMDEBSTRAP=complete run_setup "$path" 2>&1); then
      fail "$path: the set-up took it"
    else
      grep -qF -- "$says" <<<"$out" || fail "$path: the message does not say '$says': $out"
    fi
  done
  mountpoint -q "$kept/mount" || fail "the mount point was unmounted"
  [ "$(cat "$kept/mount/file" "$kept/foreign/file")" = $'kept\nkept' ] || fail "a refused root lost its files"
  [ -z "$(find "$kept" -mindepth 2 ! -name file)" ] || fail "a refused root was written to: $(find "$kept" -mindepth 2)"
  [ -z "$(ls -A "$SCRATCH" | grep -v -x -e binfmt -e kept)" ] || fail "a refused root left: $(ls -A "$SCRATCH")"

  # With a trailing slash, the qemu folder and the partial root stay beside the root.
  local root=$SCRATCH/slash/root32
  ready_qemu "$root"
  entry qemu-i386 enabled F "$root-qemu/usr/bin/qemu-i386"
  FAKE_MMDEBSTRAP=complete run_setup "$root//" || fail "the root with a trailing slash failed"
  [ -f "$root/.morva-ready" ] || fail "the root with a trailing slash was not made"
  [ -f "$root-qemu/.morva-ready" ] || fail "the qemu folder was lost"
  [ -z "$(ls -A "$root" | grep -v -x -e .morva-ready -e proc -e sys -e dev -e etc)" ] ||
    fail "the root holds what belongs beside it: $(ls -A "$root")"
}

case $part in
  recovery) recovery ;;
  binfmt) binfmt ;;
  sources) sources ;;
  paths) paths ;;
  *) echo "usage: $0 recovery|binfmt|sources|paths SETUP_SCRIPT" >&2; exit 2 ;;
esac
[ $failures -eq 0 ] || exit 1
echo "PASSED: $part"
