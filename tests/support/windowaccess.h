// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one way tests reach the window's private state and operations.
#include "vekfinder.h"
#include "ui_vekfinder.h"
#include "testwindow.h"

#include <QSignalBlocker>

// Static forwarders onto the VekFinder passed in; the struct holds no state, so whatever a test
// changes lives in that window. Accessors that return a non-const reference let a test write
// straight into a member, and such a write triggers no resize or repaint. The operations run the
// window's own methods, and setScreen chains them in the order they depend on one another.
struct VekFinderTestAccess {
    static Ui::VekFinder *ui(VekFinder &w) { return w.ui; }

    // State, read and written.
    static QPixmap &screenPixmap(VekFinder &w) { return w.screenPixmap; }
    static QImage &workImage(VekFinder &w) { return w.workImage; }
    static const QImage &diffImage(const VekFinder &w) { return w.diffImage; }
    static QImage &background(VekFinder &w) { return w.background; }
    static bool &backgroundValid(VekFinder &w) { return w.backgroundValid; }
    static QMessageBox &msgBox(VekFinder &w) { return w.msgBox; }
    // Borrowed from the window, which keeps ownership; null when it holds no grid.
    static const ColorGrid *colorGrid(const VekFinder &w) { return w.colorGrid.get(); }
    static QSize gridSize(const VekFinder &w) { return QSize(w.gridWidth, w.gridHeight); }
    static int discovered(const VekFinder &w) { return w.discovered; }
    static bool resultsOpen(const VekFinder &w) { return w.resultsFile.isOpen(); }
    static int footprintCount(const VekFinder &w) { return w.footprintCount; }
    static int margin(const VekFinder &w) { return w.margin; }
    static bool debugMode(const VekFinder &w) { return w.debugMode; }
    static bool compactMode(const VekFinder &w) { return w.compactMode; }
    static bool onTopActive(const VekFinder &w) { return w.onTopActive; }
    static bool onTopSetting(const VekFinder &w) { return w.onTopSetting; }
    static bool overlaySetting(const VekFinder &w) { return w.overlayControl->setting(); }
    static const DesktopOverlay *overlay(const VekFinder &w) { return w.overlayControl->overlay(); }
    // A non-const window picks this overload and yields the live member; copy the value to compare
    // it before and after a move.
    static QPoint &savedPos(VekFinder &w) { return w.savedPos; }
    static QPoint savedPos(const VekFinder &w) { return w.savedPos; }
    static QSize &savedSize(VekFinder &w) { return w.savedSize; }
    static QSize savedSize(const VekFinder &w) { return w.savedSize; }
    static ItemTeacher &teacher(VekFinder &w) { return *w.teacher; }
    static ShortcutControl &shortcut(VekFinder &w) { return w.requests->shortcut(); }
    static const std::vector<FindEntry> &finds(const VekFinder &w) { return w.findsView->finds(); }
    static int pickedFind(const VekFinder &w) { return w.findsView->currentRow(); }

    // Operations.
    static void setCompactMode(VekFinder &w, bool compact) { w.setCompactMode(compact, w.debugMode); }
    static void applyOnTop(VekFinder &w, int state) { w.applyOnTop(state); }
    static void sizeColorGrid(VekFinder &w) { w.sizeColorGrid(); }
    // A screen image as Take Screen leaves it: the grid sized to it, the preview showing it.
    static void setScreen(VekFinder &w, const QImage &image)
    {
        // The pixmap goes in first: the two calls below take no image and work from what the
        // window holds.
        w.screenPixmap = QPixmap::fromImage(image);
        w.sizeColorGrid();
        w.showScreenImage();
    }
    static void setBackground(VekFinder &w, const QImage &image, bool valid)
    {
        // Image and flag are set independently, so a test can pair a real image with valid =
        // false.
        w.background = image;
        w.backgroundValid = valid;
    }
    // Picks the method's tab without the tab's own reaction (which loads background.png).
    static void setMethod(VekFinder &w, int index)
    {
        // Holds back only methodtab's own signals, until the function returns; the index still
        // changes.
        const QSignalBlocker quiet(w.ui->methodtab);
        w.ui->methodtab->setCurrentIndex(index);
    }
    // Goes through the button, so a disabled one does nothing.
    static void find(VekFinder &w) { w.ui->findButton->click(); }
};
