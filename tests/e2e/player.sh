#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# player.sh VEKFINDER VEKFIND E2EKIT ARTIFACTS
#
# The built program on a real X desktop (run inside with-xvfb.sh on a
# 1920x1080 screen with openbox), driven through the X server only: mouse
# clicks at the controls' places and keys for the message boxes, as a player
# would. It walks a player's road twice, plainly and with "-d", each time in
# a fresh working directory, and checks the files the player keeps against
# vekfind run on the same desktop pictures.
#
# Where the controls are: e2ekit builds the same window in this X session and
# prints each control's centre relative to the client window; adding the
# client's place on the screen (xwininfo) gives the click point. Every click is
# followed by a wait for its visible effect (a mode change, a message box, a
# new file, marks in the preview), so a click that lands elsewhere fails the
# test at that step instead of passing by accident.
#
# What lies under the tool's own window: the window is compact while the
# desktop is grabbed, so the grab shows it in its compact frame rectangle R.
# The expected results are vekfind's on the desktop picture with R painted
# black (black matches no footprint and gives no difference), and the grabbed
# images must equal the picture everywhere outside R.
set -uo pipefail
# shellcheck source=../support/shellkit.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/shellkit.sh"

vekfinder=$1
vekfind=$2
kit=$3
artifacts=$4

work=$(mktemp -d)
mkdir -p "$artifacts"
rm -f "$artifacts"/*.png "$artifacts"/*.log
app=""
step="start"
mode=""

trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL [$mode: $step] $*" >&2
  "$kit" grab "$artifacts/failure-desktop.png" >/dev/null 2>&1 || true
  [ -n "$mode" ] && [ -d "$work/$mode" ] && cp -r "$work/$mode" "$artifacts/failure-$mode-files" 2>/dev/null
  echo "a screenshot of the desktop and the working files are in $artifacts" >&2
  exit 1
}

note() { step=$1; echo "-- $mode: $1"; }

# ---- the window, as X sees it ----

# in_mode compact|full [ABOVE]: the window is in that mode at savedPos.
in_mode() {
  read_frame || return 1
  [ "$fx" -eq "$posX" ] && [ "$fy" -eq "$posY" ] || return 1
  [ "$above" -eq "${2:-0}" ] || return 1
  if [ "$1" = compact ]; then
    [ "$cw" -eq "$compactW" ] && [ "$ch" -eq "$compactH" ]
  else
    [ "$cw" -eq "$fullW" ] && [ "$ch" -eq "$fullH" ]
  fi
}

expect_mode() {
  wait_until 30 in_mode "$@" || {
    read_frame
    fail "expected the $1 window at $posX,$posY (on top: ${2:-0}, full size ${fullW}x$fullH); X shows" \
      "client ${cw:-?}x${ch:-?}, frame at ${fx:-?},${fy:-?}, on top: ${above:-?}"
  }
}

# ---- message boxes ----

# close_box help|nobg KEY: the box appears, shows that text (told by its size:
# a reference box with the same text has it), and KEY closes it.
close_box() {
  local box size
  wait_until 30 message_box >/dev/null || fail "no message box appeared"
  box=$(message_box)
  size=$(xwininfo -id "$box" | sed -n 's/^ *\(Width\|Height\): *\([0-9]*\).*/\2/p' | tr '\n' ' ')
  [ "${size% }" = "$(cat "$work/box-$1")" ] \
    || fail "the message box is ${size% } (width height), the box with the $1 text is $(cat "$work/box-$1")"
  xdotool windowactivate --sync "$box" 2>/dev/null || fail "cannot focus the message box"
  xdotool key --clearmodifiers "$2"
  wait_until 30 bash -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable" \
    || fail "the message box did not close on $2"
}

# ---- images and files ----

# preview_red: how many reddish pixels the preview shows; what was looked at
# (or why nothing could be) is kept in $work/preview-seen for a failure.
preview_red() {
  local x y w h red seen="$work/preview-seen"
  read_frame || { echo "no main window" >"$seen"; return 1; }
  read -r x y w h <<<"$(place preview-rect)"
  [ -n "$h" ] || { echo "no place known for the preview in a ${cw}x$ch window" >"$seen"; return 1; }
  "$kit" grab "$work/preview.png" $((cx + x)) $((cy + y)) "$w" "$h" >/dev/null 2>"$seen" || return 1
  red=$("$kit" reddish "$work/preview.png") || { echo "cannot count the preview's red" >"$seen"; return 1; }
  echo "the preview at $((cx + x)),$((cy + y)) ${w}x$h (client ${cw}x$ch at $cx,$cy) has $red reddish pixels" >"$seen"
  echo "$red"
}

