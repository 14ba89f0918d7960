// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenlayout.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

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
    // With screens at x = -1920 and x = 0 the union starts at -1920, so they move to 0 and 1920.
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

int outputShotScale(const std::vector<OutputLayout> &outputs)
{
    int scale = 1;
    for (const OutputLayout &o : outputs)
        scale = std::max(scale, o.scale);
    return scale;
}

std::vector<QRect> outputPlaces(const std::vector<OutputLayout> &outputs)
{
    const int scale = outputShotScale(outputs);
    QRect layout;
    for (const OutputLayout &o : outputs)
        layout |= o.logical;
    std::vector<QRect> places;
    for (const OutputLayout &o : outputs)
        places.emplace_back((o.logical.topLeft() - layout.topLeft()) * scale, o.logical.size() * scale);
    return places;
}
