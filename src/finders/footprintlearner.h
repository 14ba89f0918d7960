// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "footprints.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <string>
#include <vector>

// Learns an item's footprint from a few examples of it on one screenshot.
//
// 1. Align: every point after the first moves by up to 3 pixels to where the
//    window around it best matches the window around the first point.
// 2. Candidates: the offsets within footprintMargin where the examples agree
//    (opaque item pixels; background showing through differs from example to
//    example) and whose colour is not common in the picture (tiles, paths,
//    water). Each gets a colour box wide enough for every instance whose
//    colours drift a few steps from the examples'.
// 3. Grow: starting from the rarest candidate, add the one that rules out most
//    of the remaining false positions (any other position of the picture and
//    of the pictures to avoid, the taught items' neighbours included) until
//    none is left, and to at least four samples, so that the footprint tells
//    the item from more than this one picture. Then keep growing until each
//    false position misses at least two samples, so that a find may miss one
//    (minHits = samples - 1). False positions are counted with the boxes
//    widened by a guard, so that a few steps of colour drift do not make them
//    match on another screenshot.
// 4. Veto: a look-alike that matches every candidate (it differs where the
//    item is transparent) is ruled out by a veto sample with its colour there;
//    every sample must then hit.
// 5. Check: the real Pixel-Finder must report exactly the taught items on the
//    picture and nothing on the pictures to avoid.

enum class LearnFailure {
    None,
    NoPoints,        // no point given
    NearEdge,        // a point outside the picture or in the border the finder leaves out
    SameItem,        // two points on one item
    DifferentItems,  // the points do not show the same item
    Untaught,        // the picture shows the item (as far as the border reaches) where no point is
    ShownOnAvoided,  // a picture to avoid shows the item
    NotDistinct,     // nothing tells the item from the rest of the pictures
};

// One line for the player; empty for LearnFailure::None.
QString learnFailureText(LearnFailure failure);

// The samples and minimum hit count of a learned footprint; the caller gives
// it a name and a mark. Without samples when learning failed.
struct LearnedFootprint {
    std::vector<FootprintSample> samples;
    int minHits = 0;
    LearnFailure failure = LearnFailure::None;

    bool ok() const { return failure == LearnFailure::None; }
};

// The learned samples as a table entry, named and marked by the caller.
Footprint toFootprint(const LearnedFootprint &learned, std::string name = {}, const QColor &markColor = QColor(),
                      int penStyle = Qt::SolidLine);

// `points[0]` is the place reported for every find of the item; the other
// points may lie up to 3 pixels off the same place on their items.
LearnedFootprint learnFootprint(const QImage &picture, const std::vector<QPoint> &points,
                                const std::vector<QImage> &avoid = {});
