// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colorgrid.h"
#include "footprints.h"
#include "runfindcap.h"
#include "sitefinder.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

// The two ways of finding: the window's tabs in this order, and vekfind's --method.
enum class FindMethod { Pixel, Site };

// One spot found, with how it is circled.
struct Find {
    int x;
    int y;
    const char *item;  // the footprint's name, kept by the table the find ran with; null for a building site
    QColor markColor;
    Qt::PenStyle markStyle;
};

// Everything a find reads or fills besides the screenshot. The Pixel-Finder
// reads footprints and margin and fills grid (a grid of another size finds
// nothing; without one, it fills a grid of its own); the Building-Site-Finder
// compares with background and fills diff, reusing its buffer.
struct FindTools {
    const std::vector<Footprint> &footprints;
    int margin;
    ColorGrid *grid;
    const QImage &background;
    QImage &diff;
    int greenThreshold = siteGreenThreshold;
    int brightThreshold = siteBrightThreshold;
    int cap = runFindCap;  // the most finds of the run (at least 1)
};

// The message for a background that does not have the screenshot's size.
QString wrongBackgroundSizeText();

// Whether the Building-Site-Finder can compare `work` with `background`.
bool backgroundFits(const QImage &work, const QImage &background);

// Runs one find over `work` and returns its finds in report order.
std::vector<Find> runFind(FindMethod method, const QImage &work, FindTools &tools);

// The items of `finds` that reached pixelFindCap finds and so were searched
// no further on that picture, each once, in the order they reached it.
std::vector<const char *> cappedItems(const std::vector<Find> &finds);

// Whether the run stopped at `cap` finds, all items together.
bool reachedRunCap(const std::vector<Find> &finds, int cap = runFindCap);

// The items of `finds`, each once, most finds first (of as many, the first
// found first): those that filled a run that reached its cap.
std::vector<const char *> itemsByFinds(const std::vector<Find> &finds);
