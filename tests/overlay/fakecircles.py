# SPDX-License-Identifier: GPL-3.0-or-later
# fakecircles.py WIDTH HEIGHT: stands in for the circles extension of GNOME
# Shell on the session bus, with a desktop of WIDTH x HEIGHT in the shell's
# coordinates. Prints "ready" once it owns the extension's name, then one
# JSON line per call it serves: ["Show", [[x, y, radius, colour, style,
# picked], ...]] or ["Hide"]. Runs until it is ended.
import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NODE = Gio.DBusNodeInfo.new_for_xml("""<node>
  <interface name="io.github.vekfinder.Circles1">
    <method name="Show"><arg type="a(dddusb)" name="marks" direction="in"/></method>
    <method name="Hide"/>
    <method name="Version"><arg type="s" name="version" direction="out"/></method>
    <method name="DesktopSize">
      <arg type="u" name="width" direction="out"/><arg type="u" name="height" direction="out"/>
    </method>
  </interface>
</node>""")
width, height = int(sys.argv[1]), int(sys.argv[2])
loop = GLib.MainLoop()


def say(*words):
    print(json.dumps(list(words)), flush=True)


def on_call(_bus, _sender, _path, _interface, method, params, invocation):
    if method == "Show":
        say("Show", params.unpack()[0])
        invocation.return_value(None)
    elif method == "Hide":
        say("Hide")
        invocation.return_value(None)
    elif method == "Version":
        invocation.return_value(GLib.Variant("(s)", ("1",)))
    else:
        invocation.return_value(GLib.Variant("(uu)", (width, height)))


bus = Gio.bus_get_sync(Gio.BusType.SESSION)
bus.register_object("/io/github/vekfinder/Circles", NODE.interfaces[0], on_call)
Gio.bus_own_name_on_connection(bus, "io.github.vekfinder.Circles", Gio.BusNameOwnerFlags.NONE,
                               lambda *_: print("ready", flush=True), lambda *_: loop.quit())
loop.run()
