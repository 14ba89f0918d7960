#include "colorgrid.h"

ColorGrid::ColorGrid(int width, int height)
    : w(qMax(width, 0)), h(qMax(height, 0)), cells(size_t(w) * size_t(h), 0u)
{
}

void ColorGrid::fill(const QImage &image)
{
    Q_ASSERT(image.width() == w && image.height() == h);
    if (w == 0 || h == 0)
        return;
    // Rows of a 32-bit image are already 0xAARRGGBB; other formats convert once.
    const QImage source = (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const auto *in = reinterpret_cast<const quint32 *>(source.constScanLine(y));
        quint32 *out = cells.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = in[x] & 0x00FFFFFFu;
    }
}
