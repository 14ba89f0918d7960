#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# with-xvfb.sh COMMAND...: runs COMMAND on a private Xvfb with the openbox
# window manager, then stops both, whatever COMMAND did.
# VEK_XVFB_SCREEN sets the screen (default 1280x1024x24).
set -u
screen=${VEK_XVFB_SCREEN:-1280x1024x24}
tmp=$(mktemp -d)
xvfb=""
wm=""
claimed=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  [ -n "$claimed" ] && rm -rf "$claimed"
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Each server gets a display number of its own from a range that no other X
# server probes: "Xvfb -displayfd" probes numbers from 0 up and, doing so,
# replaces the socket file of a server already running there, and so does an
# Xvfb that loses the race for a number. Wrappers therefore claim a number
# (an atomic mkdir, freed at exit or when its owner is gone) before starting.
# A claim appears with its owner's pid already in it (made aside, then renamed
# into place), so no other wrapper can take it for an abandoned one.
claim() {
  local dir="/tmp/.vek-xvfb-$1" mine="/tmp/.vek-xvfb-$1.$$"
  mkdir -p "$mine" && echo $$ >"$mine/pid" || return 1
  if ! mv -T "$mine" "$dir" 2>/dev/null; then
    rm -rf "$mine"
    kill -0 "$(cat "$dir/pid" 2>/dev/null)" 2>/dev/null && return 1
    rm -rf "$dir"
    return 1  # abandoned: free again for the next try
  fi
  claimed=$dir
}
start_xvfb() {
  local n
  for _ in $(seq 50); do
    n=$((RANDOM % 900 + 100))
    { [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; } && continue
    claim "$n" || continue
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp 2>"$tmp/xvfb.log" &
    xvfb=$!
    for _ in $(seq 200); do
      kill -0 "$xvfb" 2>/dev/null || break
      # Only our own live server can hold the lock of :$n.
      if DISPLAY=":$n" xprop -root >/dev/null 2>&1 && kill -0 "$xvfb" 2>/dev/null; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.05
    done
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=""
    rm -rf "$claimed"
    claimed=""
  done
  return 1
}
start_xvfb || { echo "with-xvfb: Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY  # an X11 session, even when the tests run inside a Wayland one
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The window manager's own fonts are pinned: its title bar buttons grow with
# the font, and with another default sans-serif font installed (Noto Sans,
# say) a drag by the compact window's title would land on a button.
sed 's|<name>sans</name>|<name>DejaVu Sans</name>|' /etc/xdg/openbox/rc.xml >"$tmp/openbox-rc.xml"

# A heavily loaded server may turn the window manager's first connection
# away; start it again then, but never run two.
start_wm() {
  for _ in 1 2 3; do
    openbox --sm-disable --config-file "$tmp/openbox-rc.xml" >"$tmp/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 200); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.05
    done
    kill -0 "$wm" 2>/dev/null && return 1
    wm=""
  done
  return 1
}
start_wm || {
  echo "with-xvfb: the window manager did not start$(kill -0 "$xvfb" 2>/dev/null || echo ': the X server is gone')" >&2
  cat "$tmp/openbox.log" >&2
  exit 1
}
export VEK_WM_PID=$wm  # for tests that play a window manager slowed down by a busy machine

"$@"
