#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# readme-pictures.sh BUILD_DIR: takes the pictures that README.md and
# docs/user-guide.md show (docs/window.png, docs/finds.png, docs/overlay.png,
# docs/teach.png) from the built program on a private Xvfb desktop with
# openbox and the end-to-end test's game map as wallpaper: Take Screen and
# Find Objects at the window's default size, once plainly (and
# then with the second find picked in the list) and once with "Show on
# desktop" ticked. The test kit writes pictures lightly compressed, for the
# tests' speed; optipng then packs these at its best, losslessly.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)

if [ -z "${VEK_PICTURES_INSIDE:-}" ]; then
  export VEK_PICTURES_INSIDE=1 VEK_XVFB_SCREEN=1920x1080x24
  exec "$here/tests/support/with-xvfb.sh" bash "$0" "$build"
fi

# shellcheck source=../tests/support/shellkit.sh
. "$here/tests/support/shellkit.sh"

kit=$build/tests/e2e/e2ekit
vekfinder=$build/src/app/vekfinder
work=$(mktemp -d)
layout=$work/layout
app=""
trap cleanup EXIT

fail() {
  echo "readme-pictures: $* (window ${cw:-?}x${ch:-?})" >&2
  exit 1
}

# The framed window's client is W x H.
is_size() { read_frame && [ "$cw" -eq "$1" ] && [ "$ch" -eq "$2" ]; }

stop() {
  kill "$app"
  wait "$app" || true
  app=""
}

# shoot OVERLAY: Take Screen and Find Objects in a fresh folder; the window
# stands over the lake of the map, where the compact window hides nothing.
shoot() {
  rm -rf "$work/run" && mkdir "$work/run" && cd "$work/run"
  printf '[USER-SETTINGS]\npos_x=30\npos_y=40\noverlay=%s\n' "$1" >config.cfg
  "$vekfinder" >/dev/null 2>&1 &
  app=$!
  # shellcheck disable=SC2046  # the width and the height, two words
  wait_until 30 is_size $(compact_size) || fail "no compact window"
  sleep 1  # a click on a window that has only just been mapped can go astray
  click take
  wait_until 30 is_size "$fullW" "$fullH" || fail "no full window after Take Screen"
  sleep 0.5
  click find
  wait_until 30 test -s results.dat || fail "no results.dat after Find Objects"
  sleep 1
}

"$kit" maps "$work"
feh --bg-fill --no-fehbg "$work/map.png"
"$kit" layout opened >"$layout"
read -r fullW fullH <<<"$(sed -n 's/^opened //p' "$layout")"

shoot false
"$kit" grab "$here/docs/window.png" "$fx" "$fy" "$fw" "$fh"
click find-row1
sleep 0.5
"$kit" grab "$here/docs/finds.png" "$fx" "$fy" "$fw" "$fh"
stop

shoot true
"$kit" grab "$here/docs/overlay.png" 0 0 1400 760
stop
# Teach Item with two examples picked, on a map with a new item.
"$kit" teaching "$here/docs/teach.png" || fail "no teaching picture"
optipng -quiet -o5 -strip all "$here"/docs/{window,finds,overlay,teach}.png || fail "optipng cannot pack the pictures"
echo "readme-pictures: docs/window.png, docs/finds.png (${fw}x$fh), docs/overlay.png and docs/teach.png at the default size ${fullW}x$fullH"
