// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Two RandR monitors over the one root window of the test's X server, so a
// test sees a desktop of two screens.
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>

#include <xcb/xcb.h>

#include <cstdlib>

// The root window's size in pixels, or an invalid size without an X server.
inline QSize rootSize()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    QSize size;
    if (!xcb_connection_has_error(c)) {
        const xcb_screen_t *s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        size = QSize(s->width_in_pixels, s->height_in_pixels);
    }
    xcb_disconnect(c);
    return size;
}

struct Monitor {
    QByteArray name;  // as QT_SCREEN_SCALE_FACTORS names it
    QRect rect;       // in the root window
};

// Makes RandR monitors over parts of the root window (the first on Xvfb's one
// output, named "screen"); call it before Qt reads the screens.
inline bool setMonitors(const QList<Monitor> &monitors)
{
    for (int i = 0; i < monitors.size(); ++i) {
        const QRect &r = monitors[i].rect;
        const QByteArray command = "xrandr --setmonitor " + monitors[i].name + " " + QByteArray::number(r.width())
                                   + "/300x" + QByteArray::number(r.height()) + "/300+" + QByteArray::number(r.x())
                                   + "+" + QByteArray::number(r.y()) + (i == 0 ? " screen" : " none") + " >/dev/null";
        if (std::system(command.constData()) != 0)
            return false;
    }
    return true;
}

// Splits the root window into a left and a right monitor.
inline bool splitIntoTwoMonitors(QSize root)
{
    const int half = root.width() / 2;
    return setMonitors({{"vek-left", QRect(0, 0, half, root.height())},
                        {"vek-right", QRect(half, 0, root.width() - half, root.height())}});
}
