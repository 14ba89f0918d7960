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

    // After a switch to the full window asked for at 900x560 with the minimum
    // 900x201, from the compact window at 100x60: which reports the window
    // keeps as the player's size. Growing to just the minimum is no choice
    // of the player's until another size has been reported.
    void playersSizes_data()
    {
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QList<QSize>>("reports");
        QTest::addColumn<QList<bool>>("players");
        const QSize min(900, 201);
        QTest::newRow("granted") << min << QList<QSize>{{900, 560}} << QList<bool>{true};
        QTest::newRow("grown to the minimum first")
            << min << QList<QSize>{{900, 201}, {900, 560}} << QList<bool>{false, true};
        QTest::newRow("grown to the minimum, the grant never seen")
            << min << QList<QSize>{{900, 201}} << QList<bool>{false};
        QTest::newRow("a late report of the compact window")
            << min << QList<QSize>{{100, 60}, {900, 560}} << QList<bool>{false, true};
        QTest::newRow("clamped by the window manager") << min << QList<QSize>{{900, 500}} << QList<bool>{true};
        QTest::newRow("then dragged by the player to the minimum")
            << min << QList<QSize>{{900, 560}, {900, 201}} << QList<bool>{true, true};
        QTest::newRow("the minimum asked, on a small screen")
            << QSize(900, 560) << QList<QSize>{{900, 560}} << QList<bool>{true};
    }

    void playersSizes()
    {
        QFETCH(QSize, minimum);
        QFETCH(QList<QSize>, reports);
        QFETCH(QList<bool>, players);
        Window w;
        w.placement->sizeAsked(QSize(100, 60), QSize(900, 560));
        for (qsizetype i = 0; i < reports.size(); ++i)
            QVERIFY2(w.placement->isPlayersSize(reports[i], minimum) == players[i], qPrintable(QString::number(i)));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
