// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colorgrid.h"
#include "cpudispatch.h"
#include "footprints.h"
#include "runfindcap.h"

#include <QImage>
#include <vector>

// One report of the Pixel-Finder: footprint `footprint` (index into the table) at (x, y).
struct PixelFind {
    int x;
    int y;
    int footprint;

    bool operator==(const PixelFind &o) const { return x == o.x && y == o.y && footprint == o.footprint; }
};

// The most finds of one footprint in one search. A real map shows a few
// hundred items of a kind, each reported at one place or a few next to each
// other: a footprint found this often is too loose to mean anything, and
// every one of its places more would cost the window time and memory.
constexpr int pixelFindCap = 10000;

// Fills `grid` from `image` and tests every position at least
// `margin` pixels from each border against every footprint. Returns the finds
// by column, then row, then table order. A footprint that reaches
// pixelFindCap finds is not tested any further: it has exactly that many, the
// first ones in that order; and the search ends at `cap` finds of all
// footprints together (at least 1), the first ones. Sample offsets are expected to lie
// within the margin; a sample that would fall outside the image never matches.
// A grid of another size than the image is left alone and nothing is found.
// Every CPU level gives the same result; `level` picks the loops (see cpudispatch.h).
std::vector<PixelFind> findPixels(const QImage &image, const std::vector<Footprint> &footprints, int margin,
                                  ColorGrid &grid, CpuLevel level = cpuLevel(), int cap = runFindCap);
