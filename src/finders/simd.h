// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The vector instructions of the finders' loops, for their .cpp files only.
// SSE2 is part of every x86-64 build; AVX2 loops are built for AVX2 inside a
// build that targets plain x86-64, so they run only where cpuHas() says so.

#if defined(__SSE2__)
#define VEK_HAVE_SSE2 1
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define VEK_HAVE_AVX2 1
#include <immintrin.h>
#define VEK_TARGET_AVX2 __attribute__((target("avx2")))
#endif
