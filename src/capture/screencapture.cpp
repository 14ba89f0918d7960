#include "screencapture.h"
#include "desktopgrab.h"
#include "failuretext.h"

CaptureResult ScreenCapture::take(const CaptureTiming &timing)
{
    const QElapsedTimer &timer = *timing.since;
    CaptureResult result;
    if (timer.elapsed() >= timing.settleMillis)
        return result;  // no time was left for a grab: the caller keeps what it has
    bool ready = false;
    do {
        ready = !timing.windowReady || timing.windowReady();  // before the grab it vouches for
        result.picture = grabDesktop();
    } while (timer.elapsed() < timing.settleMillis || (!ready && timer.elapsed() < timing.waitMillis));

    if (result.picture.isNull())
        result.failure = failedText(QStringLiteral("The desktop could not be captured"),
                                    QStringLiteral("the window system gave no image "
                                                   "(on a Wayland session, log into an X11 session and try again)"));
    return result;
}
