// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

// The raw grab under the direct capture way: no waiting, no message, only the
// pixels. The whole virtual desktop (every screen) at its physical pixels, with
// a device pixel ratio of 1 so that pixmap coordinates are screen pixels. Null
// when the platform will not let the desktop be read (as on Wayland).
QPixmap grabScreens();
