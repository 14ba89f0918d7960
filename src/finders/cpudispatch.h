#pragma once

// Which vector instructions the finders' inner loops use. Each such loop has
// an AVX2, an SSE2 and a plain version that give identical results; the
// fastest one this CPU runs is used, unless the environment variable VEK_CPU
// (avx2, sse2 or plain) asks for a slower one, so that the tests can run every
// version on one machine.

#if defined(__SSE2__)
#define VEK_HAVE_SSE2 1
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define VEK_HAVE_AVX2 1
#include <immintrin.h>
// Functions built for AVX2 in a build that targets plain x86-64; call them
// only when cpuLevel() is CpuLevel::Avx2.
#define VEK_TARGET_AVX2 __attribute__((target("avx2")))
#endif

enum class CpuLevel { Plain, Sse2, Avx2 };

// Whether this build has the level's loops and this CPU can run them.
bool cpuHas(CpuLevel level);

// Reads "plain", "sse2" or "avx2"; false for any other text.
bool cpuLevelNamed(const char *name, CpuLevel *level);

// The level the finders use: VEK_CPU's when it names one that cpuHas(),
// otherwise the best one. Decided at the first call.
CpuLevel cpuLevel();
