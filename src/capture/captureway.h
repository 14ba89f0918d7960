// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

// When the picture may be taken: the program's own window has to get out of
// the way first, and the windows under it have to redraw.
struct CaptureTiming {
    const QElapsedTimer *since = nullptr;  // started when the window began to get out of the way
    qint64 settleMillis = 300;             // no picture is taken sooner than this
    qint64 waitMillis = 3000;              // how long windowReady may hold the picture back
    std::function<bool()> windowReady;     // whether the window shows as it should in the picture
};

// The desktop as one image in the screenshot's layout (screenlayout.h), or
// why there is none.
struct CaptureResult {
    QPixmap picture;  // device pixel ratio 1; null when there is no picture
    QString failure;  // for the player; empty with no picture when the run was cancelled (the program quits)
};

// One way of reading the desktop. take() returns once the picture is there or
// will not come; some ways wait for an answer and run the event loop meanwhile.
// One way per kind of session, chosen once at start (captureWayOf).
class ScreenCapture
{
public:
    virtual ~ScreenCapture() = default;
    virtual CaptureResult take(const CaptureTiming &timing) = 0;
};

// How this session lets the desktop be read.
enum class CaptureWay {
    Direct,  // every screen read at once (X11, Windows)
    Portal,  // the desktop's screenshot portal (Wayland, where a direct grab
             // gives nothing or, through XWayland, a black picture)
    None,    // nobody wrote a way for this platform: no picture, and why
};
CaptureWay captureWayOf(const Session &session);
// The session tells the way whose words to use (GNOME's own where it is GNOME).
std::unique_ptr<ScreenCapture> makeScreenCapture(CaptureWay way, const Session &session);
using CaptureMaker = std::function<std::unique_ptr<ScreenCapture>(CaptureWay, const Session &)>;
