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
    placementPending = true;
    move(savedPos);
    if (QWindow *handle = windowHandle())
        handle->installEventFilter(this);
}

// On X11 a window placed while its native window is new, or while no event has
// been handled since a flag change or a resize, can end up with its client
// area rather than its frame at savedPos: Qt used frame margins it did not
// know yet. Once the window is on screen and its frame is known, that one
// misplacement (client exactly at savedPos, frame off by the margins) is put
// right. A move by the user never lands there, so it is never undone.
bool VekFinder::eventFilter(QObject *watched, QEvent *event)
{
    QWindow *handle = windowHandle();
    if (placementPending && watched == handle
        && (event->type() == QEvent::Expose || event->type() == QEvent::Move) && handle->isExposed()
        && !handle->frameMargins().isNull()) {
        if (handle->framePosition() == savedPos) {
            placementPending = false;
        } else if (handle->position() == savedPos) {
            placementPending = false;
            // After this event has reached the widget, so that it knows where it stands.
            QMetaObject::invokeMethod(this, [this] { move(savedPos); }, Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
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
