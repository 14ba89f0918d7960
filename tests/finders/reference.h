// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plain per-pixel versions of both finders, written straight from the rules
// with QImage::pixel / setPixel and QPainter, as the yardstick for the fast ones.

#include "finders/footprints.h"
#include "finders/greenish.h"
#include "finders/pixelfinder.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <cstdlib>
#include <vector>

// Both functions read and write images one pixel at a time and share no state. The first tries
// each footprint of the table at the pixels inside the margin and lists the matches; margin must
// cover the largest sample offset, or pixel() would read outside the image. The second builds a
// difference image, then searches it for green squares and paints over each one it accepts, so
// what it has found changes what it sees next. Both walk x outside y, and their results come in
// that order.
inline std::vector<PixelFind> referencePixelFind(const QImage &image, const std::vector<Footprint> &table, int margin)
{
    std::vector<PixelFind> finds;
    const int w = image.width(), h = image.height();
    for (int x = margin; x < w - margin; ++x) {
        for (int y = margin; y < h - margin; ++y) {
            for (int f = 0; f < int(table.size()); ++f) {
                const Footprint &fp = table[size_t(f)];
                int hits = 0, vetoes = 0;
                for (int s = 0; s < fp.sampleCount(); ++s) {
                    // Once the samples left cannot lift hits to minHits, the rest are skipped.
                    // With 5 samples and minHits 4, no hit by s = 2 gives 2 > 5 + 0 - 4, and only
                    // 3 samples remain.
                    if (s > fp.sampleCount() + hits - fp.minHits)
                        continue;
                    const FootprintSample &S = fp.samples[size_t(s)];
                    const QRgb p = image.pixel(x + S.dx, y + S.dy);
                    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                    // The bounds are exclusive: -1 and 256 admit any value, 10 and 11 none.
                    if (S.rMin < r && r < S.rMax && S.gMin < g && g < S.gMax && S.bMin < b && b < S.bMax)
                        ++(S.veto ? vetoes : hits);
                }
                if (hits >= fp.minHits && vetoes == 0)
                    finds.push_back({x, y, f});
            }
        }
    }
    return finds;
}

struct ReferenceSiteResult {
    QImage diff;
    std::vector<QPoint> marks;
};

inline ReferenceSiteResult referenceSiteFind(const QImage &work, const QImage &background)
{
    ReferenceSiteResult out;
    QImage diff = work.convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x < diff.width(); ++x) {
        for (int y = 0; y < diff.height(); ++y) {
            const QRgb W = work.pixel(x, y), K = background.pixel(x, y);
            const int dr = std::abs(qRed(K) - qRed(W)), dg = std::abs(qGreen(K) - qGreen(W)),
                      db = std::abs(qBlue(K) - qBlue(W));
            // Blue differences above 250 turn black, so a blue of 255 found later can only be
            // paint.
            diff.setPixel(x, y, db > 250 ? 0xFF000000u : qRgb(dr, dg, db));
        }
    }
    QPainter painter(&diff);
    // Stopping 20 short keeps the painted 20 by 20 square inside the image.
    for (int x = 0; x < diff.width() - 20; ++x) {
        for (int y = 0; y < diff.height() - 20; ++y) {
            int greenCount = 0, brightCount = 0, blueCount = 0;
            const QRgb seed = diff.pixel(x, y);
            if (!isGreenish(qRed(seed), qGreen(seed), qBlue(seed)))
                continue;
            for (int i = 0; i < 10; ++i) {
                for (int j = 0; j < 10; ++j) {
                    const QRgb P = diff.pixel(x + i, y + j);
                    if (isGreenish(qRed(P), qGreen(P), qBlue(P))) {
                        ++greenCount;
                        if (isBright(qGreen(P)))
                            ++brightCount;
                    }
                    if (qBlue(P) == 255)
                        ++blueCount;
                }
            }
            // One painted pixel in the window rejects it, so an accepted square is not marked
            // again.
            if (greenCount > 70 && brightCount > 10 && blueCount == 0) {
                painter.fillRect(QRect(QPoint(x, y), QPoint(x + 19, y + 19)), QColor(0, 0, 255, 255));
                out.marks.emplace_back(x + 5, y + 5);
            }
        }
    }
    painter.end();
    out.diff = diff;
    return out;
}
