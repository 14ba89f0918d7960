// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Paints an item's footprint into an image: each sample point in the middle of
// its colour box, so the Pixel-Finder reports the item at (x, y).
#include "finders/footprints.h"

#include <QImage>
#include <QtGlobal>

inline void plantFootprint(QImage &image, const Footprint &f, int x, int y)
{
    for (const FootprintSample &s : f.samples)
        image.setPixel(x + s.dx, y + s.dy, qRgb((s.rMin + s.rMax) / 2, (s.gMin + s.gMax) / 2, (s.bMin + s.bMax) / 2));
}

// The built-in footprint of that name; false when there is none.
inline bool plantFootprint(QImage &image, const char *name, int x, int y)
{
    for (const Footprint &f : builtinFootprints()) {
        if (qstrcmp(f.name.c_str(), name) == 0) {
            plantFootprint(image, f, x, y);
            return true;
        }
    }
    return false;
}
