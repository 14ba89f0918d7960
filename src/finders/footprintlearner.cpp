// SPDX-License-Identifier: GPL-3.0-or-later
#include "footprintlearner.h"

#include "colorgrid.h"
#include "pixelfinder.h"
#include "pixelrows.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

constexpr int reach = 3;        // how far a point after the first may be off
constexpr int alignRadius = 5;  // the window compared when aligning
// How far an instance's colours may drift from the item's own, per channel;
// two instances differ by up to twice that.
constexpr int drift = 6;
// Examples further apart than this in a channel do not show the same pixel.
constexpr int agreeSpread = 2 * drift + 4;
// False positions are counted with the boxes this much wider on each side.
constexpr int guard = 6;
// A colour that this share of the picture has nearly is ground, not item.
constexpr int commonShare = 50;  // 1/50 = 2 %
// Fewer samples would tell the item from this picture only, not from the next.
constexpr int minSamples = 4;
constexpr int maxSamples = 16;

// A picture's pixels as 0x00RRGGBB, the way the finder reads them.
struct Picture {
    const QImage &image;
    int w, h;

    explicit Picture(const QImage &image) : image(image), w(image.width()), h(image.height()) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    bool scanned(int x, int y) const
    {
        return x >= footprintMargin && y >= footprintMargin && x < w - footprintMargin && y < h - footprintMargin;
    }
    quint32 at(int x, int y) const { return image.pixel(x, y) & 0xFFFFFFu; }
};

int channel(quint32 cell, int ch)
{
    return int(cell >> (16 - 8 * ch)) & 0xFF;
}

int colourDistance(quint32 a, quint32 b)
{
    int d = 0;
    for (int ch = 0; ch < 3; ++ch)
        d = std::max(d, std::abs(channel(a, ch) - channel(b, ch)));
    return d;
}

// The shift of at most `reach` pixels that moves `p` onto the place of `first`
// on its item: the best mean colour match of the windows, nearer shifts first
// on a tie. Differences are capped so that a differing background counts as
// one bad pixel, not as many.
QPoint align(const Picture &pic, QPoint first, QPoint p)
{
    QPoint best = p;
    int bestCost = -1, bestCount = 1;
    std::vector<QPoint> shifts;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            shifts.push_back({dx, dy});
    std::stable_sort(shifts.begin(), shifts.end(),
                     [](QPoint a, QPoint b) { return a.x() * a.x() + a.y() * a.y() < b.x() * b.x() + b.y() * b.y(); });
    for (QPoint s : shifts) {
        const QPoint q = p + s;
        if (!pic.scanned(q.x(), q.y()))
            continue;
        int cost = 0, count = 0;
        for (int oy = -alignRadius; oy <= alignRadius; ++oy) {
            for (int ox = -alignRadius; ox <= alignRadius; ++ox) {
                const int ax = first.x() + ox, ay = first.y() + oy, bx = q.x() + ox, by = q.y() + oy;
                if (!pic.inside(ax, ay) || !pic.inside(bx, by))
                    continue;
                cost += std::min(colourDistance(pic.at(ax, ay), pic.at(bx, by)), 48);
                ++count;
            }
        }
        // cost / count < bestCost / bestCount, without rounding
        if (count > 0 && (bestCost < 0 || qint64(cost) * bestCount < qint64(bestCost) * count)) {
            bestCost = cost;
            bestCount = count;
            best = q;
        }
    }
    return best;
}

// How many pixels of the picture have nearly the colour of `cell`: a coarse
// colour histogram, summed over the neighbouring bins.
class ColourCounts
{
public:
    explicit ColourCounts(const QImage &image)
    {
        PixelRows rows(image);
        const int w = image.width(), h = image.height();
        for (int y = 0; y < h; ++y) {
            const QRgb *line = rows.row(y);
            for (int x = 0; x < w; ++x)
                ++bins[bin(qRed(line[x]) >> 4, qGreen(line[x]) >> 4, qBlue(line[x]) >> 4)];
        }
    }
    int near(quint32 cell) const
    {
        const int r = channel(cell, 0) >> 4, g = channel(cell, 1) >> 4, b = channel(cell, 2) >> 4;
        int sum = 0;
        for (int i = std::max(r - 1, 0); i <= std::min(r + 1, 15); ++i)
            for (int j = std::max(g - 1, 0); j <= std::min(g + 1, 15); ++j)
                for (int k = std::max(b - 1, 0); k <= std::min(b + 1, 15); ++k)
                    sum += bins[bin(i, j, k)];
        return sum;
    }

private:
    static int bin(int r, int g, int b) { return (r * 16 + g) * 16 + b; }
    std::array<int, 4096> bins{};
};

