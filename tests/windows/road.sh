#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# road.sh VEKFINDER_EXE WINDOWS_E2EKIT VEKFIND E2EKIT WORK: a player's road
# with the Windows build under wine on a private 1920x1080 Xvfb with openbox,
# driven through the X server as tests/e2e/player.sh drives the Linux one:
# Take Screen over e2ekit's map, Find Objects on Pixel-Finder, the
# Building-Site-Finder tab (its help closed with Return), Save as BG, a
# building site on the map, Take Screen and Find Objects again. Each
# results.dat must hold the Linux vekfind's lines on the same desktop (the
# compact window's frame painted black, as in player.sh), each line ending
# in CR LF. The controls' places come from the Windows e2ekit (WINDOWS_E2EKIT
# layout), which builds the same window under wine; the pictures and checks
# from the Linux one. Runs itself inside with-xvfb.sh and with-wine.sh.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -eq 5 ] || { echo "usage: road.sh VEKFINDER_EXE WINDOWS_E2EKIT VEKFIND E2EKIT WORK" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  VEK_XVFB_SCREEN=1920x1080x24 exec "$here/../support/with-xvfb.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
if [ -z "${WINEPREFIX:-}" ]; then
  exec "$here/../support/with-wine.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
vekfinder=$(realpath "$1")
winkit=$(realpath "$2")
vekfind=$(realpath "$3")
kit=$(realpath "$4")
work=$5
app=""
step=setup
# shellcheck source=../support/shellkit.sh
. "$here/../support/shellkit.sh"

fail() {
  echo "FAIL [$step] $*" >&2
  "$kit" grab "$work/failure-desktop.png" >/dev/null 2>&1
  xwininfo -root -tree >"$work/failure-windows.txt" 2>&1
  echo "the desktop, its windows and the files are in $work" >&2
  exit 1
}
stop() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  app=""
}
trap stop EXIT
trap 'exit 130' INT TERM
note() { step=$1; echo "-- $1"; }

rm -rf "$work"
mkdir -p "$work/road"
work=$(realpath "$work")
"$kit" maps "$work" || fail "e2ekit cannot make the maps"
layout=$work/layout
(cd "$work" && wine "$winkit" layout opened </dev/null 2>/dev/null) | tr -d '\r' >"$layout"
read -r fullW fullH <<<"$(sed -n 's/^opened //p' "$layout")"
read -r compactW compactH <<<"$(compact_size)"
[ -n "$fullW" ] && [ -n "$compactW" ] || fail "the Windows e2ekit gives no layout: $(cat "$layout")"

# set_desktop PICTURE [X Y W H]: X's root shows PICTURE outside the rectangle.
set_desktop() {
  feh --bg-fill --no-fehbg "$1" || fail "feh cannot show $1"
  wait_until 30 bash -c "'$kit' grab '$work/root.png' && '$kit' compare '$1' '$work/root.png' ${*:2} >/dev/null" \
    || fail "the desktop does not show $1"
}
in_mode() {
  read_frame || return 1
  if [ "$1" = compact ]; then
    [ "$cw" -eq "$compactW" ] && [ "$ch" -eq "$compactH" ]
  else
    [ "$cw" -eq "$fullW" ] && [ "$ch" -eq "$fullH" ]
  fi
}
expect_mode() { wait_until 30 in_mode "$1" || fail "no $1 window: X shows a client of ${cw:-?}x${ch:-?}"; }
# same_results EXPECTED: results.dat holds those lines, in CR LF.
same_results() { [ -s results.dat ] && sed 's/$/\r/' "$1" | cmp -s - results.dat; }
box() { local w; w=$(xdotool search --onlyvisible --class vekfinder.exe 2>/dev/null | grep -vx "$win") && [ -n "$w" ]; }

set_desktop "$work/map.png"
cd "$work/road" || fail "no folder"
note "start"
wine "$vekfinder" >"$work/vekfinder.log" 2>&1 </dev/null &
app=$!
expect_mode compact
R=("$fx" "$fy" "$fw" "$fh")
"$kit" cover "$work/map.png" "$work/map-seen.png" "${R[@]}" && "$kit" cover "$work/sites.png" "$work/sites-seen.png" "${R[@]}" \
  || fail "cannot cover the window"
"$vekfind" "$work/map-seen.png" >"$work/expected-pixel" || fail "vekfind failed on the map"
"$vekfind" --method site --background "$work/map-seen.png" "$work/sites-seen.png" >"$work/expected-site" \
  || fail "vekfind failed on the maps"
[ "$(wc -l <"$work/expected-pixel")" -ge 10 ] && [ "$(wc -l <"$work/expected-site")" -ge 5 ] \
  || fail "the maps show too few finds to mean anything"

note "Take Screen"
click take
expect_mode full
[ ! -e results.dat ] || fail "Take Screen wrote results.dat"

note "Find Objects on Pixel-Finder"
click find
wait_until 40 same_results "$work/expected-pixel" \
  || fail "results.dat is not vekfind's lines in CR LF: $(diff <(tr -d '\r' <results.dat 2>&1) "$work/expected-pixel")"

note "switch to Building-Site-Finder"
click tab-site
wait_until 30 box || fail "no help box"
xdotool key Return
wait_until 30 bash -c "! xdotool search --onlyvisible --class vekfinder.exe | grep -vqx $win" || fail "the help box stays open"

note "Save as BG"
click savebg
wait_until 30 test -s background.png || fail "background.png was not written"

note "a building site appears on the map"
read_frame
set_desktop "$work/sites.png" "$fx" "$fy" "$fw" "$fh"

note "Take Screen again"
# The window is full before and after; the X server's reports of its sizes,
# watched from before the click, show the compact spell of the grab.
xev -id "$win" -event structure -event property >"$work/sizes" 2>&1 &
watcher=$!
wait_until 15 bash -c "xprop -id $win -f _VEK_WATCHED 8s -set _VEK_WATCHED 1 && grep -q PropertyNotify '$work/sizes'" \
  || fail "xev does not watch the window"
click take
wait_until 30 grep -q "width $compactW, height $compactH," "$work/sizes" || fail "the window did not go compact for the grab"
kill "$watcher"
wait "$watcher" 2>/dev/null
expect_mode full

note "Find Objects on Building-Site-Finder"
click find
wait_until 40 same_results "$work/expected-site" \
  || fail "results.dat is not vekfind's site lines in CR LF: $(diff <(tr -d '\r' <results.dat 2>&1) "$work/expected-site")"
stop
echo "road: passed"
