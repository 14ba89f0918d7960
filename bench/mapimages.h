// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// Deterministic synthetic game maps: greenish noisy ground with paths and
// buildings, the built-in items planted here and there, and a screen that
// differs from its background by greenish clusters and some flicker.
struct MapPair {
    QImage background;
    QImage screen;
};

MapPair syntheticMap(int width, int height);
