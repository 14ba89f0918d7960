// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// How two pixel grids over the same area compare: `to` pixels of the target
// grid for every `from` pixels of the source. Kept as a fraction so that
// where a pixel's edges fall is exact: in floating point, 33 / 1.1 comes out
// a hair below 30, and a span would take in one pixel too many.
struct PixelScale {
    int to = 1;
    int from = 1;

    // A device pixel ratio (physical pixels per logical pixel), read in
    // 120ths as Wayland's fractional scales are: every ratio Qt derives
    // from a DPI that is a multiple of 4 is exact that way.
    static PixelScale physicalToLogical(qreal ratio);
};

// The first and last pixel of the target grid that source pixel p overlaps
// by more than an edge, both within 0 .. limit - 1 (limit >= 1). Both grids
// start at the same place.
struct PixelSpan {
    int first = 0;
    int last = 0;
};
PixelSpan coveredSpan(int p, PixelScale scale, int limit);
