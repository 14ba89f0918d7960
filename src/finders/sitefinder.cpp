// SPDX-License-Identifier: GPL-3.0-or-later
#include "sitefinder.h"

#include "greenish.h"
#include "pixelrows.h"
#include "simd.h"
#include "sortpositions.h"
#include "threadscratch.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// A window can only be a find while none of its pixels lies in an earlier
// find's blue square (the squares' blue byte 255 never comes from a
// difference); and then its counts are those of the plain difference image.
// So the counts come from running column sums over a greenish/bright mask,
// computed row by row while the difference is written, and the squares are
// replayed afterwards in scan order over the few windows that pass the counts.

namespace {

// Mask of one difference pixel: 1 when greenish, plus 0x100 when also bright.
// Summed over a window, the low byte counts greenish and the high byte bright
// pixels (at most 100 each, so the bytes never carry).
using Mask = uint16_t;

inline QRgb diffPixel(QRgb w, QRgb k, Mask &mask)
{
    const int dr = std::abs(qRed(k) - qRed(w));
    const int dg = std::abs(qGreen(k) - qGreen(w));
    const int db = std::abs(qBlue(k) - qBlue(w));
    if (db > siteBlueLimit) {
        mask = 0;
        return 0xFF000000u;
    }
    const bool greenish = isGreenish(dr, dg, db);
    mask = Mask(greenish ? (isBright(dg) ? 0x101 : 0x001) : 0);
    return qRgb(dr, dg, db);
}

// The plain loop, pixel by pixel from x; also the tail of the vector loops.
void diffFrom(const QRgb *w, const QRgb *k, QRgb *d, Mask *m, int x, int width)
{
    for (; x < width; ++x)
        d[x] = diffPixel(w[x], k[x], m[x]);
}

// One row of the difference image and its masks, at one vector level each.
using DiffRow = void (*)(const QRgb *w, const QRgb *k, QRgb *d, Mask *m, int width);

namespace plain {

void diffRow(const QRgb *w, const QRgb *k, QRgb *d, Mask *m, int width)
{
    diffFrom(w, k, d, m, 0, width);
}

}  // namespace plain

#if defined(VEK_HAVE_SSE2)
namespace sse2 {

// Four pixels of diffPixel; the masks come back as 32-bit lanes.
inline __m128i diffFour(const QRgb *w, const QRgb *k, QRgb *d)
{
    const __m128i ff = _mm_set1_epi32(0xFF);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(w));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(k));
    const __m128i ad = _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
    const __m128i black = _mm_cmpgt_epi32(_mm_and_si128(ad, ff), _mm_set1_epi32(siteBlueLimit));
    const __m128i rgb = _mm_andnot_si128(black, _mm_and_si128(ad, _mm_set1_epi32(0x00FFFFFF)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_or_si128(rgb, _mm_set1_epi32(int(0xFF000000u))));
    const __m128i r = _mm_srli_epi32(rgb, 16);
    const __m128i g = _mm_and_si128(_mm_srli_epi32(rgb, 8), ff);
    const __m128i bl = _mm_and_si128(rgb, ff);
    __m128i greenish = _mm_and_si128(_mm_cmpgt_epi32(g, r), _mm_cmpgt_epi32(g, bl));
    greenish = _mm_and_si128(greenish, _mm_cmpgt_epi32(g, _mm_set1_epi32(greenishGreenAbove)));
    greenish = _mm_and_si128(greenish, _mm_cmplt_epi32(g, _mm_set1_epi32(greenishGreenBelow)));
    greenish = _mm_and_si128(greenish, _mm_cmplt_epi32(bl, _mm_set1_epi32(greenishBlueBelow)));
    const __m128i bright = _mm_and_si128(greenish, _mm_cmpgt_epi32(g, _mm_set1_epi32(brightGreenAbove)));
    return _mm_or_si128(_mm_and_si128(greenish, _mm_set1_epi32(0x001)), _mm_and_si128(bright, _mm_set1_epi32(0x100)));
}

// Eight pixels at a time from x; returns where it stopped.
inline int diffEights(const QRgb *w, const QRgb *k, QRgb *d, Mask *m, int x, int width)
{
    for (; x + 8 <= width; x += 8) {
        const __m128i lo = diffFour(w + x, k + x, d + x);
        const __m128i hi = diffFour(w + x + 4, k + x + 4, d + x + 4);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(m + x), _mm_packs_epi32(lo, hi));
    }
    return x;
}

