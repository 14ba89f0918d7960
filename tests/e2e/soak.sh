#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# soak.sh [-l shown|hidden] [-a on|off] [-s LIMIT_KB] ROUNDS [BUILD_DIR]
#
# A long session on the real window, on its own Xvfb (1920x1080, openbox) and
# session bus, a map with a few hundred items as wallpaper: each round Take
# Screen, Find Objects, the list of finds read, "<<", every third round the
# Building-Site-Finder tab. With accessibility on (the default) soak.py plays
# the rounds over AT-SPI as a screen reader would; with it off, xdotool clicks.
# The list is shown (the default) or hidden through config.cfg. Prints the
# resident memory (VmRSS) and the time of a round at rounds 20, 100, 200, 300
# and the last, keeps the per-round log in BUILD_DIR/soak/, and fails when the
# memory after round 20 rises more than LIMIT_KB (4096) above rounds 11-20's
# (each ten rounds by their lowest RSS). VEK_SOAK_HEAPTRACK=FILE runs the
# program under heaptrack.
# Not part of the quick suite (a few hundred rounds take minutes):
#
#   bash tests/e2e/soak.sh 300                  # list shown, accessibility on
#   bash tests/e2e/soak.sh -l hidden 300 build  # the same with the list hidden
#   bash tests/e2e/soak.sh -a off 300           # clicks, no accessibility
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
list=shown
a11y=on
limit=4096
while getopts "l:a:s:" opt; do
  case $opt in
    l) list=$OPTARG ;;
    a) a11y=$OPTARG ;;
    s) limit=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
rounds=${1:?usage: soak.sh [-l shown|hidden] [-a on|off] [-s LIMIT_KB] ROUNDS [BUILD_DIR]}
build=${2:-build}
case "$build" in /*) ;; *) build="$here/$build" ;; esac
[ -x "$build/src/app/vekfinder" ] && [ -x "$build/tests/e2e/e2ekit" ] \
  || { echo "soak.sh: build the targets vekfinder and e2ekit in $build first" >&2; exit 2; }

if [ -z "${VEK_SOAK_INNER:-}" ]; then
  VEK_SOAK_INNER=1 VEK_XVFB_SCREEN=1920x1080x24 exec "$here/tests/support/with-xvfb.sh" \
    dbus-run-session -- bash "${BASH_SOURCE[0]}" -l "$list" -a "$a11y" -s "$limit" "$rounds" "$build"
fi

# shellcheck source=../support/shellkit.sh
. "$here/tests/support/shellkit.sh"
kit="$build/tests/e2e/e2ekit"
work=$(mktemp -d)
app=""
trap cleanup EXIT
trap 'exit 130' INT TERM
fail() {
  echo "soak.sh: $*" >&2
  exit 1
}

logs="$build/soak"
mkdir -p "$logs"
log="$logs/rss-list-$list-a11y-$a11y.log"
"$kit" busymap "$work/map.png" 360 || fail "cannot make the map"
feh --bg-fill --no-fehbg "$work/map.png" || fail "feh cannot show the map"
layout="$work/layout"
"$kit" layout opened >"$layout" || fail "cannot lay out the window"
mkdir "$work/run" && cd "$work/run" || fail "no working directory"
# A background at hand: the Building-Site-Finder tab opens without its help box.
cp "$work/map.png" background.png
printf '[USER-SETTINGS]\nfindlist=%s\n' "$([ "$list" = shown ] && echo true || echo false)" >config.cfg

tracker=""
tracked() { app=$(pgrep -P "$tracker" -x vekfinder); }

# xdotool rounds, for the run without accessibility: the same steps.
full_width() { read_window && [ "$cw" -ge 600 ]; }
compact() { read_window && [ "$cw" -lt 600 ]; }
changed() { [ -e results.dat ] && [ "$(stat -c %.9Y results.dat)" != "$1" ]; }
close_boxes() {
  local box
  while box=$(message_box); do
    xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null
    wait_until 10 bash -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable"
  done
}
click_rounds() {
  local round start before
  for round in $(seq "$rounds"); do
    start=$(date +%s.%N)
    click take
    wait_until 30 full_width || fail "round $round: no full window after Take Screen"
    before=$(stat -c %.9Y results.dat 2>/dev/null)
    click find
    wait_until 30 changed "$before" || fail "round $round: no results.dat after Find Objects"
    if [ $((round % 3)) -eq 0 ]; then
      click tab-site
      sleep 0.2
      close_boxes
      click tab-pixel
    fi
    click compact
    wait_until 30 compact || fail "round $round: no compact window after <<"
    echo "$round $(sed -n 's/^VmRSS: *\([0-9]*\).*/\1/p' "/proc/$app/status") $(echo "$(date +%s.%N) - $start" | bc)" >>"$log"
  done
}

: >"$log"
if [ "$a11y" = on ]; then
  if [ -n "${VEK_SOAK_HEAPTRACK:-}" ]; then
    # What the program allocates and never frees, for heaptrack_print.
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 heaptrack -o "$VEK_SOAK_HEAPTRACK" "$build/src/app/vekfinder" \
      >"$logs/vekfinder.log" 2>&1 &
    tracker=$!
    wait_until 60 tracked || fail "heaptrack did not start the program"
  else
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/src/app/vekfinder" >"$logs/vekfinder.log" 2>&1 &
    app=$!
  fi
  wait_until 30 compact || fail "the window did not come up"
  /usr/bin/python3 "$here/tests/e2e/soak.py" "$app" "$rounds" "$log" || fail "the AT-SPI rounds stopped"
else
  # No bus for the accessibility bridge to find.
  env -u DBUS_SESSION_BUS_ADDRESS -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON "$build/src/app/vekfinder" \
    >"$logs/vekfinder.log" 2>&1 &
  app=$!
  wait_until 30 compact || fail "the window did not come up"
  click_rounds
fi

echo "list $list, accessibility $a11y: round, VmRSS (kB), seconds for the round"
awk -v last="$rounds" '$1 == 20 || $1 == 100 || $1 == 200 || $1 == 300 || $1 == last' "$log" | uniq
awk '{ t += $3 } END { if (NR) printf "mean round: %.3f s\n", t / NR }' "$log"
# A round's picture buffers come and go in steps of a screen's size (8 MB),
# so a single round's RSS says little: each block of ten rounds is judged by
# its lowest RSS, the memory that stays.
awk -v limit="$limit" '
  { block = int(($1 - 1) / 10); if (!(block in low) || $2 < low[block]) low[block] = $2; last = block }
  END {
    if (last < 2) { print "soak.sh: fewer than 30 rounds, nothing to judge"; exit 0 }
    base = low[1]  # rounds 11 to 20
    for (b = 2; b <= last; b++) if (low[b] - base > grow) { grow = low[b] - base; at = b }
    printf "lowest RSS of rounds 11-20: %d kB; largest rise of a later ten rounds over it: %d kB", base, grow
    if (at) printf " (rounds %d-%d)", at * 10 + 1, at * 10 + 10
    printf "; limit %d kB\n", limit
    exit grow > limit
  }' "$log"