struct Candidate {
    int dx, dy;
    int lo[3], hi[3];  // inclusive colour range of every instance
    int count = 0;     // pixels of the taught picture inside the guarded range
};

// The range of every instance's colour at one offset, from the examples'
// colours there: within `drift` of the item's own, which lies within `drift`
// of each example, and a little around the examples. False when the examples
// spread too far apart to show one pixel of one item.
bool rangeOf(const std::vector<quint32> &examples, Candidate &c)
{
    for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (quint32 e : examples) {
            lo = std::min(lo, channel(e, ch));
            hi = std::max(hi, channel(e, ch));
        }
        if (hi - lo > agreeSpread)
            return false;
        c.lo[ch] = std::max(0, std::min(lo - drift - 2, hi - 2 * drift));
        c.hi[ch] = std::min(255, std::max(hi + drift + 2, lo + 2 * drift));
    }
    return true;
}

// How far a colour lies outside a candidate's range, in its furthest channel.
int distanceOutside(const Candidate &c, quint32 colour)
{
    int d = 0;
    for (int ch = 0; ch < 3; ++ch)
        d = std::max({d, c.lo[ch] - channel(colour, ch), channel(colour, ch) - c.hi[ch]});
    return d;
}

// Per channel and value, the bit set of the candidates whose guarded range holds it.
template<typename Mask>
void rangeTables(const std::vector<Candidate> &cands, Mask (&lut)[3][256])
{
    for (size_t c = 0; c < cands.size(); ++c)
        for (int ch = 0; ch < 3; ++ch)
            for (int v = std::max(cands[c].lo[ch] - guard, 0); v <= std::min(cands[c].hi[ch] + guard, 255); ++v)
                lut[ch][v] |= Mask(1) << c;
}

// Sets each candidate's count: the pixels of the picture in its guarded range.
void countMatches(const QImage &image, std::vector<Candidate> &cands)
{
    uint64_t lut[3][256] = {};
    rangeTables(cands, lut);
    for (Candidate &c : cands)
        c.count = 0;
    PixelRows rows(image);
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        const QRgb *line = rows.row(y);
        for (int x = 0; x < w; ++x)
            for (uint64_t bits = lut[0][qRed(line[x])] & lut[1][qGreen(line[x])] & lut[2][qBlue(line[x])]; bits;
                 bits &= bits - 1)
                ++cands[size_t(qCountTrailingZeroBits(bits))].count;
    }
}

// The grower keeps one bit per candidate for every pixel of every picture:
// the rarest candidates that fit in 32 bits. Fresh memory is slow to touch,
// so the masks stay small and are left uninitialised before the fill.
using Mask = uint32_t;
constexpr int maxCandidates = 32;

std::unique_ptr<Mask[]> candidateMasks(const QImage &image, const std::vector<Candidate> &cands)
{
    Mask lut[3][256] = {};
    rangeTables(cands, lut);
    const int w = image.width(), h = image.height();
    std::unique_ptr<Mask[]> masks(new Mask[size_t(w) * size_t(h)]);
    PixelRows rows(image);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = rows.row(y);
        Mask *out = masks.get() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = lut[0][qRed(line[x])] & lut[1][qGreen(line[x])] & lut[2][qBlue(line[x])];
    }
    return masks;
}

struct Position {
    int pic, x, y;
};

class Grower
{
public:
    // At most maxCandidates candidates, counted in the first picture.
    Grower(const std::vector<Picture> &pics, const std::vector<Candidate> &cands, const std::vector<QPoint> &taught)
        : pics(pics), cands(cands), taught(taught)
    {
        for (const Picture &p : pics)
            masks.push_back(candidateMasks(p.image, cands));
    }

    bool hit(const Position &p, int c) const
    {
        const Picture &pic = pics[size_t(p.pic)];
        const size_t at = size_t(p.y + cands[size_t(c)].dy) * size_t(pic.w) + size_t(p.x + cands[size_t(c)].dx);
        return (masks[size_t(p.pic)][at] >> c) & 1;
    }

