// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPainter>
#include <QPen>

constexpr int markPenWidth = 5;

// Circles one find: a 40 x 40 outline centred on (x, y) in the given colour and
// style, drawn with `pen` (whose width the caller keeps at markPenWidth).
void drawMark(QPainter &painter, QPen &pen, int x, int y, const QColor &color, Qt::PenStyle style);

// Opens `painter` on `image` the way every find run does: a pen of width
// markPenWidth, no brush, no antialiasing.
bool beginMarking(QPainter &painter, QPen &pen, QImage &image);
