// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Waits until the window system has carried out what was asked of it so far,
// such as hiding the marks' windows, so that a screenshot taken next shows the
// desktop without them. Returns at once where there is no way to wait.
#if defined(VEKFINDER_X11) || defined(Q_OS_WIN)
void waitForDisplay();
#else
inline void waitForDisplay()
{
}
#endif
