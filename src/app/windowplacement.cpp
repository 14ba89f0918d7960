// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowplacement.h"
#include "textfit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// Moves the window and checks from its native events where it ended up. place() records the
// target, the size and a serial number, watch() puts the event filter on the current native
// handle, and eventFilter() compares later reports with that record. A correction is queued, not
// made inside the event, and settle() can run it early. The fitting methods use the frame margins
// and compact size remembered here.
WindowPlacement::WindowPlacement(QWidget &window, QSize formCompactSize, int formTakeWidth)
    : QObject(&window),
      window(window),
      formCompactSize(formCompactSize),
      formTakeWidth(formTakeWidth),
      fitted(formCompactSize)
{
}

void WindowPlacement::place(QPoint pos)
{
    target = pos;
    pending = true;
    ++placements;
    // Taken at the time of the move, so that eventFilter can pass over reports that still carry
    // another size.
    placedSize = window.size();
    window.move(pos);
}

void WindowPlacement::watch()
{
    if (QWindow *handle = window.windowHandle())
        handle->installEventFilter(this);
}

void WindowPlacement::settle()
{
    // The correction is queued on the window itself: see eventFilter.
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
}

QPoint WindowPlacement::framePos() const
{
    return window.windowHandle() ? window.windowHandle()->framePosition() : window.pos();
}

ScreenFit WindowPlacement::fitWhole(QPoint compactPos, QSize wanted, QSize minimum) const
{
    const QWindow *handle = window.windowHandle();
    const QMargins frame = handle && !handle->frameMargins().isNull() ? handle->frameMargins() : knownFrame;
    // compactPos is a frame position, so the compact size goes in with the frame's margins added.
    return fitOnScreen(compactPos, fitted.grownBy(frame), wanted, minimum, frame, availableAreas());
}

QList<QRect> WindowPlacement::availableAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

void WindowPlacement::sizeAsked(QSize from, QSize to)
{
    grownFrom = from;
    askedSize = to;
}

bool WindowPlacement::isPlayersSize(QSize size, QSize minimum)
{
    if (size.width() < minimum.width() || size.height() < minimum.height())
        return false;
    if (grownFrom.isValid()) {
        // From 300x200 with minimum 800x150 and 1000x700 asked for, a report of 800x200 is
        // refused; had 800x200 been asked for, it would count.
        if (size == grownFrom.expandedTo(minimum) && size != askedSize)
            return false;
        // Reached only by an accepted report, so the interim size is refused however often it
        // repeats before that.
        grownFrom = QSize();
    }
    return true;
}

QSize WindowPlacement::fitCompact(Ui::VekFinder &ui)
{
    fitted = fitCompactWindow(ui, formCompactSize, formTakeWidth);
    return fitted;
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    QWindow *handle = window.windowHandle();
    const QEvent::Type type = event->type();
    if (watched == handle && (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize)
        && !handle->frameMargins().isNull())
        knownFrame = handle->frameMargins();
    if (pending && watched == handle && (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize)
        && handle->isExposed() && handle->size() == placedSize && !handle->frameMargins().isNull()) {
        // A frame at neither place leaves pending set, and the next event is checked again.
        if (handle->framePosition() == target) {
            pending = false;
        } else if (handle->position() == target) {
            pending = false;
            // Once this event has been handled, and only if no placement came
            // since. The client's place is given outright: the widget's own idea
            // of its frame may still be stale.
            const QMargins frame = handle->frameMargins();
            const int placement = placements;
            const QPoint pos = target;
            QMetaObject::invokeMethod(
                &window,
                [this, frame, placement, pos] {
                    // A place() since the queueing has raised placements, so this call does
                    // nothing. Otherwise pos (100, 100) with margins 4 left and 30 top puts the
                    // client at (104, 130).
                    if (placement == placements)
                        window.setGeometry(QRect(pos + QPoint(frame.left(), frame.top()), window.size()));
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
