# SPDX-License-Identifier: GPL-3.0-or-later
# shown.py PID: the name of every accessible object in the windows that
# process shows, one "ROLE<TAB>NAME" a line (buttons, labels, tabs, list
# headers), read over AT-SPI (the process runs with Qt's accessibility on).
# ROLE is the role's short name in AT-SPI's enumeration ("push-button",
# "label"): its readable name changes between versions (AT-SPI 2.56, in
# Debian 13, calls a push button "button" where 2.46 says "push button").
# Exits 1 when the process shows no window.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, lines):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        name = child.get_name()
        if name:
            lines.append(f"{child.get_role().value_nick}\t{name}")
        walk(child, lines)


pid = int(sys.argv[1])
lines = []
for i in range(Atspi.get_desktop(0).get_child_count()):
    app = Atspi.get_desktop(0).get_child_at_index(i)
    if app is not None and app.get_process_id() == pid:
        walk(app, lines)
print("\n".join(lines))
sys.exit(0 if lines else 1)
