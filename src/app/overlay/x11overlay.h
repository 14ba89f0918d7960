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
class X11MarkWindow : public QWidget
{
public:
    X11MarkWindow(QScreen *screen, QImage image, const QRegion &shape);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture;  // the screen's physical pixels, with its device pixel ratio
};

// The marks on an X11 session: one window per screen that has a mark, shaped
// to its marks, unmanaged, on top and transparent for input.
class X11Overlay : public DesktopOverlay
{
public:
    X11Overlay();
    ~X11Overlay() override;
    X11Overlay(const X11Overlay &) = delete;
    X11Overlay &operator=(const X11Overlay &) = delete;

    bool show(const std::vector<FindEntry> &marks, const QPixmap &screenshot, int highlighted = -1) override;
    // The X server has unmapped the windows by the time this returns.
    void hide() override;
    bool isVisible() const override;

private:
    std::vector<std::unique_ptr<X11MarkWindow>> shown;
};
