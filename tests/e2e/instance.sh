#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# instance.sh VEKFINDER VEKFIND E2EKIT ARTIFACTS
#
# One VekFinder per folder, on a real X desktop (run inside with-xvfb.sh on a
# 1920x1080 screen with openbox, without a session bus): the script starts a
# game (feh showing the map full screen, with the focus) and the program,
# and makes later starts of it as a player, a launcher or a key would. Each
# case runs in a fresh working folder:
#
#   hand-over     a second start in the folder ends with 0 and the first's
#                 window comes forward; another folder gets a window of its own
#   at-once-N     two starts at the same moment leave one running
#   killed        a VekFinder killed outright, its socket left behind, does
#                 not block the next start
#   find-plain    --find with the game in front: vekfind's results, and the
#                 full window in front with the finds
#   find-overlay  the same with "Show on desktop": the circles over the game,
#                 the window compact where it was, the game keeps the focus
#   key-plain     the key (Ctrl+Alt+F) pressed in the game instead of --find,
#   key-overlay   with the same results and checks
#   key-kept      the key, with the window a player keeps on top at a place and
#                 size of their own: the full window comes forward there
#   key-held      another program holds the key before VekFinder starts: one
#                 message says so, and --find still works; with Alt+F9 as the
#                 key instead (key-held-alt-f9) no message comes, Alt+F9 finds
#   burst         a hundred --take-screen at once against a running one, then
#                 a --find that loses no line, and a --find while a message
#                 box waits for the player
#
# The expected results are vekfind's on the map with the compact window's
# frame painted black, as in player.sh. The window sits on the lake, where it
# hides no item, so they hold whether the grab shows the window or, behind
# the full-screen game, does not.
set -uo pipefail
# shellcheck source=../support/shellkit.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/shellkit.sh"

vekfinder=$1
vekfind=$2
kit=$3
artifacts=$4

