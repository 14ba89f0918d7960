// SPDX-License-Identifier: GPL-3.0-or-later
#include "itemmap.h"

#include "finders/colorgrid.h"
#include "finders/footprintlearner.h"
#include "finders/pixelfinder.h"

#include <QtTest>

namespace {

// Teaches the learner an item from points on a synthetic picture, then searches pictures with what
// it learned and expects the finds to be exactly the item's places. makeItemMap gives both the
// picture and the true corners, learnFootprint turns points into samples, findsOf hands those to
// the finder, and describe turns both sides into strings to compare. A second picture from another
// seed shows that the result isn't tied to the taught pixels. The refusal rows stop at
// learnFootprint and check its failure code.
constexpr QSize taughtSize(480, 320);
constexpr QSize otherSize(640, 400);

// Searches with a table of this one footprint, so the footprint index in each find can be dropped.
// The grid has to be of the image's size, as findPixels returns nothing for another.
std::vector<QPoint> findsOf(const LearnedFootprint &learned, const QImage &image)
{
    const std::vector<Footprint> table{toFootprint(learned)};
    ColorGrid grid(image.width(), image.height());
    std::vector<QPoint> at;
    for (const PixelFind &f : findPixels(image, table, footprintMargin, grid))
        at.push_back({f.x, f.y});
    return at;
}

// The places as the finder reports them: by column, then row.
QString describe(std::vector<QPoint> points)
{
    // placesOf keeps the map's own order, so both sides are sorted before they are compared. Equal
    // points stay in, so a place found twice still shows as a difference.
    std::sort(points.begin(), points.end(),
              [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    QStringList parts;
    for (QPoint p : points)
        parts << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    return parts.join(QLatin1Char(' '));
}

// Turns item corners into the places the finder should report. A learned footprint has its origin
// at the first taught point, so a corner at (100,50) with anchor (3,5) is expected at (103,55),
// whatever the drift of the later points.
std::vector<QPoint> placesOf(const std::vector<QPoint> &corners, QPoint anchor)
{
    std::vector<QPoint> out;
    for (QPoint c : corners)
        out.push_back(c + anchor);
    return out;
}

// A point whose whole neighbourhood is ground.
QPoint groundPoint(const ItemMap &map)
{
    for (int y = 20; y < map.image.height() - 20; y += 5) {
        for (int x = 20; x < map.image.width() - 20; x += 5) {
            // A thing blocks the point when it is within 16 pixels of its corner plus 4 in both
            // directions. With a corner at (100,100), x = 120 is blocked for y from 88 to 120,
            // while x = 125 is free at any height.
            bool clear = true;
            for (const auto *things : {&map.items, &map.lookAlikes, &map.builtins})
                for (QPoint t : *things)
                    clear = clear && (qAbs(t.x() + 4 - x) > 16 || qAbs(t.y() + 4 - y) > 16);
            if (clear)
                return {x, y};
        }
    }
    // No clear point; refuses_data() tests for the negative x before it uses the result.
    return {-1, -1};
}

}  // namespace

// Test data columns hold their values in a QVariant, which needs these enums declared as meta
// types.
Q_DECLARE_METATYPE(LearnFailure)
Q_DECLARE_METATYPE(Look)

class TestFootprintLearner : public QObject
{
    Q_OBJECT

private slots:
    void learnsAnItem_data();
    void learnsAnItem();
    void refuses_data();
    void refuses();
};

// Taught from the only instances on one picture, off by up to 3 pixels after
// the first; checked on another picture with other instances, other drift,
// look-alikes and built-in items.
void TestFootprintLearner::learnsAnItem_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QPoint>("anchor");           // the first point's place on the item
    QTest::addColumn<QList<QPoint>>("off");       // how far each point is from it
    QTest::addColumn<bool>("lookAlikesInAvoid");  // else on the taught picture
    QTest::addColumn<Look>("look");
    QTest::addColumn<bool>("spoilt");  // one pixel of each instance on the other picture

    // The first offset is zero in each row, because the others are measured from the first point.
    const QPoint o(0, 0);
    const Look three = Look::ThreePixels;
    QTest::newRow("two points, centre") << 1u << QPoint(4, 4) << QList<QPoint>{o, QPoint(3, -2)} << false << three
                                        << false;
    QTest::newRow("two points, off centre")
        << 2u << QPoint(3, 5) << QList<QPoint>{o, QPoint(-3, 3)} << false << three << false;
    QTest::newRow("three points") << 3u << QPoint(4, 3) << QList<QPoint>{o, QPoint(1, 2), QPoint(-2, -3)} << false
                                  << three << false;
    QTest::newRow("three points, exact") << 4u << QPoint(5, 4) << QList<QPoint>{o, o, o} << false << three << false;
    // With lookAlikesInAvoid set, the taught picture has no look-alikes, so only the avoid list
    // can teach the difference.
    QTest::newRow("look-alikes only on the avoid picture")
        << 5u << QPoint(4, 4) << QList<QPoint>{o, QPoint(2, 2), QPoint(0, -3)} << true << three << false;
    QTest::newRow("two points, look-alikes to avoid")
        << 6u << QPoint(4, 5) << QList<QPoint>{o, QPoint(-1, 3)} << true << three << false;
    // Told apart by one sample alone, so a find may miss none.
    QTest::newRow("look-alike differs in one pixel")
        << 7u << QPoint(4, 4) << QList<QPoint>{o, QPoint(-2, 1), QPoint(3, 3)} << false << Look::OnePixel << false;
    // Opaque where the item lets the ground through: only a veto tells it.
    QTest::newRow("look-alike has one pixel more")
        << 8u << QPoint(4, 4) << QList<QPoint>{o, QPoint(1, -3), QPoint(-3, 0)} << false << Look::ExtraPixel << false;
    QTest::newRow("one pixel more, on the avoid picture")
        << 9u << QPoint(3, 4) << QList<QPoint>{o, QPoint(3, 1)} << true << Look::ExtraPixel << false;
    // A find may miss one sample, so every instance is still found.
    QTest::newRow("a pixel of every instance spoilt")
        << 10u << QPoint(4, 4) << QList<QPoint>{o, QPoint(-1, -1), QPoint(2, -3)} << false << three << true;
}

void TestFootprintLearner::learnsAnItem()
{
    QFETCH(quint32, seed);
    QFETCH(QPoint, anchor);
    QFETCH(QList<QPoint>, off);
    QFETCH(bool, lookAlikesInAvoid);
    QFETCH(Look, look);
    QFETCH(bool, spoilt);

    const int taughtCount = int(off.size());
    // As many items are drawn as points are taught; one more would be refused as Untaught.
    const ItemMap taught = makeItemMap(taughtSize, seed, taughtCount, lookAlikesInAvoid ? 0 : 3, 8, look);
    std::vector<QImage> avoid;
    // No item may be on this picture, or learning would end in ShownOnAvoided.
    if (lookAlikesInAvoid)
        avoid.push_back(makeItemMap(taughtSize, seed + 100, 0, 4, 8, look).image);
    std::vector<QPoint> points;
    // Point i lies on item i. In the first row the second point is the corner plus (4,4) plus
    // (3,-2), so it sits at (7,2) on its item while the first sits at (4,4).
    for (int i = 0; i < taughtCount; ++i)
        points.push_back(taught.items[size_t(i)] + anchor + off[i]);

    const LearnedFootprint learned = learnFootprint(taught.image, points, avoid);
    QVERIFY2(learned.ok(), qPrintable(learnFailureText(learned.failure)));
    int counted = 0;
    for (const FootprintSample &s : learned.samples) {
        // The finder leaves a border of footprintMargin untested; a sample farther from its place
        // than that could fall outside the picture.
        QVERIFY(qAbs(s.dx) <= footprintMargin && qAbs(s.dy) <= footprintMargin);
        // A veto only rules places out, so it doesn't count towards minHits. A minHits above this
        // count could never be reached.
        counted += s.veto ? 0 : 1;
    }
    QVERIFY(learned.minHits >= 1 && learned.minHits <= counted);

    // The finds must sit at the anchor on each item, so learning has to work out the drift of the
    // later points.
    QCOMPARE(describe(findsOf(learned, taught.image)), describe(placesOf(taught.items, anchor)));
    for (const QImage &image : avoid)
        QCOMPARE(describe(findsOf(learned, image)), QString());
    const ItemMap other = makeItemMap(otherSize, seed + 1000, 10, 4, 12, look, spoilt);
    QCOMPARE(describe(findsOf(learned, other.image)), describe(placesOf(other.items, anchor)));
}

void TestFootprintLearner::refuses_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QImage>("avoid");  // none when null
    QTest::addColumn<LearnFailure>("failure");

