// SPDX-License-Identifier: GPL-3.0-or-later
#include "sortpositions.h"

#include <algorithm>

namespace {

// Sorts packed positions as a radix sort: a stable counting pass by y into the scratch vector,
// then one by x back into the keys. Stability keeps rows ordered within a column.
template<typename Digit>
void countingPass(const std::vector<uint64_t> &in, std::vector<uint64_t> &out, int range, std::vector<uint32_t> &counts,
                  Digit digit)
{
    counts.assign(size_t(range) + 1, 0u);
    for (uint64_t k : in)
        ++counts[size_t(digit(k)) + 1];
    // The sum turns counts into first output indices: digits 0, 2, 2 with range 3 give 0, 1, 1, 3.
    for (int i = 0; i < range; ++i)
        counts[size_t(i) + 1] += counts[size_t(i)];
    out.resize(in.size());
    for (uint64_t k : in)
        out[counts[size_t(digit(k))]++] = k;
}

}  // namespace

void sortPositions(std::vector<uint64_t> &keys, int width, int height, std::vector<uint64_t> &tmp,
                   std::vector<uint32_t> &counts)
{
    if (keys.size() < 2)
        return;
    // Few keys: a comparison sort beats touching width + height counters.
    if (keys.size() < size_t(width + height) / 4) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    countingPass(keys, tmp, height, counts, keyY);
    countingPass(tmp, keys, width, counts, keyX);
}
