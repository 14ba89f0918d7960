#include "cpudispatch.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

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

bool cpuLevelNamed(const char *name, CpuLevel *level)
{
    static const struct {
        const char *name;
        CpuLevel level;
    } names[] = {{"plain", CpuLevel::Plain}, {"sse2", CpuLevel::Sse2}, {"avx2", CpuLevel::Avx2}};
    for (const auto &n : names) {
        if (name && std::strcmp(name, n.name) == 0) {
            *level = n.level;
            return true;
        }
    }
    return false;
}

namespace {

CpuLevel decideLevel()
{
    CpuLevel forced;
    if (cpuLevelNamed(std::getenv("VEK_CPU"), &forced) && cpuHas(forced))
        return forced;
    for (CpuLevel level : {CpuLevel::Avx2, CpuLevel::Sse2})
        if (cpuHas(level))
            return level;
    return CpuLevel::Plain;
}

}  // namespace

CpuLevel cpuLevel()
{
    static const CpuLevel level = decideLevel();
    return level;
}
