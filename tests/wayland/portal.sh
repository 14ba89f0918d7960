#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# portal.sh VEKFINDER VEKFIND E2EKIT ARTIFACTS CASE...
#
# The built program on a Wayland desktop, inside with-sway.sh, with-gnome.sh
# or with-kwin.sh, on the Qt platform VEK_QT_PLATFORM names: xcb (the
# default) runs it through XWayland, as Debian 12's Qt does, driven like a
# player with clicks through the X server; wayland runs it as a native Wayland
# client, as Debian 13's Qt does (qt6-wayland), driven over AT-SPI. Its files
# are checked against the desktop and against vekfind. The cases run in
# order, in one session:
#   take     the screenshot portal runs: Take Screen gives the desktop pixel for
#            pixel outside the program's own window (and GNOME's top bar, and
#            KDE's pointer) and leaves no picture file behind, and a find on it
#            gives vekfind's lines. The picture is never XWayland's own grab of
#            the desktop, which is entirely black (checked first, so the
#            comparisons mean something). On GNOME and KDE an X11 window
#            also stands where config.cfg says, the full window on top as it
#            asks; a native Wayland window stands where its compositor puts
#            it, which each picture shows (window_box).
#   request  `vekfinder --find`, run in the same folder as a desktop's key
#            binding runs it, has the running VekFinder take the screen anew
#            (its last picture is of another desktop) and find: the finds of
#            the buttons on the same desktop, the full window in front; the
#            command exits 0 and one VekFinder is left. Then the same command
#            with none running starts one that writes the same finds (it stays
#            on for the cases after, in its own folder).
#   ontop    (KDE, X11 window) the full window stays above another window made active.
#   busy     (KDE) KWin cuts its picture short when the portal does not read
#            it in time (as on a busy machine), and the portal answers
#            "cancelled": here the portal is held still at the first request
#            of each Take Screen, so that this happens every time. The program
#            asks again, without a message, and each find is still exact.
#   missing  there is no portal: Take Screen says so and changes nothing.
#   denied   (GNOME) the permission store says "no" to screenshots: Take Screen
#            says the desktop did not allow it and changes nothing.
set -uo pipefail
# shellcheck source=../support/shellkit.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/shellkit.sh"

vekfinder=$1
vekfind=$2
kit=$3
artifacts=$4
shift 4
cases=("$@")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

desktop=${XDG_CURRENT_DESKTOP:-}
unframed=1  # sway frames no X11 window: there the client is the frame
# What no picture is compared on: GNOME's top bar, and KWin's pointer, which
# KDE's portal draws into its pictures.
skipped=(0 0 1920 "${VEK_SESSION_TOPBAR:-0}")
read -ra pointer <<<"${VEK_SESSION_POINTER:-0 0 0 0}"
skipped+=("${pointer[@]}")
posX=40 posY=120  # the compact window's place in config.cfg: on the lake, below GNOME's top bar
work=$(mktemp -d)
folder=$work/run  # the program's working folder
layout=$work/layout
chmod 755 "$work"  # the compositor may run as another user and reads the wallpaper here
rm -rf "$artifacts"
mkdir -p "$artifacts"
app=""
step=start
helpers=()  # the test's own programs in the session: the wallpaper, the bus monitor
platform=${VEK_QT_PLATFORM:-xcb}  # the program's; the test's own Qt helpers stay X clients
native=0
[ "$platform" = wayland ] && native=1
export QT_QPA_PLATFORM=xcb