void diffRow(const QRgb *w, const QRgb *k, QRgb *d, Mask *m, int width)
{
    diffFrom(w, k, d, m, diffEights(w, k, d, m, 0, width), width);
}

}  // namespace sse2
#endif

#if defined(VEK_HAVE_AVX2)
namespace avx2 {

// Eight pixels of diffPixel; the masks come back as 32-bit lanes.
VEK_TARGET_AVX2 inline __m256i diffEight(const QRgb *w, const QRgb *k, QRgb *d)
{
    const __m256i ff = _mm256_set1_epi32(0xFF);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(w));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(k));
    const __m256i ad = _mm256_or_si256(_mm256_subs_epu8(a, b), _mm256_subs_epu8(b, a));
    const __m256i black = _mm256_cmpgt_epi32(_mm256_and_si256(ad, ff), _mm256_set1_epi32(siteBlueLimit));
    const __m256i rgb = _mm256_andnot_si256(black, _mm256_and_si256(ad, _mm256_set1_epi32(0x00FFFFFF)));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), _mm256_or_si256(rgb, _mm256_set1_epi32(int(0xFF000000u))));
    const __m256i r = _mm256_srli_epi32(rgb, 16);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(rgb, 8), ff);
    const __m256i bl = _mm256_and_si256(rgb, ff);
    __m256i greenish = _mm256_and_si256(_mm256_cmpgt_epi32(g, r), _mm256_cmpgt_epi32(g, bl));
    greenish = _mm256_and_si256(greenish, _mm256_cmpgt_epi32(g, _mm256_set1_epi32(greenishGreenAbove)));
    greenish = _mm256_and_si256(greenish, _mm256_cmpgt_epi32(_mm256_set1_epi32(greenishGreenBelow), g));
    greenish = _mm256_and_si256(greenish, _mm256_cmpgt_epi32(_mm256_set1_epi32(greenishBlueBelow), bl));
    const __m256i bright = _mm256_and_si256(greenish, _mm256_cmpgt_epi32(g, _mm256_set1_epi32(brightGreenAbove)));
    return _mm256_or_si256(_mm256_and_si256(greenish, _mm256_set1_epi32(0x001)),
                           _mm256_and_si256(bright, _mm256_set1_epi32(0x100)));
}

// Sixteen pixels at a time, then the SSE2 and plain loops for the rest.
VEK_TARGET_AVX2 void diffRow(const QRgb *w, const QRgb *k, QRgb *d, Mask *m, int width)
{
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        // packs works within 128-bit lanes: restore pixel order afterwards.
        const __m256i lo = diffEight(w + x, k + x, d + x);
        const __m256i hi = diffEight(w + x + 8, k + x + 8, d + x + 8);
        const __m256i packed = _mm256_packs_epi32(lo, hi);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(m + x), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    // Clean upper halves before the SSE2 and plain tail. GCC adds this
    // vzeroupper itself on Linux but left it out for Windows, where the SSE
    // code after dirty halves made the whole search 1.2 times slower.
    _mm256_zeroupper();
    diffFrom(w, k, d, m, sse2::diffEights(w, k, d, m, x, width), width);
}

}  // namespace avx2
#endif

DiffRow diffRowFor(CpuLevel level)
{
    level = cpuUsable(level);
#if defined(VEK_HAVE_AVX2)
    if (level == CpuLevel::Avx2)
        return avx2::diffRow;
#endif
#if defined(VEK_HAVE_SSE2)
    if (level >= CpuLevel::Sse2)
        return sse2::diffRow;
#endif
    return plain::diffRow;
}

struct Scratch {
    std::vector<Mask> ring;  // the last siteWindow mask rows
    std::vector<Mask> columnSums;
    std::vector<uint64_t> candidates;
    std::vector<uint64_t> sortTmp;
    std::vector<uint32_t> sortCounts;
    std::vector<int> blockedUpTo;
};

