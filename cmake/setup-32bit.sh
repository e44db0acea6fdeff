#!/usr/bin/env bash
# Sets up the 32-bit runner: this processor cannot run 32-bit code, so 32-bit wine runs
# under qemu-i386 user-mode emulation, inside a Debian 12 root of its own that has wine in
# both widths. The machine's own wine64 and apt sources stay as they are. What this
# changes on the machine: the root and qemu under $MORVA_ROOT32's folder, and, unless a
# usable one is there, an entry for qemu in binfmt_misc. Safe to run again, from two
# clones at once, and after a run that was killed.
set -euo pipefail
root32=${MORVA_ROOT32:-/var/cache/morva/root32}
qemu_dir="$root32-qemu"
qemu="$qemu_dir/usr/bin/qemu-i386"
mirror=http://deb.debian.org/debian
binfmt=/proc/sys/fs/binfmt_misc

if [ "$(id -u)" -ne 0 ]; then
  echo "setup-32bit.sh: the 32-bit runner needs root (chroot, binfmt_misc)" >&2
  exit 1
fi
command -v mmdebstrap >/dev/null || bash "$(dirname "$0")/setup.sh"

# Mount points at or below $1 in this mount namespace, outermost first.
mounts_below() {
  awk -v top="$1" '
    # mountinfo writes space, tab, newline and backslash as octal escapes.
    function unescape(s,   out) {
      out = ""
      while (match(s, /\\[0-7][0-7][0-7]/)) {
        out = out substr(s, 1, RSTART - 1) \
              sprintf("%c", substr(s, RSTART + 1, 1) * 64 + substr(s, RSTART + 2, 1) * 8 + substr(s, RSTART + 3, 1))
        s = substr(s, RSTART + 4)
      }
      return out s
    }
    { m = unescape($5); if (m == top || index(m, top "/") == 1) print m }' /proc/self/mountinfo | sort -u
}

# Removes a tree left by an interrupted run. A set-up killed while its root was being made
# could leave that root's mounts (proc, sysfs, devpts, a bind of /dev/shm) in this
# namespace: they are unmounted first, and the removal never crosses into another file
# system, so it cannot empty the machine's /dev/shm.
remove_tree() {
  [ -e "$1" ] || return 0
  local top before="" m
  local -a mounts
  top=$(realpath -- "$1")
  mapfile -t mounts < <(mounts_below "$top")
  # Until none is left, or a pass unmounts nothing more (a mount in use).
  while [ ${#mounts[@]} -gt 0 ] && [ "${mounts[*]}" != "$before" ]; do
    before="${mounts[*]}"
    for m in "${mounts[@]}"; do
      umount -R -- "$m" 2>/dev/null || true
    done
    mapfile -t mounts < <(mounts_below "$top")
  done
  if [ ${#mounts[@]} -gt 0 ]; then
    {
      echo "setup-32bit.sh: $1 is left from an interrupted run, but these mounts in it cannot be unmounted:"
      printf '  %s\n' "${mounts[@]}"
      echo "Nothing was removed. Stop what uses them (fuser -vm PATH), or detach them with"
      echo "umount -R -l PATH, then run this again."
    } >&2
    exit 1
  fi
  rm -rf --one-file-system -- "$1"
}

mkdir -p "$(dirname "$root32")"
exec 9>"$root32.lock"
flock 9

# Debian 12's own qemu 7.2 spends about a minute in every 32-bit wine start; Debian 13's
# does not. Its package is fetched through a private apt state: the host's sources stay.
if [ ! -f "$qemu_dir/.morva-ready" ]; then
  remove_tree "$qemu_dir"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
  echo "deb $mirror trixie main" >"$work/sources.list"
  apt_opts=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
            -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
            -o Dir::State::Status=/dev/null -o APT::Architecture=amd64 -o APT::Sandbox::User=root)
  apt-get "${apt_opts[@]}" update -q >/dev/null
  (cd "$work" && apt-get "${apt_opts[@]}" download qemu-user >/dev/null)
  mkdir -p "$qemu_dir"
  dpkg-deb -x "$work"/qemu-user_*.deb "$qemu_dir"
  rm -rf "$work"
  trap - EXIT
  touch "$qemu_dir/.morva-ready"
fi

# binfmt_misc tries the newest entry first. An entry serves the runner when it is enabled,
# has the F flag (the kernel opens qemu now, so it also runs 32-bit programs inside the
# root, the root's own 32-bit package scripts among them) and its qemu is 8 or later.
qemu_major() {
  { timeout 10 "$1" --version 2>/dev/null || true; } |
    sed -n 's/^qemu-i386 version \([0-9][0-9]*\)\..*/\1/p' | head -n 1
}
usable() {
  local entry="$binfmt/$1" major
  [ -f "$entry" ] && [ "$(head -n 1 "$entry")" = enabled ] && grep -q '^flags:.*F' "$entry" || return 1
  major=$(qemu_major "$(sed -n 's/^interpreter //p' "$entry")")
  [ -n "$major" ] && [ "$major" -ge 8 ]
}
register() {
  if ! printf '%s' ":$1:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$qemu:F" \
    2>/dev/null >"$binfmt/register"; then
    echo "setup-32bit.sh: binfmt_misc refused the entry \"$1\" for $qemu: check that $qemu runs" \
         "and that $binfmt/$1 does not exist, then run this again" >&2
    exit 1
  fi
}
[ -f "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
# The machine's "qemu-i386" is kept as it is. With none there, ours takes that name, so
# that a later one of that name cannot be put in front of it; when it does not serve,
# ours is added under a name of its own, after it, so it comes first.
if usable qemu-i386; then
  :
elif [ ! -e "$binfmt/qemu-i386" ] && [ ! -e "$binfmt/morva-i386" ]; then
  register qemu-i386
elif ! usable morva-i386; then
  if [ -e "$binfmt/morva-i386" ]; then
    echo -1 >"$binfmt/morva-i386"
  fi
  register morva-i386
fi

# The root is made beside its final place and moved there when complete, so that an
# interrupted run leaves no root that looks ready. mmdebstrap runs in a mount namespace
# of its own: the mounts it makes in the root end with it, however it ends.
if [ ! -f "$root32/.morva-ready" ]; then
  remove_tree "$root32.new"
  remove_tree "$root32"
  unshare --mount --propagation private \
    mmdebstrap --variant=apt --architectures=amd64,i386 --components=main \
    --include=wine,wine64,wine32:i386,libwine:i386,fonts-wine \
    bookworm "$root32.new" "deb $mirror bookworm main" </dev/null
  touch "$root32.new/.morva-ready"
  mv "$root32.new" "$root32"
fi
