// SPDX-License-Identifier: GPL-3.0-or-later
// The full window opens wholly on the monitor that holds the compact window,
// frame and all, on a desktop of two monitors of different sizes under a real
// window manager: from each corner, with a size saved on a bigger monitor or
// made up, with the on-top choice saved; the compact window keeps its place.
#include "shownwindow.h"
#include "windowaccess.h"
#include "workingfolder.h"
#include "xmonitors.h"
#include "xwindow.h"

#include <QScreen>
#include <QtTest>

#include <optional>

using A = VekFinderTestAccess;

namespace {

// Two monitors side by side over a root window of 2240 x 1024; below the
// smaller one lies a strip of no screen.
const QRect large(0, 0, 1280, 1024);
const QRect small(1280, 0, 960, 720);

constexpr int room = -1;  // a size as large as the monitor leaves room for
constexpr int least = 0;  // the full window's minimum

}  // namespace

class TestWholeOnScreen : public QObject
{
    Q_OBJECT

public:
    bool split = false;

private:
    std::optional<WorkingFolder> folder;

    // Where the full window's frame belongs on monitor: against the edges in
    // flush, elsewhere where the compact frame was; the client size of size.
    static QRect expectedFrame(const QWidget &w, QRect monitor, QPoint compactPos, Qt::Edges flush, QSize size)
    {
        const QRect frame = xwindow::frameRect(w);
        const QSize margins = frame.size() - xwindow::clientSize(w);
        const auto length = [](int wanted, int roomLeft, int minimum) {
            return wanted == room ? roomLeft : wanted == least ? minimum : wanted;
        };
        const QSize client(length(size.width(), monitor.width() - margins.width(), w.minimumWidth()),
                           length(size.height(), monitor.height() - margins.height(), w.minimumHeight()));
        const QSize outer = client + margins;
        QPoint pos = compactPos;
        if (flush & Qt::LeftEdge)
            pos.setX(monitor.left());
        else if (flush & Qt::RightEdge)
            pos.setX(monitor.left() + monitor.width() - outer.width());
        if (flush & Qt::TopEdge)
            pos.setY(monitor.top());
        else if (flush & Qt::BottomEdge)
            pos.setY(monitor.top() + monitor.height() - outer.height());
        return QRect(pos, outer);
    }

    static bool frameSettles(const QWidget &w, const std::function<QRect()> &expected, const char *when)
    {
        if (QTest::qWaitFor([&] { return xwindow::frameRect(w) == expected(); }, shownwindow::timeoutMillis))
            return true;
        const QRect seen = xwindow::frameRect(w), want = expected();
        qWarning("%s: frame at %d,%d %dx%d, expected %d,%d %dx%d", when, seen.x(), seen.y(), seen.width(),
                 seen.height(), want.x(), want.y(), want.width(), want.height());
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(split, "the X server did not take the two monitors");
        QList<QRect> areas;
        for (const QScreen *screen : QGuiApplication::screens())
            areas.append(screen->availableGeometry());
        QCOMPARE(areas.size(), 2);
        QVERIFY(areas.contains(large) && areas.contains(small));
    }
    void init() { QVERIFY(folder.emplace().isValid()); }
    void cleanup() { folder.reset(); }

