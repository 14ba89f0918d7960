# SPDX-License-Identifier: GPL-3.0-or-later
# native.py PID size | press X Y: the program's main window as a native
# Wayland client, over AT-SPI (the process runs with Qt's accessibility on),
# where no X tool sees it and the compositor alone knows where it stands.
#   size       prints the main window's width and height
#   press X Y  carries out the action of the control at X Y in the main
#              window (the layout's point, e2ekit layout), as a click would,
#              and returns once the program has taken it: Qt presses a button
#              for AT-SPI as an animated click, its slot running a moment
#              later, when the button shows pressed no more
# Exits 1 when there is no such window or control.
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def main_window(pid):
    for app in children(Atspi.get_desktop(0)):
        if app.get_process_id() != pid:
            continue
        for window in children(app):
            if window.get_role() == Atspi.Role.FRAME and window.get_state_set().contains(Atspi.StateType.SHOWING):
                return window
    return None


PRESSABLE = {Atspi.Role.PUSH_BUTTON, Atspi.Role.CHECK_BOX, Atspi.Role.PAGE_TAB}


def control_at(node, x, y):
    """The innermost showing control under x y, in window coordinates."""
    for child in children(node):
        if not child.get_state_set().contains(Atspi.StateType.SHOWING):
            continue
        r = child.get_extents(Atspi.CoordType.WINDOW)
        if r.x <= x < r.x + r.width and r.y <= y < r.y + r.height:
            inner = control_at(child, x, y)
            if inner is not None:
                return inner
            if child.get_role() in PRESSABLE:
                return child
    return None


pid = int(sys.argv[1])
window = main_window(pid)
if window is None:
    sys.exit(1)
if sys.argv[2:] == ["size"]:
    r = window.get_extents(Atspi.CoordType.SCREEN)
    print(r.width, r.height)
elif sys.argv[2] == "press" and len(sys.argv) == 5:
    control = control_at(window, int(sys.argv[3]), int(sys.argv[4]))
    if control is None:
        sys.exit(1)
    control.do_action(0)
    deadline = time.monotonic() + 10
    while control.get_state_set().contains(Atspi.StateType.PRESSED):
        if time.monotonic() > deadline:
            sys.exit(1)
        time.sleep(0.02)
else:
    sys.exit(2)
