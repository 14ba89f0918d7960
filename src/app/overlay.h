#pragma once

#include "capture/screenlayout.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <vector>

class QScreen;

// One circle of a find, as markSpot drew it on the work image.
struct FoundMark {
    int x = 0;
    int y = 0;
    QColor color;
    Qt::PenStyle style = Qt::SolidLine;
};

// One screen's share of the marks, drawn over the desktop.
class OverlayWindow : public QWidget
{
public:
    OverlayWindow(QScreen *screen, QImage image, const QRegion &shape);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture;  // the screen's physical pixels, with its device pixel ratio
};

// The marks of the last find over the desktop itself: one window per screen
// that has a mark, shaped to its marks, stays on top, takes no focus and lets
// every click through.
class DesktopOverlay
{
public:
    DesktopOverlay();
    ~DesktopOverlay();
    DesktopOverlay(const DesktopOverlay &) = delete;
    DesktopOverlay &operator=(const DesktopOverlay &) = delete;

    // Shows the marks found on screenshot (the desktop in the screenshot's layout),
    // the one at index highlighted (none at -1) with a thicker pen.
    // Shows nothing and returns false when the screenshot is not of today's
    // desktop, so its pixels are no places on the screens.
    bool show(const std::vector<FoundMark> &marks, const QPixmap &screenshot, int highlighted = -1);
    // Takes the marks off the screens; the X server has unmapped them by the
    // time this returns, so a grab that follows cannot see them.
    void hide();
    bool isVisible() const;

private:
    std::vector<std::unique_ptr<OverlayWindow>> shown;
};
