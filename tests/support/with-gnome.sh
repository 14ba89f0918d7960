#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# with-gnome.sh [--extension FOLDER]... COMMAND...: runs COMMAND inside a private headless
# GNOME Shell session (one 1920x1080 virtual monitor, XWayland on) with its own
# session and system buses and the screenshot portal (xdg-desktop-portal with
# the -gnome backend; GNOME Shell itself asks for the permission), then ends
# every process the session started, whatever COMMAND did.
# Screenshots are allowed in the permission store, as once the player has
# answered "Allow" (a test that wants "Deny" stores "no" itself).
#
# COMMAND gets WAYLAND_DISPLAY, DISPLAY and XAUTHORITY (XWayland),
# DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR, HOME (the session's, where GNOME
# saves every screenshot) and VEK_SESSION_TOPBAR (the top bar's height).
#
# GNOME Shell runs as root here, with a runtime folder and home of its own.
# It starts in the overview: a small extension (made below) leaves it once
# the shell is up, and writes the session's display names for this script.
# Each --extension FOLDER (named by its extension's uuid) is installed and
# enabled with it: the shell finds extensions only when it starts.
set -u
extra_extensions=()
while [ "${1:-}" = --extension ]; do
  extra_extensions+=("$(cd "${2:?--extension needs a folder}" && pwd)") || exit 1
  shift 2
done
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

extension=vek-session@vekfinder.test
mkdir -p "$HOME/.local/share/gnome-shell/extensions/$extension"
cat >"$HOME/.local/share/gnome-shell/extensions/$extension/metadata.json" <<JSON
{"uuid": "$extension", "name": "Test session", "description": "Leaves the overview at startup",
 "shell-version": ["43"]}
JSON
cat >"$HOME/.local/share/gnome-shell/extensions/$extension/extension.js" <<'JS'
const { GLib } = imports.gi;
const Main = imports.ui.main;

class Extension {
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
    }

    disable() {}
}

function init() {
    return new Extension();
}
JS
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

export VEK_SESSION_FILE=$session_file
gnome-shell --headless --wayland --virtual-monitor 1920x1080 --wayland-display "$WAYLAND_DISPLAY" \
  >"$tmp/gnome-shell.log" 2>&1 &
session_compositor=$!
session_await_compositor 90 "GNOME Shell" "$tmp/gnome-shell.log"
unset VEK_SESSION_FILE
read -r WAYLAND_DISPLAY DISPLAY XAUTHORITY VEK_SESSION_TOPBAR <"$session_file"
[ -n "$DISPLAY" ] || { tail -30 "$tmp/gnome-shell.log" >&2; session_fail "GNOME Shell started without XWayland"; }
export WAYLAND_DISPLAY DISPLAY XAUTHORITY VEK_SESSION_TOPBAR
wait_until 30 xprop -root -len 0 >/dev/null 2>&1 || {
  tail -30 "$tmp/gnome-shell.log" >&2
  session_fail "XWayland on $DISPLAY does not answer"
}

# The answer the player gave to "Allow Applications to Take Screenshots?".
gdbus call --session -d org.freedesktop.impl.portal.PermissionStore -o /org/freedesktop/impl/portal/PermissionStore \
  -m org.freedesktop.impl.portal.PermissionStore.SetPermission screenshot true screenshot '' "['yes']" \
  >/dev/null || session_fail "cannot set the screenshot permission"
session_start org.freedesktop.portal.Desktop

session_run "$@"
