#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# with-sway.sh [--no-portal] [--two-outputs] COMMAND...: runs COMMAND inside a
# private headless sway session (one 1920x1080 output, XWayland on) with its own session bus,
# pipewire and the screenshot portal (xdg-desktop-portal with the -wlr and -gtk
# backends), then ends every process the session started, whatever COMMAND did.
# --no-portal: the session bus starts no portal, as on a desktop without one
# installed. --two-outputs: a second output right of the first, of
# 1920x1080 pixels at scale 2 (960x540 in the layout), so the layout has
# mixed scales. The bus starts the accessibility bus when asked, for tests
# that read what the program shows.
#
# COMMAND gets WAYLAND_DISPLAY, DISPLAY (XWayland), DBUS_SESSION_BUS_ADDRESS,
# XDG_RUNTIME_DIR and SWAYSOCK (for swaymsg).
#
# sway will not run as root: it runs as nobody, with a runtime folder and home
# of its own; everything else runs as the caller. Processes the bus starts are
# not our children: each carries VEK_SESSION_RUN, and exactly those are ended.
set -u
session_name=sway
# shellcheck source=session-common.sh
. "$(dirname "${BASH_SOURCE[0]}")/session-common.sh"
portal=1
outputs=1
while [ $# -gt 0 ]; do
  case $1 in
    --no-portal) portal=0 ;;
    --two-outputs) outputs=2 ;;
    *) break ;;
  esac
  shift
done
session_need_tools sway swaybg Xwayland dbus-daemon pipewire setpriv swaymsg xhost xprop \
  /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr /usr/libexec/xdg-desktop-portal-gtk
[ "$(id -u)" -eq 0 ] || session_fail "needs root, to run sway as another user"
# xdg-desktop-portal-wlr writes every screenshot to the one file /tmp/out.png,
# so two sway sessions on one machine (two test runs at once) read each
# other's pictures half written: the sessions take turns. The lock goes with
# the last process of the session.
exec {turn}>/tmp/vek-sway.lock
flock -w 240 "$turn" || session_fail "another sway session has held /tmp/vek-sway.lock for 4 minutes"
session_begin
chown 65534:65534 "$run" "$tmp/home"
# sway's exec line writes the session's names into its own runtime folder:
# nothing of the session is writable by anyone else.
session_file=$run/session
export XDG_CURRENT_DESKTOP=sway
unset SWAYSOCK

cat >"$tmp/sway.conf" <<CONF
output HEADLESS-1 resolution 1920x1080 position 0 0
output HEADLESS-2 resolution 1920x1080 position 1920 0 scale 2
output * bg #000000 solid_color
# XWayland starts with the session, not at the first X client.
xwayland force
default_border none
default_floating_border none
focus_follows_mouse no
# The program's windows float, where their size is their own.
for_window [class=".*"] floating enable
exec sh -c 'echo "\$WAYLAND_DISPLAY \$DISPLAY" >$session_file.tmp && mv $session_file.tmp $session_file'
CONF
chmod 644 "$tmp/sway.conf"

setpriv --reuid 65534 --regid 65534 --clear-groups env HOME="$tmp/home" WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=$outputs \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$tmp/sway.conf" >"$tmp/sway.log" 2>&1 &
session_compositor=$!
session_await_compositor 30 sway "$tmp/sway.log"
read -r WAYLAND_DISPLAY DISPLAY <"$session_file"
[ -n "${DISPLAY:-}" ] || { cat "$tmp/sway.log" >&2; session_fail "sway started without XWayland"; }
export WAYLAND_DISPLAY DISPLAY
export SWAYSOCK
SWAYSOCK=$(compgen -G "$run/sway-ipc.*.sock" | head -1)
[ -n "$SWAYSOCK" ] || session_fail "sway has no IPC socket"
# XWayland lets in only sway's own user: the session's user lets the caller in.
as_session_user() { setpriv --reuid 65534 --regid 65534 --clear-groups env HOME="$tmp/home" "$@"; }
wait_until 10 as_session_user xhost "+si:localuser:$(id -un)" >/dev/null 2>&1
xprop -root >/dev/null 2>&1 || { cat "$tmp/sway.log" >&2; session_fail "XWayland on $DISPLAY does not answer"; }

# A private session bus; the portals it starts inherit this environment. It
# starts only what a screenshot needs (the document portal would mount a FUSE
# file system, and the GNOME backend has no place under sway) and AT-SPI.
services=(org.a11y.Bus)
[ "$portal" = 1 ] && services+=(org.freedesktop.portal.Desktop org.freedesktop.impl.portal.desktop.wlr
  org.freedesktop.impl.portal.desktop.gtk org.freedesktop.impl.portal.PermissionStore)
session_bus session "$run/bus" "${services[@]}"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus"
if [ "$portal" = 1 ]; then
  # xdg-desktop-portal-wlr leaves at once unless pipewire runs.
  pipewire >"$tmp/pipewire.log" 2>&1 &
  wait_until 10 test -S "$run/pipewire-0" || { cat "$tmp/pipewire.log" >&2; session_fail "pipewire did not start"; }
  session_start org.freedesktop.portal.Desktop
fi

session_run "$@"
