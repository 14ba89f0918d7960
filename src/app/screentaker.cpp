// SPDX-License-Identifier: GPL-3.0-or-later
#include "screentaker.h"

// Takes one picture between getOutOfTheWay and comeBack and returns the failure text, which is
// empty when a picture came or a capture was already running.
QString ScreenTaker::take(const Steps &steps, QElapsedTimer &timer)
{
    if (capturing)
        return {};
    capturing = true;
    steps.getOutOfTheWay();

    timer.start();
    CaptureTiming timing;
    timing.since = &timer;
    timing.settleMillis = settleMillis;
    timing.waitMillis = compactWaitMillis;
    timing.windowReady = steps.windowReady;
    const CaptureResult shot = captureWay->take(timing);

    // No picture changes nothing: the last screen image stays.
    if (!shot.picture.isNull())
        steps.usePicture(shot.picture);
    // Runs after a failed capture too, while capturing is still set, so a take call from inside it
    // returns at once.
    steps.comeBack();
    capturing = false;
    return shot.picture.isNull() ? shot.failure : QString();
}