    // Every scanned position but the taught ones that misses at most
    // `allowedMisses` of the samples.
    std::vector<Position> falsePositions(const std::vector<int> &samples, int allowedMisses) const
    {
        std::vector<Position> out;
        for (int i = 0; i < int(pics.size()); ++i) {
            const Picture &pic = pics[size_t(i)];
            for (int y = footprintMargin; y < pic.h - footprintMargin; ++y) {
                for (int x = footprintMargin; x < pic.w - footprintMargin; ++x) {
                    const Position p{i, x, y};
                    int misses = 0;
                    for (int c : samples)
                        if (!hit(p, c) && ++misses > allowedMisses)
                            break;
                    if (misses <= allowedMisses && !isTaught(p))
                        out.push_back(p);
                }
            }
        }
        return out;
    }

    // Adds candidates to `samples`, each the one that leaves the fewest of
    // `rest` hit, until none is left. False when no candidate helps any more.
    bool grow(std::vector<int> &samples, std::vector<Position> &rest) const
    {
        while (!rest.empty()) {
            if (int(samples.size()) >= maxSamples)
                return false;
            int best = -1;
            size_t bestScore = rest.size();
            for (int c = 0; c < int(cands.size()); ++c) {
                if (std::find(samples.begin(), samples.end(), c) != samples.end())
                    continue;
                size_t score = 0;
                for (const Position &p : rest)
                    score += hit(p, c) ? 1 : 0;
                if (score < bestScore
                    || (best >= 0 && score == bestScore && cands[size_t(c)].count < cands[size_t(best)].count)) {
                    best = c;
                    bestScore = score;
                }
            }
            if (best < 0)
                return false;
            samples.push_back(best);
            rest.erase(std::remove_if(rest.begin(), rest.end(), [&](const Position &p) { return !hit(p, best); }),
                       rest.end());
        }
        return true;
    }

    // Whether the position matches every candidate: the item itself, untaught.
    bool matchesAll(const Position &p) const
    {
        for (int c = 0; c < int(cands.size()); ++c)
            if (!hit(p, c))
                return false;
        return true;
    }

    int rarest(const std::vector<int> &samples) const
    {
        int best = -1;
        for (int c = 0; c < int(cands.size()); ++c)
            if (std::find(samples.begin(), samples.end(), c) == samples.end()
                && (best < 0 || cands[size_t(c)].count < cands[size_t(best)].count))
                best = c;
        return best;
    }

private:
    bool isTaught(const Position &p) const
    {
        return p.pic == 0 && std::find(taught.begin(), taught.end(), QPoint(p.x, p.y)) != taught.end();
    }

    const std::vector<Picture> &pics;
    const std::vector<Candidate> &cands;
    const std::vector<QPoint> &taught;
    std::vector<std::unique_ptr<Mask[]>> masks;
};

// A veto sample that every remaining false position matches and that no
// taught example comes near: tells a look-alike apart by a pixel where the
// item itself lets the ground show through. Its colour must not be common, so
// that the ground there does not rule out the item itself.
bool findVeto(const std::vector<Picture> &pics, const std::vector<Position> &rest, const std::vector<QPoint> &taught,
              const ColourCounts &colours, int common, Candidate &veto)
{
    if (rest.empty() || rest.size() > 10000)
        return false;
    int bestGap = guard;
    for (int dy = -footprintMargin; dy <= footprintMargin; ++dy) {
        for (int dx = -footprintMargin; dx <= footprintMargin; ++dx) {
            std::vector<quint32> seen;
            for (const Position &p : rest)
                seen.push_back(pics[size_t(p.pic)].at(p.x + dx, p.y + dy));
            Candidate c{dx, dy, {}, {}};
            if (!rangeOf(seen, c))
                continue;
            const quint32 middle =
                quint32(((c.lo[0] + c.hi[0]) / 2) << 16 | ((c.lo[1] + c.hi[1]) / 2) << 8 | (c.lo[2] + c.hi[2]) / 2);
            if (colours.near(middle) > common)
                continue;
            int gap = 255;
            for (QPoint t : taught)
                gap = std::min(gap, distanceOutside(c, pics[0].at(t.x() + dx, t.y() + dy)));
            if (gap > bestGap) {
                bestGap = gap;
                veto = c;
            }
        }
    }
    return bestGap > guard;
}

