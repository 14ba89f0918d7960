#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# stage.sh BUILD WORK: the release build's Debian package on Debian 13, as a
# player installs it there, in the root of tests/support/with-trixie.sh (made
# with debootstrap, cached outside the clone) on a scratch layer that goes
# afterwards. Run as root, on Debian 12 (the test command's debian13 stage).
#
# Here, outside: the package from BUILD with cpack (as tests/package/package.sh
# makes it), the end-to-end test's maps (e2ekit), and BUILD's vekfind on them
# at each CPU level (vekfind-outputs.sh). Inside (inside.sh): apt-get install
# of the package, its installed files, the extension's form linked for GNOME
# Shell 48 (also by gnome-shell's trigger), the installed vekfind's bytes
# against BUILD's, the window's road on an X desktop (tests/e2e/player.sh),
# Take Screen through GNOME 48's portal (tests/wayland/portal.sh), and the
# circles extension in GNOME Shell 48 (tests/wayland/tst_gnomecircles.sh).
# WORK, inside the clone so that the root sees it, keeps the pictures and logs.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[ $# -eq 2 ] || { echo "usage: stage.sh BUILD WORK" >&2; exit 2; }
build=$(realpath "$1")
work=$(realpath -m "$2")
case $work/ in
  "$here"/*/) ;;
  *) echo "stage.sh: WORK must be inside the clone ($here), which the root sees" >&2; exit 2 ;;
esac
kit=$build/tests/e2e/e2ekit
[ -x "$kit" ] && [ -x "$build/src/cli/vekfind" ] || { echo "stage.sh: $build has no vekfind or e2ekit" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/maps"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; exit 1; }
rm -rf "$work/deb/_CPack_Packages"
"$kit" maps "$work/maps" && "$kit" busymap "$work/maps/busy.png" 360
bash "$here/tests/debian13/vekfind-outputs.sh" "$build/src/cli/vekfind" "$work/maps" "$work/debian12"

cd "$here"
bash "$here/tests/support/with-trixie.sh" --scratch bash "$here/tests/debian13/inside.sh" "$build" "$work"
