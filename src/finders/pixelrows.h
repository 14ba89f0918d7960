// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <vector>

// Rows of an image as 0xAARRGGBB values exactly as QImage::pixel() reads them.
// The 32-bit formats are read in place; any other format goes through pixel()
// into one reused row buffer, so exotic inputs stay correct without a
// converted copy of the whole image.
class PixelRows
{
public:
    explicit PixelRows(const QImage &image)
        : img(image),
          direct(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                 || image.format() == QImage::Format_ARGB32_Premultiplied)
    {
        if (!direct)
            buffer.resize(size_t(qMax(image.width(), 0)));
    }

    const QRgb *row(int y)
    {
        if (direct)
            return reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            buffer[size_t(x)] = img.pixel(x, y);
        return buffer.data();
    }

private:
    const QImage &img;
    const bool direct;
    std::vector<QRgb> buffer;
};
