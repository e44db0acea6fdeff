#!/usr/bin/env bash
# Sets up the 32-bit runner: this processor cannot run 32-bit code, so 32-bit wine runs
# under qemu-i386 user-mode emulation, inside a Debian 12 root of its own that has wine in
# both widths. The machine's own wine64 and apt sources stay as they are. What this
# changes on the machine: the root and qemu under $MORVA_ROOT32's folder, and a
# "qemu-i386" entry in binfmt_misc. Safe to run again, and from two clones at once.
set -euo pipefail
root32=${MORVA_ROOT32:-/var/cache/morva/root32}
qemu_dir="$root32-qemu"
qemu="$qemu_dir/usr/bin/qemu-i386"
mirror=http://deb.debian.org/debian

if [ "$(id -u)" -ne 0 ]; then
  echo "setup-32bit.sh: the 32-bit runner needs root (chroot, binfmt_misc)" >&2
  exit 1
fi
command -v mmdebstrap >/dev/null || bash "$(dirname "$0")/setup.sh"

mkdir -p "$(dirname "$root32")"
exec 9>"$root32.lock"
flock 9

# Debian 12's own qemu 7.2 spends about a minute in every 32-bit wine start; Debian 13's
# does not. Its package is fetched through a private apt state: the host's sources stay.
if [ ! -f "$qemu_dir/.morva-ready" ]; then
  rm -rf "$qemu_dir"
  work=$(mktemp -d)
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
  touch "$qemu_dir/.morva-ready"
fi

# F: the kernel opens qemu now, so it also runs 32-bit programs inside the root (the
# root's own 32-bit package scripts among them).
binfmt=/proc/sys/fs/binfmt_misc
[ -f "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
if [ ! -f "$binfmt/qemu-i386" ]; then
  printf '%s' ":qemu-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$qemu:F" \
    >"$binfmt/register"
fi

# The root is made beside its final place and moved there when complete, so that an
# interrupted run leaves no root that looks ready.
if [ ! -f "$root32/.morva-ready" ]; then
  rm -rf "$root32" "$root32.new"
  mmdebstrap --variant=apt --architectures=amd64,i386 --components=main \
    --include=wine,wine64,wine32:i386,libwine:i386,fonts-wine \
    bookworm "$root32.new" "deb $mirror bookworm main" </dev/null
  touch "$root32.new/.morva-ready"
  mv "$root32.new" "$root32"
fi
