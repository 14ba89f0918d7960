// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Two RandR monitors over the one root window of the test's X server, so a
// test sees a desktop of two screens.
#include <QByteArray>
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

// Splits the root window into a left and a right monitor; call it before Qt
// reads the screens. Xvfb's one output is named "screen".
inline bool splitIntoTwoMonitors(QSize root)
{
    const int half = root.width() / 2;
    const QByteArray left = "xrandr --setmonitor vek-left " + QByteArray::number(half) + "/300x"
                            + QByteArray::number(root.height()) + "/300+0+0 screen >/dev/null";
    const QByteArray right = "xrandr --setmonitor vek-right " + QByteArray::number(root.width() - half) + "/300x"
                             + QByteArray::number(root.height()) + "/300+" + QByteArray::number(half)
                             + "+0 none >/dev/null";
    return std::system(left.constData()) == 0 && std::system(right.constData()) == 0;
}