    const QPoint anchor(4, 4);
    const ItemMap map = makeItemMap(taughtSize, 7, 2, 2, 8);
    const QPoint a = map.items[0] + anchor, b = map.items[1] + anchor;
    const QPoint ground = groundPoint(map);
    // Without a clear spot the point would be (-1,-1), which is off the picture and no longer
    // tests plain ground.
    QVERIFY(ground.x() >= 0);
    const ItemMap three = makeItemMap(taughtSize, 8, 3, 0, 8);

    QTest::newRow("no point") << map.image << QList<QPoint>{} << QImage() << LearnFailure::NoPoints;
    QTest::newRow("item and built-in item")
        << map.image << QList<QPoint>{a, map.builtins[0]} << QImage() << LearnFailure::DifferentItems;
    QTest::newRow("first point on plain ground")
        << map.image << QList<QPoint>{ground, a} << QImage() << LearnFailure::NotDistinct;
    QTest::newRow("second point on plain ground")
        << map.image << QList<QPoint>{a, ground} << QImage() << LearnFailure::DifferentItems;
    // The border is 3 pixels wide, so x = 2 is just within it. The bad point comes second here and
    // first in the next row, which covers both positions.
    QTest::newRow("point in the border") << map.image << QList<QPoint>{a, QPoint(2, b.y())} << QImage()
                                         << LearnFailure::NearEdge;
    // Rows run from 0 to 319, so y = 320 is the first one outside.
    QTest::newRow("point outside") << map.image << QList<QPoint>{QPoint(b.x(), taughtSize.height()), a} << QImage()
                                   << LearnFailure::NearEdge;
    QTest::newRow("two points on one item")
        << map.image << QList<QPoint>{a, a + QPoint(2, -1)} << QImage() << LearnFailure::SameItem;
    QTest::newRow("avoid picture shows the item")
        << map.image << QList<QPoint>{a, b} << makeItemMap(taughtSize, 9, 1, 0, 0).image
        << LearnFailure::ShownOnAvoided;
    QTest::newRow("an instance left untaught")
        << three.image << QList<QPoint>{three.items[0] + anchor, three.items[1] + anchor} << QImage()
        << LearnFailure::Untaught;
    // Seen from its top-left corner, the look-alike differs nowhere.
    QTest::newRow("look-alike differs only beyond the border")
        << map.image << QList<QPoint>{map.items[0] + QPoint(1, 0), map.items[1] + QPoint(1, 0)} << QImage()
        << LearnFailure::Untaught;
}

void TestFootprintLearner::refuses()
{
    QFETCH(QImage, picture);
    QFETCH(QList<QPoint>, points);
    QFETCH(QImage, avoid);
    QFETCH(LearnFailure, failure);
    std::vector<QImage> avoids;
    // A null image in the row means an empty avoid list.
    if (!avoid.isNull())
        avoids.push_back(avoid);
    const LearnedFootprint learned = learnFootprint(picture, std::vector<QPoint>(points.begin(), points.end()), avoids);
    QCOMPARE(int(learned.failure), int(failure));
    // A refusal leaves no samples, so a caller can't search with a half-learned footprint.
    QVERIFY(learned.samples.empty());
    QVERIFY(!learnFailureText(failure).isEmpty());
}

QTEST_APPLESS_MAIN(TestFootprintLearner)
#include "tst_footprintlearner.moc"
