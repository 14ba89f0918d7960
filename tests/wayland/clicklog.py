# SPDX-License-Identifier: GPL-3.0-or-later
# clicklog.py TITLE WIDTH HEIGHT [fullscreen]: a plain grey window that prints
# each pointer move ("motion X Y") and press ("press X Y") in its own
# coordinates, one line each, and "ready" once it shows. GDK_BACKEND picks a
# native Wayland window (wayland) or an XWayland one (x11). Full-screen, it
# stands where the test knows it is on a desktop that places windows itself.
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def say(*words):
    print(*words, flush=True)


title, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
window = Gtk.Window(title=title)
window.set_decorated(False)
area = Gtk.DrawingArea()
area.set_size_request(width, height)
area.add_events(Gdk.EventMask.POINTER_MOTION_MASK | Gdk.EventMask.BUTTON_PRESS_MASK)
area.connect("motion-notify-event", lambda _w, e: say("motion", round(e.x), round(e.y)))
area.connect("button-press-event", lambda _w, e: say("press", round(e.x), round(e.y)))
window.add(area)
window.connect("destroy", Gtk.main_quit)
# Shown and drawn: ready for a grab.
window.connect("map-event", lambda *_: GLib.timeout_add(200, lambda: say("ready")))
if sys.argv[4:] == ["fullscreen"]:
    window.fullscreen()
window.show_all()
Gtk.main()
