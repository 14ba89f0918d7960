// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/pixelspan.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Rounded towards minus infinity, for a source pixel left of the origin too.
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

PixelScale PixelScale::physicalToLogical(qreal ratio)
{
    const int parts = std::max(1, int(std::lround(ratio * 120)));
    const int common = std::gcd(parts, 120);
    return {120 / common, parts / common};
}

PixelSpan coveredSpan(int p, PixelScale scale, int limit)
{
    // Source pixel p runs from p * to / from to (p + 1) * to / from in the
    // target grid; the last pixel it reaches is the one before its far edge.
    const qint64 first = floorDiv(qint64(p) * scale.to, scale.from);
    const qint64 last = floorDiv((qint64(p) + 1) * scale.to + scale.from - 1, scale.from) - 1;
    const int high = limit - 1;
    const int f = int(std::clamp<qint64>(first, 0, high));
    return {f, int(std::clamp<qint64>(last, f, high))};
}
