#!/usr/bin/env bash
# with-sway.sh [--no-portal] COMMAND...: runs COMMAND inside a private headless
# sway session (one 1920x1080 output, XWayland on) with its own session bus,
# pipewire and the screenshot portal (xdg-desktop-portal with the -wlr and -gtk
# backends), then ends every process the session started, whatever COMMAND did.
# --no-portal: the session bus activates nothing, as on a desktop without the
# portal installed.
#
# COMMAND gets WAYLAND_DISPLAY, DISPLAY (XWayland), DBUS_SESSION_BUS_ADDRESS,
# XDG_RUNTIME_DIR and SWAYSOCK (for swaymsg).
#
# sway will not run as root: it runs as nobody, with a runtime folder and home
# of its own; everything else runs as the caller. Processes the bus starts are
# not our children: each carries VEK_SESSION_RUN, and exactly those are ended.
set -u
portal=1
if [ "${1:-}" = --no-portal ]; then
  portal=0
  shift
fi
fail() { echo "with-sway: $*" >&2; exit 1; }
for tool in sway swaybg Xwayland dbus-daemon pipewire setpriv swaymsg; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/packages.sh installs the test packages)"
done
for f in /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr /usr/libexec/xdg-desktop-portal-gtk; do
  [ -x "$f" ] || fail "$f is not installed (scripts/packages.sh installs the test packages)"
done
[ "$(id -u)" -eq 0 ] || fail "needs root, to run sway as another user"

tmp=$(mktemp -d /tmp/vek-sway.XXXXXX)
chmod 755 "$tmp"
export VEK_SESSION_RUN="sway-$$-$RANDOM$RANDOM"

# Every process of this run but this script itself, by its mark.
session_pids() {
  grep -lszxF "VEK_SESSION_RUN=$VEK_SESSION_RUN" /proc/[0-9]*/environ | cut -d/ -f3 | grep -vx $$
}
cleanup() {
  local pids
  pids=$(session_pids)
  [ -n "$pids" ] && kill $pids 2>/dev/null
  for _ in $(seq 40); do
    pids=$(session_pids)
    [ -z "$pids" ] && break
    sleep 0.05
  done
  [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

run=$tmp/run
mkdir -m 700 "$run" "$tmp/home"
chown 65534:65534 "$run" "$tmp/home"
export XDG_RUNTIME_DIR=$run XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SWAYSOCK

cat >"$tmp/sway.conf" <<CONF
output HEADLESS-1 resolution 1920x1080 position 0 0
output * bg #000000 solid_color
# XWayland starts with the session, not at the first X client.
xwayland force
default_border none
default_floating_border none
focus_follows_mouse no
# The program's windows float, where their size is their own.
for_window [class=".*"] floating enable
exec sh -c 'echo "\$WAYLAND_DISPLAY \$DISPLAY" >$tmp/session.tmp && mv $tmp/session.tmp $tmp/session'
CONF
chmod 644 "$tmp/sway.conf"
chmod 777 "$tmp"  # sway's exec line writes the session's names here

setpriv --reuid 65534 --regid 65534 --clear-groups env HOME="$tmp/home" WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$tmp/sway.conf" >"$tmp/sway.log" 2>&1 &
sway=$!
for _ in $(seq 300); do
  [ -s "$tmp/session" ] && break
  kill -0 "$sway" 2>/dev/null || break
  sleep 0.05
done
[ -s "$tmp/session" ] || { cat "$tmp/sway.log" >&2; fail "sway did not start"; }
read -r WAYLAND_DISPLAY DISPLAY <"$tmp/session"
[ -n "${DISPLAY:-}" ] || { cat "$tmp/sway.log" >&2; fail "sway started without XWayland"; }
export WAYLAND_DISPLAY DISPLAY
export SWAYSOCK
SWAYSOCK=$(ls "$run"/sway-ipc.*.sock 2>/dev/null | head -1)
[ -n "$SWAYSOCK" ] || fail "sway has no IPC socket"
# XWayland lets in only sway's own user: the session's user lets the caller in.
as_session_user() { setpriv --reuid 65534 --regid 65534 --clear-groups env HOME="$tmp/home" "$@"; }
for _ in $(seq 200); do
  as_session_user xhost "+si:localuser:$(id -un)" >/dev/null 2>&1 && break
  sleep 0.05
done
xprop -root >/dev/null 2>&1 || { cat "$tmp/sway.log" >&2; fail "XWayland on $DISPLAY does not answer"; }

# A private session bus; the portals it starts inherit this environment. It
# starts only what a screenshot needs: the document portal would mount a FUSE
# file system, and the GNOME backend has no place under sway.
mkdir "$tmp/services"
for name in org.freedesktop.portal.Desktop org.freedesktop.impl.portal.desktop.wlr \
  org.freedesktop.impl.portal.desktop.gtk org.freedesktop.impl.portal.PermissionStore; do
  cp "/usr/share/dbus-1/services/$name.service" "$tmp/services/" || fail "no D-Bus service file for $name"
done
{
  echo '<busconfig><type>session</type><keep_umask/>'
  echo "<listen>unix:path=$run/bus</listen><auth>EXTERNAL</auth>"
  [ "$portal" = 1 ] && echo "<servicedir>$tmp/services</servicedir>"
  echo '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
  echo '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>'
} >"$tmp/bus.conf"
dbus-daemon --config-file="$tmp/bus.conf" --nofork --nopidfile >"$tmp/bus.log" 2>&1 &
export DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus"
for _ in $(seq 200); do
  [ -S "$run/bus" ] && break
  sleep 0.05
done
[ -S "$run/bus" ] || { cat "$tmp/bus.log" >&2; fail "the session bus did not start"; }
if [ "$portal" = 1 ]; then
  # xdg-desktop-portal-wlr leaves at once unless pipewire runs.
  pipewire >"$tmp/pipewire.log" 2>&1 &
  for _ in $(seq 200); do
    [ -S "$run/pipewire-0" ] && break
    sleep 0.05
  done
  [ -S "$run/pipewire-0" ] || { cat "$tmp/pipewire.log" >&2; fail "pipewire did not start"; }
fi
export VEK_SESSION_LOGS=$tmp  # the session's own logs, for a failing COMMAND to keep

# In the background, so that a signal ends this script (and the session) at once.
"$@" &
wait $!