work=$(mktemp -d)
mkdir -p "$artifacts"
rm -rf "$artifacts"/*.png "$artifacts"/*.log "$artifacts"/failure-*
app=""
mode="setup"
step="start"
started=()  # the VekFinders started in the background, ended with the script
game=""
holder=""  # the other program that holds the key
posX=20 posY=100  # where the window first stands, in a folder without settings
onTop=0           # whether the full window is kept on top
findKey=ctrl+alt+f

finish() {
  local p
  for p in "${started[@]}"; do
    kill "$p" 2>/dev/null
  done
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  wait 2>/dev/null
  cleanup
}
trap finish EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL [$mode: $step] $*" >&2
  "$kit" grab "$artifacts/failure-desktop.png" >/dev/null 2>&1 || true
  [ -d "$work/$mode" ] && cp -r "$work/$mode" "$artifacts/failure-$mode-files" 2>/dev/null
  echo "a screenshot of the desktop, the working files and the programs' output are in $artifacts" >&2
  exit 1
}

note() { step=$1; echo "-- $mode: $1"; }

# text NAME: the message of that name in the program's texts.h, the one
# string of its function's return line (English: the programs run untranslated).
text() {
  awk -v name="$1" '$0 ~ "QString " name "\\(\\)" { inside = 1 }
    inside && /"\);$/ { sub(/^[^"]*("Texts", *)?"/, ""); sub(/"\);$/, ""); print; exit }' \
    "$(dirname "${BASH_SOURCE[0]}")/../../src/app/texts.h"
}
whileTaking=$(text requestWhileTaking)
whileDialog=$(text requestWhileDialog)
noBackground=$(text noBackgroundToFind)
[ -n "$whileTaking" ] && [ -n "$whileDialog" ] && [ -n "$noBackground" ] || fail "cannot read the messages in texts.h"

# A later start is done long before the 20 s it waits for an answer: one that
# waited that long found the running VekFinder silent.
handOverSeconds=15

# ---- the programs ----

# begin NAME: a case in a fresh working folder of that name.
begin() {
  mode=$1
  step="start"
  mkdir "$work/$mode" && cd "$work/$mode" || fail "no working folder"
  echo "== $mode"
}

# run_vekfinder: a VekFinder in the background in the current folder; sets pid.
runs=0
run_vekfinder() {
  runs=$((runs + 1))
  "$vekfinder" >"$artifacts/$mode-$runs.log" 2>&1 &
  pid=$!
  started+=("$pid")
}

# ask [ARGS...]: a later start in the current folder, waited for; sets rc and
# said (what it printed).
ask() {
  timeout "$handOverSeconds" "$vekfinder" "$@" >"$work/said" 2>&1
  rc=$?
  said=$(cat "$work/said")
  [ "$rc" -ne 124 ] || fail "vekfinder $* did not end within $handOverSeconds s: $(told)"
}

# The program's own lines in what the start said.
told() { grep '^vekfinder: ' <<<"$said"; }

# says LINE: the start printed that line, and no other of its own.
says() { [ "$(told)" = "vekfinder: $1" ]; }

# The VekFinder processes working in the current folder, sorted.
vekfinders_here() {
  local p here
  here=$(pwd -P)
  for p in $(pgrep -x vekfinder); do
    [ "$(readlink "/proc/$p/cwd" 2>/dev/null)" = "$here" ] && echo "$p"
  done | sort -n | xargs
}

# end_vekfinders: ends every VekFinder started so far; they are gone, windows
# and all, when it returns.
end_vekfinders() {
  local p
  for p in "${started[@]}"; do
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  started=()
  app=""
  wait_until 30 no_main_window || fail "a VekFinder window is still there after its program ended"
}

# ---- windows, as X sees them ----

main_windows() { xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null; }

no_main_window() { ! main_windows >/dev/null; }

window_pid() { xprop -id "$1" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p'; }

# The pids behind the visible main windows, sorted.
window_pids() {
  local w
  for w in $(main_windows); do window_pid "$w"; done | sort -n | xargs
}

# only_window PID: prints the one visible main window when it is PID's.
only_window() {
  local ids
  ids=$(main_windows) && [ "$(wc -l <<<"$ids")" -eq 1 ] && [ "$(window_pid "$ids")" = "$1" ] || return 1
  echo "$ids"
}

# shows PID: PID shows the one main window, then in shown.
shows() { shown=$(only_window "$1"); }

active_window() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# *\(0x[0-9a-f]*\).*/\1/p'; }

# is_active ID: ID (decimal or 0x hex) has the focus.
is_active() {
  local a
  a=$(active_window)
  [ -n "$a" ] && [ $((a)) -eq $(($1)) ]
}

