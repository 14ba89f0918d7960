// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixelfinder.h"

#include "pixelrows.h"
#include "simd.h"
#include "sortpositions.h"
#include "threadscratch.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <numeric>

// Every sample is a box in colour space, so "which samples accept this pixel"
// is the AND of three per-channel lookups of sample bitmasks. One fused pass
// fills the grid and looks up, per pixel, only the gate samples: for each
// footprint the first (non-veto count - minHits + 1) non-veto samples, at least
// one of which matches wherever the footprint is found. Only positions that a
// gate hit points to are then tested in full, in report order. Sample pruning
// and the channel order change no decision. The full test of a footprint stops
// at the first matching veto or at the miss that leaves too few samples to
// reach minHits, so a position a gate let through costs a footprint that
// cannot be there one or two lookups. A footprint drops out of the full test
// once it has pixelFindCap finds, and the search ends at its cap of finds.

namespace {

struct CompiledSample {
    int dx, dy;
    int word;
    uint64_t bit;
    bool veto;
};

struct CompiledFootprint {
    int first, count;
    int slack;  // how many of its non-veto samples may miss: non-veto count - minHits, below 0 for never
};

struct GateOffset {
    int dx, dy;
    uint64_t bits;
};

struct GateHit {
    int x, y;
    uint64_t gates;
};

struct Compiled {
    std::vector<int> signature;
    int words = 0;
    std::vector<uint64_t> lut[3];  // [channel][value * words + word]
    std::vector<CompiledSample> samples;
    std::vector<CompiledFootprint> entries;
    bool gateAll = false;  // some footprint needs no match at all: test every position
    int gateBits = 0;
    uint64_t gateLut[3][256] = {};
    std::vector<GateOffset> gates;
    // Per channel, the union of the gate samples' ranges as a few intervals:
    // a pixel outside them in any channel matches no gate sample. Stored as
    // byte patterns over a pixel's B, G, R, A bytes: start and length per slot.
    int prefilterSlots = 0;  // 0: no prefilter, every pixel is looked up
    uint8_t slotStart[8][4] = {};
    uint8_t slotLength[8][4] = {};
};

// Kept per thread, so that repeated finds of one size on one thread allocate
// nothing. The window searches on Qt's global thread pool: each of its
// threads keeps a scratch of its own while it lives, and one left idle long
// enough to end takes its scratch with it, so a find there allocates anew.
struct Scratch {
    Compiled table;
    std::vector<GateHit> hits;
    std::vector<uint64_t> candidates;
    std::vector<uint64_t> sortTmp;
    std::vector<uint32_t> sortCounts;
    std::vector<uint64_t> marks;  // dense candidates, a bit per position by column, then row
    std::vector<int> live;        // the entries still searched, in table order
    std::vector<int> finds;       // found so far, per entry
};

// Everything of a table that the compiled form depends on, value by value.
template<typename Visit>
void visitSignature(const std::vector<Footprint> &footprints, Visit visit)
{
    visit(int(footprints.size()));
    for (const Footprint &f : footprints) {
        visit(f.sampleCount());
        visit(f.minHits);
        for (const FootprintSample &p : f.samples)
            for (int v : {p.rMin, p.rMax, p.gMin, p.gMax, p.bMin, p.bMax, p.dx, p.dy, int(p.veto)})
                visit(v);
    }
}

bool inOpenRange(int v, int lo, int hi)
{
    return lo < v && v < hi;
}

void buildPrefilter(Compiled &c)
{
    constexpr int maxSlots = 8;
    c.prefilterSlots = 0;
    std::vector<std::pair<int, int>> ranges[3];  // inclusive, per channel R, G, B
    for (int v = 0; v < 256; ++v) {
        for (int ch = 0; ch < 3; ++ch) {
            const bool in = c.gateLut[ch][v] != 0;
            auto &r = ranges[ch];
            if (in && (r.empty() || r.back().second != v - 1))
                r.push_back({v, v});
            else if (in)
                r.back().second = v;
        }
    }
    size_t slotCount = 1;
    for (const auto &r : ranges)
        slotCount = std::max(slotCount, r.size());
    if (slotCount > size_t(maxSlots))
        return;
    const int byteOf[3] = {2, 1, 0};  // R, G, B within 0xAARRGGBB, little-endian
    for (size_t k = 0; k < slotCount; ++k) {
        c.slotStart[k][3] = 0;  // alpha: always inside
        c.slotLength[k][3] = 255;
        for (int ch = 0; ch < 3; ++ch) {
            const auto &r = ranges[ch];
            // Channels with fewer intervals repeat their last one.
            const std::pair<int, int> iv = r.empty() ? std::make_pair(0, -1) : r[std::min(k, r.size() - 1)];
            if (iv.second < iv.first)
                return;  // no gate sample can match: every lookup gives 0 anyway
            c.slotStart[k][byteOf[ch]] = uint8_t(iv.first);
            c.slotLength[k][byteOf[ch]] = uint8_t(iv.second - iv.first);
        }
    }
    c.prefilterSlots = int(slotCount);
}

// Empties `c` and sizes its lookup tables for `total` samples.
void resetCompiled(Compiled &c, int total)
{
    c.samples.clear();
    c.entries.clear();
    c.gates.clear();
    c.gateAll = false;
    c.gateBits = 0;
    c.words = std::max(1, (total + 63) / 64);
    for (auto &l : c.lut)
        l.assign(size_t(256) * size_t(c.words), 0);
    for (auto &g : c.gateLut)
        std::fill(std::begin(g), std::end(g), 0);
}

// The gate samples of every footprint: any nonVeto - minHits + 1 of its
// non-veto samples hold at least one match of a find. Sets gateAll when a
// footprint needs no match at all.
std::vector<std::vector<int>> chooseGateSamples(Compiled &c, const std::vector<Footprint> &footprints)
{
    std::vector<std::vector<int>> gateSamples(footprints.size());
    for (size_t e = 0; e < footprints.size(); ++e) {
        const Footprint &f = footprints[e];
        int nonVeto = 0;
        for (const FootprintSample &s : f.samples)
            nonVeto += s.veto ? 0 : 1;
        const int gatesWanted = f.minHits <= 0 ? 0 : nonVeto - f.minHits + 1;
        if (f.minHits <= 0)
            c.gateAll = true;
        for (int pass = 0; pass < 2 && int(gateSamples[e].size()) < gatesWanted; ++pass) {
            // Prefer samples at the position itself: fewer offsets to expand.
            for (int i = 0; i < f.sampleCount() && int(gateSamples[e].size()) < gatesWanted; ++i) {
                const FootprintSample &s = f.samples[size_t(i)];
                const bool atOrigin = s.dx == 0 && s.dy == 0;
                if (!s.veto && atOrigin == (pass == 0))
                    gateSamples[e].push_back(i);
            }
        }
    }
    return gateSamples;
}

// ORs `bit` into each channel's entries for the values inside the sample's
// box; `entry(channel, value)` names the entry.
template<typename Entry>
void addBoxBit(const FootprintSample &s, uint64_t bit, Entry entry)
{
    for (int v = 0; v < 256; ++v) {
        if (inOpenRange(v, s.rMin, s.rMax))
            entry(0, v) |= bit;
        if (inOpenRange(v, s.gMin, s.gMax))
            entry(1, v) |= bit;
        if (inOpenRange(v, s.bMin, s.bMax))
            entry(2, v) |= bit;
    }
}

// Gives a gate sample its gate bit: a bit of its own, or with bitPerOffset
// the bit of its offset, its boxes merged channel by channel.
void addGateSample(Compiled &c, const FootprintSample &s, bool bitPerOffset)
{
    auto g =
        std::find_if(c.gates.begin(), c.gates.end(), [&](const GateOffset &o) { return o.dx == s.dx && o.dy == s.dy; });
    const bool shared = bitPerOffset && g != c.gates.end();
    if (!shared && c.gateBits == 64) {
        c.gateAll = true;  // offsets far beyond any margin: no bit left
        return;
    }
    const uint64_t gbit = shared ? g->bits : uint64_t(1) << c.gateBits++;
    addBoxBit(s, gbit, [&c](int ch, int v) -> uint64_t & { return c.gateLut[ch][v]; });
    if (g == c.gates.end())
        c.gates.push_back({s.dx, s.dy, gbit});
    else
        g->bits |= gbit;
}

void compile(Compiled &c, const std::vector<Footprint> &footprints)
{
    int total = 0;
    for (const Footprint &f : footprints)
        total += f.sampleCount();
    resetCompiled(c, total);
    const std::vector<std::vector<int>> gateSamples = chooseGateSamples(c, footprints);
    size_t gateCount = 0;
    for (const std::vector<int> &g : gateSamples)
        gateCount += g.size();
    // One bit per gate sample while they fit in 64; past that, one bit per
    // offset, its boxes merged channel by channel. A merged bit accepts a
    // superset of its samples' colours: more candidates, the same finds.
    const bool bitPerOffset = gateCount > 64;

    for (size_t e = 0; e < footprints.size(); ++e) {
        const Footprint &f = footprints[e];
        const int first = int(c.samples.size());
        int nonVeto = 0;
        for (int i = 0; i < f.sampleCount(); ++i) {
            const FootprintSample &s = f.samples[size_t(i)];
            const int index = int(c.samples.size());
            const int word = index / 64;
            const uint64_t bit = uint64_t(1) << (index % 64);
            c.samples.push_back({s.dx, s.dy, word, bit, s.veto});
            nonVeto += s.veto ? 0 : 1;
            addBoxBit(s, bit, [&c, word](int ch, int v) -> uint64_t & {
                return c.lut[ch][size_t(v) * size_t(c.words) + size_t(word)];
            });
            if (std::find(gateSamples[e].begin(), gateSamples[e].end(), i) != gateSamples[e].end())
                addGateSample(c, s, bitPerOffset);
        }
        c.entries.push_back({first, f.sampleCount(), nonVeto - std::max(f.minHits, 0)});
    }
    buildPrefilter(c);
}

// Compares the table with the one compiled last in place, so a repeated find
// with the same table allocates nothing.
const Compiled &compiledFor(Scratch &scratch, const std::vector<Footprint> &footprints)
{
    std::vector<int> &signature = scratch.table.signature;
    size_t at = 0;
    bool same = true;
    visitSignature(footprints, [&](int v) {
        same = same && at < signature.size() && signature[at] == v;
        ++at;
    });
    if (!same || at != signature.size()) {
        compile(scratch.table, footprints);
        signature.clear();
        visitSignature(footprints, [&](int v) { signature.push_back(v); });
    }
    return scratch.table;
}

template<typename Gate>
inline void lookupGate(const QRgb *in, int x, int y, const Gate (*lut)[256], std::vector<GateHit> &hits)
{
    const quint32 p = in[x];
    const Gate g = lut[0][(p >> 16) & 0xFF] & lut[1][(p >> 8) & 0xFF] & lut[2][p & 0xFF];
    if (g != 0)
        hits.push_back({x, y, uint64_t(g)});
}

// The plain loop from x: copy into the grid without alpha and list the
// pixels that match a gate sample. Also the tail of the vector loops.
template<typename Gate>
void gateFrom(const QRgb *in, quint32 *out, int x, int w, int y, const Gate (*lut)[256], std::vector<GateHit> &hits)
{
    for (; x < w; ++x) {
        out[x] = in[x] & 0x00FFFFFFu;
        lookupGate(in, x, y, lut, hits);
    }
}

// One row of the fused pass, at one vector level each. The vector loops first
// check several pixels at a time against the prefilter's per-channel
// intervals; only pixels inside them go through the lookup tables.
template<typename Gate>
using GateRow = void (*)(const QRgb *in, quint32 *out, int w, int y, const Gate (*lut)[256], const Compiled &c,
                         std::vector<GateHit> &hits);

namespace plain {

template<typename Gate>
void gateRow(const QRgb *in, quint32 *out, int w, int y, const Gate (*lut)[256], const Compiled &,
             std::vector<GateHit> &hits)
{
    gateFrom(in, out, 0, w, y, lut, hits);
}

}  // namespace plain

#if defined(VEK_HAVE_SSE2)
namespace sse2 {

// Four pixels at a time from x; returns where it stopped.
template<typename Gate>
int gateFours(const QRgb *in, quint32 *out, int x, int w, int y, const Gate (*lut)[256], const Compiled &c,
              std::vector<GateHit> &hits)
{
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i ones = _mm_set1_epi32(-1);
    __m128i start[8], length[8];
    const int slotCount = c.prefilterSlots;
    for (int k = 0; k < slotCount; ++k) {
        start[k] = _mm_set1_epi32(int(qFromLittleEndian<quint32>(c.slotStart[k])));
        length[k] = _mm_set1_epi32(int(qFromLittleEndian<quint32>(c.slotLength[k])));
    }
    for (; x + 4 <= w; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_and_si128(p, rgb));
        int candidates = 0xF;
        if (slotCount > 0) {
            // Byte b lies in [s, s + l] exactly when (b - s) mod 256 <= l.
            __m128i inside = _mm_setzero_si128();
            for (int k = 0; k < slotCount; ++k) {
                const __m128i d = _mm_sub_epi8(p, start[k]);
                inside = _mm_or_si128(inside, _mm_cmpeq_epi8(_mm_min_epu8(d, length[k]), d));
            }
            candidates = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(inside, ones)));
        }
        while (candidates) {
            const int i = qCountTrailingZeroBits(uint(candidates));
            candidates &= candidates - 1;
            lookupGate(in, x + i, y, lut, hits);
        }
    }
    return x;
}

