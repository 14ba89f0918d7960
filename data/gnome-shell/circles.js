// SPDX-License-Identifier: GPL-3.0-or-later
// Draws VekFinder's marks inside the compositor, where GNOME gives programs
// no layer above other windows. VekFinder sends the marks over the session bus.
// The marks live in the shell's window group, above every window and the top
// bar; the shell hides that group in the overview, and the marks with it.

const VERSION = '1';
const BUS_NAME = 'io.github.vekfinder.Circles';
const OBJECT_PATH = '/io/github/vekfinder/Circles';
const BAD_MARKS = 'io.github.vekfinder.Circles.Error.BadMarks';
const MAX_MARKS = 10000;

const IFACE = `<node>
  <interface name="io.github.vekfinder.Circles1">
    <method name="Show"><arg type="a(dddusb)" name="marks" direction="in"/></method>
    <method name="Hide"/>
    <method name="Version"><arg type="s" name="version" direction="out"/></method>
    <method name="DesktopSize">
      <arg type="u" name="width" direction="out"/>
      <arg type="u" name="height" direction="out"/>
    </method>
  </interface>
</node>`;

// A mark is a circle of the radius asked for, drawn as VekFinder draws one:
// the pen a quarter of the radius, three times that for the picked one.
// Dashes in pen widths, as Qt counts them; Qt's square pen ends lengthen each
// dash by a pen width, drawn here as longer flat dashes.
const MAX_RADIUS = 1000;
const PEN_PER_RADIUS = 1 / 4;
const PICKED_PEN_PER_RADIUS = 3 / 4;
const DASHES = {
    solid: [],
    dash: [4, 2],
    dot: [1, 2],
    dashdot: [4, 2, 1, 2],
    dashdotdot: [4, 2, 1, 2, 1, 2],
};

class Circles {
    constructor() {
        this._actors = [];
        this._owner = null;
        this._ownerWatch = 0;
        this._collecting = 0;
    }

    enable() {
        this._dbus = Gio.DBusExportedObject.wrapJSObject(IFACE, this);
        this._dbus.export(Gio.DBus.session, OBJECT_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        this._clear();
        if (this._collecting)
            GLib.source_remove(this._collecting);
        this._collecting = 0;
        for (const actor of this._actors)
            actor.destroy();
        this._actors = [];
        Gio.bus_unown_name(this._nameId);
        this._nameId = 0;
        this._dbus.unexport();
        this._dbus = null;
    }

    ShowAsync(params, invocation) {
        const [marks] = params;
        const bad = this._badMarks(marks);
        if (bad) {
            invocation.return_dbus_error(BAD_MARKS, bad);
            return;
        }
        this._watch(invocation.get_sender());
        for (let i = 0; i < marks.length; i++)
            this._place(i, marks[i]);
        // Spare actors stay for the next show; a much shorter list frees them.
        for (let i = marks.length; i < this._actors.length; i++)
            this._actors[i].hide();
        if (this._actors.length > 2 * marks.length + 64) {
            for (const actor of this._actors.splice(marks.length))
                actor.destroy();
        }
        invocation.return_value(null);
    }

    Hide() {
        this._clear();
        this._collectSoon();
    }

    // Every show leaves the shell's JavaScript some garbage (the marks as
    // they came over the bus, and what the shell does as hundreds of actors
    // come and go); left to the collector's own pace, the shell's memory
    // grows some 120 MB over the first hundred shows before it levels off.
    // Collected once the marks are gone (a Take Screen follows, nobody looks
    // at the desktop), it levels off after a few shows.
    _collectSoon() {
        if (this._collecting)
            return;
        this._collecting = GLib.idle_add(GLib.PRIORITY_LOW, () => {
            this._collecting = 0;
            System.gc();
            return GLib.SOURCE_REMOVE;
        });
    }

    Version() {
        return VERSION;
    }

    // The desktop in the coordinates Show takes: the whole stage, every
    // monitor in it. A screenshot of it is this size times its scale.
    DesktopSize() {
        const [width, height] = global.display.get_size();
        return [width, height];
    }

    _badMarks(marks) {
        if (marks.length > MAX_MARKS)
            return `${marks.length} marks: at most ${MAX_MARKS} are shown at once`;
        for (let i = 0; i < marks.length; i++) {
            const x = marks[i][0], y = marks[i][1], radius = marks[i][2], style = marks[i][4];
            if (!Number.isFinite(x) || !Number.isFinite(y))
                return `mark ${i}: the centre (${x}, ${y}) is not a finite point`;
            if (!(radius > 0 && radius <= MAX_RADIUS))
                return `mark ${i}: the radius ${radius} is not between 0 and ${MAX_RADIUS}`;
            if (!Object.prototype.hasOwnProperty.call(DASHES, style))
                return `mark ${i}: unknown style "${style}" (one of ${Object.keys(DASHES).join(', ')})`;
        }
        return null;
    }

    // Called for hundreds of marks a show: it makes no garbage where the
    // marks only move, so that the shell's memory does not wait for its
    // collector after every show.
    _place(i, mark) {
        const radius = mark[2], color = mark[3] & 0xffffff, style = mark[4], picked = mark[5];
        let actor = this._actors[i];
        if (!actor) {
            // Drawn at the scale of the monitor it stands on by the drawing
            // area; not reactive, so that the pointer reaches the window below.
            actor = new St.DrawingArea({ reactive: false });
            actor.connect('repaint', area => this._draw(area));
            global.top_window_group.add_child(actor);
            this._actors.push(actor);
        }
        // Moving a mark costs no drawing; only a changed look repaints it.
        let look = actor._vekLook;
        if (!look || look.radius !== radius || look.color !== color || look.style !== style ||
            look.picked !== picked) {
            const size = 2 * (radius + Math.ceil(radius * PICKED_PEN_PER_RADIUS / 2) + 1);
            look = actor._vekLook = { radius, size, color, style, picked };
            actor.set_size(size, size);
            actor.queue_repaint();
        }
        actor.set_position(mark[0] - look.size / 2, mark[1] - look.size / 2);
        actor.show();
    }

    _draw(area) {
        const { radius, size, color, style, picked } = area._vekLook;
        const cr = area.get_context();
        const pen = radius * (picked ? PICKED_PEN_PER_RADIUS : PEN_PER_RADIUS);
        cr.setSourceRGB(((color >> 16) & 0xff) / 255, ((color >> 8) & 0xff) / 255, (color & 0xff) / 255);
        cr.setLineWidth(pen);
        cr.setDash(DASHES[style].map((d, i) => (i % 2 ? d - 1 : d + 1) * pen), 0);
        // Qt's circle starts at its right, where the first dash's square end
        // reaches back half a pen: the dashes fall where they do there.
        const start = -pen / 2 / radius;
        cr.arc(size / 2, size / 2, radius, start, start + 2 * Math.PI);
        cr.stroke();
        cr.$dispose();
    }

    // The marks belong to the program that sent them: they go when it leaves
    // the bus, however it ends.
    _watch(sender) {
        if (sender === this._owner)
            return;
        this._unwatch();
        this._owner = sender;
        this._ownerWatch = Gio.bus_watch_name_on_connection(Gio.DBus.session, sender,
            Gio.BusNameWatcherFlags.NONE, null, () => this._clear());
    }

    _unwatch() {
        if (this._ownerWatch)
            Gio.bus_unwatch_name(this._ownerWatch);
        this._ownerWatch = 0;
        this._owner = null;
    }

    _clear() {
        this._unwatch();
        for (const actor of this._actors)
            actor.hide();
    }
}
