// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapimages.h"

#include "finders/footprints.h"

#include <QPainter>
#include <QRandomGenerator>

namespace {

// Builds a noisy ground image, paints random rectangles over it, then copies it into a background
// and a screen and changes only the screen. The random draws come from one generator with a fixed
// seed, so adding or moving a draw changes everything drawn after it.
int mid(int lo, int hi)
{
    return (lo + hi) / 2;
}

}  // namespace

MapPair syntheticMap(int width, int height)
{
    QRandomGenerator rng(20131129);
    QImage map(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(map.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(rng.bounded(40));
            line[x] = qRgb(50 + n, 110 + int(rng.bounded(50)), 25 + n / 2);
        }
    }
    {
        QPainter p(&map);
        for (int i = 0; i < width * height / 40000; ++i) {  // buildings and paths
            const QColor c = QColor::fromRgb(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)));
            p.fillRect(int(rng.bounded(quint32(width))), int(rng.bounded(quint32(height))), 20 + int(rng.bounded(80)),
                       20 + int(rng.bounded(60)), c);
        }
    }
    // Both start out sharing one pixel buffer; the first setPixel on the screen detaches it, so
    // the background stays as painted.
    MapPair pair{map, map};
    const std::vector<Footprint> table = builtinFootprints();
    for (int i = 0; i < width * height / 20000; ++i) {  // items, only on the screen
        const Footprint &f = table[rng.bounded(quint32(table.size()))];
        // Keeps 3 pixels free on every side for sample offsets: a width of 1920 gives x from 3 to
        // 1916. Both sides must exceed 6.
        const int x = 3 + int(rng.bounded(quint32(width - 6))), y = 3 + int(rng.bounded(quint32(height - 6)));
        for (const FootprintSample &s : f.samples)
            pair.screen.setPixel(x + s.dx, y + s.dy,
                                 qRgb(mid(s.rMin, s.rMax), mid(s.gMin, s.gMax), mid(s.bMin, s.bMax)));
    }
    for (int i = 0; i < width * height / 30000; ++i) {  // new things on the map: greenish differences
        const int x0 = int(rng.bounded(quint32(width - 16))), y0 = int(rng.bounded(quint32(height - 16)));
        for (int y = y0; y < y0 + 12; ++y) {
            for (int x = x0; x < x0 + 12; ++x) {
                // Read from the background, so overlapping squares don't add up their changes.
                const QRgb k = pair.background.pixel(x, y);
                if (rng.bounded(10) < 8)
                    pair.screen.setPixel(
                        x, y, qRgb(qMax(0, qRed(k) - 20), qMin(255, qGreen(k) + 40 + int(rng.bounded(60))), qBlue(k)));
            }
        }
    }
    for (int i = 0; i < width * height / 200; ++i) {  // flicker: scattered small differences
        const int x = int(rng.bounded(quint32(width))), y = int(rng.bounded(quint32(height)));
        const QRgb k = pair.background.pixel(x, y);
        // XOR with nonzero values always changes the pixel, and only slightly: a green of 110
        // becomes 123.
        pair.screen.setPixel(x, y, qRgb(qRed(k) ^ 3, qGreen(k) ^ 21, qBlue(k) ^ 1));
    }
    return pair;
}
