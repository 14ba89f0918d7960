// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over the two finders: images of any size from 0 to a few
// hundred pixels, in any of the formats a loaded file can arrive in, with any
// contents; the Building-Site-Finder also with a background of another size.
// Sanitizers catch every read outside an image; the checks below catch
// results that break the finders' promises, and every vector level this
// machine runs must give what the plain one gives.
#include "finders/colorgrid.h"
#include "finders/cpudispatch.h"
#include "finders/footprints.h"
#include "finders/pixelfinder.h"
#include "finders/sitefinder.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

constexpr int maxSide = 320;

const QImage::Format formats[] = {
    QImage::Format_RGB32,  QImage::Format_ARGB32,     QImage::Format_ARGB32_Premultiplied,
    QImage::Format_RGB888, QImage::Format_Grayscale8, QImage::Format_Indexed8,
    QImage::Format_RGB16,  QImage::Format_RGBA64,     QImage::Format_Mono,
};

class Input
{
public:
    Input(const uint8_t *data, size_t size) : data(data), size(size) {}

    unsigned byte() { return at < size ? data[at++] : 0u; }
    int side() { return int((byte() << 8 | byte()) % (maxSide + 1)); }
    // What is left, for the pixels.
    const uint8_t *rest() const { return data + at; }
    size_t restSize() const { return size - std::min(at, size); }

private:
    const uint8_t *data;
    size_t size;
    size_t at = 0;
};

// Tiles `bytes` over the pixels (ARGB), so that a short input still paints
// every pixel and the fuzzer shapes repeating patterns cheaply.
QImage makeImage(int w, int h, QImage::Format format, const uint8_t *bytes, size_t n)
{
    QImage image(w, h, QImage::Format_ARGB32);
    if (image.isNull())
        return QImage(w, h, format);  // 0 x n or n x 0
    size_t k = 0;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb p = 0;
            for (int b = 0; b < 4; ++b)
                p = p << 8 | (n ? bytes[k++ % n] : 0u);
            line[x] = p;
        }
    }
    return format == QImage::Format_ARGB32 ? image : image.convertToFormat(format);
}

[[noreturn]] void broken(const char *what, int a = 0, int b = 0)
{
    std::fprintf(stderr, "finders_fuzz: %s (%d, %d)\n", what, a, b);
    std::abort();
}

// The levels above plain that this machine runs.
const std::vector<CpuLevel> &vectorLevels()
{
    static const std::vector<CpuLevel> levels = [] {
        std::vector<CpuLevel> all = cpuLevels();
        all.erase(std::remove(all.begin(), all.end(), CpuLevel::Plain), all.end());
        return all;
    }();
    return levels;
}

bool sameGrid(const ColorGrid &a, const ColorGrid &b)
{
    for (int y = 0; y < a.height(); ++y)
        if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y)))
            return false;
    return true;
}

void checkPixels(const QImage &image, int margin, const std::vector<Footprint> &footprints)
{
    ColorGrid grid(image.width(), image.height());
    const std::vector<PixelFind> finds = findPixels(image, footprints, margin, grid, CpuLevel::Plain);
    for (CpuLevel level : vectorLevels()) {
        ColorGrid levelGrid(image.width(), image.height());
        if (findPixels(image, footprints, margin, levelGrid, level) != finds || !sameGrid(levelGrid, grid))
            broken("pixel finds or grid differ from the plain loops at level", int(level));
    }
    // A run that stops at its cap keeps exactly the first finds of the whole run.
    if (finds.size() > 1) {
        const size_t cap = finds.size() / 2;
        ColorGrid cappedGrid(image.width(), image.height());
        const std::vector<PixelFind> capped =
            findPixels(image, footprints, margin, cappedGrid, CpuLevel::Plain, int(cap));
        if (!std::equal(capped.begin(), capped.end(), finds.begin(), finds.begin() + cap) || capped.size() != cap)
            broken("pixel finds at a cap are not the first of the whole run", int(capped.size()));
    }
    std::vector<int> perFootprint(footprints.size(), 0);
    for (size_t i = 0; i < finds.size(); ++i) {
        const PixelFind &f = finds[i];
        if (f.footprint >= 0 && size_t(f.footprint) < footprints.size()
            && ++perFootprint[size_t(f.footprint)] > pixelFindCap)
            broken("more pixel finds of one footprint than the cap", f.footprint);
        if (f.x < margin || f.y < margin || f.x >= image.width() - margin || f.y >= image.height() - margin)
            broken("pixel find outside the margin", f.x, f.y);
        if (f.footprint < 0 || size_t(f.footprint) >= footprints.size())
            broken("pixel find of no footprint", f.footprint);
        if (i > 0) {
            const PixelFind &p = finds[i - 1];
            const bool ordered = p.x < f.x || (p.x == f.x && (p.y < f.y || (p.y == f.y && p.footprint < f.footprint)));
            if (!ordered)
                broken("pixel finds out of report order", f.x, f.y);
        }
    }
}

