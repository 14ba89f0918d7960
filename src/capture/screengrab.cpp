// SPDX-License-Identifier: GPL-3.0-or-later
#include "screengrab.h"
#include "screenlayout.h"

#include <QImage>
#include <QPainter>
#include <QScreen>

#include <utility>
#include <vector>

// Grabs each screen separately and, where there are several, paints parts[i] at places[i] on one
// canvas, giving a null pixmap when there is no screen or one grab fails.
QPixmap grabScreens()
{
    const std::vector<ScreenPlace> places = screenPlaces();
    if (places.empty())
        return {};

    std::vector<QPixmap> parts;
    parts.reserve(places.size());
    for (const ScreenPlace &place : places) {
        QPixmap part = place.screen->grabWindow(0);
        if (part.isNull())
            return {};  // a partial desktop would hide finds without a word
        // Otherwise drawPixmap() would shrink the part: 3840 pixels at ratio 2 would cover only
        // 1920 on the canvas.
        part.setDevicePixelRatio(1.0);
        parts.push_back(std::move(part));
    }
    if (parts.size() == 1)
        return parts.front();

    // Areas that no screen shows stay black.
    QImage canvas(desktopPixelSize(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (size_t i = 0; i < parts.size(); ++i)
        painter.drawPixmap(places[i].pixels.topLeft(), parts[i]);
    // The painter must let go of the canvas before it is moved away.
    painter.end();
    return QPixmap::fromImage(std::move(canvas));
}
