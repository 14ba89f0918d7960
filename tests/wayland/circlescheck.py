# SPDX-License-Identifier: GPL-3.0-or-later
# circlescheck.py: tst_gnomecircles.sh's helpers for the circles extension.
#   hold MARKS        calls Show(MARKS) (GVariant text of a(dddusb)), prints
#                     "shown" and keeps its bus connection until stdin closes
#                     or it is killed: the marks are this client's.
#   bad CASE         Show refuses CASE's marks (each has a good mark first) with
#                     the extension's BadMarks error.
#   plain SHOT        SHOT is the plain grey desktop below the top bar.
#   rings BEFORE AFTER TOPBAR MARKS [X Y W H]
#                     AFTER is BEFORE with MARKS' rings drawn, as VekFinder
#                     draws them, and nothing else changed below the top bar
#                     (within the rectangle X Y W H only, where one is given:
#                     rings not wholly inside it are not looked at). MARKS in the
#                     pictures' pixels, their radius the circle's there.
# A failing check prints why and exits 1.
import math
import sys

import gi

gi.require_version("Gio", "2.0")
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, Gio, GLib  # noqa: E402

GREY = (0x80, 0x80, 0x80)
RADIUS, PEN, PICKED_PEN = 20, 5, 15
REACH = RADIUS + PICKED_PEN // 2 + 3  # beyond it no mark touches a pixel


# The share of a ring's circle its pen covers, by style and pen, as Qt draws
# the marks in VekFinder's own overlays (square pen ends lengthen the dashes).
COVER = {"solid": (1.0, 1.0), "dash": (0.83, 0.89), "dot": (0.67, 0.73),
         "dashdot": (0.79, 0.85), "dashdotdot": (0.74, 0.85)}


def parse_marks(text):
    return GLib.Variant.parse(GLib.VariantType("a(dddusb)"), text, None, None).unpack()


class Shot:
    def __init__(self, path):
        pb = GdkPixbuf.Pixbuf.new_from_file(path)
        self.w, self.h, self.n, self.stride = pb.get_width(), pb.get_height(), pb.get_n_channels(), pb.get_rowstride()
        self.data = pb.get_pixels()

    def at(self, x, y):
        i = y * self.stride + x * self.n
        return tuple(self.data[i:i + 3])


def near(a, b, tolerance=40):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def rgb(colour):
    return ((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff)


def fail(message):
    print(message)
    sys.exit(1)


def hold(text):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync("io.github.vekfinder.Circles", "/io/github/vekfinder/Circles", "io.github.vekfinder.Circles1",
                  "Show", GLib.Variant("(a(dddusb))", (parse_marks(text),)), None, 0, 10000, None)
    print("shown", flush=True)
    sys.stdin.read()


GOOD = (1500.0, 800.0, 20.0, 0xff0000, "solid", False)
BAD = {
    "nan": [GOOD, (math.nan, 300.0, 20.0, 0xff0000, "solid", False)],
    "infinite": [GOOD, (300.0, -math.inf, 20.0, 0xff0000, "solid", False)],
    "radius": [GOOD, (300.0, 300.0, 0.0, 0xff0000, "solid", False)],
    "huge": [GOOD, (300.0, 300.0, 5000.0, 0xff0000, "solid", False)],
    "style": [GOOD, (300.0, 300.0, 20.0, 0xff0000, "wavy", False)],
    "toomany": [GOOD] * 10001,
}


def bad(case):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    try:
        bus.call_sync("io.github.vekfinder.Circles", "/io/github/vekfinder/Circles", "io.github.vekfinder.Circles1",
                      "Show", GLib.Variant("(a(dddusb))", (BAD[case],)), None, 0, 10000, None)
    except GLib.Error as e:
        name = Gio.DBusError.get_remote_error(e)
        if name != "io.github.vekfinder.Circles.Error.BadMarks":
            fail(f"{case}: Show failed with {name}: {e.message}")
        print(f"{case}: refused: {e.message}")
        return
    fail(f"{case}: Show took the marks")


def plain(path):
    shot = Shot(path)
    for x, y in ((960, 540), (100, 200), (1800, 1000)):
        if shot.at(x, y) != GREY:
            fail(f"the desktop at {x},{y} is {shot.at(x, y)}, not plain grey")


def ring_points(x, y, r):
    return [(round(x + r * math.cos(a * math.pi / 180)), round(y + r * math.sin(a * math.pi / 180)))
            for a in range(0, 360, 2)]


def ring_samples(shot, x, y, r):
    return [shot.at(px, py) for px, py in ring_points(x, y, r)]


def rings(before_path, after_path, topbar, text, *within):
    before, after = Shot(before_path), Shot(after_path)
    left, top, width, height = [int(v) for v in within] if within else (0, 0, after.w, after.h)
    if (before.w, before.h) != (after.w, after.h):
        fail(f"a picture of {after.w}x{after.h} after one of {before.w}x{before.h}")
    every = parse_marks(text)
    # Within a part of the picture, the rings wholly inside it are looked at.
    marks = [m for m in every if not within or (left + REACH <= m[0] < left + width - REACH
                                                and top + REACH <= m[1] < top + height - REACH)]
    for x, y, _radius, colour, style, picked in marks:
        hits = sum(near(p, rgb(colour)) for p in ring_samples(after, x, y, RADIUS))
        share = hits / 180
        expected = COVER[style][picked]
        if abs(share - expected) > 0.06:
            fail(f"the {style} ring at {x},{y} covers {share:.0%} of its circle in #{colour:06x}, not {expected:.0%}")
        # Only the picked mark's pen reaches 6 px out of the circle.
        # On a busy desktop a pixel there may have had the colour already, or
        # be another mark's.
        others = [(ox, oy) for ox, oy, *_ in every if (ox, oy) != (x, y)]
        outer = sum(near(a, rgb(colour)) and not near(b, rgb(colour))
                    and all(math.hypot(px - ox, py - oy) > REACH for ox, oy in others)
                    for (a, b), (px, py) in zip(zip(ring_samples(after, x, y, RADIUS + 6),
                                                    ring_samples(before, x, y, RADIUS + 6)),
                                                ring_points(x, y, RADIUS + 6))) / 180
        if picked and outer < 0.5 * share or not picked and outer > 0:
            fail(f"the ring at {x},{y} has {outer:.0%} of its colour 6 px out of the circle (picked: {picked})")
    changed = 0
    for py in range(max(topbar, top), top + height):
        row = slice(py * after.stride + left * after.n, py * after.stride + (left + width) * after.n)
        if before.data[row] == after.data[row]:
            continue
        for px in range(left, left + width):
            if before.at(px, py) == after.at(px, py):
                continue
            if not any(abs(px - x) <= REACH and abs(py - y) <= REACH for x, y, *_ in every):
                changed += 1
                if changed == 1:
                    first = (px, py, before.at(px, py), after.at(px, py))
    if changed:
        fail(f"{changed} pixels changed away from the marks, the first at {first}")


commands = {"hold": hold, "bad": bad, "plain": plain, "rings": lambda b, a, t, m, *r: rings(b, a, int(t), m, *r)}
commands[sys.argv[1]](*sys.argv[2:])
