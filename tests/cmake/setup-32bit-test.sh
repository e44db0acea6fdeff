#!/usr/bin/env bash
# setup-32bit-test.sh recovery|binfmt SETUP_SCRIPT
# Tests cmake/setup-32bit.sh on a scratch root, with a stand-in qemu and mmdebstrap (no
# download), in a private mount namespace whose /dev/shm is a tmpfs of its own and whose
# binfmt_misc folder is a scratch folder of plain files: the machine's 32-bit root,
# binfmt_misc entries and /dev/shm stay out of reach, whatever the script does.
#   recovery: the set-up killed while the root is made, with what an older set-up killed
#             the same way leaves mounted, is made good by the next run, and /dev/shm
#             keeps its files; a mount that cannot be unmounted stops it, removing nothing;
#             a failed qemu download leaves no temporary folder.
#   binfmt:   which binfmt_misc entry is kept and which is registered, case by case.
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
    "ours already added  | enabled F q72     | enabled F ours    | -          | no"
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

case $part in
  recovery) recovery ;;
  binfmt) binfmt ;;
  *) echo "usage: $0 recovery|binfmt SETUP_SCRIPT" >&2; exit 2 ;;
esac
[ $failures -eq 0 ] || exit 1
echo "PASSED: $part"