finish() {
  [ ${#helpers[@]} -gt 0 ] && kill "${helpers[@]}" 2>/dev/null
  cleanup
}
trap finish EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL [$step] $*" >&2
  desktop_shot "$artifacts/failure-desktop.png" 2>/dev/null
  [ -d "$folder" ] && cp -r "$folder" "$artifacts/failure-files" 2>/dev/null
  cp "$work/portal-bus.log" "$work/held" "$work/request.log" "$artifacts/" 2>/dev/null
  for log in "${VEK_SESSION_LOGS:-/nonexistent}"/*.log; do
    [ -f "$log" ] && cp "$log" "$artifacts/session-$(basename "$log")"
  done
  echo "the desktop, the working files and the logs are in $artifacts" >&2
  exit 1
}
note() { step=$1; echo "-- ${SECONDS}s: $1"; }

# ---- the desktop ----

# GNOME saves every portal screenshot in the home folder, KDE in Pictures, the
# program's too.
portal_files() { find "$HOME" "$HOME/Pictures" -maxdepth 1 -name 'Screenshot*.png' 2>/dev/null || true; }

# desktop_shot OUT: the desktop as the compositor shows it. GNOME lets only its
# own tools read the screen, and the portal is one of them.
desktop_shot() {
  if [ "$desktop" = sway ]; then
    grim "$1"
    return
  fi
  /usr/bin/python3 "$here/portalshot.py" "$1"
}

# shows_wallpaper FILE [X Y W H]...: the desktop shows FILE, outside the
# rectangles (a native Wayland window: outside the window, wherever it stands).
shows_wallpaper() {
  desktop_shot "$work/desktop.png" || return 1
  if [ "$native" = 1 ]; then
    window_box "$work/desktop.png" "$1"
    return
  fi
  "$kit" compare "$work/desktop.png" "$@" "${skipped[@]}" >/dev/null
}

# show_wallpaper FILE: the desktop starts to show FILE (GNOME fades it in).
# KWin alone shows no wallpaper: a desktop window shows it, as plasmashell's.
wallpaper=""
show_wallpaper() {
  if [ "$desktop" = sway ]; then
    swaymsg -q "output * bg $1 fill" || fail "sway cannot show $1"
  elif [ "$desktop" = KDE ]; then
    local old=$wallpaper
    "$kit" wallpaper "$1" 2>>"$artifacts/wallpaper.log" &
    wallpaper=$!
    helpers+=("$wallpaper")
    # The old one goes once the new one shows.
    [ -n "$old" ] && { wait_until 10 xdotool search --onlyvisible --pid "$wallpaper" >/dev/null; kill "$old"; }
  else
    gsettings set org.gnome.desktop.background picture-options stretched \
      && gsettings set org.gnome.desktop.background picture-uri "file://$1" \
      && gsettings set org.gnome.desktop.background picture-uri-dark "file://$1" || fail "GNOME cannot show $1"
  fi
}

# ---- the window, as X sees it ----

is_compact() { read_frame && [ "${cw}x$ch" = "$(compact_size x)" ]; }
# Wider than twice the compact window, which Qt's own frame widens on GNOME.
is_full() { read_frame && [ "$cw" -gt $((2 * $(compact_size | cut -d" " -f1))) ]; }

# GNOME and KDE place an X11 window where config.cfg says (the frame's
# top-left), and keep the full window on top as it asks; sway centres X11
# windows itself, and every compositor places native Wayland windows.
placed() {
  [ "$desktop" = sway ] || [ "$native" = 1 ] && return 0
  [ "$fx" -eq "$posX" ] && [ "$fy" -eq "$posY" ] && [ "$above" -eq "$1" ]
}
expect_compact() {
  wait_until 30 eval 'is_compact && placed 0' \
    || fail "expected the compact window (at $posX,$posY on GNOME and KDE); X shows client ${cw:-?}x${ch:-?}, frame at ${fx:-?},${fy:-?}"
}
expect_full() {
  wait_until 30 eval 'is_full && placed 1' \
    || fail "expected the full window (at $posX,$posY and on top on GNOME and KDE); X shows client ${cw:-?}x${ch:-?}," \
      "frame at ${fx:-?},${fy:-?}, on top: ${above:-?}"
}

# preview_shot OUT: the preview as the window itself shows it.
preview_shot() {
  local x y w h
  read_window || fail "no main window"
  read -r x y w h <<<"$(place preview-rect)"
  [ -n "$h" ] || fail "no place known for the preview in a ${cw}x$ch window"
  "$kit" grab -w "$win" "$1" "$x" "$y" "$w" "$h" >/dev/null || fail "cannot grab the preview"
}

# ---- the window as a native Wayland client ----

# No X tool sees it: its size and its controls come over AT-SPI, and where it
# stands only the compositor knows. Each picture tells: window_box takes the
# window to be where the picture differs from the desktop, and fails if that
# is more than the compact window with a frame and a shadow around it.
if [ "$native" = 1 ]; then
  native_py() { /usr/bin/python3 "$here/native.py" "$app" "$@" 2>/dev/null; }
  main_window() { native_py size >/dev/null; }
  read_window() {
    local size
    size=$(native_py size) || return 1
    read -r cw ch <<<"$size"
    [ -n "$ch" ]
  }
  read_frame() { read_window; }
  click() {
    wait_until 15 read_window || fail "no main window to click $1 on"
    local offset
    offset=$(place "$1")
    [ -n "$offset" ] || fail "no place known for $1 in a ${cw}x$ch window"
    # shellcheck disable=SC2086  # the point's two numbers
    native_py press $offset || fail "cannot press $1 at $offset in the ${cw}x$ch window"
  }
  message_box() { /usr/bin/python3 "$here/alerts.py" "$app" 2>/dev/null; }
fi

# window_box PICTURE DESKTOP: sets window to where PICTURE differs from the
# picture DESKTOP shows (outside what no picture is compared on); fails when
# that is larger than the compact window with a frame and its shadow. Only
# for a native Wayland window: an X11 window's place is known.
window_box() {
  local box compact
  box=$("$kit" differs "$1" "$2" "${skipped[@]}") || return 1
  read -ra window <<<"$box"
  read -ra compact <<<"$(compact_size)"
  [ "${window[2]}" -le $((compact[0] + 160)) ] && [ "${window[3]}" -le $((compact[1] + 160)) ]
}

# ---- message boxes ----

# expect_message TEXT: a message box shows TEXT, read over AT-SPI as a screen
# reader would, and its button closes it.
expect_message() {
  local box shown
  wait_until 90 message_box >/dev/null || fail "no message box appeared"
  box=$(message_box)
  # shellcheck disable=SC2016  # eval expands it at each try
  wait_until 10 eval 'shown=$(/usr/bin/python3 "$here/alerts.py" "$app" close)' || fail "AT-SPI shows no message box"
  if [ "$native" = 1 ]; then
    wait_until 30 eval '! message_box >/dev/null' || fail "the message box did not close"
  else
    wait_until 30 bash -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable" || fail "the message box did not close"
  fi
  [ "$shown" = "$1" ] || fail "the message box does not say \"$1\"; it says: $shown"
}

# ---- cases ----

take() {
  note "Take Screen"
  local started out
  started=$(date +%s%N)
  click take
  expect_full
  echo "-- Take Screen took $((($(date +%s%N) - started) / 1000000)) ms, clicks included"
  no_box
  shot_shows "$work/map.png"
}

# shot_shows PICTURE: the screenshot Take Screen took is the desktop showing
# PICTURE, outside the compact window, and leaves no picture file behind; a
# find on it gives vekfind's lines.
shot_shows() {
  local out name
  name=$(basename "$1" .png)
  # Only sway's portal writes there, and another session's may be at it now.
  [ "$desktop" != sway ] || [ ! -e /tmp/out.png ] || fail "the portal's picture file was left behind"
  [ -z "$(portal_files)" ] || fail "the portal's picture file was left behind: $(portal_files)"
  rm -f screen.png results.dat
  click savescreen
  wait_until 30 test -s screen.png || fail "screen.png was not written"
  no_box
  screen_shows "$1" || fail "the screenshot is not the desktop showing $name outside the compact window $out"

  note "Find Objects on $name"
  "$kit" cover "$1" "$work/$name-seen.png" "${skipped[@]}" "${window[@]}" || fail "cannot cover the window"
  "$vekfind" "$work/$name-seen.png" >"$work/expected" || fail "vekfind failed"
  [ "$(wc -l <"$work/expected")" -ge 5 ] || fail "$name shows too few items to mean anything"
  "$vekfind" screen.png >"$work/expected-screen" || fail "vekfind failed on screen.png"
  click find
  wait_until 30 bash -c "diff -q results.dat '$work/expected-screen' >/dev/null" \
    || fail "results.dat is not vekfind's on screen.png: $(diff "$work/expected-screen" results.dat | head -5)"
  if [ "$native" = 1 ]; then
    # The compositor may put a native window over items, and its shadow, in
    # the box, shows them still: every find outside the box, and only finds of
    # the whole picture.
    "$vekfind" "$1" >"$work/$name-all" || fail "vekfind failed"
    [ -z "$(comm -23 <(sort "$work/expected") <(sort results.dat))" ] \
      && [ -z "$(comm -23 <(sort results.dat) <(sort "$work/$name-all"))" ] \
      || fail "results.dat is not vekfind's on $name outside the window at ${window[*]}:" \
        "$(diff "$work/expected" results.dat | head -5)"
  else
    diff -u "$work/expected" results.dat || fail "results.dat is not vekfind's on $name with the window covered"
  fi
  no_box
}

# screen_shows PICTURE: screen.png is the desktop showing PICTURE outside the
# compact window; out says how it is not.
screen_shows() {
  if [ "$native" = 1 ]; then
    window_box screen.png "$1" && return 0
    out="(it differs from it in ${window[*]})"
    return 1
  fi
  out=$("$kit" compare screen.png "$1" "${skipped[@]}" "${window[@]}") && return 0
  out="at ${window[*]}: $out"
  return 1
}

# X window ids as X tools print them.
hex_id() { printf '0x%x' "$1"; }

# The main window stands above window $other in the stacking order (bottom
# to top).
above_other() {
  read_window || return 1
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# *//' | tr -d ' ' | tr , '\n' \
    | grep -xF -e "$(hex_id "$other")" -e "$(hex_id "$win")" | tr '\n' ' ' \
    | grep -qx "$(hex_id "$other") $(hex_id "$win") "
}

active_is() { [ "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# *//')" = "$(hex_id "$1")" ]; }

ontop() {
  note "on top of an active window"
  local other
  expect_full
  # Another program's window over the program's, made active.
  feh --geometry "800x600+$((posX + 100))+$((posY + 100))" --title "other window" "$work/sites.png" \
    2>"$artifacts/feh.log" &
  helpers+=($!)
  # shellcheck disable=SC2016  # eval expands it at each try
  wait_until 30 eval 'other=$(xdotool search --onlyvisible --pid "${helpers[-1]}" 2>/dev/null | head -1) && [ -n "$other" ]' \
    || fail "the other window did not show"
  xdotool windowactivate "$other" 2>/dev/null
  wait_until 15 active_is "$other" || fail "the other window did not become active"
  sleep 0.5  # time for the window manager to raise it, were it to
  above_other || fail "the other window ($(hex_id "$other")) went above the full window ($(hex_id "${win:-0}")):" \
    "$(xprop -root _NET_CLIENT_LIST_STACKING)"
  active_is "$other" || fail "the other window is no longer active"
  expect_full
  kill "${helpers[-1]}"
  wait_until 10 bash -c "! xwininfo -id $other >/dev/null 2>&1" || fail "the other window did not close"
}

# The portal's requests and answers on the session bus, as they come.
watch_portal() {
  dbus-monitor --session "type='method_call',interface='org.freedesktop.portal.Screenshot',member='Screenshot'" \
    "type='signal',interface='org.freedesktop.portal.Request',member='Response'" >"$work/portal-bus.log" 2>&1 &
  helpers+=($!)
}

# KDE's portal hands KWin a pipe and reads the picture from it as KWin writes
# it; KWin stops when the pipe is full, and the portal, reading a cut picture,
# answers "cancelled". Each time $work/hold is there, whoever asks KWin for
# the picture next is held still for a moment, and the file goes.
hold_portal() {
  mkfifo "$work/kwin-calls"
  dbus-monitor --session "type='method_call',interface='org.kde.kwin.Screenshot'" >"$work/kwin-calls" 2>&1 &
  helpers+=($!)
  local line pid
  while read -r line; do
    [[ $line = *member=screenshot* ]] && [ -e "$work/hold" ] || continue
    pid=$(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
      -m org.freedesktop.DBus.GetConnectionUnixProcessID "$(grep -o 'sender=[^ ]*' <<<"$line" | cut -d= -f2)" \
      | sed 's/.*uint32 \([0-9]*\).*/\1/')
    kill -STOP "$pid" && sleep 0.8
    kill -CONT "$pid"
    rm "$work/hold"
    echo "$(date +%s.%N): held $pid for $line" >>"$work/held"
  done <"$work/kwin-calls" &
  helpers+=($!)
}

# portal_count LINE WHAT: in the portal's bus log from LINE on, the program's
# requests (WHAT asked) and the answers to them "cancelled" (1) and with a
# picture (0). The program's requests are those with its handle token.
portal_count() {
  tail -n +"$1" "$work/portal-bus.log" | awk -v what="$2" '
    /member=Screenshot$/ { match($0, /sender=[^ ]*/); calls[substr($0, RSTART + 7, RLENGTH - 7)]++ }
    /member=Response$/ && /\/request\/[0-9_]*\/vekfinder/ {
      match($0, /\/request\/[0-9_]*\//)
      program = ":" substr($0, RSTART + 9, RLENGTH - 10)
      gsub("_", ".", program)
      getline
      if ($2 == 1) cancelled++
      if ($2 == 0) answered++
    }
    END { print (what == "asked" ? calls[program] : what == "cancelled" ? cancelled : answered) + 0 }'
}

busy() {
  local round picture from asked cancelled answered started
  watch_portal
  hold_portal
  for round in 1 2 3; do
    # A picture other than the last one, so that each find is on a new shot.
    picture=$work/sites.png
    [ $((round % 2)) = 0 ] && picture=$work/map.png
    note "Take Screen on $(basename "$picture" .png), KWin's picture cut short, round $round"
    click compact
    expect_compact
    started=$SECONDS
    show_wallpaper "$picture"
    wait_until 60 shows_wallpaper "$picture" "${window[@]}" || fail "the desktop does not show $picture"
    echo "-- the desktop shows it after $((SECONDS - started)) s"
    from=$(($(wc -l <"$work/portal-bus.log") + 1))
    touch "$work/hold"
    click take
    expect_full
    wait_until 15 test ! -e "$work/hold" || fail "the portal never asked KWin for the picture"
    no_box
    shot_shows "$picture"
    asked=$(portal_count "$from" asked) cancelled=$(portal_count "$from" cancelled)
    answered=$(portal_count "$from" answered)
    echo "-- the program asked $asked times: $cancelled answers cancelled, $answered with a picture"
    [ "$cancelled" -ge 1 ] || fail "the portal answered no request with cancelled: nothing was asked again"
    [ "$asked" -eq $((cancelled + 1)) ] && [ "$answered" -eq 1 ] \
      || fail "expected one request after each cancelled answer and one picture: $asked asked, $cancelled" \
        "cancelled, $answered with a picture"
  done
}

# The session's VekFinders: this program's processes that carry the
# session's mark (other sessions on the machine may run theirs).
session_vekfinders() {
  local exe f pid
  exe=$(readlink -f "$vekfinder")
  for f in /proc/[0-9]*/exe; do
    [ "$(readlink "$f" 2>/dev/null)" = "$exe" ] || continue
    pid=${f#/proc/}
    pid=${pid%/exe}
    grep -qszxF "VEK_SESSION_RUN=$VEK_SESSION_RUN" "/proc/$pid/environ" && echo "$pid"
  done
}

# The processes that hold a folder's lock (vekfinder-HASH.lock in the runtime
# folder, kept open only by its holder): the first start of each folder.
folder_lock_holders() {
  local pid
  for pid in $(session_vekfinders); do
    find "/proc/$pid/fd" -lname '*/vekfinder-*.lock' 2>/dev/null | grep -q . && echo "$pid"
  done
}

# one_vekfinder: the session runs the one VekFinder $app, which holds its
# folder.
one_vekfinder() {
  local running owners
  running=$(session_vekfinders | tr '\n' ' ')
  [ "$running" = "$app " ] || fail "expected the one VekFinder $app; running: ${running:-none}"
  owners=$(folder_lock_holders | tr '\n' ' ')
  [ "$owners" = "$app " ] || fail "expected VekFinder $app alone to hold a folder's lock; holders: ${owners:-none}"
}

# ask_find: `vekfinder --find` in the program's folder, as a desktop's key
# binding runs it: a process of its own, in a session of its own, with no
# terminal. It ends with status 0.
ask_find() {
  local requester status
  (cd "$folder" && QT_QPA_PLATFORM=$platform exec setsid --wait "$vekfinder" --find) </dev/null >"$work/request.log" 2>&1 &
  requester=$!
  # shellcheck disable=SC2016  # eval expands it at each try
  wait_until 30 eval '! kill -0 "$requester" 2>/dev/null' || fail "vekfinder --find did not end"
  wait "$requester"
  status=$?
  [ "$status" -eq 0 ] || fail "vekfinder --find exited with $status: $(grep '^vekfinder:' "$work/request.log")"
}

# finds_are EXPECTED: results.dat comes to hold the lines of EXPECTED, the
# full window in front; the screen image is the desktop showing the map
# outside the compact window, and vekfind on it gives the same lines.
finds_are() {
  local out
  wait_until 60 bash -c "diff -q results.dat '$1' >/dev/null" \
    || fail "results.dat is not vekfind's on the map with the window covered: $(diff "$1" results.dat 2>&1 | head -5)"
  expect_full
  no_box
  rm -f screen.png
  click savescreen
  wait_until 30 test -s screen.png || fail "screen.png was not written"
  screen_shows "$work/map.png" || fail "the screenshot is not the desktop showing the map outside the compact window $out"
  "$vekfind" screen.png >"$work/request-screen" || fail "vekfind failed on screen.png"
  diff -u "$work/request-screen" results.dat || fail "results.dat is not vekfind's on screen.png"
}

# to_compact: the compact window, from either size.
to_compact() {
  wait_until 30 eval 'is_compact || is_full' || fail "the main window has neither size"
  is_compact || click compact
  expect_compact
}

request() {
  note "the last picture of a black desktop"
  to_compact
  show_wallpaper "$work/black.png"
  wait_until 60 shows_wallpaper "$work/black.png" "${window[@]}" || fail "the desktop does not show black"
  click take
  expect_full
  no_box
  to_compact
  show_wallpaper "$work/map.png"
  wait_until 60 shows_wallpaper "$work/map.png" "${window[@]}" || fail "the desktop does not show the map"
  "$kit" cover "$work/map.png" "$work/map-seen.png" "${skipped[@]}" "${window[@]}" || fail "cannot cover the window"
  "$vekfind" "$work/map-seen.png" >"$work/expected" || fail "vekfind failed"
  [ "$(wc -l <"$work/expected")" -ge 5 ] || fail "the map shows too few items to mean anything"

  note "vekfinder --find to the running VekFinder"
  rm -f results.dat
  ask_find
  finds_are "$work/expected"
  one_vekfinder
  cp results.dat "$work/requested"

  note "Take Screen and Find Objects by the buttons"
  click take
  expect_full
  no_box
  rm -f results.dat
  click find
  wait_until 30 test -s results.dat || fail "results.dat was not written"
  wait_until 10 bash -c "diff -q results.dat '$work/requested' >/dev/null" \
    || fail "the buttons' finds are not the request's: $(diff "$work/requested" results.dat | head -5)"
  no_box

  note "vekfinder --find with no VekFinder running"
  kill "$app"
  wait "$app" 2>/dev/null
  wait_until 30 eval '! main_window >/dev/null' || fail "the first VekFinder's window stayed"
  folder=$work/fresh
  mkdir "$folder" && cd "$folder" && write_config || fail "no fresh folder"
  # Started as the first one was: -d for Save Screen (and its compact window,
  # which the pictures are compared around), accessibility for the message
  # boxes that the cases after this one read.
  QT_QPA_PLATFORM=$platform QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$vekfinder" -d --find >"$artifacts/vekfinder-fresh.log" 2>&1 &
  app=$!
  finds_are "$work/requested"
  one_vekfinder
}

# refused TEXT: Take Screen shows TEXT and leaves the screen image, the
# preview and the files as they were.
refused() {
  local out
  # The preview is grabbed through X: for a native window the files and
  # screen.png tell.
  [ "$native" = 0 ] && preview_shot "$work/preview-before.png"
  rm -rf "$work/before" && cp -a . "$work/before" || fail "cannot keep the files"
  click take
  expect_message "$1"
  expect_full
  diff -r "$work/before" . >/dev/null || fail "the files changed: $(diff -r "$work/before" . | head -5)"
  if [ "$native" = 0 ]; then
    preview_shot "$work/preview-after.png"
    out=$("$kit" compare "$work/preview-after.png" "$work/preview-before.png") || fail "the preview changed: $out"
  fi
  rm screen.png
  click savescreen
  wait_until 30 test -s screen.png || fail "screen.png was not written"
  out=$("$kit" compare screen.png "$work/before/screen.png") || fail "the screen image changed: $out"
  no_box
}

missing() {
  note "Take Screen without a portal"
  local text="The desktop could not be captured: this Wayland session has no screenshot portal. Install the \
screenshot portal for your desktop (xdg-desktop-portal with xdg-desktop-portal-gnome, -kde or -wlr), or log into \
an X11 session."
  click take
  expect_message "$text"
  expect_full
  [ "$(ls)" = config.cfg ] || fail "files appeared: $(ls)"
  note "a screen image and its finds, then Take Screen without a portal"
  cp "$work/map.png" screen.png
  click loadscreen
  click find
  wait_until 30 test -s results.dat || fail "the find wrote no results.dat"
  refused "$text"
}

denied() {
  note "Take Screen, screenshots denied"
  gdbus call --session -d org.freedesktop.impl.portal.PermissionStore -o /org/freedesktop/impl/portal/PermissionStore \
    -m org.freedesktop.impl.portal.PermissionStore.SetPermission screenshot true screenshot '' "['no']" >/dev/null \
    || fail "cannot deny screenshots in the permission store"
  refused "The desktop could not be captured: the desktop did not allow this program to take a screenshot. Allow \
screenshots for it (GNOME asks once, and remembers a refusal: \"man vekfinder\" says how to undo it), or log into an X11 \
session."
  [ -z "$(portal_files)" ] || fail "a picture file was left behind: $(portal_files)"
}

# ---- fixtures ----

# A player's config.cfg in the working folder: the compact window's place, the
# full window on top.
write_config() { printf '[USER-SETTINGS]\npos_x=%d\npos_y=%d\nontop=true\n' "$posX" "$posY" >config.cfg; }

note setup
case $desktop in
  sway | GNOME | KDE) ;;
  *) fail "not in a sway, GNOME or KDE session (XDG_CURRENT_DESKTOP is \"$desktop\")" ;;
esac
case $platform in
  xcb | wayland) ;;
  *) fail "VEK_QT_PLATFORM is \"$platform\", neither xcb nor wayland" ;;
