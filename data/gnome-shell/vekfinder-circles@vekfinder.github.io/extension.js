// SPDX-License-Identifier: GPL-3.0-or-later
// Draws VekFinder's marks inside the compositor, where GNOME gives programs
// no layer above other windows. VekFinder sends the marks over the session bus.
// The marks live in the shell's window group, above every window and the top
// bar; the shell hides that group in the overview, and the marks with it.
const { Gio, St } = imports.gi;

const VERSION = '1';
const BUS_NAME = 'io.github.vekfinder.Circles';
const OBJECT_PATH = '/io/github/vekfinder/Circles';
const BAD_MARKS = 'io.github.vekfinder.Circles.Error.BadMarks';
const MAX_MARKS = 10000;

const IFACE = `<node>
  <interface name="io.github.vekfinder.Circles1">
    <method name="Show"><arg type="a(ddusb)" name="marks" direction="in"/></method>
    <method name="Hide"/>
    <method name="Version"><arg type="s" name="version" direction="out"/></method>
  </interface>
</node>`;

// As VekFinder draws a mark: a 40 px circle, a 5 px pen, three times that for
// the picked one. Dashes in pen widths, as Qt counts them; Qt's square pen
// ends lengthen each dash by a pen width, drawn here as longer flat dashes.
const RADIUS = 20;
const PEN = 5;
const PICKED_PEN = 3 * PEN;
const SIZE = 2 * (RADIUS + Math.ceil(PICKED_PEN / 2) + 1);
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
    }

    enable() {
        this._dbus = Gio.DBusExportedObject.wrapJSObject(IFACE, this);
        this._dbus.export(Gio.DBus.session, OBJECT_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        this._clear();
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
        marks.forEach((mark, i) => this._place(i, mark));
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
    }

    Version() {
        return VERSION;
    }

    _badMarks(marks) {
        if (marks.length > MAX_MARKS)
            return `${marks.length} marks: at most ${MAX_MARKS} are shown at once`;
        for (let i = 0; i < marks.length; i++) {
            const [x, y, , style] = marks[i];
            if (!Number.isFinite(x) || !Number.isFinite(y))
                return `mark ${i}: the centre (${x}, ${y}) is not a finite point`;
            if (!Object.prototype.hasOwnProperty.call(DASHES, style))
                return `mark ${i}: unknown style "${style}" (one of ${Object.keys(DASHES).join(', ')})`;
        }
        return null;
    }

    _place(i, [x, y, color, style, picked]) {
        let actor = this._actors[i];
        if (!actor) {
            // Logical pixels, drawn at the monitor's scale by the drawing area;
            // not reactive, so that the pointer reaches the window below.
            actor = new St.DrawingArea({ width: SIZE, height: SIZE, reactive: false });
            actor.connect('repaint', area => this._draw(area));
            global.top_window_group.add_child(actor);
            this._actors.push(actor);
        }
        // Moving a mark costs no drawing; only a changed look repaints it.
        actor.set_position(Math.round(x) - SIZE / 2, Math.round(y) - SIZE / 2);
        const look = { color: color & 0xffffff, style, picked };
        const old = actor._vekLook;
        if (!old || old.color !== look.color || old.style !== look.style || old.picked !== look.picked) {
            actor._vekLook = look;
            actor.queue_repaint();
        }
        actor.show();
    }

    _draw(area) {
        const { color, style, picked } = area._vekLook;
        const cr = area.get_context();
        const pen = picked ? PICKED_PEN : PEN;
        cr.setSourceRGB(((color >> 16) & 0xff) / 255, ((color >> 8) & 0xff) / 255, (color & 0xff) / 255);
        cr.setLineWidth(pen);
        cr.setDash(DASHES[style].map((d, i) => (i % 2 ? d - 1 : d + 1) * pen), 0);
        // Qt's circle starts at its right, where the first dash's square end
        // reaches back half a pen: the dashes fall where they do there.
        const start = -pen / 2 / RADIUS;
        cr.arc(SIZE / 2, SIZE / 2, RADIUS, start, start + 2 * Math.PI);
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

function init() {
    return new Circles();
}
