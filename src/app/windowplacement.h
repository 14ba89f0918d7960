// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screenfit.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>

class QWidget;
namespace Ui {
class VekFinder;
}

// Where the window's frame stands, where the full window fits on the screen,
// and how large the compact window is in the desktop's font.
//
// On X11 a window placed while its native window is new, or while no event
// has been handled since a flag change or a resize, can end up with its
// client area rather than its frame at the place asked for: Qt used frame
// margins it did not know yet. Once the window system reports the placement
// (the geometry with the size asked for, on screen, with a known frame), that
// one misplacement (client exactly at the place) is put right. A move by the
// user never lands there, so it is never undone.
class WindowPlacement : public QObject
{
public:
    // formCompactSize is the compact window's size in the form, made for a
    // "Take Screen" button formTakeWidth wide.
    WindowPlacement(QWidget &window, QSize formCompactSize, int formTakeWidth);

    // Puts the window's frame at pos; watch() once the window is shown.
    void place(QPoint pos);
    // A flag change gives the widget a new native window: the placement is
    // watched on the one shown now.
    void watch();
    // Applies a correction still queued from the last placement, so that the
    // frame position read next is where the window really stands.
    void settle();
    // The native window's frame position follows both the window system's
    // reports and the requests made since; QWidget::pos() can lag behind them.
    QPoint framePos() const;
    // The full window that opens from the compact one whose frame stands at
    // compactPos: wanted, but wholly on the screen that holds the compact
    // window, its frame as near compactPos as that allows (see fitOnScreen).
    ScreenFit fitWhole(QPoint compactPos, QSize wanted, QSize minimum) const;
    // Each screen's room for windows, without the desktop's panels.
    static QList<QRect> availableAreas();

    // The window, at from, has just been asked for the size to, with a new
    // minimum. A window manager may first grow it to just that minimum (from
    // expanded to it): openbox merges the changes of the size hints and
    // applies the newest minimum to the old size before it grants the size
    // asked. Qt keeps only the last of quick size reports, so that growing
    // can be the last one the window sees.
    void sizeAsked(QSize from, QSize to);
    // Whether a size the window system reports is one the player gave the
    // window: not below its minimum (a late report of the compact window) and
    // not that growing, until a report of another size.
    bool isPlayersSize(QSize size, QSize minimum);

    // Grows "Take Screen" until its text fits and returns the compact size
    // that holds it, kept for compactSize().
    QSize fitCompact(Ui::VekFinder &ui);
    QSize compactSize() const { return fitted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &window;
    QPoint target;         // where the frame belongs
    bool pending = false;  // waits for the window system to report the placement
    QSize placedSize;      // the size the window had when it was placed
    int placements = 0;    // tells a stale correction from a current one
    QMargins knownFrame;   // the last frame seen: a new native window has none yet
    QSize grownFrom;       // the size before the last sizeAsked, until another report
    QSize askedSize;
    QSize formCompactSize;
    int formTakeWidth;
    QSize fitted;  // formCompactSize, grown where the font needs it
};
