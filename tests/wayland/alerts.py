# SPDX-License-Identifier: GPL-3.0-or-later
# alerts.py PID [close]: the text of each message box that process shows, one
# a line, read over AT-SPI (the process runs with Qt's accessibility on);
# with "close", each box's button is pressed too, whichever window has the
# keyboard. Exits 1 when the process shows no message box.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def press_button(box):
    for child in children(box):
        if child.get_role() == Atspi.Role.PUSH_BUTTON:
            child.do_action(0)
            return
        press_button(child)


pid = int(sys.argv[1])
close = sys.argv[2:] == ["close"]
texts = []
for app in children(Atspi.get_desktop(0)):
    if app.get_process_id() != pid:
        continue
    for window in children(app):
        # A closed box stays in the tree, no longer showing.
        showing = window.get_state_set().contains(Atspi.StateType.SHOWING)
        if window.get_role() == Atspi.Role.ALERT and showing:
            texts.append(window.get_name())
            if close:
                press_button(window)
print("\n".join(texts))
sys.exit(0 if texts else 1)
