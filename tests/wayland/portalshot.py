# SPDX-License-Identifier: GPL-3.0-or-later
# portalshot.py OUT: a screenshot of the desktop through the session's
# screenshot portal, moved to OUT. The portal answers with a signal once the
# picture is saved: waiting for it leaves no picture of this request to turn
# up later. Exits 1 when the portal answers anything but a picture (KDE's
# answers "cancelled" to a picture cut short), 2 when it gives no answer
# within a minute.
import os
import shutil
import sys
from urllib.parse import unquote, urlparse

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

bus = Gio.bus_get_sync(Gio.BusType.SESSION)
token = "portalshot%d" % os.getpid()
request = "/org/freedesktop/portal/desktop/request/%s/%s" % (bus.get_unique_name()[1:].replace(".", "_"), token)
loop = GLib.MainLoop()
answer = {}


def on_response(_bus, _sender, _path, _interface, _signal, values):
    answer["code"], answer["results"] = values.unpack()
    loop.quit()


# Subscribed before the call, so that no answer comes unseen.
bus.signal_subscribe(None, "org.freedesktop.portal.Request", "Response", request, None, 0, on_response)
options = {"handle_token": GLib.Variant("s", token), "interactive": GLib.Variant("b", False)}
bus.call_sync("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Screenshot",
              "Screenshot", GLib.Variant("(sa{sv})", ("", options)), None, 0, 60000, None)
GLib.timeout_add_seconds(60, loop.quit)
loop.run()
if "code" not in answer:
    sys.exit(2)
if answer["code"] != 0:
    sys.exit(1)
shutil.move(unquote(urlparse(answer["results"]["uri"]).path), sys.argv[1])
