#pragma once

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

// Where one screen shows the desktop screenshot: its rectangle in screenshot
// pixels (physical pixels, origin at the desktop's top-left corner).
struct ScreenPlace {
    QScreen *screen = nullptr;
    QRect pixels;
};

// Every screen's place, laid out as grabDesktop lays out its screenshot.
std::vector<ScreenPlace> screenPlaces();
// The size of the screenshot that grabDesktop gives of today's screens.
QSize desktopPixelSize();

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

    // Shows the marks found on screenshot (the desktop as grabDesktop gives it).
    // Shows nothing and returns false when the screenshot is not of today's
    // desktop, so its pixels are no places on the screens.
    bool show(const std::vector<FoundMark> &marks, const QPixmap &screenshot);
    // Takes the marks off the screens; the X server has unmapped them by the
    // time this returns, so a grab that follows cannot see them.
    void hide();
    bool isVisible() const;

private:
    std::vector<std::unique_ptr<OverlayWindow>> shown;
};
