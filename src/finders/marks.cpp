// SPDX-License-Identifier: GPL-3.0-or-later
#include "marks.h"

#include <QRect>

// Sets up the painter and pen and outlines finds with them.
void drawMark(QPainter &painter, QPen &pen, int x, int y, const QColor &color, Qt::PenStyle style)
{
    pen.setColor(color);
    pen.setStyle(style);
    painter.setPen(pen);
    // QRect includes both corner points: x = 100 spans 80 to 119, 40 pixels.
    painter.drawEllipse(QRect(QPoint(x - 20, y - 20), QPoint(x + 19, y + 19)));
}

bool beginMarking(QPainter &painter, QPen &pen, QImage &image)
{
    const bool active = painter.begin(&image);
    pen.setWidth(markPenWidth);
    if (active)
        painter.setPen(pen);
    return active;
}
