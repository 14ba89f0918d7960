#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# with-gnome.sh [--circles] [--extension FOLDER]... [--monitor WxH[@SCALE]]... [--logical] COMMAND...:
# runs COMMAND inside a private headless GNOME Shell session (virtual
# monitors side by side, by default one of 1920x1080, XWayland on) with its
# own session and system buses and the screenshot portal (xdg-desktop-portal
# with the -gnome backend; GNOME Shell itself asks for the permission), then
# ends every process the session started, whatever COMMAND did. A monitor's
# SCALE (default 1) is set once the shell is up; the layout counts physical
# pixels, as Debian 12's GNOME does by default, or with --logical logical
# ones, as with GNOME's fractional scaling (Debian 13's default).
# Screenshots are allowed in the permission store, as once the player has
# answered "Allow" (a test that wants "Deny" stores "no" itself).
#
# COMMAND gets WAYLAND_DISPLAY, DISPLAY and XAUTHORITY (XWayland),
# DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR, HOME (the session's, where GNOME
# saves every screenshot), VEK_SESSION_TOPBAR (the top bar's height in the
# desktop's pixels) and VEK_SESSION_SHELL_PID (gnome-shell's process).
#
# The session's own extension also serves tests on the session bus, as
# io.github.vekfinder.TestSession at /io/github/vekfinder/TestSession: a
# pointer of its own (PointerTo x y in the desktop's coordinates, Click),
# Place title x y (moves that window's frame there and says where it stands),
# CatchClicks bool (makes the circles extension's marks take the pointer, for
# control runs) and PaintedAfter usec (the monotonic time of the first frame
# the shell painted after usec, once there is one).
#
# GNOME Shell runs as root here, with a runtime folder and home of its own.
# It starts in the overview: a small extension (made below) leaves it once
# the shell is up, and writes the session's display names for this script.
# Each --extension FOLDER (named by its extension's uuid) is installed and
# enabled with it: the shell finds extensions only when it starts. --circles
# installs the circles extension of data/gnome-shell in the form this shell
# loads (GNOME 43 and 44's, or 45 and later's).
set -u
extra_extensions=()
circles=false
monitors=()
logical=false
while :; do
  case ${1:-} in
    --circles)
      circles=true
      shift
      ;;
    --extension)
      extra_extensions+=("$(cd "${2:?--extension needs a folder}" && pwd)") || exit 1
      shift 2
      ;;
    --monitor)
      monitors+=("${2:?--monitor needs WxH}")
      shift 2
      ;;
    --logical)
      logical=true
      shift
      ;;
    *) break ;;
  esac
done
[ ${#monitors[@]} -gt 0 ] || monitors=(1920x1080)
session_name=gnome
# shellcheck source=session-common.sh
. "$(dirname "${BASH_SOURCE[0]}")/session-common.sh"
session_need_tools gnome-shell Xwayland dbus-daemon gdbus gsettings xprop \
  /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-gnome /usr/libexec/xdg-permission-store \
  /usr/libexec/dconf-service
session_begin
export HOME=$tmp/home XDG_CURRENT_DESKTOP=GNOME WAYLAND_DISPLAY=wayland-0
# The shell stops at start without a system bus; any bus will do.
session_bus system "$tmp/system-bus"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$tmp/system-bus"
# The portal's GNOME backend has the session's WAYLAND_DISPLAY from the bus;
# the bus also starts the accessibility bus, for tests that read a program.
session_bus session "$run/bus" org.freedesktop.portal.Desktop org.freedesktop.impl.portal.desktop.gnome \
  org.freedesktop.impl.portal.PermissionStore ca.desrt.dconf org.a11y.Bus
export DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus"

# GNOME 43 and 44 run an extension as a script that reaches the shell through
# imports; 45 and later load it as an ES module: the same class in either.
shell_major=$(gnome-shell --version | sed -n 's/^GNOME Shell \([0-9]*\).*/\1/p')
[ -n "$shell_major" ] || session_fail "gnome-shell --version names no version"
if [ "$shell_major" -ge 45 ]; then
  extension_head="import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import { Extension } from 'resource:///org/gnome/shell/extensions/extension.js';"
  extension_tail="export default class extends Extension {
    enable() { new TestSession().enable(); }
    disable() {}
}"
else
  extension_head="const { Clutter, Gio, GLib } = imports.gi;
const Main = imports.ui.main;"
  extension_tail="function init() {
    return new TestSession();
}"
fi
circles_forms="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../data/gnome-shell" && pwd)"
if [ "$circles" = true ]; then
  if [ "$shell_major" -ge 45 ]; then
    extra_extensions+=("$circles_forms/45/vekfinder-circles@vekfinder.github.io")
  else
    extra_extensions+=("$circles_forms/vekfinder-circles@vekfinder.github.io")
  fi
