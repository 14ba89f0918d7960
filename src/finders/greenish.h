// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colour tests of the Building-Site-Finder, on the channels of a difference
// pixel. Every bound is exclusive; the vector loops compare with the same
// constants, so the tests and every version of the loops read one rule.
constexpr int greenishGreenAbove = 10;
constexpr int greenishGreenBelow = 140;
constexpr int greenishBlueBelow = 50;
constexpr int brightGreenAbove = 60;

constexpr bool isGreenish(int red, int green, int blue)
{
    return green > red && green > blue && green > greenishGreenAbove && green < greenishGreenBelow
           && blue < greenishBlueBelow;
}

constexpr bool isBright(int green)
{
    return green > brightGreenAbove;
}
