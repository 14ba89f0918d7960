// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A screen with one building site and the background it is compared with, for
// the Building-Site-Finder.
#include <QImage>
#include <QSize>

// A plain grey map with nothing on it.
inline QImage siteBackground(QSize size = QSize(80, 60))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(100, 100, 100));
    return image;
}

// The background with one building site on it: a dense, bright-green 10 x 10
// block at (12, 9), which the Building-Site-Finder reports "near 17 14".
inline QImage siteScreen(QSize size = QSize(80, 60))
{
    QImage image = siteBackground(size);
    for (int y = 9; y < 19; ++y)
        for (int x = 12; x < 22; ++x)
            image.setPixel(x, y, qRgb(130, 200, 120));
    return image;
}
