# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# shellkit.sh: sourced by the scripts that start the real program and drive it
# from outside through the X server (tests/e2e/player.sh,
# tests/wayland/portal.sh, tests/package/package.sh,
# scripts/readme-pictures.sh), and for wait_until by the desktop session
# wrappers (session-common.sh).
#
# The sourcing script keeps its scratch folder in work, the program's pid in
# app while it runs, and the e2ekit layout that click reads in layout; it
# defines fail, which reports a failure. Where no window manager frames the
# program's windows (sway draws no frame around X11 windows) it sets
# unframed=1.

# The main window's title, as the program sets it.
title=$(sed -n 's/^inline const QString windowTitle = QStringLiteral("\(.*\)");$/\1/p' \
  "$(dirname "${BASH_SOURCE[0]}")/../../src/app/texts.h")

# Installed as the script's EXIT trap: ends the program if it still runs and
# removes the scratch folder, however the script ends.
cleanup() {
  if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
  fi
  rm -rf "${work:?}"
}

# wait_until SECONDS COMMAND...: polls until COMMAND succeeds.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

# The program has ended.
app_ended() { ! kill -0 "$app" 2>/dev/null; }

# ---- the window, as X sees it ----

# The one visible main window (a flag change recreates it under a new id).
main_window() {
  local ids
  ids=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null) || return 1
  [ "$(echo "$ids" | wc -l)" -eq 1 ] || return 1
  echo "$ids"
}

# Sets win (the main window), cx cy (its client's top-left on the screen) and
# cw ch (the client's size).
read_window() {
  win=$(main_window) || return 1
  local info
  info=$(xwininfo -id "$win" 2>/dev/null) || return 1
  cx=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
  cy=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
  cw=$(sed -n 's/^ *Width: *\([0-9]*\).*/\1/p' <<<"$info")
  ch=$(sed -n 's/^ *Height: *\([0-9]*\).*/\1/p' <<<"$info")
  [ -n "$cx" ] && [ -n "$cw" ]
}

# Sets what read_window sets, and fx fy (the frame's top-left), fw fh (the
# frame's size) and above (1 when the window is kept on top). The window
# manager gives the frame in _NET_FRAME_EXTENTS once it has framed the window;
# until then read_frame fails, unless unframed=1, where the client is the frame.
# shellcheck disable=SC2034  # fx fy fw fh above are read by the sourcing script
read_frame() {
  read_window || return 1
  local l=0 r=0 t=0 b=0 extents
  extents=$(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  if [ -n "$extents" ]; then
    IFS=, read -r l r t b <<<"$extents"
  elif [ "${unframed:-0}" != 1 ]; then
    return 1
  fi
  fx=$((cx - l)) fy=$((cy - t)) fw=$((cw + l + r)) fh=$((ch + t + b))
  above=0
  xprop -id "$win" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE && above=1
  return 0
}

# compact_size [SEP]: the compact window's width and height in this session's
# font, as the layout (e2ekit layout) gives them, joined by SEP (a space).
compact_size() {
  sed -n 's/^compact \([0-9]*\) \([0-9]*\)$/\1'"${1:- }"'\2/p' "${layout:?}"
}

# place CONTROL: where the control sits in the client window at its current size.
place() {
  local size="${cw}x$ch"
  [ "$size" = "$(compact_size x)" ] && size=compact
  grep "^$size $1 " "${layout:?}" | cut -d" " -f3-
}

# click CONTROL: a left click at the control's centre in the current window.
click() {
  wait_until 15 read_window || fail "no main window to click $1 on"
  local offset x y
  offset=$(place "$1")
  [ -n "$offset" ] || fail "no place known for $1 in a ${cw}x$ch window"
  read -r x y <<<"$offset"
  xdotool mousemove --sync $((cx + x)) $((cy + y)) || fail "cannot move the pointer to $1"
  sleep 0.15  # let the button see the pointer arrive, as under a hand
  xdotool click 1
}

# ---- message boxes ----

# The program's visible window that is not the main window.
message_box() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    xprop -id "$w" WM_NAME 2>/dev/null | grep -qF "\"$title\"" || { echo "$w"; return 0; }
  done
  return 1
}

no_box() {
  # A fixed wait: what it waits for is a box that must not come.
  sleep 0.3
  ! message_box >/dev/null || fail "an unexpected message box is open"
}
