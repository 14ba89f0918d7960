// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Asks the X window manager to activate window. Qt asks as the application,
// which window managers that guard the focus may refuse for a program the
// player has not touched lately; the request comes from the player, so this
// asks as a task bar does. Nothing without X11 in the build.
#ifdef VEKFINDER_X11
void activateOnX11(QWidget *window);
#else
inline void activateOnX11(QWidget *)
{
}
#endif