// Windows of row `top` whose seed is greenish and whose counts pass.
void scanWindowRow(int top, const Mask *seeds, const Mask *sums, int lastX, int greenThreshold, int brightThreshold,
                   std::vector<uint64_t> &out)
{
    for (int x = 0; x <= lastX; ++x) {
        // Skip runs of non-greenish seeds four at a time.
        if (x + 4 <= lastX + 1) {
            uint64_t four;
            std::memcpy(&four, seeds + x, sizeof four);
            if ((four & 0x0001000100010001ull) == 0) {
                x += 3;
                continue;
            }
        }
        if (!(seeds[x] & 1))
            continue;
        unsigned sum = 0;
        for (int i = 0; i < siteWindow; ++i)
            sum += sums[x + i];
        if (int(sum & 0xFF) > greenThreshold && int(sum >> 8) > brightThreshold)
            out.push_back(positionKey(x, top));
    }
}

}  // namespace

std::vector<QPoint> findSites(const QImage &work, const QImage &background, QImage &diff, int greenThreshold,
                              int brightThreshold, CpuLevel level, int cap)
{
    std::vector<QPoint> marks;
    const int w = work.width();
    const int h = work.height();
    if (w <= 0 || h <= 0 || background.width() != w || background.height() != h) {
        diff = QImage();
        return marks;
    }
    if (diff.size() != work.size() || diff.format() != QImage::Format_RGB32)
        diff = QImage(w, h, QImage::Format_RGB32);

    Scratch &s = threadScratch<Scratch>();
    const bool windows = w > siteBorder && h > siteBorder;
    const int lastX = w - siteBorder - 1;  // windows start at 0..lastX, 0..lastY
    const int lastY = h - siteBorder - 1;
    s.ring.resize(size_t(siteWindow) * size_t(w));
    s.columnSums.assign(size_t(w), 0);
    s.candidates.clear();

    const DiffRow diffRow = diffRowFor(level);
    PixelRows workRows(work);
    PixelRows backgroundRows(background);
    for (int y = 0; y < h; ++y) {
        Mask *maskRow = s.ring.data() + size_t(y % siteWindow) * size_t(w);
        diffRow(workRows.row(y), backgroundRows.row(y), reinterpret_cast<QRgb *>(diff.scanLine(y)), maskRow, w);
        if (!windows || y > lastY + siteWindow - 1)
            continue;
        Mask *sums = s.columnSums.data();
        for (int x = 0; x < w; ++x)
            sums[x] = Mask(sums[x] + maskRow[x]);
        const int top = y - (siteWindow - 1);
        if (top < 0)
            continue;
        const Mask *topRow = s.ring.data() + size_t(top % siteWindow) * size_t(w);
        scanWindowRow(top, topRow, sums, lastX, greenThreshold, brightThreshold, s.candidates);
        for (int x = 0; x < w; ++x)
            sums[x] = Mask(sums[x] - topRow[x]);
    }

    // Replay the squares in scan order: a find at (fx, fy) blocks the later
    // windows at columns fx..fx+19 whose rows lie within fy-9..fy+19.
    sortPositions(s.candidates, w, h, s.sortTmp, s.sortCounts);
    s.blockedUpTo.assign(size_t(h), -1);
    for (uint64_t key : s.candidates) {
        const int x = keyX(key), y = keyY(key);
        if (marks.size() == size_t(cap))
            break;
        if (s.blockedUpTo[size_t(y)] >= x)
            continue;
        marks.emplace_back(x + siteMarkOffset, y + siteMarkOffset);
        const int from = std::max(0, y - (siteWindow - 1));
        const int to = std::min(h - 1, y + siteSquare - 1);
        for (int r = from; r <= to; ++r)
            s.blockedUpTo[size_t(r)] = x + siteSquare - 1;
        for (int r = y; r < std::min(h, y + siteSquare); ++r) {
            QRgb *line = reinterpret_cast<QRgb *>(diff.scanLine(r));
            std::fill(line + x, line + std::min(w, x + siteSquare), siteSquareColor);
        }
    }
    return marks;
}