    void fullWindowWholeOnTheCompactOnesMonitor_data()
    {
        QTest::addColumn<QByteArray>("saved");  // the size and on-top lines of config.cfg
        QTest::addColumn<QPoint>("compactPos");
        QTest::addColumn<QRect>("monitor");
        QTest::addColumn<int>("flush");  // Qt::Edges
        QTest::addColumn<QSize>("size");

        const QByteArray fits = "width=1040\nheight=480\n";
        const QSize saved(1040, 480);
        const int none = 0;
        QTest::newRow("room enough") << fits << QPoint(100, 150) << large << none << saved;
        QTest::newRow("top-left corner") << fits << QPoint(0, 0) << large << none << saved;
        QTest::newRow("top-right corner") << fits << QPoint(1160, 0) << large << int(Qt::RightEdge) << saved;
        QTest::newRow("bottom-left corner") << fits << QPoint(0, 924) << large << int(Qt::BottomEdge) << saved;
        QTest::newRow("bottom-right corner")
            << fits << QPoint(1160, 924) << large << int(Qt::RightEdge | Qt::BottomEdge) << saved;
        QTest::newRow("smaller monitor, top-left corner")
            << fits << QPoint(1280, 0) << small << int(Qt::LeftEdge) << QSize(room, 480);
        QTest::newRow("smaller monitor, bottom-right corner, on top")
            << fits + "ontop=true\n"
            << QPoint(2120, 620) << small << int(Qt::LeftEdge | Qt::BottomEdge) << QSize(room, 480);
        const QByteArray bigger = "width=3800\nheight=2100\n";
        QTest::newRow("size saved on a bigger monitor")
            << bigger << QPoint(20, 100) << large << int(Qt::LeftEdge | Qt::TopEdge) << QSize(room, room);
        QTest::newRow("size saved on a bigger monitor, on the smaller one, on top")
            << bigger + "ontop=true\n"
            << QPoint(1400, 100) << small << int(Qt::LeftEdge | Qt::TopEdge) << QSize(room, room);
        QTest::newRow("corrupt size, on top")
            << QByteArray("width=100000\nheight=100000\nontop=true\n") << QPoint(1300, 50) << small
            << int(Qt::LeftEdge | Qt::TopEdge) << QSize(room, room);
        QTest::newRow("unreadable size, bottom-right corner")
            << QByteArray("width=abc\nheight=-5\n") << QPoint(1160, 924) << large << int(Qt::RightEdge | Qt::BottomEdge)
            << QSize(least, least);
    }

    void fullWindowWholeOnTheCompactOnesMonitor()
    {
        QFETCH(QByteArray, saved);
        QFETCH(QPoint, compactPos);
        QFETCH(QRect, monitor);
        QFETCH(int, flush);
        QFETCH(QSize, size);
        const bool onTop = saved.contains("ontop=true");
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=" + QByteArray::number(compactPos.x())
                            + "\npos_y=" + QByteArray::number(compactPos.y()) + "\n" + saved));
        auto w = newWindow();
        VERIFY_SHOWN(shownwindow::showAndPlace(*w));
        QTRY_COMPARE(xwindow::framePos(*w), compactPos);
        // What a size no monitor shows costs: no more than the larger monitor.
        QVERIFY(A::savedSize(*w).width() <= large.width() && A::savedSize(*w).height() <= large.height());

        A::ui(*w)->takeButton->click();
        QVERIFY(!A::compactMode(*w));
        VERIFY_SHOWN(shownwindow::waitPlaced(*w));
        const auto expected = [&] { return expectedFrame(*w, monitor, compactPos, Qt::Edges(flush), size); };
        QVERIFY(frameSettles(*w, expected, "full"));
        QTRY_COMPARE(xwindow::staysOnTop(*w), onTop);
        QCOMPARE(A::savedPos(*w), compactPos);

        if (onTop) {  // a new native window, without the on-top hint
            A::ui(*w)->ontopcheckbox->setChecked(false);
            VERIFY_SHOWN(shownwindow::waitPlaced(*w));
            QVERIFY(frameSettles(*w, expected, "no longer on top"));
            QTRY_VERIFY(!xwindow::staysOnTop(*w));
        }

        A::ui(*w)->resizeButton->click();  // the compact window where the player left it
        VERIFY_SHOWN(shownwindow::waitPlaced(*w));
        QTRY_COMPARE(xwindow::framePos(*w), compactPos);
        QCOMPARE(A::savedPos(*w), compactPos);
    }
};

int main(int argc, char **argv)
{
    const bool split = rootSize() == QSize(2240, 1024) && setMonitors({{"vek-large", large}, {"vek-small", small}});
    QApplication app(argc, argv);
    TestWholeOnScreen test;
    test.split = split;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wholeonscreen.moc"