LearnedFootprint failed(LearnFailure why)
{
    LearnedFootprint out;
    out.failure = why;
    return out;
}

// Whether the real finder reports the footprint exactly at `taught` on the
// picture and nowhere on the pictures to avoid.
bool findsExactly(const LearnedFootprint &learned, const QImage &picture, std::vector<QPoint> taught,
                  const std::vector<QImage> &avoid)
{
    const std::vector<Footprint> table{toFootprint(learned)};
    const auto findsIn = [&](const QImage &image) {
        ColorGrid grid(image.width(), image.height());
        std::vector<QPoint> at;
        for (const PixelFind &f : findPixels(image, table, footprintMargin, grid))
            at.push_back({f.x, f.y});
        return at;
    };
    std::sort(taught.begin(), taught.end(),
              [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    if (findsIn(picture) != taught)
        return false;
    for (const QImage &image : avoid)
        if (!findsIn(image).empty())
            return false;
    return true;
}

// Step 1: the taught places, every point after the first moved onto the
// place of the first on its own item.
LearnFailure alignPoints(const Picture &pic, const std::vector<QPoint> &points, std::vector<QPoint> &taught)
{
    for (QPoint p : points)
        if (!pic.scanned(p.x(), p.y()))
            return LearnFailure::NearEdge;
    taught = {points[0]};
    for (size_t i = 1; i < points.size(); ++i) {
        const QPoint q = align(pic, points[0], points[i]);
        for (QPoint t : taught)
            if (std::abs(t.x() - q.x()) <= footprintMargin && std::abs(t.y() - q.y()) <= footprintMargin)
                return LearnFailure::SameItem;
        taught.push_back(q);
    }
    return LearnFailure::None;
}

// The picture's colours, and how often one must be to count as ground.
struct Ground {
    ColourCounts colours;
    int common;

    explicit Ground(const QImage &picture)
        : colours(picture), common(std::max(1, int(qint64(picture.width()) * picture.height() / commonShare)))
    {
    }
};

// Step 2: the offsets where the examples agree, on pixels that are not
// ground, rarest first and no more than the grower holds.
LearnFailure findCandidates(const Picture &pic, const Ground &ground, const std::vector<QPoint> &taught,
                            std::vector<Candidate> &cands)
{
    int itemPixels = 0, agreeing = 0;
    for (int dy = -footprintMargin; dy <= footprintMargin; ++dy) {
        for (int dx = -footprintMargin; dx <= footprintMargin; ++dx) {
            if (ground.colours.near(pic.at(taught[0].x() + dx, taught[0].y() + dy)) > ground.common)
                continue;
            ++itemPixels;
            Candidate c{dx, dy, {}, {}};
            std::vector<quint32> examples;
            for (QPoint t : taught)
                examples.push_back(pic.at(t.x() + dx, t.y() + dy));
            if (!rangeOf(examples, c))
                continue;
            ++agreeing;
            cands.push_back(c);
        }
    }
    if (itemPixels < 2)
        return LearnFailure::NotDistinct;
    if (2 * agreeing < itemPixels)
        return LearnFailure::DifferentItems;

    countMatches(pic.image, cands);
    std::stable_sort(cands.begin(), cands.end(),
                     [](const Candidate &a, const Candidate &b) { return a.count < b.count; });
    if (int(cands.size()) > maxCandidates)
        cands.resize(size_t(maxCandidates));
    return LearnFailure::None;
}

// The candidates chosen, indexes into the candidate list.
struct Grown {
    std::vector<int> samples;
    int minHits = 0;
    bool vetoed = false;
    Candidate veto{};
};

// Steps 3 and 4: the samples that rule out every false position, with a veto
// where only one tells a look-alike apart; then, without a veto, more samples
// so that a find may miss one.
LearnFailure growSamples(const std::vector<Picture> &pics, const std::vector<Candidate> &cands,
                         const std::vector<QPoint> &taught, const Ground &ground, Grown &out)
{
    const Grower grower(pics, cands, taught);
    // Every sample must hit, then every sample but one.
    std::vector<int> all{grower.rarest({})};
    std::vector<Position> rest = grower.falsePositions(all, 0);
    out.vetoed = !grower.grow(all, rest);
    if (out.vetoed && !findVeto(pics, rest, taught, ground.colours, ground.common, out.veto)) {
        for (const Position &p : rest)
            if (grower.matchesAll(p))
                return p.pic == 0 ? LearnFailure::Untaught : LearnFailure::ShownOnAvoided;
        return LearnFailure::NotDistinct;
    }
    while (int(all.size()) < minSamples && grower.rarest(all) >= 0)
        all.push_back(grower.rarest(all));
    out.samples = all;
    out.minHits = int(all.size());
    std::vector<int> allButOne = all;
    // A look-alike told apart by a veto alone matches every sample.
    if (!out.vetoed && allButOne.size() >= 2) {
        rest = grower.falsePositions(allButOne, 1);
        if (grower.grow(allButOne, rest)) {
            out.samples = allButOne;
            out.minHits = int(allButOne.size()) - 1;
        }
    }
    return LearnFailure::None;
}

// The chosen candidates as samples, their boxes widened by one to the
// finder's exclusive bounds.
LearnedFootprint footprintOf(const std::vector<Candidate> &cands, Grown grown)
{
    const auto sample = [](const Candidate &c, bool veto) {
        return FootprintSample{c.lo[0] - 1, c.hi[0] + 1, c.lo[1] - 1, c.hi[1] + 1, c.lo[2] - 1,
                               c.hi[2] + 1, c.dx,        c.dy,        veto};
    };
    // Rarest first: the finder tests its first samples at every pixel.
    std::sort(grown.samples.begin(), grown.samples.end(),
              [&](int a, int b) { return cands[size_t(a)].count < cands[size_t(b)].count; });
    LearnedFootprint out;
    out.minHits = grown.minHits;
    for (int i : grown.samples)
        out.samples.push_back(sample(cands[size_t(i)], false));
    if (grown.vetoed)
        out.samples.push_back(sample(grown.veto, true));
    return out;
}

}  // namespace

QString learnFailureText(LearnFailure failure)
{
    switch (failure) {
    case LearnFailure::None:
        break;
    case LearnFailure::NoPoints:
        return QCoreApplication::translate("FootprintLearner", "No point shows the item.");
    case LearnFailure::NearEdge:
        return QCoreApplication::translate("FootprintLearner",
                                           "A point lies outside the picture or less than %1 pixels from its edge.")
            .arg(footprintMargin);
    case LearnFailure::SameItem:
        return QCoreApplication::translate("FootprintLearner", "Two points show the same item.");
    case LearnFailure::DifferentItems:
        return QCoreApplication::translate("FootprintLearner", "The points do not show the same item.");
    case LearnFailure::Untaught:
        return QCoreApplication::translate(
            "FootprintLearner",
            "More places of the picture look just like the points: point at every one of them, "
            "or at another place on the item.");
    case LearnFailure::ShownOnAvoided:
        return QCoreApplication::translate("FootprintLearner", "A picture to avoid shows this item.");
    case LearnFailure::NotDistinct:
        return QCoreApplication::translate("FootprintLearner",
                                           "No footprint tells this item from the rest of the pictures.");
    }
    return QString();
}

Footprint toFootprint(const LearnedFootprint &learned, std::string name, const QColor &markColor, int penStyle)
{
    return Footprint{std::move(name), learned.minHits, learned.samples, markColor, penStyle};
}

LearnedFootprint learnFootprint(const QImage &picture, const std::vector<QPoint> &points,
                                const std::vector<QImage> &avoid)
{
    if (points.empty())
        return failed(LearnFailure::NoPoints);
    std::vector<Picture> pics;
    pics.reserve(1 + avoid.size());  // `pics[0]` stays valid
    pics.emplace_back(picture);
    std::vector<QPoint> taught;
    if (const LearnFailure why = alignPoints(pics[0], points, taught); why != LearnFailure::None)
        return failed(why);

    const Ground ground(picture);
    std::vector<Candidate> cands;
    if (const LearnFailure why = findCandidates(pics[0], ground, taught, cands); why != LearnFailure::None)
        return failed(why);

    for (const QImage &image : avoid)
        pics.emplace_back(image);
    Grown grown;
    if (const LearnFailure why = growSamples(pics, cands, taught, ground, grown); why != LearnFailure::None)
        return failed(why);

    const LearnedFootprint out = footprintOf(cands, grown);
    if (!findsExactly(out, picture, taught, avoid))
        return failed(LearnFailure::NotDistinct);
    return out;
}
