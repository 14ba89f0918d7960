// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QtGlobal>
#include <vector>

// The screen image's red, green and blue, addressed as [x][y][channel]
// (channel 0 red, 1 green, 2 blue). Stored as one row-major block with a
// pixel's three channels packed in one 32-bit cell, so filling it is a straight
// pass over the image's rows and a scan walks memory in order.
class ColorGrid
{
public:
    ColorGrid(int width, int height);  // every value 0

    int width() const { return w; }
    int height() const { return h; }

    int value(int x, int y, int channel) const
    {
        return int(cells[size_t(y) * size_t(w) + size_t(x)] >> (16 - 8 * channel)) & 0xFF;
    }
    // 0x00RRGGBB of one position.
    quint32 cell(int x, int y) const { return cells[size_t(y) * size_t(w) + size_t(x)]; }
    const quint32 *row(int y) const { return cells.data() + size_t(y) * size_t(w); }
    // For fills fused with other per-pixel work; cells must be 0x00RRGGBB.
    quint32 *row(int y) { return cells.data() + size_t(y) * size_t(w); }

    // Copies the image's colours in (alpha dropped). The image must have the grid's size.
    void fill(const QImage &image);

private:
    int w;
    int h;
    std::vector<quint32> cells;
};
