#!/usr/bin/env bash
# Sets up the 32-bit runner: this processor cannot run 32-bit code, so 32-bit wine runs
# under qemu-i386 user-mode emulation, inside a Debian 12 root of its own that has wine in
# both widths. The machine's own wine64 and apt sources stay as they are. What this
# changes on the machine: the root and qemu under $MORVA_ROOT32's folder, and, unless a
# usable one is there, an entry for qemu in binfmt_misc. Safe to run again, from two
# clones at once, and after a run that was killed.
#
# The Debian archive is the one in the machine's own apt sources (the ones cmake/setup.sh's
# apt-get uses), with the machine's apt proxy; MORVA_DEBIAN_MIRROR overrides it.
set -euo pipefail
binfmt=/proc/sys/fs/binfmt_misc

refuse() {
  echo "setup-32bit.sh: $*" >&2
  exit 1
}

# The root's path: everything beside it (the qemu folder, ".new", the lock) is named after
# it, and a folder that is not the set-up's own is removed when it is not a ready root.
root32=${MORVA_ROOT32:-/var/cache/morva/root32}
while [ "${root32%/}" != "$root32" ]; do root32=${root32%/}; done
case "$root32/" in
  /) refuse "MORVA_ROOT32 cannot be \"/\": give the 32-bit root a folder of its own, such as /var/cache/morva/root32" ;;
  /*) ;;
  *) refuse "MORVA_ROOT32 must be an absolute path, not \"$root32\"" ;;
esac
case "$root32/" in
  *//* | */./* | */../*) refuse "MORVA_ROOT32 must be a plain path, without \"//\", \".\" or \"..\": \"$root32\"" ;;
esac
qemu_dir="$root32-qemu"
qemu="$qemu_dir/usr/bin/qemu-i386"

if [ "$(id -u)" -ne 0 ]; then
  echo "setup-32bit.sh: the 32-bit runner needs root (chroot, binfmt_misc)" >&2
  exit 1
fi
command -v mmdebstrap >/dev/null || bash "$(dirname "$0")/setup.sh"

if mountpoint -q -- "$root32"; then
  refuse "MORVA_ROOT32 ($root32) is a mount point: give the 32-bit root a folder of its own below it"
fi
if [ -e "$root32" ] && [ ! -f "$root32/.morva-ready" ] &&
   { [ ! -d "$root32" ] || [ -n "$(ls -A -- "$root32")" ]; }; then
  refuse "MORVA_ROOT32 ($root32) holds files that this set-up did not make: give the 32-bit root a path of its own"
fi

# The URI of the first Debian archive in apt's sources, one-line (".list") and deb822
# (".sources") alike: a "deb" entry, not disabled, for a Debian release suite, with main.
debian_archive() {
  local list parts
  eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
  local -a files=()
  [ -f "$list" ] && files+=("$list")
  local f
  for f in "$parts"*.list "$parts"*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    BEGIN { n = split("buster bullseye bookworm trixie forky sid oldoldstable oldstable stable testing unstable", s, " ")
            for (i = 1; i <= n; i++) release[s[i]] = 1 }
    function wanted(types, uri, suites, components,   i, k, t, a) {
      if (uri == "" || uri ~ /^cdrom:/) return 0
      k = split(types, t, /[ \t]+/); a = 0
      for (i = 1; i <= k; i++) if (t[i] == "deb") a = 1
      if (!a) return 0
      k = split(components, t, /[ \t]+/); a = 0
      for (i = 1; i <= k; i++) if (t[i] == "main") a = 1
      if (!a) return 0
      k = split(suites, t, /[ \t]+/)
      for (i = 1; i <= k; i++) if (t[i] in release) return 1
      return 0
    }
    function stanza_end() {
      if (enabled != "no" && wanted(f["types"], f["uris"], f["suites"], f["components"])) {
        split(f["uris"], u, /[ \t]+/); print u[1]; found = 1; exit
      }
      delete f; enabled = ""; key = ""
    }
    FNR == 1 { if (deb822) stanza_end(); deb822 = FILENAME ~ /\.sources$/ }
    deb822 {
      if ($0 ~ /^[ \t]*#/) next
      if ($0 ~ /^[ \t]*$/) { stanza_end(); next }
      if ($0 ~ /^[ \t]/) { if (key != "") { v = $0; sub(/^[ \t]+/, "", v); f[key] = f[key] " " v } next }
      key = tolower(substr($0, 1, index($0, ":") - 1)); v = substr($0, index($0, ":") + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", v)
      if (key == "enabled") enabled = tolower(v)
      else if (key == "types" || key == "uris" || key == "suites" || key == "components") f[key] = v
      else key = ""
      next
    }
    {
      line = $0; sub(/#.*/, "", line)
      gsub(/\[[^]]*\]/, " ", line)
      k = split(line, w, /[ \t]+/); i = (w[1] == "") ? 2 : 1
      if (w[i] != "deb" || k < i + 3) next
      comps = ""; for (j = i + 3; j <= k; j++) comps = comps " " w[j]
      if (wanted("deb", w[i + 1], w[i + 2], comps)) { print w[i + 1]; found = 1; exit }
    }
    END { if (deb822 && !found) stanza_end() }' "${files[@]}"
}
mirror=${MORVA_DEBIAN_MIRROR:-$(debian_archive)}
mirror=${mirror%/}
if [ -z "$mirror" ]; then
  refuse "no Debian archive (a \"deb\" source of a Debian release with main) is in this machine's apt" \
         "sources. Add one, or set MORVA_DEBIAN_MIRROR to the URI of a Debian archive, such as the" \
         "one the machine's other Debian sources come from."