template<typename Gate>
void gateRow(const QRgb *in, quint32 *out, int w, int y, const Gate (*lut)[256], const Compiled &c,
             std::vector<GateHit> &hits)
{
    gateFrom(in, out, gateFours(in, out, 0, w, y, lut, c, hits), w, y, lut, hits);
}

}  // namespace sse2
#endif

#if defined(VEK_HAVE_AVX2)
namespace avx2 {

// Eight pixels at a time, then the SSE2 and plain loops for the rest. A grid
// too large to stay in the cache is written with streaming stores, which skip
// reading the destination first; it is read again only at the candidates.
template<typename Gate, bool stream>
VEK_TARGET_AVX2 void gateRow(const QRgb *in, quint32 *out, int w, int y, const Gate (*lut)[256], const Compiled &c,
                             std::vector<GateHit> &hits)
{
    const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i ones = _mm256_set1_epi32(-1);
    __m256i start[8], length[8];
    const int slotCount = c.prefilterSlots;
    for (int k = 0; k < slotCount; ++k) {
        start[k] = _mm256_set1_epi32(int(qFromLittleEndian<quint32>(c.slotStart[k])));
        length[k] = _mm256_set1_epi32(int(qFromLittleEndian<quint32>(c.slotLength[k])));
    }
    int x = 0;
    while (stream && x < w && (reinterpret_cast<quintptr>(out + x) & 31) != 0) {
        out[x] = in[x] & 0x00FFFFFFu;
        lookupGate(in, x, y, lut, hits);
        ++x;
    }
    for (; x + 8 <= w; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + x));
        if (stream)
            _mm256_stream_si256(reinterpret_cast<__m256i *>(out + x), _mm256_and_si256(p, rgb));
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + x), _mm256_and_si256(p, rgb));
        int candidates = 0xFF;
        if (slotCount > 0) {
            __m256i inside = _mm256_setzero_si256();
            for (int k = 0; k < slotCount; ++k) {
                const __m256i d = _mm256_sub_epi8(p, start[k]);
                inside = _mm256_or_si256(inside, _mm256_cmpeq_epi8(_mm256_min_epu8(d, length[k]), d));
            }
            candidates = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(inside, ones)));
        }
        while (candidates) {
            const int i = __builtin_ctz(unsigned(candidates));
            candidates &= candidates - 1;
            lookupGate(in, x + i, y, lut, hits);
        }
    }
    gateFrom(in, out, sse2::gateFours(in, out, x, w, y, lut, c, hits), w, y, lut, hits);
}

}  // namespace avx2
#endif

