// SPDX-License-Identifier: GPL-3.0-or-later
#include "cpudispatch.h"

#include "simd.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// The order here is the order cpuLevels() returns, so it has to stay slowest first.
const struct {
    const char *name;
    CpuLevel level;
} levelNames[] = {{"plain", CpuLevel::Plain}, {"sse2", CpuLevel::Sse2}, {"avx2", CpuLevel::Avx2}};

}  // namespace

bool cpuHas(CpuLevel level)
{
    switch (level) {
    case CpuLevel::Plain:
        return true;
    case CpuLevel::Sse2:
#if defined(VEK_HAVE_SSE2)
        return true;
#else
        return false;
#endif
    case CpuLevel::Avx2:
#if defined(VEK_HAVE_AVX2)
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

std::vector<CpuLevel> cpuLevels()
{
    std::vector<CpuLevel> levels;
    for (const auto &n : levelNames)
        if (cpuHas(n.level))
            levels.push_back(n.level);
    return levels;
}

CpuLevel cpuUsable(CpuLevel wanted)
{
    // Tried fastest first, and the comparison relies on the enumerators ascending from Plain to
    // Avx2. Wanting Avx2 on a CPU with only SSE2 gives Sse2; wanting Plain skips both.
    for (CpuLevel level : {CpuLevel::Avx2, CpuLevel::Sse2})
        if (level <= wanted && cpuHas(level))
            return level;
    return CpuLevel::Plain;
}

bool cpuLevelNamed(const char *name, CpuLevel *level)
{
    for (const auto &n : levelNames) {
        // A null name matches nothing, which is how an unset VEK_CPU reaches the default. *level
        // is written only on a match.
        if (name && std::strcmp(name, n.name) == 0) {
            *level = n.level;
            return true;
        }
    }
    return false;
}

const char *cpuLevelName(CpuLevel level)
{
    for (const auto &n : levelNames)
        if (n.level == level)
            return n.name;
    return "?";
}

CpuLevel cpuLevelFor(const char *forced)
{
    CpuLevel level;
    // `level` has no value until cpuLevelNamed() succeeds, so the name test has to come first.
    if (cpuLevelNamed(forced, &level) && cpuHas(level))
        return level;
    return cpuUsable(CpuLevel::Avx2);
}

CpuLevel cpuLevel()
{
    // Initialised once, so changing VEK_CPU after the first call has no effect.
    static const CpuLevel level = cpuLevelFor(std::getenv("VEK_CPU"));
    return level;
}
