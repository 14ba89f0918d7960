// SPDX-License-Identifier: GPL-3.0-or-later
#include "footprints.h"

namespace {

// Keeps the built-in table as plain data: a helper turns each row into a Footprint, and
// builtinFootprints returns a fresh vector of them by value. Row order is part of the result,
// because a find carries the index of its entry and loadFootprintTable appends the file's entries
// behind these. A sample written with eight numbers keeps its veto flag false, so every sample
// here counts towards minHits.
Footprint entry(const char *name, int minHits, QRgb mark, Qt::PenStyle style, std::vector<FootprintSample> samples)
{
    Footprint f;
    f.name = name;
    f.minHits = minHits;
    f.samples = std::move(samples);
    f.markColor.setRgb(qRed(mark), qGreen(mark), qBlue(mark), 255);
    f.penStyle = style;
    return f;
}

constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb gold = qRgb(220, 170, 40);

}  // namespace

// With exclusive bounds, the first Scarecrow sample takes red 131 to 149. Herbs alone has a
// minHits below its sample count, so one of its three samples may miss. The gate pass looks up
// sample count - minHits + 1 samples per footprint: two for Herbs, one for each other entry, 13
// gate bits in all; past 16 it switches to 64-bit tables. Offsets stay within footprintMargin, as
// (2, 3) in Bronzekessel does; a sample that falls outside the picture counts as a miss.
std::vector<Footprint> builtinFootprints()
{
    //        rMin rMax gMin gMax bMin bMax dx  dy
    // clang-format off
    return {
        entry("Scarecrow", 3, red, Qt::SolidLine,
              {{130, 150, 103, 120, 40, 50, 0, 0},
               {80, 105, 85, 115, 92, 125, 1, 1},
               {65, 90, 70, 90, 65, 90, 0, 2}}),
        entry("Foodcart", 3, red, Qt::DotLine,
              {{180, 200, 100, 115, 25, 40, 0, 0},
               {120, 140, 45, 60, 25, 40, 1, 1},
               {55, 80, 30, 50, 15, 35, 0, 2}}),
        entry("Herbs", 2, red, Qt::SolidLine,
              {{165, 210, 170, 210, 110, 145, 0, 0},
               {130, 180, 60, 90, 130, 170, 0, 2},
               {115, 145, 50, 90, 95, 120, -2, -1}}),
        entry("Herb (hidden)", 2, red, Qt::SolidLine,
              {{115, 140, 120, 145, 70, 95, 0, 0},
               {85, 110, 30, 60, 80, 110, 0, 2}}),
        entry("Herb (half-hidden)", 2, red, Qt::SolidLine,
              {{150, 175, 160, 190, 100, 125, 0, 0},
               {115, 140, 50, 80, 115, 140, 0, 2}}),
        entry("Kessel", 3, red, Qt::DotLine,
              {{105, 130, 80, 95, 30, 50, 0, 0},
               {60, 80, 30, 50, 5, 20, 0, 1},
               {80, 120, 75, 110, 60, 90, 0, 2}}),
        entry("Banner", 4, red, Qt::DotLine,
              {{95, 120, 40, 60, 10, 30, 0, 0},
               {60, 90, 20, 45, 5, 20, 1, 0},
               {120, 200, 80, 150, 10, 40, 1, 3},
               {90, 160, 50, 100, 40, 100, 1, 2}}),
        entry("Bronzekessel", 5, red, Qt::SolidLine,
              {{100, 160, 50, 100, 0, 20, 0, 0},
               {130, 190, 80, 150, 5, 50, 0, 2},
               {175, 230, 145, 190, 40, 100, 1, 2},
               {30, 75, 20, 50, 5, 40, 0, 3},
               {80, 130, 80, 130, 50, 110, 2, 3}}),
        entry("Kuerbis", 3, gold, Qt::SolidLine,
              {{210, 225, 140, 160, 25, 40, 0, 0},
               {145, 160, 70, 90, 15, 30, 1, 0},
               {60, 85, 50, 70, 0, 15, 1, 1}}),
        entry("Candy", 3, gold, Qt::SolidLine,
              {{30, 45, 165, 190, 185, 210, 0, 0},
               {180, 200, 100, 115, 95, 110, 1, 1},
               {30, 45, 165, 190, 180, 200, 0, 2}}),
        entry("Gingerbread", 3, gold, Qt::SolidLine,
              {{105, 130, 80, 100, 45, 65, 0, 0},
               {160, 185, 80, 100, 35, 50, 1, 0},
               {185, 210, 120, 145, 80, 100, 2, 0}}),
        entry("Bell", 3, gold, Qt::SolidLine,
              {{25, 45, 55, 85, 60, 95, 0, 0},
               {65, 95, 30, 55, 30, 55, 1, 0},
               {145, 190, 80, 115, 75, 110, 1, -1}}),
    };
    // clang-format on
}
