#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# inside.sh BUILD WORK: the part of stage.sh that runs in the Debian 13 root,
# on its scratch layer (tests/support/with-trixie.sh --scratch), as root.
# WORK holds the package (deb/), the maps (maps/) and the Debian 12 build's
# vekfind on them (debian12/); BUILD is the build whose e2ekit drives the
# program. Each part says how long it took; the parts after a failed one still
# run, except after a failed install.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$1
work=$2
kit=$build/tests/e2e/e2ekit
artifacts=$work/artifacts
uuid=vekfinder-circles@vekfinder.github.io
appId=io.github.vekfinder.VekFinder
failed=()

fatal() {
  echo "FAIL: $*" >&2
  exit 1
}
# part NAME COMMAND...: runs COMMAND, says how long it took and keeps NAME
# when it failed.
part() {
  local started=$SECONDS status=0
  echo "== debian13: $1"
  "${@:2}" || status=$?
  if [ "$status" -eq 0 ]; then
    echo "== debian13: $1 passed in $((SECONDS - started)) s"
  else
    echo "== debian13: $1 FAILED (status $status) in $((SECONDS - started)) s" >&2
    failed+=("$1")
  fi
}

# ---- the package, installed as a player installs it ----

# apt keeps what it fetches beside the root (/var/cache/vek-debs), so a later
# run downloads nothing; a package list older than the mirror's is fetched
# anew when a download fails.
apt_install() {
  apt-get install -y -q -o Dir::Cache::Archives=/var/cache/vek-debs/ "$@" >>"$work/apt.log" 2>&1 \
    || { apt-get update -q >>"$work/apt.log" 2>&1 \
      && apt-get install -y -q -o Dir::Cache::Archives=/var/cache/vek-debs/ "$@" >>"$work/apt.log" 2>&1; } \
    || { tail -20 "$work/apt.log" >&2; return 1; }
}

install_package() {
  local debs=("$work"/deb/vekfinder_*.deb) started=$SECONDS
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fatal "expected one package in $work/deb"
  # With the Recommends of what it brings, as apt installs them for a player.
  apt_install "${debs[0]}" || fatal "apt-get cannot install $(basename "${debs[0]}") on Debian 13"
  echo "apt installed $(basename "${debs[0]}") on Debian $(cat /etc/debian_version) with" \
    "$(sed -n 's/.* \([0-9]*\) newly installed.*/\1/p' "$work/apt.log" | head -1) packages in" \
    "$((SECONDS - started)) s; Qt $(dpkg-query -W -f='${Version}' libqt6core6t64)"
  # The test kit's own library, after the package, which does not need it.
  apt_install --no-install-recommends libqt6test6 || fatal "apt-get cannot install the test kit's libqt6test6"
}

# What the package test checks of the unpacked package on Debian 12 and holds
# for the installed one here: exactly the expected files, programs whose
# libraries all resolve, the version, Debian 13's validators of the menu
# entry, the metadata and the manual pages, and the extension's 45 form
# linked by the postinst for GNOME Shell 48.
package_files() {
  local bad=0 program link
  dpkg-query -L vekfinder | while read -r file; do
    [ -d "$file" ] && [ ! -L "$file" ] || echo "$file"
  done | LC_ALL=C sort >"$work/files.txt"
  diff -u "$here/tests/package/expected-files.txt" "$work/files.txt" \
    || { echo "the installed package does not hold exactly the expected files (- expected, + installed)" >&2; bad=1; }
  for program in vekfinder vekfind; do
    [ -x "/usr/bin/$program" ] || { echo "/usr/bin/$program is not executable" >&2; bad=1; }
    ! ldd "/usr/bin/$program" | grep 'not found' || { echo "$program misses libraries on Debian 13" >&2; bad=1; }
  done
  [ "$(vekfind --version)" = "vekfind $(dpkg-query -W -f='${Version}' vekfinder)" ] \
    || { echo "vekfind --version says \"$(vekfind --version)\"" >&2; bad=1; }
  desktop-file-validate "/usr/share/applications/$appId.desktop" || { echo "desktop-file-validate rejects the menu entry" >&2; bad=1; }
  appstreamcli validate --no-net "/usr/share/metainfo/$appId.metainfo.xml" \
    || { echo "appstreamcli rejects the metadata" >&2; bad=1; }
  for page in vekfind vekfinder; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "/usr/share/man/man1/$page.1.gz" >"$work/$page.txt" 2>"$work/man.log"
    [ -s "$work/$page.txt" ] && [ ! -s "$work/man.log" ] \
      || { echo "man --warnings complains about $page.1: $(cat "$work/man.log")" >&2; bad=1; }
  done
  link=$(readlink "/usr/share/gnome-shell/extensions/$uuid")
  [ "$link" = "/usr/share/vekfinder/gnome-shell/45/$uuid" ] \
    || { echo "the postinst linked \"$link\" for GNOME Shell $(gnome-shell --version), not the 45 form" >&2; bad=1; }
  return "$bad"
}

