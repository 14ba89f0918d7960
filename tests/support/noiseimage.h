// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Images of random pixels from a fixed seed.
#include <QImage>
#include <QRandomGenerator>
#include <QSize>

// Every pixel different from its neighbours, so a shift or a scale shows.
// RGB32 images are opaque; other formats get random alpha too.
inline QImage noiseImage(QSize size, quint32 seed, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    QRandomGenerator random(seed);
    const quint32 alpha = format == QImage::Format_RGB32 ? 0xFF000000u : 0u;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | alpha;
    }
    return image;
}
