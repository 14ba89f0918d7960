#pragma once

// Colour tests of the Building-Site-Finder, on the channels of a difference pixel.
constexpr bool isGreenish(int red, int green, int blue)
{
    return green > red && green > blue && green > 10 && green < 140 && blue < 50;
}

constexpr bool isBright(int green)
{
    return green > 60;
}
