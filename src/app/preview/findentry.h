// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "finders/findrun.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <vector>

// One find of the last run as the window shows it: in the list, as a circle
// in the preview and over the desktop.
struct FindEntry {
    QPoint pos;
    QString name;
    QColor color;
    Qt::PenStyle style = Qt::SolidLine;

    // "Scarecrow at 812, 400"
    QString description() const;
};

// The finds of one run, in report order. Building sites, which have no item
// name in results.dat, get one here.
std::vector<FindEntry> findEntries(const std::vector<Find> &finds);

// How a find's position reads in the list and in the preview's tooltip.
QString positionText(QPoint pos);