# The managed window above all others.
top_window() { xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*[#,] *\(0x[0-9a-f]*\)$/\1/p'; }

# in_front ID: ID stands above every other managed window.
in_front() {
  local top
  top=$(top_window)
  [ -n "$top" ] && [ $((top)) -eq $(($1)) ]
}

# forward ID: ID has the focus and stands in front.
forward() { is_active "$1" && in_front "$1"; }

# in_mode compact|full: the one main window is in that mode at posX,posY;
# the full one on top when onTop is 1, the compact one never.
in_mode() {
  read_frame && [ "$fx" -eq "$posX" ] && [ "$fy" -eq "$posY" ] || return 1
  if [ "$1" = compact ]; then
    [ "$above" -eq 0 ] && [ "$cw" -eq "$compactW" ] && [ "$ch" -eq "$compactH" ]
  else
    [ "$above" -eq "$onTop" ] && [ "$cw" -eq "$fullW" ] && [ "$ch" -eq "$fullH" ]
  fi
}

expect_mode() {
  wait_until 30 in_mode "$1" || {
    read_frame
    fail "expected the $1 window at $posX,$posY; X shows client ${cw:-?}x${ch:-?}, frame at ${fx:-?},${fy:-?}," \
      "on top: ${above:-?}"
  }
}

full_in_front() { in_mode full && forward "$win"; }

# What X shows of the windows, for a failure.
seen() {
  read_frame
  echo "the main window $(printf 0x%x "${win:-0}"), client ${cw:-?}x${ch:-?} (full ${fullW}x$fullH) in a frame at" \
    "${fx:-?},${fy:-?} (placed at $posX,$posY), on top: ${above:-?} (wanted in full: $onTop);" \
    "active $(active_window), in front $(top_window)"
}

game_shown() { gameWin=$(xdotool search --onlyvisible --name "^VEK game\$" 2>/dev/null); }

# game_in_front: the game has the focus and stands above everything.
game_in_front() {
  xdotool windowactivate --sync "$gameWin" 2>/dev/null
  wait_until 30 forward "$gameWin" || fail "the game did not come in front (active: $(active_window))"
}

box_open() { box=$(message_box); }

box_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# close_box: Return closes the open message box.
close_box() {
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key --clearmodifiers Return
  wait_until 30 box_gone "$box" || fail "the message box did not close on Return"
}

# box_is help|nobg|keytaken: the message box shows that text (told by its size: a
# reference box with the same text has it).
box_is() {
  local size
  size=$(xwininfo -id "$box" | sed -n 's/^ *\(Width\|Height\): *\([0-9]*\).*/\2/p' | tr '\n' ' ')
  [ "${size% }" = "$(cat "$work/box-$1")" ] \
    || fail "the message box is ${size% } (width height), the box with the $1 text is $(cat "$work/box-$1")"
}

# The override-redirect windows the program shows: the marks over the desktop.
mark_windows() {
  local w info
  for w in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    info=$(xwininfo -id "$w" 2>/dev/null) || continue
    grep -q "Map State: IsViewable" <<<"$info" && grep -q "Override Redirect State: yes" <<<"$info" \
      && [ "$(window_pid "$w")" = "$app" ] && echo "$w"
  done
  return 0
}

marks_shown() { marks=$(mark_windows) && [ -n "$marks" ]; }

# The desktop shows the game with each find circled; a point on the first
# circle goes to point.
circled() {
  "$kit" grab "$work/marked.png" >/dev/null \
    && point=$("$kit" ringed "$work/marked.png" "$work/map.png" results.dat "${R[@]}")
}

# ---- results ----

# start_compact: the case's VekFinder, compact at its first place, and R, its
# frame; the results vekfind finds with R painted black go to
# $work/expected-$mode.
start_compact() {
  run_vekfinder
  app=$pid
  expect_mode compact
  R=("$fx" "$fy" "$fw" "$fh")
  "$kit" cover "$work/map.png" "$work/seen-$mode.png" "${R[@]}" || fail "cannot cover the window"
  "$vekfind" "$work/seen-$mode.png" >"$work/expected-$mode" || fail "vekfind failed on the map"
  [ "$(wc -l <"$work/expected-$mode")" -ge 10 ] || fail "the map shows too few items to mean anything"
  cmp -s "$work/expected-$mode" "$work/expected-map" || fail "the compact window at ${R[*]} hides an item"
}

results_as_expected() { cmp -s results.dat "$work/expected-$mode"; }

wait_results() {
  wait_until 40 results_as_expected || {
    diff -u "$work/expected-$mode" results.dat >"$work/diff.txt" 2>&1
    fail "results.dat is not vekfind's on the same desktop:
$(cat "$work/diff.txt")"
  }
}

# ---- the cases ----

hand_over() {
  begin hand-over
  local first firstWin second
  note "the first start"
  run_vekfinder
  first=$pid
  wait_until 30 shows "$first" || fail "the first VekFinder shows no window"
  firstWin=$shown
  game_in_front

  note "a second start in the folder"
  ask
  [ "$rc" -eq 0 ] || fail "the second start ended with $rc: $(told)"
  wait_until 30 forward "$firstWin" \
    || fail "the first VekFinder's window $firstWin did not come forward: $(seen)"
  only_window "$first" >/dev/null || fail "the windows are not just the first's: $(window_pids)"
  [ "$(vekfinders_here)" = "$first" ] || fail "VekFinders running in the folder: $(vekfinders_here)"

  note "a start in another folder"
  mkdir "$work/hand-over/other" && cd "$work/hand-over/other" || fail "no second folder"
  run_vekfinder
  second=$pid
  players="$(printf '%s\n' "$first" "$second" | sort -n | xargs)"
  wait_until 30 two_players || fail "two folders show the windows of $(window_pids), not of $players"
  [ "$(vekfinders_here)" = "$second" ] || fail "VekFinders running in the other folder: $(vekfinders_here)"
  end_vekfinders
}
two_players() { [ "$(window_pids)" = "$players" ]; }

at_once() {
  begin "at-once-$1"
  local running ended status
  note "two starts at once"
  run_vekfinder
  one=$pid
  run_vekfinder
  two=$pid
  wait_until 30 one_ended || fail "both are still running"
  if kill -0 "$one" 2>/dev/null; then running=$one ended=$two; else running=$two ended=$one; fi
  wait "$ended"
  status=$?
  [ "$status" -eq 0 ] || fail "one ended with $status: $(grep -h '^vekfinder: ' "$artifacts/$mode"-*.log)"
  wait_until 30 only_window "$running" >/dev/null || fail "the windows are not the running one's: $(window_pids)"
  [ "$(vekfinders_here)" = "$running" ] || fail "VekFinders running in the folder: $(vekfinders_here)"
  end_vekfinders
}
one_ended() { ! kill -0 "$one" 2>/dev/null || ! kill -0 "$two" 2>/dev/null; }

killed() {
  begin killed
  local first next
  note "the first start, killed"
  run_vekfinder
  first=$pid
  wait_until 30 shows "$first" || fail "the first VekFinder shows no window"
  kill -KILL "$first"
  wait "$first" 2>/dev/null
  [ -n "$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'vekfinder-*')" ] \
    || fail "the killed VekFinder left no socket behind"

  note "the next start"
  run_vekfinder
  next=$pid
  wait_until 30 shows "$next" || fail "the next start shows no window of its own: $(window_pids)"
  kill -0 "$next" 2>/dev/null || fail "the next start ended"

  note "it is the folder's VekFinder now"
  game_in_front
  ask
  [ "$rc" -eq 0 ] || fail "a start after it ended with $rc: $(told)"
  wait_until 30 forward "$shown" || fail "its window $shown did not come forward: $(seen)"
  end_vekfinders
}

# find_ready NAME plain|overlay [SETTING...]: a case of that name whose
# VekFinder, with the settings in config.cfg ("Show on desktop" too for
# overlay), stands compact; the game in front.
find_ready() {
  local settings=("${@:3}")
  begin "$1"
  [ "$2" = overlay ] && settings+=(overlay=true)
  [ "${#settings[@]}" -eq 0 ] || printf '%s\n' "[USER-SETTINGS]" "${settings[@]}" >config.cfg
  start_compact
  game_in_front
}

# ask_find find|key: a find asked for by a later start with --find, or by the
# key pressed in the game.
ask_find() {
  if [ "$1" = key ]; then
    note "$findKey in the game"
    xdotool key "$findKey" || fail "xdotool cannot press $findKey"
    return
  fi
  note "--find"
  ask --find
  [ "$rc" -eq 0 ] || fail "--find ended with $rc: $(told)"
}

# pointer_at X Y: the pointer stands at X,Y.
pointer_at() { [ "$(xdotool getmouselocation | cut -d' ' -f1,2)" = "x:$1 y:$2" ]; }

# finds_shown plain|overlay: vekfind's results, and the finds in the full
# window in front, or circled over the game that keeps the focus, the window
# compact where it was.
finds_shown() {
  local x y pointed
  wait_results
  if [ "$1" = plain ]; then
    note "the finds in the full window"
    wait_until 30 full_in_front || fail "the full window did not come forward: $(seen)"
    [ -z "$(mark_windows)" ] || fail "marks stand over the desktop without \"Show on desktop\""
    return
  fi

  note "the finds over the game"
  wait_until 30 marks_shown || fail "no marks over the desktop"
  [ "$(wc -l <<<"$marks")" -eq 1 ] || fail "marks in $(wc -l <<<"$marks") windows on one screen"
  xwininfo -id "$marks" | grep -q -- "-geometry 1920x1080+0+0" \
    || fail "the marks' window does not span the screen: $(xwininfo -id "$marks" | grep geometry)"
  wait_until 30 circled || fail "the desktop does not show the game with each find circled:
$("$kit" ringed "$work/marked.png" "$work/map.png" results.dat "${R[@]}")"
  # Click-through: over a circle, the pointer is over the game, not the marks.
  # Not "mousemove --sync": it waits 15 s for a move when the pointer is
  # there already, as after the same finds in the case before.
  read -r x y <<<"$point"
  xdotool mousemove "$x" "$y" || fail "cannot move the pointer to $x,$y"
  wait_until 10 pointer_at "$x" "$y" || fail "the pointer did not come to $x,$y: $(xdotool getmouselocation)"
  pointed=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
  [ -n "$pointed" ] && [ "$pointed" -ne $((marks)) ] || fail "the marks' window takes the pointer at $x,$y"
  # A fixed wait: what it waits for is a window coming forward that must not.
  sleep 0.5
  is_active "$gameWin" || fail "the game lost the focus to $(active_window)"
  in_mode compact || fail "the window is not compact at $posX,$posY: client ${cw:-?}x${ch:-?} at ${fx:-?},${fy:-?}"
}

# find_with NAME find|key plain|overlay [SETTING...]: the case, from the
# compact window to the finds shown.
find_with() {
  find_ready "$1" "$3" "${@:4}"
  ask_find "$2"
  finds_shown "$3"
  end_vekfinders
}

# key_kept: the key, with the window a player keeps on top at an odd place
# and size (the compact window there still on the lake).
key_kept() {
  local posX=137 posY=61 fullW=1234 fullH=777 onTop=1
  find_with key-kept key plain ontop=true "pos_x=$posX" "pos_y=$posY" "width=$fullW" "height=$fullH"
}

# key_held: another program holds Ctrl+Alt+F before VekFinder starts.
key_held() {
  "$kit" holdkey >"$work/holder" 2>&1 &
  holder=$!
  wait_until 15 grep -qx held "$work/holder" || fail "the other program does not hold the key: $(cat "$work/holder")"

  find_ready key-held plain
  note "the message that the key is taken"
  wait_until 30 box_open || fail "no message says that the key is taken"
  box_is keytaken
  close_box
  no_box
  game_in_front
  ask_find find
  finds_shown plain
  end_vekfinders

  local findKey=alt+F9
  find_ready key-held-alt-f9 plain findkey=Alt+F9
  note "no message with a key of its own"
  no_box
  ask_find key
  finds_shown plain
  end_vekfinders
  kill "$holder"
  wait "$holder" 2>/dev/null
  holder=""
}

burst() {
  begin burst
  local i asked=() taken=0 refused=0 other=""
  start_compact
  game_in_front

  note "a hundred --take-screen at once"
  mkdir "$work/burst-said"
  for i in $(seq 100); do
    timeout 60 "$vekfinder" --take-screen >"$work/burst-said/$i" 2>&1 &
    asked+=("$!")
  done
  for i in $(seq 100); do
    wait "${asked[$((i - 1))]}"
    rc=$?
    said=$(cat "$work/burst-said/$i")
    if [ "$rc" -eq 0 ] && [ -z "$(told)" ]; then
      taken=$((taken + 1))
    elif [ "$rc" -eq 1 ] && says "$whileTaking"; then
      refused=$((refused + 1))
    else
      other+="
  start $i ended with $rc: $(told)"
    fi
  done
  echo "   $taken taken, $refused refused while taking the screen"
  [ -z "$other" ] || fail "starts with another outcome:$other"
  [ "$taken" -ge 1 ] || fail "not one of them was taken"
  only_window "$app" >/dev/null || fail "the windows are not the one VekFinder's: $(window_pids)"
  [ "$(vekfinders_here)" = "$app" ] || fail "VekFinders running in the folder: $(vekfinders_here)"
  ! message_box >/dev/null || fail "a message box is open after the burst"
  [ ! -e results.dat ] || fail "Take Screen wrote results.dat"

  note "--find after the burst"
  wait_until 30 find_taken || fail "--find was refused for 30 s: $(told)"
  wait_results
  wait_until 30 full_in_front || fail "the full window did not come forward: $(seen)"

  note "Building-Site-Finder, then --find without a background"
  click tab-site
  wait_until 30 box_open || fail "no help box on the Building-Site-Finder tab"
  box_is help
  close_box
  ask --find
  [ "$rc" -eq 1 ] && says "$noBackground" || fail "--find without a background ended with $rc: $(told)"
  wait_until 30 box_open || fail "no message box after --find without a background"
  box_is nobg

  note "--find while the message box waits"
  game_in_front
  ask --find
  [ "$rc" -eq 1 ] && says "$whileDialog" || fail "--find while the box is open ended with $rc: $(told)"
  wait_until 30 forward "$box" || fail "the message box $box did not come forward: $(seen)"
  close_box
  kill -0 "$app" 2>/dev/null && only_window "$app" >/dev/null || fail "the VekFinder is gone after its box closed"
  end_vekfinders
}

# The last Take Screen taken may still run: until it ends, the answer is the
# refusal, and nothing else.
find_taken() {
  ask --find
  [ "$rc" -eq 0 ] && return 0
  [ "$rc" -eq 1 ] && says "$whileTaking" || fail "--find ended with $rc: $(told)"
  return 1
}

# ---- the fixtures ----

note "no session bus"
# The starts find each other over a socket in the runtime folder (with-xvfb.sh
# gives each run its own); no bus is needed, and none of this machine's is used.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
[ -d "${XDG_RUNTIME_DIR:-}" ] || fail "no runtime folder"

note "the maps and the window's measures"
"$kit" maps "$work" || fail "cannot make the maps"
"$vekfind" "$work/map.png" >"$work/expected-map" || fail "vekfind failed on the map"
for b in help nobg keytaken; do
  "$kit" boxsize "$b" >"$work/box-$b" || fail "cannot measure the reference message boxes"
done
layout="$work/layout"
"$kit" layout opened >"$layout" || fail "cannot lay out the window"
read -r fullW fullH <<<"$(sed -n 's/^opened //p' "$layout")"
read -r compactW compactH <<<"$(compact_size)"
[ -n "$fullH" ] && [ -n "$compactH" ] || fail "the layout gives no window sizes"

note "the game"
feh --fullscreen --title "VEK game" "$work/map.png" >"$artifacts/game.log" 2>&1 &
game=$!
wait_until 30 game_shown || fail "the game's window did not appear"
game_in_front
wait_until 30 bash -c "'$kit' grab '$work/root.png' && '$kit' compare '$work/map.png' '$work/root.png' >/dev/null" \
  || fail "the game does not show the map on the whole screen: $("$kit" compare "$work/map.png" "$work/root.png")"

hand_over
for round in 1 2 3; do
  at_once "$round"
done
killed
find_with find-plain find plain
find_with find-overlay find overlay
find_with key-plain key plain
find_with key-overlay key overlay
key_kept
key_held
burst
echo "instance: every case passed"
