# SPDX-License-Identifier: GPL-3.0-or-later
# soak.py PID ROUNDS LOG: plays ROUNDS rounds on the running program over
# AT-SPI, as a player with a screen reader would: Take Screen, Find Objects,
# the list of finds read row by row, "<<"; every third round a look at the
# Building-Site-Finder tab and back. After each round LOG gets a line
# "ROUND RSS_KB SECONDS". Message boxes that come up are closed. Exits 1
# when a control is missing or a step shows no effect in time.
# VEK_SOAK_VERBOSE=1 says how many cells and rows each read of the list saw.
import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

pid = int(sys.argv[1])
rounds = int(sys.argv[2])
log = open(sys.argv[3], "w", buffering=1)
cells_read = 2000  # a screen reader saying the whole list
Atspi.set_timeout(5000, -1)


def fail(why):
    print(f"soak.py: {why}", file=sys.stderr)
    sys.exit(1)


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def walk(node):
    yield node
    for child in children(node):
        if child.get_role() in (Atspi.Role.TREE, Atspi.Role.TREE_TABLE, Atspi.Role.TABLE):
            yield child  # its cells are read through the table interface
        else:
            yield from walk(child)


def application():
    for app in children(Atspi.get_desktop(0)):
        if app.get_process_id() == pid:
            return app
    return None


def rss_kb():
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    fail("no VmRSS")


def wait_for(what, test, seconds=30):
    deadline = time.monotonic() + seconds
    while not test():
        if time.monotonic() > deadline:
            fail(f"{what} did not happen")
        time.sleep(0.02)


def close_alerts(app):
    closed = False
    for window in children(app):
        if window.get_role() == Atspi.Role.ALERT:
            for node in walk(window):
                if node.get_role() == Atspi.Role.PUSH_BUTTON:
                    node.do_action(0)
                    closed = True
                    break
    return closed


def main_window(app):
    for window in children(app):
        if window.get_role() == Atspi.Role.FRAME:
            return window
    return None


def find_control(app, role, name):
    window = main_window(app)
    if window is None:
        return None
    for node in walk(window):
        if node.get_role() == role and node.get_name() == name:
            return node
    return None


def control(app, role, name):
    node = find_control(app, role, name)
    if node is None:
        fail(f"no {name!r} on the window")
    return node


def press(node):
    node.do_action(0)


def width(app):
    try:
        window = main_window(app)
        return 0 if window is None else window.get_extents(Atspi.CoordType.SCREEN).width
    except gi.repository.GLib.GError:
        return 0  # a busy program did not answer in time: asked again


def read_list(table):
    # As a screen reader walks it: the table's children (its header, then
    # each row's cells), each one's name and description.
    cells = table.get_child_count()
    for i in range(min(cells, cells_read)):
        cell = table.get_child_at_index(i)
        if cell is not None:
            cell.get_name()
            cell.get_description()
    if os.environ.get("VEK_SOAK_VERBOSE"):
        print(f"list: {cells} children, {table.get_n_rows()} rows", file=sys.stderr)
    return table.get_n_rows()


wait_for("the program on AT-SPI", lambda: application() is not None)
app = application()
# Found once: the widgets stay, whichever mode the window is in.
take = control(app, Atspi.Role.PUSH_BUTTON, "Take Screen")
find = control(app, Atspi.Role.PUSH_BUTTON, "Find Objects")
back = control(app, Atspi.Role.PUSH_BUTTON, "<<")
tabs = [control(app, Atspi.Role.PAGE_TAB, name) for name in ("Building-Site-Finder", "Pixel-Finder")]
table = None  # the list joins the window's children once the window is full
full = 600  # the compact window is narrower, the full one wider
results = os.path.abspath("results.dat")
for round_ in range(1, rounds + 1):
    start = time.monotonic()
    press(take)
    wait_for("the full window after Take Screen", lambda: width(app) >= full)
    before = os.stat(results).st_mtime_ns if os.path.exists(results) else 0
    press(find)
    wait_for(
        "results.dat after Find Objects",
        lambda: os.path.exists(results) and os.stat(results).st_mtime_ns != before and not close_alerts(app),
    )
    if table is None:
        table = find_control(app, Atspi.Role.TREE, "Finds")
    if table is not None and table.get_state_set().contains(Atspi.StateType.SHOWING):
        if read_list(table) == 0:
            fail("the list shows no finds")
    if round_ % 3 == 0:
        for tab in tabs:
            press(tab)  # background.png is there: no help box holds the press
    press(back)
    wait_for("the compact window after <<", lambda: width(app) < full)
    log.write(f"{round_} {rss_kb()} {time.monotonic() - start:.3f}\n")
