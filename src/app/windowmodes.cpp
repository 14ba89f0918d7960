#include "vekfinder.h"
#include "ui_vekfinder.h"

#include <QWindow>

#include <initializer_list>

void VekFinder::applyOnTop(int state)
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
    show();  // setting flags hides a top-level window
}

void VekFinder::setCompactMode(bool compact, bool debug)
{
    using Widgets = std::initializer_list<QWidget *>;
    if (compact) {
        applyOnTop(0);
        compactMode = true;
        for (QWidget *w : Widgets{ui->findButton, ui->resizeButton, ui->notelabel, ui->debugloadButton,
                                  ui->debugsaveButton, ui->fixlabel, ui->fixlabel2, ui->timelabel,
                                  ui->countlabel, ui->ontopcheckbox, ui->screenlabel, ui->methodtab})
            w->hide();
        resize(compactSize);
        moveToSavedPos();
        return;
    }

    applyOnTop(onTopSetting ? 2 : 0);
    compactMode = false;
    for (QWidget *w : Widgets{ui->findButton, ui->resizeButton, ui->fixlabel, ui->countlabel,
                              ui->ontopcheckbox, ui->screenlabel, ui->methodtab})
        w->show();
    if (debug) {
        ui->pixel_label->hide();
        for (QWidget *w : Widgets{ui->debugloadButton, ui->debugsaveButton, ui->fixlabel2, ui->timelabel})
            w->show();
    } else {
        ui->notelabel->show();
        for (QWidget *w : Widgets{ui->debugloadButton, ui->debugsaveButton, ui->fixlabel2, ui->timelabel})
            w->hide();
    }
    resize(savedSize);
    moveToSavedPos();
}

void VekFinder::moveToSavedPos()
{
    move(savedPos);
    // A native window that a flag change recreated before the window manager
    // framed it takes the position as its client's; placing the frame through
    // the QWindow keeps the frame's corner at savedPos in every case.
    if (QWindow *handle = windowHandle())
        handle->setFramePosition(savedPos);
}

void VekFinder::showPreview(const QPixmap &pixmap)
{
    if (pixmap.isNull()) {  // no screen image yet: an empty preview
        ui->screenlabel->setPixmap(QPixmap());
        return;
    }
    ui->screenlabel->setPixmap(
        pixmap.scaled(ui->screenlabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void VekFinder::on_resizeButton_clicked()
{
    setCompactMode(true, debugMode);
}

void VekFinder::on_ontopcheckbox_stateChanged(int is_checked)
{
    applyOnTop(is_checked);
    moveToSavedPos();
    onTopSetting = is_checked != 0;
}

void VekFinder::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (compactMode)
        return;
    showPreview(screenPixmap);
    savedSize = size();
}