# preview_is zoomed|centred ARGS...: the preview shows the map as e2ekit's
# check of that name says (what it saw goes to $work/preview-seen).
preview_is() {
  local x y w h seen="$work/preview-seen"
  read_frame || { echo "no main window" >"$seen"; return 1; }
  read -r x y w h <<<"$(place preview-rect)"
  "$kit" grab "$work/preview.png" $((cx + x)) $((cy + y)) "$w" "$h" >/dev/null 2>"$seen" || return 1
  "$kit" "$1" "$work/preview.png" "${@:2}" >"$seen" 2>&1
}

preview_same() {
  local x y w h
  read_frame && read -r x y w h <<<"$(place preview-rect)" \
    && "$kit" grab "$work/preview.png" $((cx + x)) $((cy + y)) "$w" "$h" >/dev/null \
    && "$kit" compare "$1" "$work/preview.png" >"$work/preview-seen" 2>&1
}

# The marks drawn by a find show up in the preview.
marks_shown() { [ "$(preview_red)" -ge $((redBefore + 200)) ]; }

marks_gone() { [ "$(preview_red)" -lt $((redBefore + 200)) ]; }

window_shot() {
  read_frame && "$kit" grab "$artifacts/$mode-$1.png" "$fx" "$fy" "$fw" "$fh" >/dev/null \
    || fail "cannot save the window's screenshot"
}

same_outside_window() {
  local out
  out=$("$kit" compare "$1" "$2" "${R[@]}") || fail "$1 is not $(basename "$2") outside the window: $out"
}

same_lines() {
  diff -u "$2" "$1" >"$work/diff.txt" || fail "$1 differs from $3:
$(cat "$work/diff.txt")"
}

set_desktop() {
  feh --bg-fill --no-fehbg "$1" || fail "feh cannot show $1"
  # The root window must really show it, around whatever window is open.
  local skip=(0 0 0 0) out
  read_frame 2>/dev/null && skip=("$fx" "$fy" "$fw" "$fh")
  wait_until 30 bash -c "'$kit' grab '$work/root.png' && '$kit' compare '$1' '$work/root.png' ${skip[*]} >/dev/null" \
    || { out=$("$kit" compare "$1" "$work/root.png" "${skip[@]}"); fail "the desktop does not show $1: $out"; }
}

# ini_value KEY: the value in config.cfg's user settings.
ini_value() { sed -n "/^\[USER-SETTINGS\]/,/^\[/s/^$1=//p" config.cfg; }

# ---- the fixtures ----

mode=setup
"$kit" maps "$work" || fail "cannot make the maps"
"$kit" boxsize help >"$work/box-help" && "$kit" boxsize nobg >"$work/box-nobg" \
  || fail "cannot measure the reference message boxes"
for m in plain debug; do
  debug=()
  [ $m = debug ] && debug=(-d)
  "$kit" layout "${debug[@]}" opened 1040x600 >"$work/layout-$m" || fail "cannot lay out the window"
done
for m in plain debug; do
  # A preview measured before its layout was carried out would make every
  # later look at the marks see nothing.
  while read -r _ _ _ _ w h; do
    [ "$w" -ge 200 ] && [ "$h" -ge 200 ] || fail "the $m layout has a preview of ${w}x$h"
  done < <(grep " preview-rect " "$work/layout-$m")
done
set_desktop "$work/map.png"

# ---- the player's road ----

