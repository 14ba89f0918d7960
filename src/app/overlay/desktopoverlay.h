// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/session.h"
#include "preview/findentry.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The marks of the last find over the desktop itself, above every window,
// taking no focus and letting every click through. One way per kind of
// session, chosen once at start (overlayWayOf).
class DesktopOverlay : public QObject
{
    Q_OBJECT

public:
    // Gets ready for a show soon, away from the GUI thread where it can, so
    // that the show itself is quick. Optional: a show without it just takes
    // longer.
    virtual void prepare() {}
    // Shows the circles of the finds on screenshot (the desktop in the screenshot's layout),
    // the one at index highlighted (none at -1) with a thicker pen.
    // Shows nothing and returns false when the screenshot is not of today's
    // desktop, so its pixels are no places on the screens.
    virtual bool show(const std::vector<FindEntry> &marks, const QPixmap &screenshot, int highlighted = -1) = 0;
    // Takes the marks off the screens; the display server has done so by the
    // time this returns, so a grab that follows cannot see them.
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;

signals:
    // The overlay has ended for good (the display connection broke); why, for
    // the player.
    void failed(const QString &why);
};

// How this session lets the marks stand over the desktop.
enum class OverlayWay {
    TopLevel,    // shaped, click-through top-level windows (X11, Windows)
    LayerShell,  // the Wayland compositor's overlay layer, with an empty input region
    GnomeShell,  // GNOME on Wayland: drawn by the shell extension VekFinder ships, while it is on
    None,        // another Wayland session without a layer shell (XWayland windows would catch
                 // clicks), or a platform nobody wrote a way for
};
OverlayWay overlayWayOf(const Session &session);
// Why "Show on desktop" is off where overlayWayOf() gives no way: on
// Wayland, the compositor's lack; anywhere else, that there is none here.
QString overlayNoWayTipOf(const Session &session);
// What draws the marks of way may come and go while the program runs (GNOME's
// shell extension: the player turns it on or off, the screen lock turns it
// off): a watch, owned by parent, that calls available with whether it is
// there now and again on every change. Null for the ways that stay.
QObject *watchOverlayAvailability(OverlayWay way, const std::function<void(bool)> &available, QObject *parent);
// Whether the session's Wayland compositor offers the layer shell; asked at
// start, for the session.
bool layerShellOffered();
std::unique_ptr<DesktopOverlay> makeDesktopOverlay(OverlayWay way);

// The screenshot pixels a mark may cover, with the highlighted pen too.
QRect markArea(const FindEntry &mark);
// The marks that reach into place (a rectangle of the screenshot), drawn into
// image as the find drew them, image's origin at place's top-left: the same
// pen, style and width, the highlighted one with the thicker pen. Returns the
// part of image they touch (empty: none reaches in). image starts transparent.
QRect paintMarks(QImage &image, const QRect &place, const std::vector<FindEntry> &marks, int highlighted);
