// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/gnomeshelloverlay.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDebug>

#include <cmath>

const QString GnomeShellOverlay::service = QStringLiteral("io.github.vekfinder.Circles");
const QString GnomeShellOverlay::path = QStringLiteral("/io/github/vekfinder/Circles");
const QString GnomeShellOverlay::interface = QStringLiteral("io.github.vekfinder.Circles1");

namespace {

// The radius of a find's circle in screenshot pixels, as the find draws it.
constexpr double markRadius = 20;
// A shell that does not answer in this time is stuck: the program goes on.
constexpr int callTimeoutMillis = 2000;

// One mark as the extension takes it: (x, y, radius, colour, style, picked).
struct Mark {
    double x = 0;
    double y = 0;
    double radius = 0;
    uint color = 0;
    QString style;
    bool picked = false;
};

QDBusArgument &operator<<(QDBusArgument &arg, const Mark &m)
{
    arg.beginStructure();
    arg << m.x << m.y << m.radius << m.color << m.style << m.picked;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, Mark &m)
{
    arg.beginStructure();
    arg >> m.x >> m.y >> m.radius >> m.color >> m.style >> m.picked;
    arg.endStructure();
    return arg;
}

QString styleName(Qt::PenStyle style)
{
    switch (style) {
    case Qt::DashLine:
        return QStringLiteral("dash");
    case Qt::DotLine:
        return QStringLiteral("dot");
    case Qt::DashDotLine:
        return QStringLiteral("dashdot");
    case Qt::DashDotDotLine:
        return QStringLiteral("dashdotdot");
    default:
        return QStringLiteral("solid");
    }
}

}  // namespace

Q_DECLARE_METATYPE(Mark)

GnomeShellOverlay::GnomeShellOverlay(const QDBusConnection &bus) : bus(bus)
{
    qDBusRegisterMetaType<Mark>();
    qDBusRegisterMetaType<QList<Mark>>();
}

// The shell's screenshot is the whole desktop at one scale: its size over the
// desktop's in the shell's coordinates (1 where the layout counts physical
// pixels, as GNOME does by default; the highest monitor scale where it counts
// logical ones, as with fractional scaling).
bool GnomeShellOverlay::show(const std::vector<FindEntry> &marks, const QPixmap &screenshot, int highlighted)
{
    const QDBusMessage ask = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("DesktopSize"));
    const QDBusMessage size = bus.call(ask, QDBus::Block, callTimeoutMillis);
    if (size.type() != QDBusMessage::ReplyMessage || size.arguments().size() != 2)
        return false;
    const double width = size.arguments().at(0).toUInt();
    const double height = size.arguments().at(1).toUInt();
    if (width < 1 || height < 1 || screenshot.isNull())
        return false;
    const double scale = screenshot.width() / width;
    // The shell rounds the picture's size to whole pixels.
    if (std::abs(screenshot.height() - height * scale) > 1)
        return false;

    const auto mark = [&](size_t i) {
        const FindEntry &m = marks[i];
        return Mark{m.pos.x() / scale,         m.pos.y() / scale,  markRadius / scale,
                    m.color.rgb() & 0xFFFFFFu, styleName(m.style), int(i) == highlighted};
    };
    QList<Mark> sent;
    const size_t count = std::min(marks.size(), size_t(maxMarks));
    sent.reserve(int(count));
    for (size_t i = 0; i < count; ++i)
        sent.append(mark(i));
    // Beyond what the extension takes, the picked find still shows.
    if (highlighted >= int(count) && highlighted < int(marks.size()))
        sent.last() = mark(size_t(highlighted));

    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Show"));
    call << QVariant::fromValue(sent);
    // Not waited for: hundreds of marks take the shell a moment to draw, and
    // a Hide sent later is served after it all the same.
    auto *reply = new QDBusPendingCallWatcher(bus.asyncCall(call, callTimeoutMillis), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher *w) {
        if (w->isError())
            qWarning() << "The circles extension did not show the finds:" << w->error().message();
        w->deleteLater();
    });
    visible = true;
    return true;
}

void GnomeShellOverlay::hide()
{
    if (!visible)
        return;
    visible = false;
    bus.call(QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Hide")), QDBus::Block,
             callTimeoutMillis);
}
