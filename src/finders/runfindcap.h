// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The most finds of one run: all items together, or building sites. The
// busiest map the tests play (soak.sh: 360 items planted on 1920 x 1080, 374
// finds) scaled to two 8K monitors (32 times the pixels) gives about 12000;
// building sites never lie closer than their 20 x 20 squares, so they reach
// it only on a desktop of more than 80 megapixels. A run past it is no map
// but footprints or a background gone wrong (256 loose items could give 2.6
// million finds), and every find more costs the window time and memory. It
// leaves room for the per-item cap to stop more items than a message names.
constexpr int runFindCap = 200000;
