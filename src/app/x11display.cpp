// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11display.h"

#include <xcb/xcb.h>

// Tries the display by connecting once; a connection that failed must be disconnected too.
bool x11DisplayOpens()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    return !failed;
}
