// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overlay/desktopoverlay.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <vector>

class QScreen;

// One screen's share of the marks, drawn over the desktop.
class MarkWindow : public QWidget
{
public:
    MarkWindow(QScreen *screen, QImage image, const QRegion &shape);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture;  // the screen's physical pixels, with its device pixel ratio
};

// The marks in top-level windows of their own, on X11 and on Windows: one
// window per screen that has a mark, shaped to its marks, on top, never
// focused and transparent for input. Plain Qt but for the wait for the
// window system in hide() (displaysync.h).
class TopLevelOverlay : public DesktopOverlay
{
public:
    TopLevelOverlay();
    ~TopLevelOverlay() override;
    TopLevelOverlay(const TopLevelOverlay &) = delete;
    TopLevelOverlay &operator=(const TopLevelOverlay &) = delete;

    bool show(const std::vector<FindEntry> &marks, const QPixmap &screenshot, int highlighted = -1) override;
    // The window system shows the desktop without them by the time this returns.
    void hide() override;
    bool isVisible() const override;

private:
    std::vector<std::unique_ptr<MarkWindow>> shown;
};
