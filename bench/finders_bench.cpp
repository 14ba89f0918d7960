// SPDX-License-Identifier: GPL-3.0-or-later
// Finder speed against two memory floors measured in the same run:
//   read floor:  one pass that reads every pixel of the screen image;
//   r2w1 floor:  one pass that reads two images and writes a third.
// Prints the medians as ratios to the floors at the end.
#include "mapimages.h"
#include "windowaccess.h"

#include "finders/colorgrid.h"
#include "finders/footprints.h"
#include "finders/pixelfinder.h"
#include "finders/sitefinder.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Builds the map of a size on first request and hands the same one back afterwards, so all
// benchmarks of that size search identical images. The callers fetch it before their timed loop,
// which keeps the cost of building it out of the results.
const MapPair &mapOf(int w, int h)
{
    // A std::map never moves its elements, so references handed out earlier stay valid when
    // another size is added.
    static std::map<std::pair<int, int>, MapPair> maps;
    auto it = maps.find({w, h});
    if (it == maps.end())
        it = maps.emplace(std::make_pair(w, h), syntheticMap(w, h)).first;
    return it->second;
}

void setBytes(benchmark::State &state, int w, int h)
{
    // The cast comes first so that the whole product is 64-bit: at 3840x2160 one pass is 8,294,400
    // pixels, and 259 iterations would already exceed a 32-bit int.
    state.SetItemsProcessed(int64_t(state.iterations()) * w * h);
}

// The floors get the same vector width as the finders' x86 paths.
#if defined(__x86_64__) && defined(__GNUC__)
#define VEK_FLOOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VEK_FLOOR_CLONES
#endif

// Summing makes the result depend on every pixel, so no read can be dropped. The unsigned sum may
// wrap around, which is well defined and harmless here because only the time matters.
VEK_FLOOR_CLONES quint32 sumRow(const quint32 *line, int w)
{
    quint32 acc = 0;
    for (int x = 0; x < w; ++x)
        acc += line[x];
    return acc;
}

// Each output pixel depends on both inputs, so both rows must be read in full. The rows are walked
// as 32-bit pixels, so all three images need four bytes per pixel.
VEK_FLOOR_CLONES void xorRow(const quint32 *a, const quint32 *b, quint32 *o, int w)
{
    for (int x = 0; x < w; ++x)
        o[x] = a[x] ^ b[x];
}

void readFloor(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const QImage &image = mapOf(w, h).screen;
    for (auto _ : state) {
        quint32 acc = 0;
        for (int y = 0; y < h; ++y)
            acc += sumRow(reinterpret_cast<const quint32 *>(image.constScanLine(y)), w);
        // Without a use of the sum the compiler could remove the whole pass.
        benchmark::DoNotOptimize(acc);
    }
    setBytes(state, w, h);
}

void read2Write1Floor(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const MapPair &map = mapOf(w, h);
    // Allocated once, outside the timed loop. Nothing else shares its pixels, so scanLine() does
    // not have to copy them first.
    QImage out(w, h, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int y = 0; y < h; ++y)
            xorRow(reinterpret_cast<const quint32 *>(map.screen.constScanLine(y)),
                   reinterpret_cast<const quint32 *>(map.background.constScanLine(y)),
                   reinterpret_cast<quint32 *>(out.scanLine(y)), w);
        benchmark::DoNotOptimize(out.constBits());
        // Makes the compiler treat the written pixels as read by someone, so the stores of each
        // pass have to happen.
        benchmark::ClobberMemory();
    }
    setBytes(state, w, h);
}

// Shared body of the pixel search benchmarks, which differ only in the table they pass. The caller
// builds the table before the call, so it is not timed.
void searchWith(benchmark::State &state, const std::vector<Footprint> &table)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const QImage &image = mapOf(w, h).screen;
    // One grid serves all iterations, so its construction is not part of the measured search.
    ColorGrid grid(w, h);
    size_t finds = 0;
    for (auto _ : state) {
        finds = findPixels(image, table, footprintMargin, grid).size();
        benchmark::DoNotOptimize(finds);
    }
    // This is the count of the last iteration, not a sum over them; it shows whether two runs
    // found the same number of things.
    state.counters["finds"] = double(finds);
    setBytes(state, w, h);
}

void siteSearch(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const MapPair &map = mapOf(w, h);
    // Kept across iterations: only the first search is given an empty image, the later ones get
    // what the previous search left in it.
    QImage diff;
    size_t finds = 0;
    for (auto _ : state) {
        finds = findSites(map.screen, map.background, diff).size();
        benchmark::DoNotOptimize(finds);
    }
    state.counters["finds"] = double(finds);
    setBytes(state, w, h);
}

// Times a find through the window rather than the bare search function. Creating the window and
// setting its images and method happen before the loop, so only the find call itself is measured.
void windowFind(benchmark::State &state, int method)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    TestWindow test;
    VekFinder &window = test.w;
    window.resize(900, 700);
    const MapPair &map = mapOf(w, h);
    VekFinderTestAccess::setScreen(window, map.screen);
    VekFinderTestAccess::setBackground(window, map.background, true);
    VekFinderTestAccess::setMethod(window, method);
    for (auto _ : state)
        VekFinderTestAccess::find(window);
    state.counters["finds"] = double(VekFinderTestAccess::discovered(window));
    setBytes(state, w, h);
}
void windowPixelFind(benchmark::State &state)
{
    windowFind(state, 0);
}
void windowSiteFind(benchmark::State &state)
{
    windowFind(state, 1);
}

void pixelSearch(benchmark::State &state)
{
    searchWith(state, builtinFootprints());
}

