// SPDX-License-Identifier: GPL-3.0-or-later
#include "vekfinder.h"
#include "ui_vekfinder.h"
#include "textfit.h"
#include "texts.h"

#include <QApplication>
#include <QWindow>

#include <initializer_list>

void VekFinder::applyOnTop(int state)
{
    setOnTopFlags(state);
    show();  // setting flags hides a top-level window
}

void VekFinder::setOnTopFlags(int state)
{
    if (state > 0) {
        if (!onTopActive) {
            setWindowFlags(onTopFlags);
            onTopActive = true;
        }
    } else if (state == 0) {
        if (onTopActive) {
            setWindowFlags(normalFlags);
            onTopActive = false;
        }
    }
}

// The window is shown last, with the mode's size and place already set: a
// window mapped at its old size and then resized can be left by the window
// manager's late reports at the old size in Qt's view, with every control
// then drawn and hit where X does not have it.
void VekFinder::setCompactMode(bool compact, bool debug)
{
    using Widgets = std::initializer_list<QWidget *>;
    if (compact) {
        // A tooltip is a window of its own: one left over the preview would be
        // in the picture. Hidden now, not when its fade-out timer runs.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel"))
                w->hide();
        // The marks go before anything else, so no grab that follows can see them.
        overlayControl->setCompact(true);
        teacher->cancel();  // its points are on the picture the next shot replaces
        setOnTopFlags(0);
        compactMode = true;
        for (QWidget *w :
             Widgets{ui->findButton,      ui->resizeButton, ui->notelabel, ui->debugloadButton, ui->debugsaveButton,
                     ui->fixlabel,        ui->fixlabel2,    ui->timelabel, ui->countlabel,      ui->ontopcheckbox,
                     ui->overlaycheckbox, ui->screenlabel,  ui->methodtab, ui->listcheckbox,    ui->findlist,
                     ui->teachButton,     ui->removeButton, ui->keyButton, ui->learnButton,     ui->teachcancelButton})
            w->hide();
        // Where the desktop's font is larger than the form's, the window grows
        // only as much as "Take Screen" needs.
        setMinimumSize(compactMinimumSize);
        const QSize fitted = placement->fitCompact(*ui);
        setMinimumSize(compactMinimumSize.expandedTo(fitted - (compactSize - compactMinimumSize)));
        resize(fitted);
        placement->place(savedPos);
        show();
        placement->watch();
        return;
    }

    setOnTopFlags(onTopSetting ? 2 : 0);
    compactMode = false;
    overlayControl->setCompact(false);
    for (QWidget *w :
         Widgets{ui->findButton, ui->resizeButton, ui->fixlabel, ui->countlabel, ui->ontopcheckbox, ui->overlaycheckbox,
                 ui->screenlabel, ui->methodtab, ui->listcheckbox, ui->teachButton, ui->removeButton, ui->keyButton})
        w->show();
    findsView->setListWanted(findsView->listWanted(), true);
    if (debug) {
        ui->pixel_label->hide();
        for (QWidget *w : Widgets{ui->debugloadButton, ui->debugsaveButton, ui->fixlabel2, ui->timelabel})
            w->show();
    } else {
        ui->notelabel->show();
        for (QWidget *w : Widgets{ui->debugloadButton, ui->debugsaveButton, ui->fixlabel2, ui->timelabel})
            w->hide();
    }
    // Wholly on the compact window's screen; savedPos stays the compact window's.
    const QSize compactNow = size();
    const QSize minimum = fitFullWindow(*this, *ui);
    const ScreenFit fit = placement->fitWhole(savedPos, savedSize, minimum);
    resize(fit.size);  // before the minimum, which would resize to itself first
    setMinimumSize(minimum);
    placement->sizeAsked(compactNow, fit.size);  // after the resize's own report
    placement->place(fit.framePos);
    show();
    placement->watch();
}

// The preview scales its picture when it paints, at whatever size the layout
// has given it by then: a picture handed over while the window is compact, or
// while its native window is being made anew for the on-top flag, shows whole.
void VekFinder::showScreenImage()
{
    teacher->cancel();  // the points picked were on the picture this one replaces
    findsView->showPicture(screenPixmap.toImage());
}

void VekFinder::on_resizeButton_clicked()
{
    setCompactMode(true, debugMode);
}

void VekFinder::on_ontopcheckbox_stateChanged(int is_checked)
{
    applyOnTop(is_checked);
    placement->place(placement->fitWhole(savedPos, size(), minimumSize()).framePos);
    placement->watch();
    onTopSetting = is_checked != 0;
}

void VekFinder::on_listcheckbox_toggled(bool checked)
{
    findsView->setListWanted(checked, !compactMode);
}

void VekFinder::on_keyButton_clicked()
{
    requests->shortcut().openDialog();
}

void VekFinder::on_overlaycheckbox_toggled(bool checked)
{
    overlayControl->toggled(checked);
}

void VekFinder::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (compactMode || !placement->isPlayersSize(size(), minimumSize()))
        return;
    savedSize = size();
}
