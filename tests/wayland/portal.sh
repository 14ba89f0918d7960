#!/usr/bin/env bash
# portal.sh with VEKFINDER VEKFIND E2EKIT ARTIFACTS
#
# The built program on a Wayland desktop, run by Qt through XWayland as a
# player's Debian installs it, inside with-sway.sh: driven like a player with
# clicks through the X server, its files checked against the desktop and
# against vekfind.
# The screenshot portal runs: Take Screen gives the desktop pixel for pixel
# outside the program's own compact window, and a find on it gives vekfind's
# lines. The picture is never XWayland's own grab of the desktop, which is
# entirely black (checked first, so the comparisons mean something).
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/shellkit.sh"

case=$1
vekfinder=$2
vekfind=$3
kit=$4
artifacts=$5

work=$(mktemp -d)
layout=$work/layout
chmod 755 "$work"  # the compositor runs as another user and reads the wallpaper here
mkdir -p "$artifacts"
app=""
step=start

trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL [$case: $step] $*" >&2
  grim "$artifacts/$case-failure-desktop.png" 2>/dev/null
  [ -d "$work/run" ] && cp -r "$work/run" "$artifacts/$case-failure-files" 2>/dev/null
  for log in "${VEK_SESSION_LOGS:-/nonexistent}"/*.log; do
    [ -f "$log" ] && cp "$log" "$artifacts/$case-session-$(basename "$log")"
  done
  echo "the desktop and the working files are in $artifacts" >&2
  exit 1
}
note() { step=$1; echo "-- $case: $1"; }

# The session draws no borders, so the client is all of the window.
is_compact() { read_window && [ "$cw" -eq 100 ] && [ "$ch" -eq 60 ]; }
is_full() { read_window && [ "$cw" -gt 100 ]; }

set_wallpaper() {
  swaymsg -q "output * bg $1 fill" || fail "sway cannot show $1"
  wait_until 20 bash -c "grim '$work/desktop.png' && '$kit' compare '$work/desktop.png' '$1' >/dev/null" \
    || fail "the desktop does not show $1"
}

# ---- fixtures ----
note setup
"$kit" maps "$work" || fail "cannot make the maps"
"$kit" layout -d opened >"$work/layout" || fail "cannot lay out the window"
set_wallpaper "$work/map.png"
"$kit" cover "$work/map.png" "$work/black.png" 0 0 1920 1080 || fail "cannot make a black picture"
"$kit" grab "$work/x11-grab.png" >/dev/null || fail "cannot grab through X11"
"$kit" compare "$work/x11-grab.png" "$work/black.png" >/dev/null \
  || fail "XWayland's own grab is not black here: the checks below would not tell it from the portal's"

mkdir "$work/run" && cd "$work/run" || fail "no working directory"
rm -f /tmp/out.png  # xdg-desktop-portal-wlr writes every shot there

note start
"$vekfinder" -d >"$artifacts/$case-vekfinder.log" 2>&1 &
app=$!
wait_until 30 is_compact || fail "the compact window did not show"
compact=("$cx" "$cy" 100 60)

if [ "$case" = with ]; then
  note "Take Screen"
  started=$(date +%s%N)
  click take
  wait_until 30 is_full || fail "the window did not come back in the full mode"
  echo "-- $case: Take Screen took $((($(date +%s%N) - started) / 1000000)) ms, clicks included"
  no_box
  [ ! -e /tmp/out.png ] || fail "the portal's picture file was left behind"
  click tab-pixel
  click savescreen
  wait_until 30 test -s screen.png || fail "screen.png was not written"
  no_box
  out=$("$kit" compare screen.png "$work/map.png" "${compact[@]}") \
    || fail "the screenshot is not the desktop outside the compact window at ${compact[*]}: $out"

  note "Find Objects"
  "$kit" cover "$work/map.png" "$work/map-seen.png" "${compact[@]}" || fail "cannot cover the window"
  "$vekfind" "$work/map-seen.png" >"$work/expected" || fail "vekfind failed"
  [ "$(wc -l <"$work/expected")" -ge 5 ] || fail "the map shows too few items to mean anything"
  "$vekfind" screen.png >"$work/expected-screen" || fail "vekfind failed on screen.png"
  click find
  wait_until 30 bash -c "diff -q results.dat '$work/expected-screen' >/dev/null" \
    || fail "results.dat is not vekfind's on screen.png: $(diff "$work/expected-screen" results.dat | head -5)"
  diff -u "$work/expected" results.dat || fail "results.dat is not vekfind's on the map with the window covered"
  no_box
fi
echo "-- $case: passed"
