// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/desktopoverlay.h"

#include "finders/marks.h"
#include "texts.h"
#ifdef VEKFINDER_DBUS
#include "overlay/gnomeshelloverlay.h"
#include "overlay/shellextensionwatch.h"
#endif
#ifdef VEKFINDER_WAYLAND
#include "overlay/layershelloverlay.h"
#endif
#include "overlay/topleveloverlay.h"

#include <QPainter>

namespace {

// The pen of the highlighted mark: thick enough to pick it out at a glance.
constexpr int highlightPenWidth = 3 * markPenWidth;
// The widest a mark reaches from its centre: the 40 x 40 circle and the pen
// around it, with room to spare.
constexpr int markReach = 20 + highlightPenWidth;

}  // namespace

// The reach on both sides plus the centre pixel: with a reach of 26, a mark at x = 100 would cover
// 74 to 126, 53 pixels.
QRect markArea(const FindEntry &m)
{
    return QRect(m.pos.x() - markReach, m.pos.y() - markReach, 2 * markReach + 1, 2 * markReach + 1);
}

QRect paintMarks(QImage &image, const QRect &place, const std::vector<FindEntry> &marks, int highlighted)
{
    QRect touched;
    QPainter painter;
    QPen pen;
    if (!beginMarking(painter, pen, image))
        return touched;
    for (size_t i = 0; i < marks.size(); ++i) {
        const FindEntry &m = marks[i];
        const QRect reach = markArea(m);
        // Marks wholly outside place are skipped, so they don't widen the returned area.
        if (!reach.intersects(place))
            continue;
        // The pen is shared by the whole loop, so the width is set for each mark, or a highlighted
        // one would thicken those after it. At -1 no index matches.
        pen.setWidth(int(i) == highlighted ? highlightPenWidth : markPenWidth);
        // From screenshot to image coordinates: with place starting at x = 1920, a mark at 2000 is
        // drawn at 80.
        drawMark(painter, pen, m.pos.x() - place.x(), m.pos.y() - place.y(), m.color, m.style);
        touched |= reach.translated(-place.topLeft());
    }
    painter.end();
    // A mark at the edge reaches past the image, so the area is clipped to it. It is one rectangle
    // around all the marks' areas, including the empty pixels between them.
    return touched & image.rect();
}

OverlayWay overlayWayOf(const Session &session)
{
    switch (session.kind) {
    case SessionKind::X11:
        return builtWithX11 ? OverlayWay::TopLevel : OverlayWay::None;
    case SessionKind::Wayland:
        // Asked before the desktop, so the GNOME extension is used only where no layer shell can
        // be.
        if (session.layerShell && builtWithWayland)
            return OverlayWay::LayerShell;
        if (session.desktop == SessionDesktop::Gnome && builtWithDBus)
            return OverlayWay::GnomeShell;
        return OverlayWay::None;
    case SessionKind::Windows:
        return OverlayWay::TopLevel;
    case SessionKind::Offscreen:
    case SessionKind::Other:
        break;
    }
    return OverlayWay::None;
}

QString overlayNoWayTipOf(const Session &session)
{
    return session.kind == SessionKind::Wayland ? Texts::overlayUnavailableTip() : Texts::overlayNoWayTip();
}

QObject *watchOverlayAvailability(OverlayWay way, const std::function<void(bool)> &available, QObject *parent)
{
#ifdef VEKFINDER_DBUS
    if (way == OverlayWay::GnomeShell) {
        auto *extension = new ShellExtensionWatch(GnomeShellOverlay::service, QDBusConnection::sessionBus(), parent);
        // Called before this function returns, so the caller's callback must be ready by then;
        // later calls come from the signal.
        available(extension->present());
        // With parent as the context, the connection ends when parent is destroyed.
        QObject::connect(extension, &ShellExtensionWatch::presenceChanged, parent, available);
        return extension;
    }
#else
    Q_UNUSED(way)
    Q_UNUSED(available)
    Q_UNUSED(parent)
#endif
    return nullptr;
}

bool layerShellOffered()
{
#ifdef VEKFINDER_WAYLAND
    return LayerShellOverlay::offered();
#else
    return false;
#endif
}

// Null for None and for a way this build was made without, so the caller must check the result.
// The caller owns the overlay.
std::unique_ptr<DesktopOverlay> makeDesktopOverlay(OverlayWay way)
{
    switch (way) {
    case OverlayWay::TopLevel:
        return std::make_unique<TopLevelOverlay>();
    case OverlayWay::LayerShell:
#ifdef VEKFINDER_WAYLAND
        return std::make_unique<LayerShellOverlay>();
#else
        break;
#endif
    case OverlayWay::GnomeShell:
#ifdef VEKFINDER_DBUS
        return std::make_unique<GnomeShellOverlay>();
#else
        break;
#endif
    case OverlayWay::None:
        break;
    }
    return nullptr;
}
