// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// Which vector instructions the finders' inner loops use. Each such loop has
// an AVX2, an SSE2 and a plain version that give identical results. A find
// picks its version once per call: the level it is given, by default
// cpuLevel(), the fastest one this CPU runs unless the environment variable
// VEK_CPU (avx2, sse2 or plain) asks for a slower one.

enum class CpuLevel { Plain, Sse2, Avx2 };

// Whether this build has the level's loops and this CPU can run them.
bool cpuHas(CpuLevel level);

// Every level that cpuHas(), slowest first, so tests can run each of them.
std::vector<CpuLevel> cpuLevels();

// The best level at most `wanted` that cpuHas(): what a find asked for
// `wanted` runs, so that no level can reach instructions the CPU lacks.
CpuLevel cpuUsable(CpuLevel wanted);

// Reads "plain", "sse2" or "avx2"; false for any other text.
bool cpuLevelNamed(const char *name, CpuLevel *level);

// "plain", "sse2" or "avx2".
const char *cpuLevelName(CpuLevel level);

// The level chosen for a VEK_CPU of `forced` (null when unset): the named
// level when cpuHas() it, otherwise the best one.
CpuLevel cpuLevelFor(const char *forced);

// cpuLevelFor(VEK_CPU), decided at the first call.
CpuLevel cpuLevel();
