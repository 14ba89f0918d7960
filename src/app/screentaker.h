// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/captureway.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

// One Take Screen around the session's capture way: the window gets out of
// the way, the picture is taken once the desktop shows what is under the
// window, and the window comes back.
class ScreenTaker
{
public:
    // way: the session's way of reading the desktop.
    explicit ScreenTaker(std::unique_ptr<ScreenCapture> way) : captureWay(std::move(way)) {}

    // The picture is taken no sooner than 300 ms after the window went
    // compact, once the window manager has had time to shrink the window out
    // of the picture and the windows under it have redrawn. A window manager
    // slowed down by a busy machine may take longer: the capture waits until
    // the server shows the compact window, for a few seconds at the most.
    static constexpr qint64 settleMillis = 300;
    static constexpr qint64 compactWaitMillis = 3000;

    struct Steps {
        std::function<void()> getOutOfTheWay;             // the window goes compact, its marks leave the desktop
        std::function<bool()> windowReady;                // the server shows the compact window
        std::function<void(const QPixmap &)> usePicture;  // called only when a picture came
        std::function<void()> comeBack;                   // the full window again, still within the capture
    };

    // Runs the steps, timing the capture with `timer` from the moment the
    // window is out of the way. Returns what the player must read about a
    // picture that did not come; empty when it came, when the capture was
    // cancelled, or when a capture was already under way (a capture that
    // waits for the portal runs the event loop, and a second click then
    // starts nothing).
    QString take(const Steps &steps, QElapsedTimer &timer);
    bool isCapturing() const { return capturing; }

private:
    std::unique_ptr<ScreenCapture> captureWay;
    bool capturing = false;
};
