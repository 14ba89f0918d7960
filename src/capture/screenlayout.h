// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

class QScreen;

// Where one screen shows in the desktop screenshot: its rectangle in
// screenshot pixels (physical pixels, origin at the desktop's top-left corner).
struct ScreenPlace {
    QScreen *screen = nullptr;
    QRect pixels;
};

// The screenshot's layout of today's screens: each screen at its physical
// size, placed at its logical top-left corner, the whole moved so that the
// union starts at 0,0. Every capture and the overlay go by this one rule.
std::vector<ScreenPlace> screenPlaces();
// The size of a screenshot of today's screens.
QSize desktopPixelSize();

// A monitor as a Wayland compositor lays it out: its rectangle in the
// desktop's logical coordinates and the scale of its own pixels.
struct OutputLayout {
    QRect logical;
    int scale = 1;
};

// The screenshot's layout on a Wayland session: the portal pictures the whole
// layout at the highest output scale, so each output's rectangle in it (in the
// order given) is its logical one times that scale, the union moved to 0,0.
std::vector<QRect> outputPlaces(const std::vector<OutputLayout> &outputs);
// The scale of that picture: the highest output scale.
int outputShotScale(const std::vector<OutputLayout> &outputs);
