// SPDX-License-Identifier: GPL-3.0-or-later
#include "directcapture.h"
#include "capturetexts.h"
#include "screengrab.h"

#include <QThread>

CaptureResult DirectCapture::take(const CaptureTiming &timing)
{
    // Sleeps rather than handling events, so nothing of the program repaints
    // or moves between the check and the grab, and the X server is left to
    // the window manager while it shrinks the window.
    const QElapsedTimer &timer = *timing.since;
    const auto mayGrab = [&timing, &timer] {
        const qint64 t = timer.elapsed();
        return t >= timing.settleMillis && (t >= timing.waitMillis || !timing.windowReady || timing.windowReady());
    };
    while (!mayGrab()) {
        const qint64 toSettle = timing.settleMillis - timer.elapsed();
        QThread::msleep(toSettle > 0 ? ulong(toSettle) : 5);
    }

    CaptureResult result;
    result.picture = grabScreens();
    if (result.picture.isNull())
        result.failure = CaptureTexts::noImageFromWindowSystem();
    return result;
}
