#include "vekfinder.h"
#include "ui_vekfinder.h"

void VekFinder::on_findButton_clicked() {}

void VekFinder::markSpot(int x, int y, const QColor &color, Qt::PenStyle style)
{
    Q_UNUSED(x); Q_UNUSED(y); Q_UNUSED(color); Q_UNUSED(style);
}
