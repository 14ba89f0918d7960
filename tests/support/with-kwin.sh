#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# with-kwin.sh [--two-4k-outputs] [--global-shortcuts] COMMAND...: runs
# COMMAND inside a private headless KDE Plasma compositor (KWin, one 1920x1080
# virtual output, XWayland on) with its own session bus and the screenshot
# portal (xdg-desktop-portal with the -kde backend), then ends every process
# the session started, whatever COMMAND did. --two-4k-outputs: two 3840x2160
# outputs at scale 1 side by side instead, for the overlay's benchmark
# (VEK_SESSION_POINTER is then not where the pointer shows).
# --global-shortcuts: KWin keeps its global shortcuts on: it then runs
# kglobalaccel on the session bus, through which the portal's GlobalShortcuts
# binds keys and hears them pressed.
#
# COMMAND gets WAYLAND_DISPLAY, DISPLAY and XAUTHORITY (XWayland),
# DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR, HOME (the session's: KDE's portal
# saves every screenshot in its Pictures folder) and VEK_SESSION_POINTER
# (X Y W H: where KWin's pointer shows in the portal's pictures).
#
# There is no plasmashell, so no wallpaper and no panel: the desktop is black
# until a program shows a desktop window. KWin runs as root here, with a
# runtime folder and home of its own.
set -u
session_name=kwin
outputs="--width 1920 --height 1080"
if [ "${1:-}" = --two-4k-outputs ]; then
  outputs="--width 3840 --height 2160 --output-count 2"
  shift
fi
shortcuts=--no-global-shortcuts
if [ "${1:-}" = --global-shortcuts ]; then
  shortcuts=""
  shift
fi
# shellcheck source=session-common.sh
. "$(dirname "${BASH_SOURCE[0]}")/session-common.sh"
session_need_tools kwin_wayland Xwayland dbus-daemon gdbus xprop apt-get dpkg-deb \
  /usr/libexec/xdg-desktop-portal /usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde
[ "$(id -u)" -eq 0 ] || session_fail "needs root, to fetch the portal's dialogs from plasma-workspace once"

# The portal's screenshot dialog needs QML from plasma-workspace: the
# project's package script fetches just that (the test command does it first).
# shellcheck source=../../scripts/packages.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/packages.sh"
qml=$(plasma_qml_folder) || session_fail "cannot fetch the portal's dialogs from plasma-workspace (apt-get download)"

session_begin
export HOME=$tmp/home XDG_CURRENT_DESKTOP=KDE WAYLAND_DISPLAY=wayland-0
# The portal saves its shots in Pictures and answers "cancelled" without it.
mkdir "$HOME/Pictures"
# The portal's backend is a Qt program on Wayland (Qt 5 on Debian 12, Qt 6 on
# 13, which reads QML_IMPORT_PATH); the bus hands it this environment. Its own
# Qt settings stay out of the program's environment.
# The portal reaches KWin over this bus too, so it starts first.
QML2_IMPORT_PATH=$qml QML_IMPORT_PATH=$qml session_bus session "$run/bus" org.freedesktop.portal.Desktop \
  org.freedesktop.impl.portal.desktop.kde org.freedesktop.impl.portal.PermissionStore org.a11y.Bus
export DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus"

# Debian gives kwin_wayland a file capability (cap_sys_resource, for its
# real-time thread) that a container's bounding set may lack, and exec then
# fails even for root: a plain copy runs without it.
cp "$(command -v kwin_wayland)" "$tmp/kwin_wayland" || session_fail "cannot copy kwin_wayland"
# KWin runs a program given after its options once it is up, with XWayland's
# names in its environment; it has to be a file.
cat >"$tmp/ready.sh" <<SCRIPT
#!/bin/sh
echo "\$WAYLAND_DISPLAY \$DISPLAY \${XAUTHORITY:-}" >$session_file.tmp && mv $session_file.tmp $session_file
SCRIPT
chmod 755 "$tmp/ready.sh"
# shellcheck disable=SC2086 # the options, split
"$tmp/kwin_wayland" --virtual --xwayland $outputs --socket "$WAYLAND_DISPLAY" --no-lockscreen \
  $shortcuts --no-kactivities "$tmp/ready.sh" >"$tmp/kwin.log" 2>&1 &
session_compositor=$!
session_await_compositor 60 KWin "$tmp/kwin.log"
read -r WAYLAND_DISPLAY DISPLAY XAUTHORITY <"$session_file"
[ -n "$DISPLAY" ] || { tail -30 "$tmp/kwin.log" >&2; session_fail "KWin started without XWayland"; }
export WAYLAND_DISPLAY DISPLAY
if [ -n "$XAUTHORITY" ]; then export XAUTHORITY; else unset XAUTHORITY; fi
wait_until 30 xprop -root -len 0 >/dev/null 2>&1 || {
  tail -30 "$tmp/kwin.log" >&2
  session_fail "XWayland on $DISPLAY does not answer"
}
# KWin draws its own pointer into the portal's pictures, at the output's
# middle: XTest moves only XWayland's pointer, never KWin's.
export VEK_SESSION_POINTER="957 537 15 21"
session_start org.freedesktop.portal.Desktop

session_run "$@"
