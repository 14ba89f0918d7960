// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// A position packed as x in the high and y in the low 32 bits, so that sorting
// the keys puts positions in column, then row order.
inline uint64_t positionKey(int x, int y)
{
    return (uint64_t(uint32_t(x)) << 32) | uint32_t(y);
}
inline int keyX(uint64_t key)
{
    return int(key >> 32);
}
inline int keyY(uint64_t key)
{
    return int(uint32_t(key));
}

// Sorts keys of positions inside width x height into column, then row order in
// linear time (two stable counting passes); `tmp` and `counts` are scratch
// whose capacity is kept between calls.
void sortPositions(std::vector<uint64_t> &keys, int width, int height, std::vector<uint64_t> &tmp,
                   std::vector<uint32_t> &counts);
