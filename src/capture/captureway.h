// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
class CaptureWay
{
public:
    virtual ~CaptureWay() = default;
    virtual CaptureResult take(const CaptureTiming &timing) = 0;
};

// The way this session allows: the screenshot portal on a Wayland session
// (where a direct grab gives nothing or, through XWayland, a black picture),
// the screens themselves elsewhere.
std::unique_ptr<CaptureWay> makeCaptureWay();
// Whether the program runs in a Wayland session, natively or through XWayland.
bool isWaylandSession();
// Whether the session's desktop is the one named: XDG_CURRENT_DESKTOP lists
// the desktop's names, most specific first ("ubuntu:GNOME").
bool sessionDesktopIs(const char *name);
