// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cpudispatch.h"
#include "runfindcap.h"

#include <QImage>
#include <QPoint>
#include <vector>

// Defaults of the Building-Site-Finder: a 10 x 10 window is a find when more
// than siteGreenThreshold of its pixels are greenish and more than
// siteBrightThreshold of those are bright, and no earlier find's square touches it.
constexpr int siteGreenThreshold = 70;
constexpr int siteBrightThreshold = 10;
constexpr int siteWindow = 10;
constexpr int siteBorder = 20;     // windows start only below width/height - siteBorder
constexpr int siteSquare = 20;     // side of the blue square painted at a find
constexpr int siteMarkOffset = 5;  // a find is reported at its window's corner + 5
constexpr QRgb siteSquareColor = 0xFF0000FFu;
constexpr int siteBlueLimit = 250;  // blue differences above it turn the pixel black

// Compares `work` with `background` (same size) and finds the dense greenish
// clusters of their difference. Returns where each find is reported, in scan
// order (column, then row), the first `cap` (at least 1) of them. `diff`
// becomes the difference image with a blue square per find returned
// (Format_RGB32); its buffer is reused when it already has that size and
// format, so repeated finds allocate nothing. When the sizes differ (or the
// work image is empty) nothing is found and `diff` becomes null.
// Every CPU level gives the same result; `level` picks the loops (see cpudispatch.h).
std::vector<QPoint> findSites(const QImage &work, const QImage &background, QImage &diff,
                              int greenThreshold = siteGreenThreshold, int brightThreshold = siteBrightThreshold,
                              CpuLevel level = cpuLevel(), int cap = runFindCap);
