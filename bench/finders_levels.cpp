// SPDX-License-Identifier: GPL-3.0-or-later
// Both searches on the synthetic maps at every CPU level this build and CPU
// have, timed by the steady clock alone, so that the same program builds for
// Linux and for Windows (bench/windows.sh runs both side by side). One line
// per search: level, size, search, median milliseconds, runs, finds.
#include "mapimages.h"

#include "finders/colorgrid.h"
#include "finders/cpudispatch.h"
#include "finders/footprints.h"
#include "finders/pixelfinder.h"
#include "finders/sitefinder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Runs `search` at least 9 times and for at least a quarter of a second
// (at most 200 times), after two runs that warm the caches; the median run.
template<typename Search>
double medianMs(Search &&search, int *runs)
{
    using Clock = std::chrono::steady_clock;
    search();
    search();
    std::vector<double> times;
    const Clock::time_point start = Clock::now();
    while (times.size() < 9 || (Clock::now() - start < std::chrono::milliseconds(250) && times.size() < 200)) {
        const Clock::time_point before = Clock::now();
        search();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    *runs = int(times.size());
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

}  // namespace

int main()
{
    const std::vector<Footprint> table = builtinFootprints();
    for (const auto &[w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        const MapPair map = syntheticMap(w, h);
        ColorGrid grid(w, h);
        QImage diff;
        for (const CpuLevel level : cpuLevels()) {
            size_t finds = 0;
            int runs = 0;
            const auto pixels = [&] { finds = findPixels(map.screen, table, footprintMargin, grid, level).size(); };
            double ms = medianMs(pixels, &runs);
            std::printf("%s %dx%d pixel %.3f %d %zu\n", cpuLevelName(level), w, h, ms, runs, finds);
            const auto sites = [&] {
                finds =
                    findSites(map.screen, map.background, diff, siteGreenThreshold, siteBrightThreshold, level).size();
            };
            ms = medianMs(sites, &runs);
            std::printf("%s %dx%d site %.3f %d %zu\n", cpuLevelName(level), w, h, ms, runs, finds);
            std::fflush(stdout);
        }
    }
    return 0;
}
