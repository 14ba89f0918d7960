// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A picture of upright stripes in colours no built-in item has, and a
// footprint file with one item per stripe that matches its colour alone: many
// items, each found at every place of its own stripe and nowhere else.
#include <QByteArray>
#include <QImage>
#include <QString>

struct StripeMap {
    QImage image;
    QByteArray footprints;
};

// Stripe i is named "Stripe i" and covers the `width` columns from
// footprintMargin + i * width; each is found at width x (height - 2 *
// footprintMargin) places, by column, then row.
inline StripeMap stripeMap(int stripes, int width, int height)
{
    constexpr int margin = 3;  // footprintMargin
    StripeMap map{QImage(2 * margin + stripes * width, height, QImage::Format_RGB32), QByteArray()};
    map.image.fill(qRgb(3, 3, 3));
    for (int i = 0; i < stripes; ++i) {
        const int blue = 20 + 7 * i;
        for (int y = 0; y < height; ++y)
            for (int x = margin + i * width; x < margin + (i + 1) * width; ++x)
                map.image.setPixel(x, y, qRgb(250, 5, blue));
        map.footprints += QStringLiteral("item Stripe %1\nhits 1\nmark #ff00ff solid\nsample 0 0 240 256 -1 10 %2 %3\n")
                              .arg(i)
                              .arg(blue - 1)
                              .arg(blue + 1)
                              .toUtf8();
    }
    return map;
}
