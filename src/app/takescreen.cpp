// SPDX-License-Identifier: GPL-3.0-or-later
#include "vekfinder.h"

#include "capture/serverwindow.h"

void VekFinder::sizeColorGrid()
{
    const int w = screenPixmap.width();
    const int h = screenPixmap.height();
    if (colorGrid && w == gridWidth && h == gridHeight)
        return;
    gridWidth = w;
    gridHeight = h;
    colorGrid = std::make_unique<ColorGrid>(w, h);
}

void VekFinder::on_takeButton_clicked()
{
    takeScreen(true);
}

// comeBackFull false leaves the window small after the shot, for finds that
// go over the desktop. True when a picture came.
bool VekFinder::takeScreen(bool comeBackFull)
{
    bool pictureCame = false;
    ScreenTaker::Steps steps;
    steps.getOutOfTheWay = [this] {
        // A frame correction still queued from the last placement goes first,
        // so that the position read is where the window really stands.
        placement->settle();
        if (compactMode)
            savedPos = placement->framePos();  // the user may have dragged the compact window
        setCompactMode(true, debugMode);       // takes the marks off the desktop first
    };
    steps.windowReady = [this] { return shownAtSizeOnServer(windowHandle(), placement->compactSize()); };
    steps.usePicture = [this, &pictureCame](const QPixmap &picture) {
        pictureCame = true;
        screenPixmap = picture;
        sizeColorGrid();
        showScreenImage();
    };
    steps.comeBack = [this, comeBackFull] {
        if (comeBackFull)
            setCompactMode(false, debugMode);
        overlayControl->prepare();  // for the find that comes next
    };
    const QString failure = screenTaker.take(steps, timer);
    if (!failure.isEmpty())
        showMessage(failure);
    return pictureCame;
}