esac
# sway floats the program's native windows as it floats its X11 ones
# (with-sway.sh), where their size is their own.
[ "$desktop" = sway ] && { swaymsg -q 'for_window [app_id="vekfinder"] floating enable' || fail "sway takes no rule"; }
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null \
  || fail "AT-SPI's Python bindings are missing (scripts/packages.sh installs the test packages)"
"$kit" maps "$work" || fail "cannot make the maps"
shows_map=0
[[ " ${cases[*]} " = *" take "* || " ${cases[*]} " = *" request "* ]] && shows_map=1
[ "$shows_map" = 1 ] && show_wallpaper "$work/map.png"  # while the window is laid out and XWayland checked
# Laid out on the program's platform: Qt's own window frame on GNOME makes a native
# compact window wider.
QT_QPA_PLATFORM=$platform "$kit" layout -d opened >"$layout" || fail "cannot lay out the window"
if [ "$shows_map" = 1 ]; then
  "$kit" cover "$work/map.png" "$work/black.png" 0 0 1920 1080 || fail "cannot make a black picture"
  "$kit" grab "$work/x11-grab.png" >/dev/null || fail "cannot grab through X11"
  "$kit" compare "$work/x11-grab.png" "$work/black.png" >/dev/null \
    || fail "XWayland's own grab is not black here: the checks below would not tell it from the portal's"
  wait_until 30 shows_wallpaper "$work/map.png" || fail "the desktop does not show the map"
