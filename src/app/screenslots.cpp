#include "vekfinder.h"
#include "ui_vekfinder.h"

void VekFinder::applyGridRule()
{
    const int w = screenPixmap.width();
    const int h = screenPixmap.height();
    if (colorGrid && w == gridWidth && h == gridHeight)
        return;
    gridWidth = w;
    gridHeight = h;
    colorGrid = std::make_unique<ColorGrid>(w, h);
}

void VekFinder::on_takeButton_clicked() {}
void VekFinder::on_debugloadButton_clicked() {}
void VekFinder::on_debugsaveButton_clicked() {}
void VekFinder::on_methodtab_currentChanged(int index) { Q_UNUSED(index); }
void VekFinder::on_savebgButton_clicked() {}
void VekFinder::on_showbgButton_clicked() {}
