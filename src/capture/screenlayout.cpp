#include "screenlayout.h"

#include <QGuiApplication>
#include <QScreen>

// Qt scales each screen around its own top-left corner, so a screen's logical
// top-left is also its position in physical pixels. That holds for mixed
// scale factors too.
std::vector<ScreenPlace> screenPlaces()
{
    std::vector<ScreenPlace> places;
    QRect desktop;
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        const QRect g = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const QRect pixels(g.topLeft(), QSize(qRound(g.width() * ratio), qRound(g.height() * ratio)));
        desktop |= pixels;
        places.push_back({screen, pixels});
    }
    for (ScreenPlace &p : places)
        p.pixels.translate(-desktop.topLeft());
    return places;
}

QSize desktopPixelSize()
{
    QRect desktop;
    for (const ScreenPlace &p : screenPlaces())
        desktop |= p.pixels;
    return desktop.size();
}
