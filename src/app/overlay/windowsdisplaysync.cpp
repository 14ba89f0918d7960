// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/displaysync.h"

#include <dwmapi.h>
#include <windows.h>

// Hiding a window is done when ShowWindow returns; the desktop's compositor
// shows it gone with its next frame, which DwmFlush waits for.
void waitForDisplay()
{
    DwmFlush();
}
