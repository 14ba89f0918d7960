#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# with-trixie.sh [--scratch] COMMAND...: runs COMMAND as root inside a
# Debian 13 ("trixie") root, from the current folder, which must be inside the
# clone. With --scratch COMMAND runs on a scratch layer over the root
# (overlayfs): what it installs or changes there is gone when it ends, and the
# root stays as it was made.
#
# The root is made with debootstrap (minbase) from the Debian mirror this
# machine's apt uses, with what tests/support/trixie-packages.txt lists, and
# kept between runs in $VEK_TRIXIE_ROOT (default
# ~/.cache/vekfinder-tests/trixie); it is made anew when the list's packages
# change. The downloaded packages stay beside it for the next making.
#
# COMMAND sees the clone at its own path and the host's /proc, /sys, /dev and
# /tmp (X servers' sockets and lock files, so that displays started inside and
# outside do not collide). The binds live in a mount namespace of their own and
# end with COMMAND. Each step prints the seconds it took. The root is made anew
# only while no COMMAND runs in it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../../scripts/packages.sh
. "$here/scripts/packages.sh"
scratch=false
[ "${1:-}" = --scratch ] && { scratch=true; shift; }
[ $# -gt 0 ] || { echo "usage: with-trixie.sh [--scratch] COMMAND..." >&2; exit 2; }
case $PWD/ in
  "$here"/*) ;;
  *) echo "with-trixie: run it from inside the clone ($here)" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "with-trixie: debootstrap and chroot need root" >&2; exit 1; }

root=${VEK_TRIXIE_ROOT:-$HOME/.cache/vekfinder-tests/trixie}
debs=$root-debs
list=$here/tests/support/trixie-packages.txt
mapfile -t packages < <(sed 's/#.*//; /^[[:space:]]*$/d' "$list")
stamp=$(printf '%s\n' "${packages[@]}" | sha256sum | cut -c1-16)

# timed WHAT COMMAND...: runs COMMAND and says how long WHAT took, on the
# script's own error output (fd 3) whatever COMMAND's goes to.
exec 3>&2
timed() {
  local started=$SECONDS status=0
  "${@:2}" || status=$?
  echo "with-trixie: $1 took $((SECONDS - started)) s" >&3
  return "$status"
}

# inside ROOT [SCRATCH] COMMAND...: COMMAND chrooted into ROOT with the host's
# binds, and the package cache at /var/cache/vek-debs; with a SCRATCH folder
# (given as scratch=FOLDER) into an overlay of ROOT whose changes go there.
inside() {
  local target=$1 layer=""
  shift
  [[ $1 == scratch=* ]] && { layer=${1#scratch=}; shift; }
  # shellcheck disable=SC2016  # expanded by the inner shell
  unshare --mount --propagation private -- /bin/bash -euc '
    target=$1 clone=$2 cwd=$3 debs=$4 layer=$5
    shift 5
    if [ -n "$layer" ]; then
      mkdir -p "$layer/upper" "$layer/work" "$layer/merged"
      mount -t overlay vek-trixie -o "lowerdir=$target,upperdir=$layer/upper,workdir=$layer/work" "$layer/merged"
      target=$layer/merged
    fi
    for dir in proc sys dev tmp; do mount --rbind "/$dir" "$target/$dir"; done
    mkdir -p "$target$clone" "$target/var/cache/vek-debs"
    mount --bind "$clone" "$target$clone"
    mount --bind "$debs" "$target/var/cache/vek-debs"
    exec chroot "$target" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      HOME=/root LANG=C.UTF-8 LANGUAGE=en TERM="${TERM:-dumb}" DEBIAN_FRONTEND=noninteractive \
      /bin/sh -c "cd \"\$0\" && exec \"\$@\"" "$cwd" "$@"' \
    with-trixie "$target" "$here" "$PWD" "$debs" "$layer" "$@"
}

make_root() {
  ensure_packages "${DEBIAN13_ROOT_PACKAGES[@]}"
  # The mirror of the Debian release this machine runs.
  local codename mirror new=$root.new
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  # shellcheck disable=SC2016  # apt's own fields
  mirror=$(apt-get indextargets --format '$(REPO_URI) $(CODENAME)' | awk -v c="$codename" '$2 == c { print $1; exit }')
  [ -n "$mirror" ] || { echo "with-trixie: no apt source for $codename names a mirror" >&2; exit 1; }
  echo "with-trixie: making $root from $mirror" >&2
  rm -rf "$new"
  mkdir -p "$new" "$debs"
  timed debootstrap debootstrap --variant=minbase --cache-dir="$debs" trixie "$new" "$mirror" >"$root.log" 2>&1 \
    || { tail -20 "$root.log" >&2; exit 1; }
  # No service starts inside, and names resolve as on the host.
  printf '#!/bin/sh\nexit 101\n' >"$new/usr/sbin/policy-rc.d"
  chmod 755 "$new/usr/sbin/policy-rc.d"
  cp /etc/resolv.conf "$new/etc/resolv.conf"
  timed "installing ${#packages[@]} packages" inside "$new" /bin/sh -c \
    'apt-get update -q && apt-get install -y -q --no-install-recommends -o Dir::Cache::Archives=/var/cache/vek-debs/ "$@"' \
    apt-get "${packages[@]}" >>"$root.log" 2>&1 \
    || { tail -20 "$root.log" >&2; exit 1; }
  # D-Bus needs the machine's id.
  [ -s "$new/etc/machine-id" ] || inside "$new" dbus-uuidgen --ensure=/etc/machine-id
  echo "$stamp" >"$new/.vek-packages"
  rm -rf "$root"
  mv "$new" "$root"
}

# One run makes the root at a time, while none runs in it: the others wait,
# and each run holds the lock shared while it runs.
mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
made() { [ "$(cat "$root/.vek-packages" 2>/dev/null)" = "$stamp" ]; }
flock -s 9
if ! made; then
  flock 9
  made || timed "making the root" make_root
  flock -s 9
fi
if $scratch; then
  layer=$(mktemp -d "$root.scratch.XXXXXX")
  trap 'rm -rf "$layer"' EXIT
  trap 'exit 130' INT TERM
  timed "${*}" inside "$root" "scratch=$layer" "$@"
else
  timed "${*}" inside "$root" "$@"
fi
