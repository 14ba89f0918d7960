// SPDX-License-Identifier: GPL-3.0-or-later
// Learning a footprint from three examples on a 1080p made map (tiles, the
// made-up item with drifting colours, look-alikes, built-in items), one seed
// per run, with none or two 1080p pictures to avoid. The counters say how the learned footprint does on another 1080p
// map of the same kind: instances found and missed, and false finds.
#include "itemmap.h"

#include "finders/colorgrid.h"
#include "finders/footprintlearner.h"
#include "finders/pixelfinder.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

const QSize size(1920, 1080);
const QPoint anchor(4, 4);

void learn(benchmark::State &state)
{
    const quint32 seed = quint32(state.range(0));
    const ItemMap taught = makeItemMap(size, seed, 3, 40, 300);
    std::vector<QImage> avoid;
    for (int i = 0; i < int(state.range(1)); ++i)
        avoid.push_back(makeItemMap(size, seed + 100 + quint32(i), 0, 40, 300).image);
    const std::vector<QPoint> points{taught.items[0] + anchor, taught.items[1] + anchor + QPoint(2, -3),
                                     taught.items[2] + anchor + QPoint(-3, 1)};
    LearnedFootprint learned;
    for (auto _ : state) {
        learned = learnFootprint(taught.image, points, avoid);
        benchmark::DoNotOptimize(learned.samples.data());
    }
    if (!learned.ok()) {
        state.SkipWithError(learnFailureText(learned.failure).toUtf8().constData());
        return;
    }
    const ItemMap other = makeItemMap(size, seed + 1000, 60, 40, 300);
    const std::vector<Footprint> table{toFootprint(learned)};
    ColorGrid grid(size.width(), size.height());
    int found = 0, falseFinds = 0;
    for (const PixelFind &f : findPixels(other.image, table, footprintMargin, grid)) {
        const bool instance =
            std::find(other.items.begin(), other.items.end(), QPoint(f.x, f.y) - anchor) != other.items.end();
        ++(instance ? found : falseFinds);
    }
    state.counters["samples"] = double(learned.samples.size());
    state.counters["minHits"] = double(learned.minHits);
    state.counters["found"] = double(found);
    state.counters["missed"] = double(int(other.items.size()) - found);
    state.counters["false"] = double(falseFinds);
}

}  // namespace

BENCHMARK(learn)->ArgsProduct({{1, 2, 3, 4, 5}, {0, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
