# SPDX-License-Identifier: GPL-3.0-or-later
# gnome-monitors.py SCALE...: gives GNOME Shell's monitors these scales, in
# the order of their connectors, side by side from the left, the first
# primary, through mutter's DisplayConfig. Prints the layout it applied, a
# line per monitor: "x y width height scale" in the desktop's coordinates.
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(method, args=None):
    return bus.call_sync("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                         "org.gnome.Mutter.DisplayConfig", method, args, None, 0, 10000, None).unpack()


serial, monitors, _logical, properties = call("GetCurrentState")
physical = properties.get("layout-mode", 2) == 2  # 1: logical, 2: physical
scales = [float(s) for s in sys.argv[1:]]
monitors = sorted(monitors, key=lambda m: m[0][0])
if len(scales) != len(monitors):
    sys.exit(f"{len(monitors)} monitors, {len(scales)} scales")
layout, placed, x = [], [], 0
for ((connector, *_), modes, _props), wanted in zip(monitors, scales):
    mode_id, width, height, _rate, _preferred, supported, mode_props = next(
        m for m in modes if m[6].get("is-current", False))
    scale = min(supported, key=lambda s: abs(s - wanted))
    if abs(scale - wanted) > 0.01:
        sys.exit(f"{connector} offers no scale {wanted}: only {supported}")
    w, h = (width, height) if physical else (round(width / scale), round(height / scale))
    layout.append((x, 0, scale, 0, not layout, [(connector, mode_id, {})]))
    placed.append(f"{x} 0 {w} {h} {scale:g}")
    x += w
call("ApplyMonitorsConfig", GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, 1, layout, {})))
print("\n".join(placed))
