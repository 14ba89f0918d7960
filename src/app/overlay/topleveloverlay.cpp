// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/topleveloverlay.h"

#include "capture/screenlayout.h"
#include "overlay/displaysync.h"
#include "overlay/pixelspan.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

// Which logical pixels of a screen hold a mark: the window's shape is set in
// logical pixels and scaled by the screen's ratio.
class Coverage
{
public:
    Coverage(QSize logical, qreal ratio)
        : size(logical),
          scale(PixelScale::physicalToLogical(ratio)),
          bits(size_t(logical.width()) * size_t(logical.height()), 0)
    {
    }

    void addMarks(const QImage &marks, const QRect &area)
    {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(marks.constScanLine(y));
            const auto [y0, y1] = coveredSpan(y, scale, size.height());
            for (int x = area.left(); x <= area.right(); ++x) {
                if (qAlpha(line[x]) == 0)
                    continue;
                const auto [x0, x1] = coveredSpan(x, scale, size.width());
                for (int ly = y0; ly <= y1; ++ly)
                    std::fill_n(bits.begin() + ptrdiff_t(ly) * size.width() + x0, x1 - x0 + 1, uchar(1));
            }
        }
    }

    // Whether the logical pixel that holds the physical pixel is covered.
    bool coversPhysical(int x, int y) const
    {
        const int lx = coveredSpan(x, scale, size.width()).first;
        const int ly = coveredSpan(y, scale, size.height()).first;
        return bits[size_t(ly) * size_t(size.width()) + size_t(lx)] != 0;
    }

    QRegion region() const
    {
        // One rectangle per run of a row: sorted by row, then column, none
        // touching another in its row, as QRegion::setRects takes them.
        std::vector<QRect> runs;
        for (int y = 0; y < size.height(); ++y) {
            const uchar *row = bits.data() + size_t(y) * size_t(size.width());
            for (int x = 0; x < size.width();) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < size.width() && row[x])
                    ++x;
                runs.emplace_back(start, y, x - start, 1);
            }
        }
        QRegion shape;
        shape.setRects(runs.data(), int(runs.size()));
        return shape;
    }

private:
    QSize size;
    PixelScale scale;  // physical to logical
    std::vector<uchar> bits;
};

}  // namespace

// Unmanaged on X11 (override-redirect): no frame, in no task bar or window
// list, never focused, gone at once when unmapped rather than when a window
// manager gets round to its frame, and above the managed windows. Tool keeps
// it off the task bar where there is no such bypass (Windows: a topmost,
// layered, click-through tool window).
MarkWindow::MarkWindow(QScreen *screen, QImage image, const QRegion &shape)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint),
      picture(std::move(image))
{
    setObjectName(QStringLiteral("desktopoverlay"));
    setAttribute(Qt::WA_TranslucentBackground);  // with a compositor only the marks show
    setAttribute(Qt::WA_ShowWithoutActivating);
    setScreen(screen);
    setGeometry(screen->geometry());
    setMask(shape);  // without a compositor too: the X shape is the marks
}

void MarkWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), picture);
}

TopLevelOverlay::TopLevelOverlay() = default;

TopLevelOverlay::~TopLevelOverlay()
{
    hide();
}

bool TopLevelOverlay::show(const std::vector<FindEntry> &marks, const QPixmap &screenshot, int highlighted)
{
    hide();
    if (screenshot.isNull() || screenshot.size() != desktopPixelSize())
        return false;
    QImage desktop;  // only needed at a ratio other than 1

    for (const ScreenPlace &place : screenPlaces()) {
        // The marks that reach into this screen, drawn as the find drew them.
        QImage image(place.pixels.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const QRect touched = paintMarks(image, place.pixels, marks, highlighted);
        if (touched.isEmpty())
            continue;  // an empty shape would be no shape at all: the whole screen

        const qreal ratio = place.screen->devicePixelRatio();
        const QSize logical = place.screen->geometry().size();
        Coverage coverage(logical, ratio);
        coverage.addMarks(image, touched);
        if (ratio != 1.0) {
            // At a ratio above 1 the shape may take in a few physical pixels
            // beside a mark; they show the desktop as it was grabbed, not black.
            if (desktop.isNull())
                desktop = screenshot.toImage().convertToFormat(QImage::Format_RGB32);
            for (int y = touched.top(); y <= touched.bottom(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                const auto *under = reinterpret_cast<const QRgb *>(desktop.constScanLine(y + place.pixels.y()));
                for (int x = touched.left(); x <= touched.right(); ++x) {
                    if (qAlpha(line[x]) == 0 && coverage.coversPhysical(x, y))
                        line[x] = under[x + place.pixels.x()] | 0xFF000000u;
                }
            }
        }
        image.setDevicePixelRatio(ratio);
        auto window = std::make_unique<MarkWindow>(place.screen, std::move(image), coverage.region());
        window->show();
        shown.push_back(std::move(window));
    }
    return !shown.empty();
}

void TopLevelOverlay::hide()
{
    if (shown.empty())
        return;
    for (auto &w : shown)
        w->hide();
    shown.clear();
    waitForDisplay();
}

bool TopLevelOverlay::isVisible() const
{
    return !shown.empty();
}