# An upgrade from Debian 12 leaves the 43 form linked until gnome-shell 48 is
# unpacked: the package's file trigger on /usr/bin/gnome-shell links the 45
# form again.
shell_trigger() {
  local link=/usr/share/gnome-shell/extensions/$uuid
  ln -sfn "/usr/share/vekfinder/gnome-shell/43/$uuid" "$link"
  apt_install --reinstall --no-install-recommends gnome-shell || return 1
  [ "$(readlink "$link")" = "/usr/share/vekfinder/gnome-shell/45/$uuid" ] \
    || { echo "after gnome-shell was unpacked again the link is \"$(readlink "$link")\"" >&2; return 1; }
}

# ---- the programs ----

# vekfind installed here writes the Debian 12 build's bytes there.
vekfind_bytes() {
  bash "$here/tests/debian13/vekfind-outputs.sh" /usr/bin/vekfind "$work/maps" "$work/debian13" || return 1
  diff -r "$work/debian12" "$work/debian13" \
    || { echo "vekfind on Debian 13 differs from the Debian 12 build's (- 12, + 13)" >&2; return 1; }
}

# The window's road on an X desktop (tests/e2e/player.sh): Take Screen, Find
# Objects, screen.png and results.dat against vekfind, plainly and with -d.
window_road() {
  VEK_XVFB_SCREEN=1920x1080x24 "$here/tests/support/with-xvfb.sh" \
    bash "$here/tests/e2e/player.sh" /usr/bin/vekfinder /usr/bin/vekfind "$kit" "$artifacts/player"
}

# Take Screen through GNOME Shell 48's screenshot portal (tests/wayland/portal.sh),
# allowed and denied, and by `vekfinder --find`, with the program as the
# native Wayland client it is for a player there: apt installed qt6-wayland
# with the package.
gnome_portal() {
  VEK_QT_PLATFORM=wayland "$here/tests/support/with-gnome.sh" bash "$here/tests/wayland/portal.sh" \
    /usr/bin/vekfinder /usr/bin/vekfind "$kit" "$artifacts/portal" take request denied
}

# The circles extension in the form the package linked, in GNOME Shell 48
# (tests/wayland/tst_gnomecircles.sh).
gnome_circles() {
  "$here/tests/support/with-gnome.sh" --extension "/usr/share/gnome-shell/extensions/$uuid" \
    bash "$here/tests/wayland/tst_gnomecircles.sh"
}

rm -rf "$artifacts" "$work/apt.log"
mkdir -p "$artifacts"
part "apt-get install" install_package
[ ${#failed[@]} -eq 0 ] || exit 1
part "the installed files" package_files
part "gnome-shell's trigger" shell_trigger
part "vekfind's bytes" vekfind_bytes
part "the window's road on X" window_road
part "Take Screen through GNOME's portal" gnome_portal
part "the circles in GNOME Shell" gnome_circles
[ ${#failed[@]} -eq 0 ] || fatal "on Debian 13: ${failed[*]}; the pictures and logs are in $artifacts"
echo "debian13: every part passed"
