#include "desktopgrab.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QScreen>

#include <utility>
#include <vector>

QPixmap grabDesktop()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return {};

    // Qt scales each screen around its own top-left corner, so a screen's
    // logical top-left is also its position in physical pixels; the grab's size
    // is the physical one. That holds for mixed scale factors too.
    std::vector<std::pair<QPoint, QPixmap>> parts;
    parts.reserve(size_t(screens.size()));
    QRect desktop;
    for (QScreen *screen : screens) {
        QPixmap part = screen->grabWindow(0);
        if (part.isNull())
            return {};  // a partial desktop would hide finds without a word
        part.setDevicePixelRatio(1.0);
        const QPoint at = screen->geometry().topLeft();
        desktop |= QRect(at, part.size());
        parts.emplace_back(at, std::move(part));
    }
    if (parts.size() == 1)
        return parts.front().second;

    // Areas that no screen shows stay black.
    QImage canvas(desktop.size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const auto &[at, part] : parts)
        painter.drawPixmap(at - desktop.topLeft(), part);
    painter.end();
    return QPixmap::fromImage(std::move(canvas));
}
