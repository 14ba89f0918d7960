// SPDX-License-Identifier: GPL-3.0-or-later
// The window's frame lands where it is placed, under a real window manager
// that adds a frame Qt learns of only after the window is mapped.
#include "windowplacement.h"
#include "xwindow.h"

#include <QWidget>
#include <QtTest>

#include <memory>

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private:
    static constexpr Qt::WindowFlags frameFlags =
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

    struct Window {
        std::unique_ptr<QWidget> widget = std::make_unique<QWidget>(nullptr, frameFlags);
        WindowPlacement *placement = new WindowPlacement(*widget, QSize(100, 60), 80);
        Window() { widget->resize(240, 120); }
    };

    static bool frameSettlesAt(const QWidget &w, QPoint pos)
    {
        if (QTest::qWaitFor([&] { return xwindow::framePos(w) == pos && w.pos() == pos; }, 5000))
            return true;
        qWarning("frame at %d,%d (widget at %d,%d), expected %d,%d", xwindow::framePos(w).x(), xwindow::framePos(w).y(),
                 w.pos().x(), w.pos().y(), pos.x(), pos.y());
        return false;
    }

private slots:
    // Each way the native window can be new or its frame unknown when the
    // window is placed; the last of two quick placements wins.
    void frameLandsWherePlaced_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("placed before the first show") << "first";
        QTest::newRow("placed after a flag change") << "flags";
        QTest::newRow("placed twice before any event") << "twice";
    }

    void frameLandsWherePlaced()
    {
        QFETCH(QString, way);
        const QPoint pos(230, 170);
        Window w;
        if (way == "flags") {
            w.placement->place(QPoint(40, 60));
            w.widget->show();
            w.placement->watch();
            QVERIFY(frameSettlesAt(*w.widget, QPoint(40, 60)));
            w.widget->setWindowFlags(Qt::WindowStaysOnTopHint);  // a new native window, hidden
            w.widget->show();
            w.placement->place(pos);
        } else {
            if (way == "twice")
                w.placement->place(QPoint(500, 400));
            w.placement->place(pos);
            w.widget->show();
        }
        w.placement->watch();
        QVERIFY(frameSettlesAt(*w.widget, pos));
        QCOMPARE(w.placement->framePos(), pos);
    }

    // Once the frame stood where it belongs, a move by the user stays, even
    // one that brings the client area to the placed point.
    void userMoveIsNotUndone()
    {
        const QPoint pos(200, 150);
        Window w;
        w.placement->place(pos);
        w.widget->show();
        w.placement->watch();
        QVERIFY(frameSettlesAt(*w.widget, pos));
        QTRY_VERIFY(!w.widget->windowHandle()->frameMargins().isNull());
        const QMargins frame = w.widget->windowHandle()->frameMargins();
        const QPoint moved = pos - QPoint(frame.left(), frame.top());
        xwindow::moveFrameTo(*w.widget, moved);
        QVERIFY(frameSettlesAt(*w.widget, moved));
        // A correction would come within a few events of the move.
        QTest::qWait(500);
        QCOMPARE(xwindow::framePos(*w.widget), moved);
        QCOMPARE(w.placement->framePos(), moved);
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