// Only the AVX2 loop streams: the grid is then fenced after the last row.
template<typename Gate>
GateRow<Gate> gateRowFor(CpuLevel level, bool stream)
{
#if defined(VEK_HAVE_AVX2)
    if (level == CpuLevel::Avx2)
        return stream ? avx2::gateRow<Gate, true> : avx2::gateRow<Gate, false>;
#else
    Q_UNUSED(stream);
#endif
#if defined(VEK_HAVE_SSE2)
    if (level >= CpuLevel::Sse2)
        return sse2::gateRow<Gate>;
#endif
    return plain::gateRow<Gate>;
}

template<typename Gate>
void fillAndGate(const QImage &image, const Compiled &c, CpuLevel level, ColorGrid &grid, std::vector<GateHit> &hits)
{
    Gate lut[3][256];
    for (int ch = 0; ch < 3; ++ch)
        for (int v = 0; v < 256; ++v)
            lut[ch][v] = Gate(c.gateLut[ch][v]);
    const bool stream = level == CpuLevel::Avx2 && qint64(image.width()) * image.height() * 4 > (qint64(16) << 20);
    const GateRow<Gate> gateRow = gateRowFor<Gate>(level, stream);
    PixelRows rows(image);
    for (int y = 0; y < image.height(); ++y)
        gateRow(rows.row(y), grid.row(y), image.width(), y, lut, c, hits);
#if defined(VEK_HAVE_AVX2)
    if (stream)
        _mm_sfence();  // order the streamed rows before the candidates read them
#endif
}

