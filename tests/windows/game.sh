#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# game.sh VEKFINDER_EXE STANDIN_EXE VEKFIND E2EKIT WORK: the key from the
# game and the circles over it, for the Windows build under wine on a private
# 1920x1080 Xvfb with openbox. The game is standin.exe, a Windows program
# showing e2ekit's map over the whole screen; VekFinder stands compact on the
# map's lake, where it hides no item. Two cases, each in a folder of its own:
#
#   key-plain    Ctrl+Alt+F pressed while the game has the focus (xdotool,
#                into the wine window) runs the find: results.dat holds the
#                Linux vekfind's lines on the desktop as X showed it, each
#                ending in CR LF, and no marks show over the game
#   key-overlay  the same with "Show on desktop": the X screen then shows the
#                game with each find circled and nothing else changed, and a
#                click on a circle's pixel reaches the game below
#   find-start   a second start in the folder with --find instead of the key
#                (one VekFinder per folder, over the local socket): it ends
#                with 0 and the first one finds, with the same checks
#
# Runs itself inside tests/support/with-xvfb.sh and with-wine.sh. Wine sees
# only keys sent to its own windows, so the key is pressed in a Windows
# window, never in an X program's.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -eq 5 ] || { echo "usage: game.sh VEKFINDER_EXE STANDIN_EXE VEKFIND E2EKIT WORK" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  VEK_XVFB_SCREEN=1920x1080x24 exec "$here/../support/with-xvfb.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
if [ -z "${WINEPREFIX:-}" ]; then
  exec "$here/../support/with-wine.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
vekfinder=$(realpath "$1")
standin=$(realpath "$2")
vekfind=$(realpath "$3")
kit=$(realpath "$4")
work=$5
app=""
game=""
mode=setup
# shellcheck source=../support/shellkit.sh
. "$here/../support/shellkit.sh"

fail() {
  echo "FAIL [$mode] $*" >&2
  "$kit" grab "$work/failure-desktop.png" >/dev/null 2>&1
  xwininfo -root -tree >"$work/failure-windows.txt" 2>&1
  echo "the desktop, its windows and the case's files are in $work" >&2
  exit 1
}
stop() {
  local pid
  for pid in $app $game; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  app="" game=""
}
trap stop EXIT
trap 'exit 130' INT TERM

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
"$kit" maps "$work" || fail "e2ekit cannot make the maps"

gameWin=""
vekWin=""
# The game's lines end in CR LF, as Windows ends a text stream's.
game_said() { tr -d '\r' 2>/dev/null <"$work/$mode/game.log" | grep -qx "$1"; }
game_shown() { game_said shown && gameWin=$(xdotool search --onlyvisible --name '^VEK stand-in$'); }
vek_shown() { vekWin=$(xdotool search --onlyvisible --name "^${title}\$" | head -1) && [ -n "$vekWin" ]; }
game_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$gameWin" ]; }
# The X window that is neither the game nor VekFinder's main window: the marks.
marks_window() {
  local w
  for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
    [ "$w" = "$gameWin" ] || [ "$w" = "$vekWin" ] && continue
    xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q '= ' || continue
    echo "$w"
  done
}
results_in() {
  [ -s results.dat ] && tr -d '\r' <results.dat | cmp -s - "$work/$mode/expected"
}
circled() {
  "$kit" grab "$work/$mode/marked.png" >/dev/null \
    && point=$("$kit" ringed "$work/$mode/marked.png" "$work/$mode/before.png" "$work/$mode/results-lf" "${R[@]}")
}
pressed_at() { game_said "press $1 $2"; }

play() {
  mode=$1
  mkdir "$work/$mode" && cd "$work/$mode" || fail "no folder"
  {
    echo "[USER-SETTINGS]"
    echo "pos_x=20"
    echo "pos_y=100"
    [ "$mode" = key-overlay ] && echo "overlay=true"
  } >config.cfg
  wine "$standin" "Z:$work/map.png" >game.log 2>&1 </dev/null &
  game=$!
  wait_until 30 game_shown || fail "the game shows no window: $(cat game.log)"
  wine "$vekfinder" >vekfinder.log 2>&1 </dev/null &
  app=$!
  wait_until 30 vek_shown || fail "VekFinder shows no window: $(cat vekfinder.log)"
  read_frame >/dev/null 2>&1 || wait_until 30 read_frame || fail "VekFinder's window has no frame"
  R=("$fx" "$fy" "$fw" "$fh")
  xdotool windowactivate --sync "$gameWin" 2>/dev/null
  wait_until 30 game_active || fail "the game does not get the focus (active: $(xdotool getactivewindow))"
  "$kit" grab before.png >/dev/null || fail "cannot grab the desktop"
  "$vekfind" before.png >expected || fail "vekfind failed on the desktop"
  [ "$(wc -l <expected)" -ge 10 ] || fail "the desktop shows too few items to mean anything"
  "$kit" cover before.png covered.png "${R[@]}" && "$vekfind" covered.png | cmp -s - expected \
    || fail "VekFinder's window at ${R[*]} hides an item"

  if [ "$mode" = find-start ]; then
    timeout 60 wine "$vekfinder" --find >second.log 2>&1 </dev/null
    local rc=$?
    [ "$rc" -eq 0 ] || fail "the second start with --find ended with $rc: $(cat second.log)"
    kill -0 "$app" 2>/dev/null || fail "the first VekFinder ended"
  else
    xdotool key --window "$gameWin" ctrl+alt+f 2>/dev/null || xdotool key ctrl+alt+f || fail "xdotool cannot press the key"
  fi
  wait_until 40 results_in || fail "results.dat is not vekfind's lines on the desktop: $(diff <(tr -d '\r' <results.dat 2>&1) expected)"
  sed 's/$/\r/' expected | cmp -s - results.dat || fail "results.dat's lines do not end in CR LF"
  tr -d '\r' <results.dat >results-lf
  if [ "$mode" != key-overlay ]; then
    [ -z "$(marks_window)" ] || fail "marks stand over the desktop without \"Show on desktop\""
  else
    wait_until 30 circled || fail "the desktop does not show the game with each find circled:
$("$kit" ringed marked.png before.png results-lf "${R[@]}")"
    [ -n "$(marks_window)" ] || fail "the circles show in no window of their own"
    read -r x y <<<"$point"
    xdotool mousemove "$x" "$y" click 1 || fail "cannot click at $x,$y"
    wait_until 10 pressed_at "$x" "$y" || fail "a click on a circle at $x,$y did not reach the game: $(cat game.log)"
  fi
  stop
  echo "$mode: passed"
}

play key-plain
play key-overlay
play find-start