play() {
  mode=$1
  local dir="$work/$mode" args=() x y w h vx vy findX findY
  [ "$mode" = debug ] && args=(-d)
  layout="$work/layout-$mode"
  mkdir "$dir" && cd "$dir" || fail "no working directory"
  set_desktop "$work/map.png"

  note "start"
  "$vekfinder" "${args[@]}" >"$artifacts/$mode-vekfinder.log" 2>&1 &
  app=$!
  posX=20; posY=100
  # The default 660 x 560, widened to what the top row needs in this font.
  read -r fullW fullH <<<"$(sed -n 's/^opened //p' "$layout")"
  read -r compactW compactH <<<"$(compact_size)"
  expect_mode compact

  note "move the compact window onto the lake"
  # Dragged by its title bar; the window manager starts a move only after
  # the pointer has travelled a little with the button down. Near the left:
  # with the title font Noto Sans, a press at the narrow frame's middle
  # starts no move in openbox.
  xdotool mousemove --sync $((fx + 30)) $((fy + 8)) mousedown 1 sleep 0.2 \
    mousemove --sync $((fx + 50)) $((fy + 20)) sleep 0.1 \
    mousemove --sync $((fx + 90)) $((fy + 58)) sleep 0.2 mouseup 1
  "$kit" released || fail "the window manager still holds the pointer after the drag"
  posX=$((fx + 60)); posY=$((fy + 50))
  expect_mode compact
  R=("$fx" "$fy" "$fw" "$fh")
  "$kit" cover "$work/map.png" "$work/map-seen.png" "${R[@]}" || fail "cannot cover the window"
  "$kit" cover "$work/sites.png" "$work/sites-seen.png" "${R[@]}" || fail "cannot cover the window"

  note "Take Screen"
  click take  # the first click after the drag, as a hand gives it
  expect_mode full
  [ ! -e results.dat ] || fail "Take Screen wrote results.dat"
  redBefore=$(preview_red) || fail "cannot look at the preview"
  echo "   reddish pixels in the preview before the find: $redBefore"

  if [ "$mode" = debug ]; then
    note "Save Screen"
    click savescreen
    wait_until 30 test -s screen.png || fail "screen.png was not written"
    no_box
    same_outside_window screen.png "$work/map.png"
  fi

  note "Find Objects on Pixel-Finder"
  click find
  wait_until 40 marks_shown || fail "no marks appeared in the preview: $(cat "$work/preview-seen")"
  no_box
  window_shot pixel-find
  "$vekfind" "$work/map-seen.png" >"$work/expected-pixel" || fail "vekfind failed on the map"
  [ "$(wc -l <"$work/expected-pixel")" -ge 10 ] || fail "the map shows too few items to mean anything"
  same_lines results.dat "$work/expected-pixel" "vekfind on the map"
  if [ "$mode" = debug ]; then
    "$vekfind" screen.png >"$work/expected-screen" || fail "vekfind failed on screen.png"
    same_lines results.dat "$work/expected-screen" "vekfind on screen.png"
  fi

  note "zoom the preview with the wheel"
  read_frame
  read -r x y w h <<<"$(place preview-rect)"
  "$kit" grab "$work/fitted.png" $((cx + x)) $((cy + y)) "$w" "$h" >/dev/null || fail "cannot grab the preview"
  read -r vx vy <<<"$("$kit" bare "$w" "$h" "$work/map.png" results.dat)" || fail "no bare spot in the preview"
  xdotool mousemove --sync $((cx + x + vx)) $((cy + y + vy)) || fail "cannot move the pointer to the preview"
  sleep 0.15
  xdotool click --repeat 8 --delay 60 4  # the wheel turned away from the player
  wait_until 30 preview_is zoomed "$work/map.png" "$vx" "$vy" 8 \
    || fail "the preview does not show the map zoomed in around the pointer: $(cat "$work/preview-seen")"
  echo "   $(cat "$work/preview-seen")"

  # The focus is still on Find Objects: the preview's keys work window-wide.
  note "press 0, without clicking the preview, back to the whole picture"
  xdotool key --clearmodifiers 0
  wait_until 30 preview_same "$work/fitted.png" \
    || fail "0 did not bring the preview back to the fitted view: $(cat "$work/preview-seen")"

  note "double-click back to the whole picture"
  xdotool click --repeat 8 --delay 60 4
  wait_until 30 preview_is zoomed "$work/map.png" "$vx" "$vy" 8 \
    || fail "the preview does not zoom in again: $(cat "$work/preview-seen")"
  xdotool click --repeat 2 --delay 80 1
  wait_until 30 preview_same "$work/fitted.png" \
    || fail "the preview is not back at the fitted view: $(cat "$work/preview-seen")"

  note "click a find in the list"
  click find-row1
  read -r findX findY <<<"$(sed -n '2s/.* \([0-9]*\) \([0-9]*\)$/\1 \2/p' results.dat)"
  wait_until 30 preview_is centred "$work/map.png" "$findX" "$findY" 2 \
    || fail "the preview does not show the second find in its middle: $(cat "$work/preview-seen")"
  echo "   $(cat "$work/preview-seen")"

  note "switch to Building-Site-Finder"
  click tab-site
  close_box help Return
  [ ! -e background.png ] || fail "background.png appeared"

  note "Find Objects without a background"
  click find
  close_box nobg Escape
  wait_until 30 marks_gone || fail "the preview still shows the marks of the last find: $(cat "$work/preview-seen")"
  [ -e results.dat ] && [ ! -s results.dat ] || fail "results.dat is not there and empty"

  note "Save as BG"
  click savebg
  wait_until 30 test -s background.png || fail "background.png was not written"
  no_box
  same_outside_window background.png "$work/map.png"

  note "a building site appears on the map"
  set_desktop "$work/sites.png"

  note "Take Screen again"
  read_frame
  # The compact spell lasts the grab, a few tenths of a second, shorter than a
  # poll can be sure to see on a busy machine: the server's own reports of the
  # window's sizes, queued from before the click, show it.
  xev -id "$win" -event structure -event property >"$work/sizes" 2>&1 &
  watcher=$!
  # Listening once a property change of our own comes back.
  wait_until 15 bash -c "xprop -id $win -f _VEK_WATCHED 8s -set _VEK_WATCHED 1 && grep -q PropertyNotify '$work/sizes'" \
    || fail "xev does not watch the window"
  click take
  wait_until 30 grep -q "width $compactW, height $compactH," "$work/sizes" || {
    kill "$watcher"
    fail "the window did not go compact for the grab: $(grep -o 'width [0-9]*, height [0-9]*' "$work/sizes" | tr '\n' ' ')"
  }
  kill "$watcher"
  wait "$watcher" 2>/dev/null
  expect_mode full
  if [ "$mode" = debug ]; then
    local before
    before=$(stat -c %.9Y screen.png)
    click tab-pixel  # Save Screen sits on the Pixel-Finder page
    no_box
    click savescreen
    wait_until 30 bash -c "[ \"\$(stat -c %.9Y screen.png)\" != '$before' ]" || fail "screen.png was not rewritten"
    no_box
    same_outside_window screen.png "$work/sites.png"
    click tab-site
    no_box  # the background is in memory: no help this time
  fi

  note "Find Objects on Building-Site-Finder"
  click find
  wait_until 40 marks_shown || fail "no marks appeared in the preview: $(cat "$work/preview-seen")"
  no_box
  window_shot site-find
  "$vekfind" --method site --background "$work/map-seen.png" "$work/sites-seen.png" >"$work/expected-site" \
    || fail "vekfind failed on the maps"
  [ "$(wc -l <"$work/expected-site")" -ge 5 ] || fail "the map shows too few building sites to mean anything"
  same_lines results.dat "$work/expected-site" "vekfind on the maps"
  if [ "$mode" = debug ]; then
    [ -s div.png ] || fail "div.png was not written"
    "$vekfind" --method site --background background.png --diff "$work/div.png" screen.png >"$work/expected-screen" \
      || fail "vekfind failed on screen.png"
    same_lines results.dat "$work/expected-screen" "vekfind on screen.png and background.png"
    "$kit" compare div.png "$work/div.png" >"$work/diff.txt" || fail "div.png is not vekfind's: $(cat "$work/diff.txt")"
  fi

  note "resize the full window"
  read_frame
  xdotool windowsize "$win" 1040 600
  fullW=1040; fullH=600
  expect_mode full

  note "<<"
  click compact
  expect_mode compact

  note "Take Screen from the compact window"
  click take
  expect_mode full

  note "onTop"
  click ontop
  expect_mode full 1

  note "close the window"
  xdotool windowactivate --sync "$win" 2>/dev/null
  xdotool key --clearmodifiers alt+F4
  wait_until 30 app_ended || fail "the program did not end when its window closed"
  wait "$app"
  local status=$?
  app=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"

  note "what the player keeps"
  [ "$(ini_value pos_x)" = "$posX" ] && [ "$(ini_value pos_y)" = "$posY" ] \
    && [ "$(ini_value width)" = 1040 ] && [ "$(ini_value height)" = 600 ] && [ "$(ini_value ontop)" = true ] \
    || fail "config.cfg does not hold position $posX,$posY, size 1040x600 and on top:
$(cat config.cfg)"
  if [ "$mode" = debug ]; then
    [ -e screen.png ] && [ -e div.png ] || fail "the debug run left no screen.png or div.png"
  else
    [ ! -e screen.png ] && [ ! -e div.png ] || fail "the plain run wrote screen.png or div.png"
  fi
  local kept=(*)
  echo "-- $mode: passed (${kept[*]})"
  cd "$work" || fail "cannot go back to $work"
}

play plain
play debug
echo "e2e: both runs passed; window screenshots in $artifacts"
