# SPDX-License-Identifier: GPL-3.0-or-later
# shown.py PID: the name of every accessible object in the windows that
# process shows, one "ROLE<TAB>NAME" a line (buttons, labels, tabs, list
# headers), read over AT-SPI (the process runs with Qt's accessibility on).
# ROLE is the role's short name in AT-SPI 2.46's enumeration ("push-button",
# "label"). AT-SPI 2.56 (Debian 13) renamed the push button's role to
# "button", its short name and readable name alike, and kept PUSH_BUTTON as
# another name for the same value: that one is named as 2.46 names it.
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
            role = child.get_role()
            role = "push-button" if role == Atspi.Role.PUSH_BUTTON else role.value_nick
            lines.append(f"{role}\t{name}")
        walk(child, lines)


pid = int(sys.argv[1])
lines = []
for i in range(Atspi.get_desktop(0).get_child_count()):
    app = Atspi.get_desktop(0).get_child_at_index(i)
    if app is not None and app.get_process_id() == pid:
        walk(app, lines)
print("\n".join(lines))
sys.exit(0 if lines else 1)
