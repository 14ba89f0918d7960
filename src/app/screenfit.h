// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a window stands wholly on one screen: plain arithmetic over the
// screens' available areas, so that a table of desktops can test it. It is
// done in 64 bits: config.cfg can hold positions and sizes at the ends of int.
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

struct ScreenFit {
    QPoint framePos;  // the frame's top-left corner
    QSize size;       // the client area, without the frame
};

// The window that opens where a window with a frame of fromSize stands at
// fromPos (the compact window): a client of wanted, with the frame margins
// frame around it, on the area that holds most of the compact frame (the
// nearest one when none holds any of it). The client is no larger than that
// area leaves room for, and no smaller than minimum (at least 1 by 1): below
// it the controls would lie over each other, so on an area too small for it
// the frame starts at the area's top-left corner instead. Else the frame
// starts at fromPos, moved only as far as it must be to stand wholly on the
// area. Without areas the window is left as asked.
ScreenFit fitOnScreen(QPoint fromPos, QSize fromSize, QSize wanted, QSize minimum, const QMargins &frame,
                      const QList<QRect> &areas);

// size, bounded in each direction by the largest of the areas: a size no
// screen can show costs no more than the screens' own.
QSize boundedToAreas(QSize size, const QList<QRect> &areas);
