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
