// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/desktopoverlay.h"

#include "finders/marks.h"
#include "overlay/gnomeshelloverlay.h"
#include "overlay/layershelloverlay.h"
#include "overlay/shellextensionwatch.h"
#include "overlay/x11overlay.h"

#include <QPainter>

namespace {

// The pen of the highlighted mark: thick enough to pick it out at a glance.
constexpr int highlightPenWidth = 3 * markPenWidth;
// The widest a mark reaches from its centre: the 40 x 40 circle and the pen
// around it, with room to spare.
constexpr int markReach = 20 + highlightPenWidth;

}  // namespace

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
        if (!reach.intersects(place))
            continue;
        pen.setWidth(int(i) == highlighted ? highlightPenWidth : markPenWidth);
        drawMark(painter, pen, m.pos.x() - place.x(), m.pos.y() - place.y(), m.color, m.style);
        touched |= reach.translated(-place.topLeft());
    }
    painter.end();
    return touched & image.rect();
}

OverlayWay overlayWayOf(const Session &session)
{
    switch (session.kind) {
    case SessionKind::X11:
        return OverlayWay::X11;
    case SessionKind::Wayland:
        if (session.layerShell)
            return OverlayWay::LayerShell;
        return session.desktop == SessionDesktop::Gnome ? OverlayWay::GnomeShell : OverlayWay::None;
    case SessionKind::Windows:
    case SessionKind::Offscreen:
    case SessionKind::Other:
        break;
    }
    return OverlayWay::None;
}

QObject *watchOverlayAvailability(OverlayWay way, const std::function<void(bool)> &available, QObject *parent)
{
    if (way != OverlayWay::GnomeShell)
        return nullptr;
    auto *extension = new ShellExtensionWatch(GnomeShellOverlay::service, QDBusConnection::sessionBus(), parent);
    available(extension->present());
    QObject::connect(extension, &ShellExtensionWatch::presenceChanged, parent, available);
    return extension;
}

bool layerShellOffered()
{
    return LayerShellOverlay::offered();
}

std::unique_ptr<DesktopOverlay> makeDesktopOverlay(OverlayWay way)
{
    switch (way) {
    case OverlayWay::X11:
        return std::make_unique<X11Overlay>();
    case OverlayWay::LayerShell:
        return std::make_unique<LayerShellOverlay>();
    case OverlayWay::GnomeShell:
        return std::make_unique<GnomeShellOverlay>();
    case OverlayWay::None:
        break;
    }
    return nullptr;
}
