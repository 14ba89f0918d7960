#include "vekfinder.h"
#include "ui_vekfinder.h"
#include "textfit.h"
#include "texts.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>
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
        hideOverlay();      // before anything else, so no grab that follows can see it
        teacher->cancel();  // its points are on the picture the next shot replaces
        setOnTopFlags(0);
        compactMode = true;
        for (QWidget *w :
             Widgets{ui->findButton, ui->resizeButton, ui->notelabel, ui->debugloadButton, ui->debugsaveButton,
                     ui->fixlabel, ui->fixlabel2, ui->timelabel, ui->countlabel, ui->ontopcheckbox, ui->overlaycheckbox,
                     ui->screenlabel, ui->methodtab, ui->listcheckbox, ui->findlist, ui->teachButton, ui->removeButton,
                     ui->learnButton, ui->teachcancelButton})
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
    for (QWidget *w :
         Widgets{ui->findButton, ui->resizeButton, ui->fixlabel, ui->countlabel, ui->ontopcheckbox, ui->overlaycheckbox,
                 ui->screenlabel, ui->methodtab, ui->listcheckbox, ui->teachButton, ui->removeButton})
        w->show();
    ui->findlist->setVisible(listSetting);
    if (debug) {
        ui->pixel_label->hide();
        for (QWidget *w : Widgets{ui->debugloadButton, ui->debugsaveButton, ui->fixlabel2, ui->timelabel})
            w->show();
    } else {
        ui->notelabel->show();
        for (QWidget *w : Widgets{ui->debugloadButton, ui->debugsaveButton, ui->fixlabel2, ui->timelabel})
            w->hide();
    }
    const QSize minimum = fitFullWindow(*this, *ui);
    resize(savedSize.expandedTo(minimum));  // before the minimum, which would resize to itself first
    setMinimumSize(minimum);
    placement->place(savedPos);
    show();
    placement->watch();
}

// The preview scales its picture when it paints, at whatever size the layout
// has given it by then: a picture handed over while the window is compact, or
// while its native window is being made anew for the on-top flag, shows whole.
void VekFinder::showScreenImage()
{
    teacher->cancel();  // the points picked were on the picture this one replaces
    previewShowsFinds = false;
    ui->screenlabel->setPicture(screenPixmap.toImage());
}

// The marked picture of the run and its finds, in the preview and the list,
// where they stay until another picture replaces them.
void VekFinder::showFinds(const std::vector<Find> &finds)
{
    const std::vector<FindEntry> entries = findEntries(finds);
    findModel->setFinds(entries);
    ui->screenlabel->setPicture(workImage, entries);
    previewShowsFinds = true;
}

void VekFinder::selectFind(int row)
{
    const std::vector<FindEntry> &finds = findModel->finds();
    PreviewView *preview = ui->screenlabel;
    if (row < 0 || row >= int(finds.size())) {
        preview->selectFind(-1);
    } else if (previewShowsFinds) {
        preview->selectFind(row);
    } else {
        // A newer picture without marks: still show where the find was.
        preview->centreOn(QPointF(finds[size_t(row)].pos), std::max(preview->scale(), PreviewView::findScale));
    }
    if (overlay && overlay->isVisible())
        showOverlay();
}

void VekFinder::stepFind(int delta)
{
    const int rows = findModel->rowCount();
    if (rows == 0)
        return;
    const int current = ui->findlist->currentIndex().row();
    int row = current < 0 ? (delta > 0 ? 0 : rows - 1) : current + delta;
    row = std::clamp(row, 0, rows - 1);
    ui->findlist->setCurrentIndex(findModel->index(row, 0));
}

void VekFinder::on_resizeButton_clicked()
{
    setCompactMode(true, debugMode);
}

void VekFinder::on_ontopcheckbox_stateChanged(int is_checked)
{
    applyOnTop(is_checked);
    placement->place(savedPos);
    placement->watch();
    onTopSetting = is_checked != 0;
}

void VekFinder::on_listcheckbox_toggled(bool checked)
{
    listSetting = checked;
    if (!compactMode)
        ui->findlist->setVisible(checked);
}

// Ticking the box shows nothing yet: the marks of an earlier find may no
// longer match the desktop. The next find shows its marks.
void VekFinder::on_overlaycheckbox_toggled(bool checked)
{
    overlaySetting = checked;
    if (checked) {
        prepareOverlay();
    } else {
        hideOverlay();
        overlay.reset();  // and its memory: on Wayland a buffer as large as each monitor
    }
}

// The overlay, made at its first need while the box is ticked; null where
// the marks cannot be shown.
DesktopOverlay *VekFinder::readyOverlay()
{
    if (!overlaySetting || !ui->overlaycheckbox->isEnabled())
        return nullptr;
    if (!overlay) {
        overlay = makeDesktopOverlay(overlayWay);
        if (!overlay)
            return nullptr;
        // Queued: the overlay says so from inside its own calls.
        connect(overlay.get(), &DesktopOverlay::failed, this, &VekFinder::overlayFailed, Qt::QueuedConnection);
    }
    return overlay.get();
}

// Gets the overlay ready for the find to come while the player looks at the
// screenshot.
void VekFinder::prepareOverlay()
{
    if (DesktopOverlay *ready = readyOverlay())
        ready->prepare();
}

void VekFinder::showOverlay()
{
    if (compactMode)
        return;
    DesktopOverlay *ready = readyOverlay();
    if (!ready)
        return;
    std::vector<FoundMark> marks;
    for (const FindEntry &f : findModel->finds())
        marks.push_back({f.pos.x(), f.pos.y(), f.color, f.style});
    ready->show(marks, screenPixmap, ui->findlist->currentIndex().row());
}

// The overlay stays for the next find: on Wayland it keeps its connection and
// the buffers the kernel has handed out.
void VekFinder::hideOverlay()
{
    if (overlay)
        overlay->hide();  // waits for the display server to take the marks away
}

// The marks cannot come back in this run: the box says why, and the stored
// choice stays for the next start.
void VekFinder::overlayFailed(const QString &why)
{
    if (!ui->overlaycheckbox->isEnabled())
        return;  // said once
    overlay.reset();
    {
        const QSignalBlocker quiet(ui->overlaycheckbox);
        ui->overlaycheckbox->setChecked(false);
    }
    ui->overlaycheckbox->setEnabled(false);
    ui->overlaycheckbox->setToolTip(Texts::overlayEndedTip);
    showMessage(why);
}

void VekFinder::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (compactMode)
        return;
    savedSize = size();
}