fi
extension=vek-session@vekfinder.test
mkdir -p "$HOME/.local/share/gnome-shell/extensions/$extension"
cat >"$HOME/.local/share/gnome-shell/extensions/$extension/metadata.json" <<JSON
{"uuid": "$extension", "name": "Test session", "description": "Leaves the overview at startup",
 "shell-version": ["$shell_major"]}
JSON
{
  echo "$extension_head"
  cat <<'JS'

const IFACE = `<node><interface name="io.github.vekfinder.TestSession">
  <method name="PointerTo"><arg type="d" direction="in"/><arg type="d" direction="in"/></method>
  <method name="Click"/>
  <method name="Place">
    <arg type="s" direction="in"/><arg type="i" direction="in"/><arg type="i" direction="in"/>
    <arg type="(iiii)" direction="out"/>
  </method>
  <method name="CatchClicks"><arg type="b" direction="in"/></method>
  <method name="PaintedAfter"><arg type="t" direction="in"/><arg type="t" direction="out"/></method>
</interface></node>`;

class TestSession {
    enable() {
        const ready = () => {
            Main.overview.hide();
            const names = ['WAYLAND_DISPLAY', 'DISPLAY', 'XAUTHORITY'].map(n => GLib.getenv(n) || '');
            GLib.file_set_contents(GLib.getenv('VEK_SESSION_FILE'), `${names.join(' ')} ${Main.panel.height}\n`);
        };
        if (Main.layoutManager._startingUp)
            Main.layoutManager.connect('startup-complete', ready);
        else
            ready();
        const seat = Clutter.get_default_backend().get_default_seat();
        this._pointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        this._paints = [];
        this._waiting = [];
        global.stage.connect('after-paint', () => this._painted(GLib.get_monotonic_time()));
        this._dbus = Gio.DBusExportedObject.wrapJSObject(IFACE, this);
        this._dbus.export(Gio.DBus.session, '/io/github/vekfinder/TestSession');
        Gio.bus_own_name_on_connection(Gio.DBus.session, 'io.github.vekfinder.TestSession',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {}

    PointerTo(x, y) {
        this._pointer.notify_absolute_motion(GLib.get_monotonic_time(), x, y);
    }

    Click() {
        for (const state of [Clutter.ButtonState.PRESSED, Clutter.ButtonState.RELEASED])
            this._pointer.notify_button(GLib.get_monotonic_time(), Clutter.BUTTON_PRIMARY, state);
    }

    Place(title, x, y) {
        const window = global.get_window_actors().map(a => a.meta_window).find(w => w.get_title() === title);
        if (!window)
            return [0, 0, 0, 0];
        window.move_frame(true, x, y);
        const r = window.get_frame_rect();
        return [r.x, r.y, r.width, r.height];
    }

    CatchClicks(on) {
        for (const actor of global.top_window_group.get_children()) {
            if (actor._vekLook)
                actor.reactive = on;
        }
    }

    PaintedAfterAsync([since], invocation) {
        const done = this._paints.find(t => t > since);
        if (done)
            invocation.return_value(new GLib.Variant('(t)', [done]));
        else
            this._waiting.push({ since, invocation });
    }

    _painted(now) {
        this._paints.push(now);
        if (this._paints.length > 1000)
            this._paints.shift();
        for (const w of this._waiting.splice(0))
            w.invocation.return_value(new GLib.Variant('(t)', [now]));
    }
}

JS
  echo "$extension_tail"
} >"$HOME/.local/share/gnome-shell/extensions/$extension/extension.js"
enabled="'$extension'"
for folder in "${extra_extensions[@]}"; do
  cp -r "$folder" "$HOME/.local/share/gnome-shell/extensions/" || session_fail "cannot install the extension in $folder"
  enabled+=", '$(basename "$folder")'"
done
# No welcome tour and no notification banner over the desktop (as root, the
# shell warns of a privileged session), no blank screen, and the extension on.
while read -r schema key value; do
  gsettings set "$schema" "$key" "$value" || session_fail "cannot set $schema $key"
done <<SETTINGS
org.gnome.shell enabled-extensions [$enabled]
org.gnome.shell welcome-dialog-last-shown-version '999'
org.gnome.desktop.session idle-delay 0
org.gnome.desktop.screensaver lock-enabled false
org.gnome.desktop.notifications show-banners false
SETTINGS

# Fractional scaling, an experimental feature of mutter's, lays the desktop
# out in logical pixels. Debian 12's GNOME has it off by default and Debian
# 13's on (with xwayland-native-scaling), so the layout is set either way.
features="[]"
$logical && features="['scale-monitor-framebuffer']"
gsettings set org.gnome.mutter experimental-features "$features" || session_fail "cannot set the layout's mode"
# XWayland's socket folder, as X servers expect it: mutter makes a missing
# one with a mode it then refuses.
if [ ! -d /tmp/.X11-unix ]; then
  mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix || session_fail "cannot make /tmp/.X11-unix"
fi

export VEK_SESSION_FILE=$session_file
shell_monitors=()
scales=()
for monitor in "${monitors[@]}"; do
  shell_monitors+=(--virtual-monitor "${monitor%@*}")
  if [[ $monitor == *@* ]]; then scales+=("${monitor#*@}"); else scales+=(1); fi
done
gnome-shell --headless --wayland "${shell_monitors[@]}" --wayland-display "$WAYLAND_DISPLAY" \
  >"$tmp/gnome-shell.log" 2>&1 &
session_compositor=$!
export VEK_SESSION_SHELL_PID=$session_compositor
session_await_compositor 90 "GNOME Shell" "$tmp/gnome-shell.log"
unset VEK_SESSION_FILE
read -r WAYLAND_DISPLAY DISPLAY XAUTHORITY VEK_SESSION_TOPBAR <"$session_file"
[ -n "$DISPLAY" ] || { tail -30 "$tmp/gnome-shell.log" >&2; session_fail "GNOME Shell started without XWayland"; }
export WAYLAND_DISPLAY DISPLAY XAUTHORITY VEK_SESSION_TOPBAR
wait_until 30 xprop -root -len 0 >/dev/null 2>&1 || {
  tail -30 "$tmp/gnome-shell.log" >&2
  session_fail "XWayland on $DISPLAY does not answer"
}
if [ "${scales[*]}" != "${scales[*]//[^1 ]/}" ]; then
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/gnome-monitors.py" "${scales[@]}" >"$tmp/monitors" \
    || session_fail "cannot set the monitors' scales ${scales[*]}"
fi

# The answer the player gave to "Allow Applications to Take Screenshots?".
gdbus call --session -d org.freedesktop.impl.portal.PermissionStore -o /org/freedesktop/impl/portal/PermissionStore \
  -m org.freedesktop.impl.portal.PermissionStore.SetPermission screenshot true screenshot '' "['yes']" \
  >/dev/null || session_fail "cannot set the screenshot permission"
session_start org.freedesktop.portal.Desktop

session_run "$@"
