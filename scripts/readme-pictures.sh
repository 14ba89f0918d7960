#!/usr/bin/env bash
# readme-pictures.sh BUILD_DIR: takes the README's pictures (docs/window.png,
# docs/overlay.png) from the built program on a private Xvfb desktop with
# openbox and the end-to-end test's game map as wallpaper: Take Screen and
# Find Objects at the window's default size, once plainly and once with
# "Show on desktop" ticked.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)

if [ -z "${VEK_PICTURES_INSIDE:-}" ]; then
  export VEK_PICTURES_INSIDE=1 VEK_XVFB_SCREEN=1920x1080x24
  exec "$here/tests/support/with-xvfb.sh" bash "$0" "$build"
fi

kit=$build/tests/e2e/e2ekit
vekfinder=$build/src/app/vekfinder
title=$(sed -n 's/^inline const QString windowTitle = QStringLiteral("\(.*\)");$/\1/p' "$here/src/app/texts.h")
work=$(mktemp -d)
app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; rm -rf "$work"' EXIT

wait_until() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && { echo "readme-pictures: timed out: $* (window ${cw:-?}x${ch:-?})" >&2; exit 1; }
    sleep 0.1
  done
}

# Sets cx cy (client's place), cw ch (client size), fx fy fw fh (frame).
read_window() {
  local win info extents l r t b
  win=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1) || return 1
  [ -n "$win" ] || return 1
  info=$(xwininfo -id "$win") || return 1
  cx=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
  cy=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
  cw=$(sed -n 's/^ *Width: *\([0-9]*\).*/\1/p' <<<"$info")
  ch=$(sed -n 's/^ *Height: *\([0-9]*\).*/\1/p' <<<"$info")
  extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r l r t b <<<"$extents"
  fx=$((cx - l)); fy=$((cy - t)); fw=$((cw + l + r)); fh=$((ch + t + b))
}

is_size() { read_window && [ "$cw" -eq "$1" ] && [ "$ch" -eq "$2" ]; }

click() {
  local size="${cw}x$ch" x y
  [ "$size" = 100x60 ] && size=compact
  read -r x y <<<"$(grep "^$size $1 " "$work/layout" | cut -d" " -f3-)"
  xdotool mousemove --sync $((cx + x)) $((cy + y))
  sleep 0.2
  xdotool click 1
}

# shoot OVERLAY: Take Screen and Find Objects in a fresh folder; the window
# stands over the lake of the map, where the compact window hides nothing.
shoot() {
  rm -rf "$work/run" && mkdir "$work/run" && cd "$work/run"
  printf '[USER-SETTINGS]\npos_x=30\npos_y=40\noverlay=%s\n' "$1" >config.cfg
  "$vekfinder" >/dev/null 2>&1 &
  app=$!
  wait_until 30 is_size 100 60
  sleep 1  # a click on a window that has only just been mapped can go astray
  click take
  wait_until 30 is_size "$fullW" "$fullH"
  sleep 0.5
  click find
  wait_until 30 test -s results.dat
  sleep 1
}

"$kit" maps "$work"
feh --bg-fill --no-fehbg "$work/map.png"
"$kit" layout opened >"$work/layout"
read -r fullW fullH <<<"$(sed -n 's/^opened //p' "$work/layout")"

shoot false
"$kit" grab "$here/docs/window.png" "$fx" "$fy" "$fw" "$fh"
kill "$app"; wait "$app" || true; app=""

shoot true
"$kit" grab "$here/docs/overlay.png" 0 0 1400 760
kill "$app"; wait "$app" || true; app=""
echo "readme-pictures: docs/window.png (${fw}x$fh) and docs/overlay.png at the default size ${fullW}x$fullH"