fi

mkdir "$folder" && cd "$folder" || fail "no working directory"
write_config
[ "$desktop" = sway ] && rm -f /tmp/out.png  # xdg-desktop-portal-wlr writes every shot there

note start
# Accessibility on, so that the test reads the message boxes' texts.
QT_QPA_PLATFORM=$platform QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$vekfinder" -d >"$artifacts/vekfinder.log" 2>&1 &
app=$!
expect_compact
# A native client makes no X11 window: else the checks below are XWayland's.
[ "$native" = 0 ] || ! xdotool search --pid "$app" >/dev/null 2>&1 || fail "the program runs through XWayland"
# What the picture shows of the program: its compact window, on GNOME with
# the frame and the shadow the desktop draws around it: GNOME's up to 27 px
# wide, Breeze's (KDE) 56 px left and right, 44 above and 68 below.
shadow=(0 0 0 0)  # left right top bottom
[ "$desktop" = GNOME ] && shadow=(32 32 32 32)
[ "$desktop" = KDE ] && shadow=(56 56 44 68)
# A native window's comes with each picture (window_box).
[ "$native" = 0 ] \
  && window=($((fx - shadow[0])) $((fy - shadow[2])) $((fw + shadow[0] + shadow[1])) $((fh + shadow[2] + shadow[3])))

for c in "${cases[@]}"; do
  case $c in
    take | request | missing | denied | ontop | busy) "$c" ;;
    *) fail "no case $c" ;;
  esac
done
echo "-- passed"
