// SPDX-License-Identifier: GPL-3.0-or-later
#include "colorgrid.h"

#include "pixelrows.h"

// Members initialise in the order w, h, cells, so the cell count uses sizes already clamped: a
// width of -5 gives an empty grid, not a huge allocation.
ColorGrid::ColorGrid(int width, int height) : w(qMax(width, 0)), h(qMax(height, 0)), cells(size_t(w) * size_t(h), 0u)
{
}

void ColorGrid::fill(const QImage &image)
{
    Q_ASSERT(image.width() == w && image.height() == h);
    if (w == 0 || h == 0)
        return;
    PixelRows source(image);
    for (int y = 0; y < h; ++y) {
        const QRgb *in = source.row(y);
        quint32 *out = row(y);
        for (int x = 0; x < w; ++x)
            out[x] = in[x] & 0x00FFFFFFu;
    }
}
