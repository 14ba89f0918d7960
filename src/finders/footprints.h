// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <string>
#include <vector>

// One sample point of a footprint: a colour box with exclusive bounds, at an
// offset from the candidate pixel. A matching veto sample rules the candidate out.
struct FootprintSample {
    int rMin, rMax;
    int gMin, gMax;
    int bMin, bMax;
    int dx, dy;
    bool veto = false;
};

// The colour footprint of one collectible item and how its finds are marked.
struct Footprint {
    std::string name;  // UTF-8, as written into the results line
    int minHits = 1;
    std::vector<FootprintSample> samples;
    QColor markColor;
    int penStyle = Qt::SolidLine;  // a Qt::PenStyle

    int sampleCount() const { return int(samples.size()); }
};

// Border the Pixel-Finder leaves out; every offset of the built-in table fits in it.
constexpr int footprintMargin = 3;

// The twelve built-in footprints, in the order they are tested and reported.
std::vector<Footprint> builtinFootprints();
