// SPDX-License-Identifier: GPL-3.0-or-later
// Where the full window opens from the compact one, on desktops of one and of
// two screens, from every corner and from positions and sizes config.cfg can
// hold when it was written elsewhere or edited by hand.
#include "screenfit.h"

#include <QtTest>

#include <limits>

namespace {

// The two extremes guard against overflow: adding the frame's margins to the largest int, or a
// window's width to the largest position, would not fit an int.
constexpr int maxInt = std::numeric_limits<int>::max();
constexpr int minInt = std::numeric_limits<int>::min();

// openbox's frame: a border of 1 and a title bar of 20 over a handle of 5.
const QMargins frame(1, 20, 1, 5);
// The compact window (100 x 60) in that frame, and the full one's minimum.
const QSize compactFrame(102, 85);
// Without the frame, like the sizes wanted and returned; framed it takes 702 x 225.
const QSize minimum(700, 200);

const QList<QRect> desktop{QRect(0, 0, 1600, 1000)};
// A larger monitor beside a smaller one that is less high: below the smaller
// one lies a strip of no screen.
const QList<QRect> twoMonitors{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};

}  // namespace

// Both functions under test work on plain rectangles and sizes passed in, so the desktops here are
// made up and no window is opened.
class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    // Positions are those of the frame's top-left corner, while sizes leave the frame out. A frame
    // position is therefore limited by the size plus 2 across and 25 down.
    void fullWindowStandsWholeOnTheScreen_data()
    {
        QTest::addColumn<QList<QRect>>("areas");
        QTest::addColumn<QPoint>("compactPos");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QPoint>("framePos");
        QTest::addColumn<QSize>("size");

        const QSize full(900, 560);  // 902 x 585 with the frame
        QTest::newRow("room enough") << desktop << QPoint(200, 150) << full << QPoint(200, 150) << full;
        QTest::newRow("top-left corner") << desktop << QPoint(0, 0) << full << QPoint(0, 0) << full;
        // The compact frame touches the right edge, 1498 + 102 = 1600. The full one must move left
        // to touch it too: 1600 - 902 = 698.
        QTest::newRow("top-right corner") << desktop << QPoint(1498, 0) << full << QPoint(698, 0) << full;
        QTest::newRow("bottom-left corner") << desktop << QPoint(0, 915) << full << QPoint(0, 415) << full;
        // Both directions move at once, to 1600 - 902 = 698 and 1000 - 585 = 415.
        QTest::newRow("bottom-right corner") << desktop << QPoint(1450, 900) << full << QPoint(698, 415) << full;
        QTest::newRow("right edge, room below") << desktop << QPoint(1000, 300) << full << QPoint(698, 300) << full;
        QTest::newRow("partly off the top-left") << desktop << QPoint(-60, -30) << full << QPoint(0, 0) << full;
        // With the frame this is 1600 x 1000, which leaves the origin as the one place where it
        // fits.
        QTest::newRow("exactly as large as the screen")
            << desktop << QPoint(500, 500) << QSize(1598, 975) << QPoint(0, 0) << QSize(1598, 975);
        // Cut down to the screen less the frame: 1920 - 2 = 1918 and 1080 - 25 = 1055.
        QTest::newRow("size saved on a bigger monitor") << QList<QRect>{QRect(0, 0, 1920, 1080)} << QPoint(20, 100)
                                                        << QSize(3800, 2100) << QPoint(0, 0) << QSize(1918, 1055);
        QTest::newRow("no size saved") << desktop << QPoint(20, 100) << QSize(0, 0) << QPoint(20, 100) << minimum;
        // Each side is raised to the minimum by itself: -300 becomes 700, while 400 is above 200
        // and stays.
        QTest::newRow("negative size") << desktop << QPoint(20, 100) << QSize(-300, 400) << QPoint(20, 100)
                                       << QSize(700, 400);
        QTest::newRow("largest size") << desktop << QPoint(20, 100) << QSize(maxInt, maxInt) << QPoint(0, 0)
                                      << QSize(1598, 975);
        QTest::newRow("largest position") << desktop << QPoint(maxInt, maxInt) << full << QPoint(698, 415) << full;
        QTest::newRow("most negative position") << desktop << QPoint(minInt, minInt) << full << QPoint(0, 0) << full;
        // Below its minimum the controls would overlap: the window keeps it and
        // shows its top-left part.
        QTest::newRow("screen smaller than the minimum") << QList<QRect>{QRect(0, 0, 640, 480)} << QPoint(300, 300)
                                                         << QSize(660, 300) << QPoint(0, 155) << QSize(700, 300);

        QTest::newRow("larger monitor, bottom-right corner")
            << twoMonitors << QPoint(1818, 995) << full << QPoint(1018, 495) << full;
        // The smaller monitor ends at 1920 + 1280 = 3200, so the frame goes to 3200 - 902 = 2298
        // and 1024 - 585 = 439.
        QTest::newRow("smaller monitor, bottom-right corner")
            << twoMonitors << QPoint(3098, 939) << full << QPoint(2298, 439) << full;
        QTest::newRow("smaller monitor, top-left corner")
            << twoMonitors << QPoint(1920, 0) << full << QPoint(1920, 0) << full;
        // The monitor the compact window stands on sets the limit, not the larger one beside it:
        // 1280 - 2 = 1278 and 1024 - 25 = 999.
        QTest::newRow("larger size on the smaller monitor")
            << twoMonitors << QPoint(2000, 100) << QSize(1900, 1060) << QPoint(1920, 0) << QSize(1278, 999);
        // Of the compact frame's 102 pixels, 40 lie left of 1920 and 62 right of it, so the
        // smaller monitor wins and the frame starts at its left edge.
        QTest::newRow("across both, mostly on the smaller")
            << twoMonitors << QPoint(1880, 500) << full << QPoint(1920, 439) << full;
        // Twenty pixels further left the shares are 60 and 42, and the larger monitor wins.
        QTest::newRow("across both, mostly on the larger")
            << twoMonitors << QPoint(1860, 500) << full << QPoint(1018, 495) << full;
        // This position overlaps no screen. It lies 16 pixels below the smaller monitor but 580 to
        // the right of the larger one, and the nearer is taken.
        QTest::newRow("in the strip below the smaller monitor")
            << twoMonitors << QPoint(2500, 1040) << full << QPoint(2298, 439) << full;
        // Coordinates may be negative on a real desktop, so zero is no lower bound: the frame ends
        // at the left monitor's right edge, -902 + 902 = 0.
        QTest::newRow("monitor left of the origin")
            << QList<QRect>{QRect(-1280, 0, 1280, 1024), QRect(0, 0, 1920, 1080)} << QPoint(-102, 0) << full
            << QPoint(-902, 0) << full;
        // With no areas there is nothing to fit into: the position stays as given and just the
        // minimum applies, 300 becoming 700.
        QTest::newRow("no screen known") << QList<QRect>{} << QPoint(5000, 5000) << QSize(300, 900)
                                         << QPoint(5000, 5000) << QSize(700, 900);
    }

    void fullWindowStandsWholeOnTheScreen()
    {
        QFETCH(QList<QRect>, areas);
        QFETCH(QPoint, compactPos);
        QFETCH(QSize, wanted);
        QFETCH(QPoint, framePos);
        QFETCH(QSize, size);
        const ScreenFit fit = fitOnScreen(compactPos, compactFrame, wanted, minimum, frame, areas);
        QCOMPARE(fit.framePos, framePos);
        QCOMPARE(fit.size, size);
    }

    // This bound takes off no frame and knows no minimum, so the full 1600 x 1000 is allowed here
    // where fitOnScreen stops at 1598 x 975.
    void sizeNoScreenHolds_data()
    {
        QTest::addColumn<QList<QRect>>("areas");
        QTest::addColumn<QSize>("saved");
        QTest::addColumn<QSize>("bounded");
        QTest::newRow("fits") << desktop << QSize(900, 560) << QSize(900, 560);
        QTest::newRow("too wide") << desktop << QSize(3800, 560) << QSize(1600, 560);
        QTest::newRow("largest") << desktop << QSize(maxInt, maxInt) << QSize(1600, 1000);
        // The bound works from above only; fitOnScreen raises such a size, as its "negative size"
        // row shows.
        QTest::newRow("negative stays for the minimum to mend") << desktop << QSize(-300, 0) << QSize(-300, 0);
        // The width comes from the first monitor and the height from the second, so the result
        // need not fit on either one.
        QTest::newRow("each way the largest monitor's")
            << QList<QRect>{QRect(0, 0, 2560, 600), QRect(2560, 0, 800, 1440)} << QSize(3800, 2100)
            << QSize(2560, 1440);
        QTest::newRow("no screen known") << QList<QRect>{} << QSize(3800, 2100) << QSize(3800, 2100);
    }

    void sizeNoScreenHolds()
    {
        QFETCH(QList<QRect>, areas);
        QFETCH(QSize, saved);
        QFETCH(QSize, bounded);
        QCOMPARE(boundedToAreas(saved, areas), bounded);
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
