// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QWindow;

// Whether the X server itself shows a top-level window at the given size (in
// the window's own, device-independent pixels), with the window manager's
// frame no larger than the frame margins Qt knows and the invisible resize
// borders some window managers add around them. Asked over Qt's connection
// with a round trip, so it holds even while no event is handled: Qt's own
// idea of the geometry waits for the server's events. True where there is no
// X server to ask, or no native window.
// Always true without X11 in the build.
#ifdef VEKFINDER_X11
bool shownAtSizeOnServer(const QWindow *window, QSize size);
#else
inline bool shownAtSizeOnServer(const QWindow *, QSize)
{
    return true;
}
#endif