void checkSites(const QImage &work, const QImage &background)
{
    QImage diff;
    const std::vector<QPoint> marks =
        findSites(work, background, diff, siteGreenThreshold, siteBrightThreshold, CpuLevel::Plain);
    for (CpuLevel level : vectorLevels()) {
        QImage levelDiff;
        if (findSites(work, background, levelDiff, siteGreenThreshold, siteBrightThreshold, level) != marks
            || levelDiff != diff)
            broken("site finds or difference image differ from the plain loops at level", int(level));
    }
    if (marks.size() > 1) {
        const size_t cap = marks.size() / 2;
        QImage cappedDiff;
        const std::vector<QPoint> capped =
            findSites(work, background, cappedDiff, siteGreenThreshold, siteBrightThreshold, CpuLevel::Plain, int(cap));
        if (capped.size() != cap || !std::equal(capped.begin(), capped.end(), marks.begin()))
            broken("site finds at a cap are not the first of the whole run", int(capped.size()));
    }
    if (work.size() != background.size() || work.isNull()) {
        if (!marks.empty() || !diff.isNull())
            broken("sizes differ, yet a result", int(marks.size()));
        return;
    }
    if (diff.size() != work.size() || diff.format() != QImage::Format_RGB32)
        broken("difference image of the wrong size", diff.width(), diff.height());
    for (size_t i = 0; i < marks.size(); ++i) {
        const QPoint m = marks[i] - QPoint(siteMarkOffset, siteMarkOffset);  // the window's corner
        if (m.x() < 0 || m.y() < 0 || m.x() >= work.width() - siteBorder || m.y() >= work.height() - siteBorder)
            broken("site find outside the scanned area", m.x(), m.y());
        if (diff.pixel(m) != siteSquareColor)
            broken("site find without its square", m.x(), m.y());
        if (i > 0) {
            const QPoint p = marks[i - 1];
            if (!(p.x() < marks[i].x() || (p.x() == marks[i].x() && p.y() < marks[i].y())))
                broken("site finds out of scan order", marks[i].x(), marks[i].y());
        }
    }
    // Again into the buffer just filled: the reused buffer gives the same result.
    const QImage first = diff;
    if (findSites(work, background, diff) != marks || diff != first)
        broken("a second run over the reused buffer differs");
}

// A table built from the input: up to four footprints of up to four samples
// with offsets reaching past the margin, vetoes and minimum hits of 0 included.
std::vector<Footprint> fuzzedFootprints(Input &in)
{
    std::vector<Footprint> table(1 + in.byte() % 4);
    for (Footprint &f : table) {
        f.name = "fuzzed";
        const int sampleCount = int(1 + in.byte() % 4);
        f.minHits = int(in.byte() % 4);
        f.penStyle = Qt::SolidLine;
        for (int i = 0; i < sampleCount; ++i) {
            FootprintSample s;
            const int lo[3] = {int(in.byte()), int(in.byte()), int(in.byte())};
            const int span = int(in.byte());
            s.rMin = lo[0] - 1, s.rMax = lo[0] + span % 64 + 1;
            s.gMin = lo[1] - 1, s.gMax = lo[1] + span / 4 + 1;
            s.bMin = lo[2] - 1, s.bMax = lo[2] + span % 16 + 1;
            s.dx = int(in.byte() % 13) - 6;
            s.dy = int(in.byte() % 13) - 6;
            s.veto = in.byte() % 5 == 0;
            f.samples.push_back(s);
        }
    }
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::vector<Footprint> builtin = builtinFootprints();
    Input in(data, size);
    const unsigned flags = in.byte();
    const QImage::Format format = formats[in.byte() % std::size(formats)];
    const int w = in.side();
    const int h = in.side();

    if (flags & 1) {
        // Building-Site-Finder; bit 1 asks for a background of another size.
        int bw = w, bh = h;
        if (flags & 2) {
            bw = in.side();
            bh = in.side();
        }
        const QImage::Format bgFormat = formats[in.byte() % std::size(formats)];
        const size_t half = in.restSize() / 2;
        const QImage work = makeImage(w, h, format, in.rest(), half);
        const QImage background = makeImage(bw, bh, bgFormat, in.rest() + half, in.restSize() - half);
        checkSites(work, background);
    } else {
        const int margin = int(in.byte() % 8);
        const std::vector<Footprint> footprints = (flags & 2) ? fuzzedFootprints(in) : builtin;
        checkPixels(makeImage(w, h, format, in.rest(), in.restSize()), margin, footprints);
    }
    return 0;
}
