// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/displaysync.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

// A round trip: the X server answers once it has handled every request sent
// before, the unmapping of the windows among them.
void waitForDisplay()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t *c = x11 ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