fi
# The machine's apt proxy, for mmdebstrap, which reads no apt configuration of the machine's.
mapfile -t proxy_opts < <(apt-config dump | sed -n 's/^\(Acquire::[A-Za-z]*::Proxy[^ ]* .*\)$/--aptopt=\1/p')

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
  if ! apt-get "${apt_opts[@]}" update -q >/dev/null ||
     ! (cd "$work" && apt-get "${apt_opts[@]}" download qemu-user >/dev/null); then
    refuse "qemu-user of Debian 13 (trixie) could not be fetched from $mirror. The 32-bit" \
           "runner needs its qemu 8 or later; if this archive has no trixie, set MORVA_DEBIAN_MIRROR" \
           "to one that has."
  fi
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
# that a later one of that name cannot be put in front of it. When it is there and does
# not serve, ours is registered as "morva-i386" on every run, so that it is the newest even
# after a package upgrade registered the machine's again; "morva-i386-next" serves while
# "morva-i386" is made anew, so that a session running beside this always finds ours.
remove_entry() {
  [ ! -e "$binfmt/$1" ] || echo -1 >"$binfmt/$1"
}
if usable qemu-i386; then
  :
elif [ ! -e "$binfmt/qemu-i386" ] && [ ! -e "$binfmt/morva-i386" ]; then
  register qemu-i386
elif [ -e "$binfmt/qemu-i386" ] || ! usable morva-i386; then
  remove_entry morva-i386-next
  register morva-i386-next
  remove_entry morva-i386
  register morva-i386
  remove_entry morva-i386-next
fi

# The root is made beside its final place and moved there when complete, so that an
# interrupted run leaves no root that looks ready. mmdebstrap runs in a mount namespace
# of its own: the mounts it makes in the root end with it, however it ends.
if [ ! -f "$root32/.morva-ready" ]; then
  remove_tree "$root32.new"
  remove_tree "$root32"
  unshare --mount --propagation private \
    mmdebstrap "${proxy_opts[@]}" --variant=apt --architectures=amd64,i386 --components=main \
    --include=wine,wine64,wine32:i386,libwine:i386,fonts-wine \
    bookworm "$root32.new" "deb $mirror bookworm main" </dev/null
  touch "$root32.new/.morva-ready"
  mv "$root32.new" "$root32"
fi