// More entries, as a footprint file adds them: the built-in ones under other
// names, so that their colours occur on the map as often as the originals'
// and every one of them is found.
std::vector<Footprint> withCopies(int copies)
{
    std::vector<Footprint> table = builtinFootprints();
    // Taken before the loops because the table grows inside them; the copies are made from the
    // first entries only.
    const size_t builtin = table.size();
    // With 12 built-in entries, one copy gives 24 and three give 48, the last set named with "
    // (copy 3)".
    for (int copy = 1; copy <= copies; ++copy) {
        for (size_t i = 0; i < builtin; ++i) {
            // Appending an element of the same vector is allowed even when it has to reallocate.
            table.push_back(table[i]);
            table.back().name += " (copy " + std::to_string(copy) + ")";
        }
    }
    return table;
}

void pixelSearch24(benchmark::State &state)
{
    searchWith(state, withCopies(1));
}

// Past 64 gate samples, where the gates share one bit per offset.
void pixelSearch48(benchmark::State &state)
{
    searchWith(state, withCopies(3));
}

void sizes(benchmark::internal::Benchmark *b)
{
    // printRatios() relies on these settings: the two arguments and the real-time flag become part
    // of the run name, as in "readFloor/1920/1080/real_time", and the unit makes the stored
    // medians milliseconds. Change them together with its lookups.
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(readFloor)->Apply(sizes);
BENCHMARK(read2Write1Floor)->Apply(sizes);
BENCHMARK(pixelSearch)->Apply(sizes);
BENCHMARK(pixelSearch24)->Apply(sizes);
BENCHMARK(pixelSearch48)->Apply(sizes);
BENCHMARK(siteSearch)->Apply(sizes);
BENCHMARK(windowPixelFind)->Apply(sizes);
BENCHMARK(windowSiteFind)->Apply(sizes);

// Keeps the median of every benchmark for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // The library adds median aggregates only when a benchmark is repeated, so a single repetition
    // stores nothing and the tables stay without rows. The run name is used because it lacks the
    // aggregate's suffix. The base class still prints the usual output.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.str()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const
    {
        std::printf("\nMedians as ratios to the floors of this run:\n");
        std::printf(
            "| size | read floor | r2w1 floor | Pixel-Finder search | Building-Site-Finder search | "
            "window find, pixel | window find, site |\n|---|---|---|---|---|---|---|\n");
        for (const char *size : {"1920/1080", "3840/2160"}) {
            // Returns -1 for a benchmark without a median, for example one left out by a filter.
            const auto get = [&](const char *name) {
                auto it = medians.find(std::string(name) + "/" + size + "/real_time");
                return it == medians.end() ? -1.0 : it->second;
            };
            const double read = get("readFloor"), r2w1 = get("read2Write1Floor");
            // Both floors are divisors below, so a size without them gets no row. With a floor of
            // 0.50 ms, a search of 1.50 ms prints as 3.0 x.
            if (read <= 0 || r2w1 <= 0)
                continue;
            std::printf(
                "| %s | %.2f ms | %.2f ms | %.2f ms = %.1f x read | %.2f ms = %.1f x r2w1 | "
                "%.1f ms = %.0f x read | %.1f ms = %.0f x r2w1 |\n",
                size, read, r2w1, get("pixelSearch"), get("pixelSearch") / read, get("siteSearch"),
                get("siteSearch") / r2w1, get("windowPixelFind"), get("windowPixelFind") / read, get("windowSiteFind"),
                get("windowSiteFind") / r2w1);
        }
        std::printf(
            "\nPixel-Finder search with more entries against the built-in 12:\n"
            "| size | 12 entries | 24 entries | 48 entries |\n|---|---|---|---|\n");
        for (const char *size : {"1920/1080", "3840/2160"}) {
            const auto get = [&](const char *name) {
                auto it = medians.find(std::string(name) + "/" + size + "/real_time");
                return it == medians.end() ? -1.0 : it->second;
            };
            const double twelve = get("pixelSearch");
            // The search with the built-in table is the divisor here: 2.00 ms for 12 entries and
            // 3.00 ms for 24 print as 1.50 x.
            if (twelve > 0)
                std::printf("| %s | %.2f ms | %.2f ms = %.2f x | %.2f ms = %.2f x |\n", size, twelve,
                            get("pixelSearch24"), get("pixelSearch24") / twelve, get("pixelSearch48"),
                            get("pixelSearch48") / twelve);
        }
    }

private:
    // Milliseconds by full run name, filled while the benchmarks run and read by printRatios()
    // afterwards.
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which picks the platform then. A value
    // from the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Medians of several repetitions, interleaved so that a busy moment of the
    // machine does not fall on one benchmark alone, unless told otherwise.
    std::vector<char *> args(argv, argv + argc);
    // These strings must outlive their use through args, which holds only pointers to their
    // characters.
    std::string reps = "--benchmark_repetitions=9", only = "--benchmark_report_aggregates_only=true",
                interleave = "--benchmark_enable_random_interleaving=true";
    bool repsGiven = false;
    // Searching backwards from position 0 tests for a prefix, so "--benchmark_repetitions=3"
    // matches. Giving it drops all three defaults, not just the number of repetitions.
    for (int i = 1; i < argc; ++i)
        repsGiven |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!repsGiven) {
        args.push_back(reps.data());
        args.push_back(only.data());
        args.push_back(interleave.data());
    }
    // Counted before the terminating null pointer is added, which argv needs but argc does not
    // include.
    int count = int(args.size());
    args.push_back(nullptr);
    // QApplication keeps a reference to count and removes the options it recognises, so
    // Initialize() below sees only the rest. Both count and args must live as long as app.
    QApplication app(count, args.data());
    QTemporaryDir dir;  // the window writes results.dat and config.cfg here
    // Must come before the benchmarks run, since the windows are created in them. The directory is
    // deleted when main returns.
    QDir::setCurrent(dir.path());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