// Where a footprint can be found: x0 <= x < x1, y0 <= y < y1, at least the
// margin from each border.
struct Positions {
    int x0, x1, y0, y1;

    bool contain(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// One search's state: the entries still searched, each one's finds so far,
// and the finds in report order.
class Search
{
public:
    Search(const Compiled &c, const ColorGrid &grid, Scratch &scratch, int cap, std::vector<PixelFind> &finds)
        : c(c),
          samples(c.samples.data()),
          lut{c.lut[0].data(), c.lut[1].data(), c.lut[2].data()},
          words(c.words),
          cells(grid.row(0)),
          w(grid.width()),
          h(grid.height()),
          cap(cap),
          live(scratch.live),
          found(scratch.finds),
          finds(finds)
    {
        live.resize(c.entries.size());
        std::iota(live.begin(), live.end(), 0);
        found.assign(c.entries.size(), 0);
    }

    // The full test of one candidate, every entry still searched in table
    // order; false once the search is over: no entry left, or cap finds.
    bool test(int x, int y)
    {
        for (size_t k = 0; k < live.size();) {
            const int e = live[k];
            if (matches(c.entries[size_t(e)], x, y)) {
                finds.push_back({x, y, e});
                if (finds.size() == size_t(cap))
                    return false;
                if (++found[size_t(e)] == pixelFindCap) {
                    live.erase(live.begin() + std::ptrdiff_t(k));
                    continue;
                }
            }
            ++k;
        }
        return !live.empty();
    }

private:
    // Stops at the first matching veto or at the miss that leaves too few
    // samples to reach minHits.
    bool matches(const CompiledFootprint &f, int x, int y) const
    {
        int slack = f.slack;
        bool match = slack >= 0;
        for (int i = f.first; match && i < f.first + f.count; ++i) {
            const CompiledSample &s = samples[i];
            const bool in = sampleMatches(s, x + s.dx, y + s.dy);
            if (s.veto)
                match = !in;
            else if (!in)
                match = --slack >= 0;
        }
        return match;
    }

    // Outside the image a sample never matches.
    bool sampleMatches(const CompiledSample &s, int sx, int sy) const
    {
        bool in = false;
        if (sx >= 0 && sx < w && sy >= 0 && sy < h) {
            const quint32 cell = cells[size_t(sy) * size_t(w) + size_t(sx)];
            const uint64_t m = lut[0][((cell >> 16) & 0xFF) * words + s.word]
                               & lut[1][((cell >> 8) & 0xFF) * words + s.word] & lut[2][(cell & 0xFF) * words + s.word];
            in = (m & s.bit) != 0;
        }
        return in;
    }

    // The table's and the grid's arrays, read once per sample: held here as
    // plain pointers, which the loops keep in registers.
    const Compiled &c;
    const CompiledSample *const samples;
    const uint64_t *const lut[3];
    const int words;
    const quint32 *const cells;  // the grid's, row by row
    const int w, h;
    const int cap;
    std::vector<int> &live;  // the entries still searched, in table order
    std::vector<int> &found;
    std::vector<PixelFind> &finds;
};

// With a footprint that needs no match at all every position is a candidate.
void testEveryPosition(const QImage &image, ColorGrid &grid, const Positions &at, Search &search)
{
    grid.fill(image);
    for (int x = at.x0; x < at.x1; ++x)
        for (int y = at.y0; y < at.y1; ++y)
            if (!search.test(x, y))
                return;
}

// Fills the grid and lists the pixels that match a gate sample, with the
// narrowest gate type that holds the gate bits.
void fillGridAndListGateHits(const QImage &image, const Compiled &c, CpuLevel level, ColorGrid &grid,
                             std::vector<GateHit> &hits)
{
    hits.clear();
    if (c.gateBits <= 16)
        fillAndGate<uint16_t>(image, c, cpuUsable(level), grid, hits);
    else
        fillAndGate<uint64_t>(image, c, cpuUsable(level), grid, hits);
}

// Calls visit(x, y) for each candidate a hit points to: every gate offset it
// matched, inside the positions searched. Candidates come unsorted, some twice.
template<typename Visit>
void visitCandidates(const std::vector<GateHit> &hits, const Compiled &c, const Positions &at, Visit visit)
{
    for (const GateHit &hit : hits) {
        for (const GateOffset &o : c.gates) {
            const int x = hit.x - o.dx, y = hit.y - o.dy;
            if ((hit.gates & o.bits) && at.contain(x, y))
                visit(x, y);
        }
    }
}

// Where hits are dense (a footprint that matches nearly everywhere), listing
// and sorting their candidates would take up to 49 keys per position.
bool candidatesDense(const std::vector<GateHit> &hits, const Compiled &c, int w, int h)
{
    return hits.size() * c.gates.size() > size_t(w) * size_t(h) / 16;
}

// Dense candidates as a bit per position, by column, then row: sorted and
// once each.
void testMarkedCandidates(const Compiled &c, const Positions &at, int w, int h, Scratch &scratch, Search &search)
{
    std::vector<uint64_t> &marks = scratch.marks;
    marks.assign((size_t(w) * size_t(h) + 63) / 64, 0);
    visitCandidates(scratch.hits, c, at, [&](int x, int y) {
        const size_t bit = size_t(x) * size_t(h) + size_t(y);
        marks[bit / 64] |= uint64_t(1) << (bit % 64);
    });
    for (size_t i = 0; i < marks.size(); ++i) {
        for (uint64_t m = marks[i]; m != 0; m &= m - 1) {
            const size_t bit = i * 64 + size_t(qCountTrailingZeroBits(m));
            if (!search.test(int(bit / size_t(h)), int(bit % size_t(h))))
                return;
        }
    }
}

// Sparse candidates as a sorted list of keys without repeats.
void testListedCandidates(const Compiled &c, const Positions &at, int w, int h, Scratch &scratch, Search &search)
{
    std::vector<uint64_t> &candidates = scratch.candidates;
    candidates.clear();
    visitCandidates(scratch.hits, c, at, [&](int x, int y) { candidates.push_back(positionKey(x, y)); });
    sortPositions(candidates, w, h, scratch.sortTmp, scratch.sortCounts);
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (uint64_t key : candidates)
        if (!search.test(keyX(key), keyY(key)))
            return;
}

}  // namespace

std::vector<PixelFind> findPixels(const QImage &image, const std::vector<Footprint> &footprints, int margin,
                                  ColorGrid &grid, CpuLevel level, int cap)
{
    std::vector<PixelFind> finds;
    const int w = image.width();
    const int h = image.height();
    if (w <= 0 || h <= 0 || grid.width() != w || grid.height() != h)
        return finds;

    Scratch &scratch = threadScratch<Scratch>();
    const Compiled &c = compiledFor(scratch, footprints);
    Search search(c, grid, scratch, cap, finds);
    const Positions at{std::max(margin, 0), w - margin, std::max(margin, 0), h - margin};
    if (c.gateAll) {
        testEveryPosition(image, grid, at, search);
        return finds;
    }
    fillGridAndListGateHits(image, c, level, grid, scratch.hits);
    if (candidatesDense(scratch.hits, c, w, h))
        testMarkedCandidates(c, at, w, h, scratch, search);
    else
        testListedCandidates(c, at, w, h, scratch, search);
    return finds;
}
