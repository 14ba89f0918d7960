// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference.h"

#include "finders/cpudispatch.h"
#include "finders/greenish.h"
#include "finders/sitefinder.h"

#include <QRandomGenerator>
#include <QtTest>

#include <iterator>

namespace {

// A background of mid-range noise and a screen whose difference to it is
// exactly `target` (channel by channel), so fixtures are written as difference images.
struct Pair {
    QImage work;
    QImage background;
};

// The fixed seed makes the noise repeatable: two calls with the same target and seed give equal
// pairs, which blueSquares relies on.
Pair fromDifference(const QImage &target, quint32 seed = 1)
{
    QRandomGenerator rng(seed);
    Pair p{QImage(target.size(), QImage::Format_RGB32), QImage(target.size(), QImage::Format_RGB32)};
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const QRgb d = target.pixel(x, y);
            int k[3], w[3];
            const int dc[3] = {qRed(d), qGreen(d), qBlue(d)};
            for (int c = 0; c < 3; ++c) {
                k[c] = int(rng.bounded(256));
                // Adds the difference where it fits and subtracts it otherwise, so both signs
                // occur. With a difference of 100, background 50 gives 150 and background 200
                // gives 100. With a difference of 200, background 100 fits neither way (300 or
                // -100) and becomes 0 against 200.
                w[c] = k[c] + dc[c] <= 255 ? k[c] + dc[c] : k[c] - dc[c];
                if (w[c] < 0) {  // neither way fits: move the background
                    k[c] = 0;
                    w[c] = dc[c];
                }
            }
            p.background.setPixel(x, y, qRgb(k[0], k[1], k[2]));
            p.work.setPixel(x, y, qRgb(w[0], w[1], w[2]));
        }
    }
    return p;
}

QImage blackImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A QImage built from a size starts with undefined pixels, so the fill is needed before blocks
    // are drawn on it.
    image.fill(qRgb(0, 0, 0));
    return image;
}

// A width or height of 0 draws nothing, which the case with 70 + 0 pixels uses. The block must lie
// inside the image, as nothing is clipped here.
void fillBlock(QImage &image, int x, int y, int w, int h, QRgb color)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            image.setPixel(i, j, color);
}

// Keeps the order of the marks, so comparing two descriptions also compares the scan order. No
// marks give an empty string.
QString describe(const std::vector<QPoint> &marks)
{
    QStringList parts;
    for (const QPoint &p : marks)
        parts << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    return parts.join(QLatin1Char(' '));
}

// Clusters of random size and density, bright or dull, black (blue above
// 250) and grey speckles, often overlapping: finds that block each other.
QImage clusterDifference(int w, int h, quint32 seed)
{
    QRandomGenerator rng(seed);
    QImage d = blackImage(w, h);
    // One cluster per 300 pixels, but at least one: 20 x 20 gets 1, 320 x 240 gets 256. At sides
    // of 4 to 29 pixels they overlap often.
    const int clusters = qMax(1, w * h / 300);
    for (int n = 0; n < clusters; ++n) {
        const int cx = int(rng.bounded(quint32(w))), cy = int(rng.bounded(quint32(h)));
        const int cw = 4 + int(rng.bounded(26)), ch = 4 + int(rng.bounded(26));
        const int density = 55 + int(rng.bounded(46));  // percent greenish
        const int brightShare = int(rng.bounded(40));
        for (int y = cy; y < qMin(h, cy + ch); ++y) {
            for (int x = cx; x < qMin(w, cx + cw); ++x) {
                QRgb p;
                if (int(rng.bounded(100)) < density) {
                    // Green is 61 to 139 when bright and 11 to 60 when dull. Red stays below green
                    // and blue below both green and 50, so either kind passes isGreenish.
                    const int g =
                        int(rng.bounded(100)) < brightShare ? 61 + int(rng.bounded(79)) : 11 + int(rng.bounded(50));
                    p = qRgb(int(rng.bounded(quint32(g))), g, int(rng.bounded(quint32(qMin(g, 50)))));
                } else if (rng.bounded(10) == 0) {
                    p = qRgb(int(rng.bounded(256)), int(rng.bounded(256)), 251 + int(rng.bounded(5)));
                } else {
                    // An arbitrary colour can happen to be greenish too, so the density is only
                    // approximate.
                    p = qRgb(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)));
                }
                d.setPixel(x, y, p);
            }
        }
    }
    return d;
}

// One 10 x 10 block per colour on either side of each bound of the colour
// tests, where that one pixel decides the block: 70 bright greenish pixels
// and the colour (a find when it is greenish), or 10 bright and 89 dull ones
// and the colour (a find when it is bright too). The colours fall on every
// lane of the vector loops.
QImage boundsDifference()
{
    // The entries come in pairs, one colour on each side of a bound. The last pair straddles
    // siteBlueLimit, where neither colour is greenish, as its blue is already far above the
    // greenish range.
    const QRgb greenishSide[] = {qRgb(0, greenishGreenAbove, 0),
                                 qRgb(0, greenishGreenAbove + 1, 0),
                                 qRgb(0, greenishGreenBelow - 1, 0),
                                 qRgb(0, greenishGreenBelow, 0),
                                 qRgb(0, 100, greenishBlueBelow - 1),
                                 qRgb(0, 100, greenishBlueBelow),
                                 qRgb(99, 100, 0),
                                 qRgb(100, 100, 0),
                                 qRgb(0, 40, 39),
                                 qRgb(0, 40, 40),
                                 qRgb(0, 100, siteBlueLimit),
                                 qRgb(0, 100, siteBlueLimit + 1)};
    const QRgb brightSide[] = {qRgb(0, brightGreenAbove, 0), qRgb(0, brightGreenAbove + 1, 0)};
    const int blocks = int(std::size(greenishSide) + std::size(brightSide));
    QImage d = blackImage(30 * blocks + 30, 60);
    // Runs on through both loops, so the bright blocks stand to the right of the greenish ones.
    int n = 0;
    for (QRgb colour : greenishSide) {
        // The shifts vary the column and row but keep neighbours apart. The tightest step is from
        // n = 7 at x = 220 to n = 8 at x = 243: 23 columns, more than the 20 a blue square covers,
        // so no find blocks the next.
        const int x = 30 * n + 3 + n % 8, y = 10 + n % 5;
        fillBlock(d, x, y, 10, 7, qRgb(30, 100, 20));
        // Row y + 8 and a column of at most x + 9 keep the pixel inside the window starting at (x,
        // y), but detached from the seven filled rows.
        d.setPixel(x + 1 + n % 9, y + 8, colour);
        ++n;
    }
    for (QRgb colour : brightSide) {
        const int x = 30 * n + 3 + n % 8, y = 10 + n % 5;
        // The dull block goes first, since the bright row and the single pixel overwrite parts of
        // it. The total stays at 100 greenish pixels and only the bright count moves between 10
        // and 11.
        fillBlock(d, x, y, 10, 10, qRgb(30, 40, 20));
        fillBlock(d, x, y, 10, 1, qRgb(30, 100, 20));
        d.setPixel(x + 2 + n % 7, y + 5, colour);
        ++n;
    }
    return d;
}

}  // namespace

class TestSiteFinder : public QObject
{
    Q_OBJECT

private slots:
    void colourTests_data();
    void colourTests();
    void cases_data();
    void cases();
    void differenceImage();
    void blueSquares();
    void sizesDiffer_data();
    void sizesDiffer();
    void matchesReference_data();
    void matchesReference();
    void runCapped_data();
    void runCapped();
};

// The bounds are written as plain numbers here, so a moved bound fails these rows, while
// boundsDifference follows the named constants.
void TestSiteFinder::colourTests_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("greenish");
    QTest::addColumn<bool>("bright");
    QTest::newRow("typical") << 30 << 100 << 20 << true << true;
    QTest::newRow("green 11") << 0 << 11 << 0 << true << false;
    QTest::newRow("green 10") << 0 << 10 << 0 << false << false;
    QTest::newRow("green 139") << 0 << 139 << 0 << true << true;
    // The two tests are independent: green 140 is too high for greenish and still bright, because
    // isBright looks at green alone.
    QTest::newRow("green 140") << 0 << 140 << 0 << false << true;
    QTest::newRow("green equals red") << 50 << 50 << 0 << false << false;
    QTest::newRow("green equals blue") << 0 << 40 << 40 << false << false;
    QTest::newRow("blue 49") << 0 << 100 << 49 << true << true;
    QTest::newRow("blue 50") << 0 << 100 << 50 << false << true;
    QTest::newRow("green 60 not bright") << 0 << 60 << 0 << true << false;
    QTest::newRow("green 61 bright") << 0 << 61 << 0 << true << true;
    // The colour findSites paints its squares with; such a pixel can count neither as greenish nor
    // as bright.
    QTest::newRow("square blue") << 0 << 0 << 255 << false << false;
}

void TestSiteFinder::colourTests()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(bool, greenish);
    QFETCH(bool, bright);
    QCOMPARE(isGreenish(r, g, b), greenish);
    QCOMPARE(isBright(g), bright);
}

// Each case is a difference image on black; expected marks in scan order.
void TestSiteFinder::cases_data()
{
    QTest::addColumn<QImage>("difference");
    QTest::addColumn<QString>("expected");

    QTest::newRow("identical images") << blackImage(60, 50) << QString();
    {
        QImage d = blackImage(60, 50);
        fillBlock(d, 12, 9, 10, 10, qRgb(30, 100, 20));
        // The mark is the start of the 10 x 10 window plus 5 each way: (12, 9) gives 17,14.
        QTest::newRow("one dense bright block") << d << "17,14";
    }
    {
        QImage d = blackImage(60, 50);
        fillBlock(d, 12, 9, 10, 10, qRgb(30, 60, 20));
        QTest::newRow("green 60 is not bright") << d << QString();
    }
    // A 10 x 7 block plus one more row of n greenish pixels: 70 + n.
    for (int n : {0, 1}) {
        QImage d = blackImage(60, 50);
        fillBlock(d, 12, 9, 10, 7, qRgb(30, 100, 20));
        fillBlock(d, 12, 16, n, 1, qRgb(30, 100, 20));
        // More than 70 greenish pixels are needed: 70 finds nothing, 71 does.
        QTest::addRow("%d greenish", 70 + n) << d << (n ? "17,14" : "");
    }
    // 100 greenish pixels of which 10 or 11 bright.
    for (int n : {10, 11}) {
        QImage d = blackImage(60, 50);
        fillBlock(d, 12, 9, 10, 10, qRgb(30, 60, 20));
        // Repainting a row leaves all 100 pixels greenish and makes 10 of them bright; the extra
        // pixel below is the eleventh.
        fillBlock(d, 12, 10, 10, 1, qRgb(30, 100, 20));
        if (n == 11)
            d.setPixel(13, 11, qRgb(30, 100, 20));
        QTest::addRow("%d bright", n) << d << (n == 11 ? "17,14" : "");
    }
    {
        // The only window that would pass starts at a non-greenish seed.
        QImage d = blackImage(60, 50);
        fillBlock(d, 12, 9, 10, 10, qRgb(30, 100, 20));
        fillBlock(d, 12, 9, 1, 10, qRgb(0, 0, 0));
        fillBlock(d, 12, 9, 10, 1, qRgb(0, 0, 0));
        // Remaining 9 x 9 = 81 greenish: the window at (13, 10) holds them all.
        QTest::newRow("seed decides") << d << "18,15";
    }
    {
        QImage d = blackImage(60, 50);
        fillBlock(d, 12, 9, 10, 10, qRgb(30, 100, 20));
        d.setPixel(12, 9, qRgb(30, 100, 60));  // blue 60: the seed is not greenish
        // The scan goes down a column before moving right. The window at (12, 10) is therefore
        // tried before the one at (13, 9), though both hold 90 greenish pixels, and the mark is
        // 17,15 and not 18,14.
        QTest::newRow("non-greenish seed, next row takes it") << d << "17,15";
    }
    {
        QImage d = blackImage(60, 50);
        fillBlock(d, 12, 9, 10, 10, qRgb(30, 100, 20));
        fillBlock(d, 14, 11, 4, 4, qRgb(30, 100, 251));  // 16 pixels turn black, none blue
        // 84 greenish pixels remain, still more than 70.
        QTest::newRow("blue difference 251 neither greenish nor blue") << d << "17,14";
        fillBlock(d, 12, 12, 10, 3, qRgb(30, 100, 251));  // 30 black: 70 greenish left
        QTest::newRow("blue difference 251 leaves 70") << d << QString();
    }
    {
        QImage d = blackImage(60, 50);
        // Window starts end 21 short of the image size: 60 - 21 = 39 and 50 - 21 = 29.
        fillBlock(d, 39, 29, 10, 10, qRgb(30, 100, 20));
        QTest::newRow("last window start") << d << "44,34";
        QImage e = blackImage(60, 50);
        // Each block starts one step past the last window start, one in x (40) and the other in y
        // (30), so no seed is ever reached.
        fillBlock(e, 40, 10, 10, 10, qRgb(30, 100, 20));
        fillBlock(e, 10, 30, 10, 10, qRgb(30, 100, 20));
        QTest::newRow("scan border") << e << QString();
    }
    {
        // Two clusters 15 apart in a column: the square of the first blocks the second.
        QImage d = blackImage(80, 80);
        fillBlock(d, 10, 10, 10, 10, qRgb(30, 100, 20));
        fillBlock(d, 10, 25, 10, 10, qRgb(30, 100, 20));
        fillBlock(d, 10, 30, 10, 10, qRgb(30, 100, 20));
        fillBlock(d, 40, 10, 10, 10, qRgb(30, 100, 20));
        fillBlock(d, 52, 22, 10, 10, qRgb(30, 100, 20));
        // The first square covers rows 10 to 29, so the next window in that column starts at row
        // 30 and gives 15,35. The square from (40, 10) reaches column 59 and row 29, which leaves
        // the block at (52, 22) no free window.
        QTest::newRow("blocking squares") << d << "15,15 15,35 45,15";
    }
    // A square at (30, 30) blocks later windows from row 21 on, not row 20.
    for (int top : {20, 21}) {
        QImage d = blackImage(80, 80);
        fillBlock(d, 30, 30, 10, 10, qRgb(30, 100, 20));
        // Column 30 is scanned before column 35, so the lower block is found first. From row 21
        // the window reaches row 30 and touches the square. Its other 90 pixels would be enough,
        // so one shared row rejects a window outright, whatever its counts.
        fillBlock(d, 35, top, 10, 10, qRgb(30, 100, 20));
        QTest::addRow("square reaches up 9 rows, block at row %d", top) << d << (top == 20 ? "35,35 40,25" : "35,35");
    }
}

void TestSiteFinder::cases()
{
    QFETCH(QImage, difference);
    QFETCH(QString, expected);
    const Pair p = fromDifference(difference);
    for (CpuLevel level : cpuLevels()) {
        QImage diff;
        const std::vector<QPoint> marks =
            findSites(p.work, p.background, diff, siteGreenThreshold, siteBrightThreshold, level);
        // The level name stands on both sides so that a failure message tells which level went
        // wrong.
        QCOMPARE(QString(cpuLevelName(level)) + ": " + describe(marks), QString(cpuLevelName(level)) + ": " + expected);
    }
    // Ties the reference finder to the same hand-written marks, so matchesReference compares
    // against something tested.
    QCOMPARE(describe(referenceSiteFind(p.work, p.background).marks), expected);
}

void TestSiteFinder::differenceImage()
{
    // The background has an alpha channel and one pixel with alpha 0: alpha must not enter the
    // difference, and the result must come out opaque.
    QImage work(3, 1, QImage::Format_RGB32), background(3, 1, QImage::Format_ARGB32);
    work.setPixel(0, 0, qRgb(10, 200, 255));
    background.setPixel(0, 0, qRgba(250, 20, 4, 0));  // blue 251 apart: black
    work.setPixel(1, 0, qRgb(10, 200, 254));
    background.setPixel(1, 0, qRgb(250, 20, 4));  // blue 250 apart: kept
    work.setPixel(2, 0, qRgb(0, 0, 0));
    background.setPixel(2, 0, qRgb(1, 2, 3));
    QImage diff(7, 7, QImage::Format_RGB32);  // of another size: replaced
    findSites(work, background, diff);
    QCOMPARE(diff.size(), QSize(3, 1));
    QCOMPARE(diff.pixel(0, 0), 0xFF000000u);
    // Differences are absolute per channel: |10 - 250| = 240, |200 - 20| = 180, |254 - 4| = 250.
    // The image is too small for any window, so no square covers the values.
    QCOMPARE(diff.pixel(1, 0), qRgb(240, 180, 250));
    QCOMPARE(diff.pixel(2, 0), qRgb(1, 2, 3));
}

void TestSiteFinder::sizesDiffer_data()
{
    QTest::addColumn<QSize>("work");
    QTest::addColumn<QSize>("background");
    QTest::newRow("background narrower") << QSize(60, 50) << QSize(59, 50);
    // The parts are cut from a 60 x 50 pair; QImage::copy fills the row beyond the edge with
    // zeros.
    QTest::newRow("background taller") << QSize(60, 50) << QSize(60, 51);
    QTest::newRow("no work image") << QSize(0, 0) << QSize(60, 50);
    // Equal sizes are not enough: two empty images must also give no result.
    QTest::newRow("both empty") << QSize(0, 0) << QSize(0, 0);
}

// The same in every build: no finds and no difference image, even where one
// would have found something.
void TestSiteFinder::sizesDiffer()
{
    QFETCH(QSize, work);
    QFETCH(QSize, background);
    QImage d = blackImage(60, 50);
    fillBlock(d, 12, 9, 10, 10, qRgb(30, 100, 20));
    const Pair p = fromDifference(d);
    // copy() of an empty rectangle would copy everything.
    const auto part = [](const QImage &image, QSize size) {
        return size.isEmpty() ? QImage() : image.copy(QRect(QPoint(), size));
    };
    // Starts as a valid image, so the null check proves that findSites cleared it.
    QImage diff = blackImage(60, 50);
    const std::vector<QPoint> marks = findSites(part(p.work, work), part(p.background, background), diff);
    QVERIFY(marks.empty());
    QVERIFY(diff.isNull());
}

void TestSiteFinder::blueSquares()
{
    QImage d = blackImage(60, 50);
    fillBlock(d, 12, 9, 10, 10, qRgb(30, 100, 20));
    const Pair p = fromDifference(d);
    QImage diff = p.work;  // a buffer of the right size, shared with the screen: must stay untouched
    QCOMPARE(describe(findSites(p.work, p.background, diff)), QStringLiteral("17,14"));
    // Compared with a freshly built screen, because a plain QImage copy would share its pixels
    // with p.work and could hide a write into them.
    QCOMPARE(p.work, fromDifference(d).work);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x) {
            // The square is 20 x 20 and starts at the window start (12, 9), so it ends at column
            // 31 and row 28. Outside it the difference image must be unchanged.
            const bool inSquare = x >= 12 && x <= 31 && y >= 9 && y <= 28;
            const QRgb want = inSquare ? qRgb(0, 0, 255) : d.pixel(x, y);
            QCOMPARE(diff.pixel(x, y), want);
        }
    }
}

// Every case at every vector level this machine runs.
void TestSiteFinder::matchesReference_data()
{
    QTest::addColumn<QImage>("difference");
    QTest::addColumn<int>("level");
    std::vector<std::pair<QString, QImage>> cases;
    // 20 x 20 has no window start at all and 21 x 21 has exactly one, at (0, 0). Odd widths leave
    // a remainder after the vector loops.
    const QSize sizes[] = {{1, 1},   {20, 20},  {21, 21},   {21, 40},   {33, 27},
                           {64, 64}, {151, 97}, {200, 150}, {320, 240}, {333, 201}};
    // Each size takes the next seed, so inserting a size changes the pictures of those after it,
    // and with them the number of finds matchesReference asks for.
    quint32 seed = 3;
    for (const QSize &s : sizes) {
        cases.emplace_back(QStringLiteral("clusters %1x%2").arg(s.width()).arg(s.height()),
                           clusterDifference(s.width(), s.height(), seed++));
    }
    QImage dense = blackImage(90, 70);
    // Every pixel is greenish and bright, so only the squares and the scan border limit the finds.
    fillBlock(dense, 0, 0, 90, 70, qRgb(30, 100, 20));
    cases.emplace_back("everything greenish", dense);
    cases.emplace_back("colour bounds", boundsDifference());
    for (const auto &c : cases)
        for (CpuLevel level : cpuLevels())
            QTest::addRow("%s, %s", qPrintable(c.first), cpuLevelName(level)) << c.second << int(level);
}

void TestSiteFinder::matchesReference()
{
    QFETCH(QImage, difference);
    QFETCH(int, level);
    const Pair p = fromDifference(difference, 9);
    const ReferenceSiteResult expected = referenceSiteFind(p.work, p.background);
    QImage diff;
    QCOMPARE(describe(findSites(p.work, p.background, diff, siteGreenThreshold, siteBrightThreshold, CpuLevel(level))),
             describe(expected.marks));
    // The sizes must match before the loops, which read both images at the same coordinates.
    QCOMPARE(diff.size(), expected.diff.size());
    for (int y = 0; y < diff.height(); ++y)
        for (int x = 0; x < diff.width(); ++x)
            if (diff.pixel(x, y) != expected.diff.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("difference image differs at %1,%2").arg(x).arg(y)));
    // Two finders that find nothing would agree as well, so the larger fixtures must yield at
    // least three marks.
    if (difference.width() >= 150)
        QVERIFY2(expected.marks.size() >= 3, "fixture finds too little");
    // Seven pairs of blocks give six finds: five from the greenish bounds and one from the bright
    // bound.
    if (QByteArray(QTest::currentDataTag()).startsWith("colour bounds"))
        QCOMPARE(int(expected.marks.size()), 6);  // one block per pair, none of the blue pair
}

// A difference greenish everywhere holds a site in every free square: the
// first `cap` of them in scan order, and a blue square for each of those
// only, at every vector level.
void TestSiteFinder::runCapped_data()
{
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("level");
    for (int cap : {1, 5, runFindCap})
        for (CpuLevel level : cpuLevels())
            QTest::addRow("%d, %s", cap, cpuLevelName(level)) << cap << int(level);
}

void TestSiteFinder::runCapped()
{
    QFETCH(int, cap);
    QFETCH(int, level);
    QImage d = blackImage(90, 70);
    fillBlock(d, 0, 0, 90, 70, qRgb(30, 100, 20));
    const Pair p = fromDifference(d);
    std::vector<QPoint> expected = referenceSiteFind(p.work, p.background).marks;
    QVERIFY(expected.size() > 5);
    if (expected.size() > size_t(cap))
        expected.resize(size_t(cap));
    QImage squares = d;
    for (const QPoint &m : expected)
        fillBlock(squares, m.x() - siteMarkOffset, m.y() - siteMarkOffset,
                  std::min(siteSquare, 90 - m.x() + siteMarkOffset), std::min(siteSquare, 70 - m.y() + siteMarkOffset),
                  siteSquareColor);
    QImage diff;
    QCOMPARE(
        describe(findSites(p.work, p.background, diff, siteGreenThreshold, siteBrightThreshold, CpuLevel(level), cap)),
        describe(expected));
    QCOMPARE(diff, squares);
}

// The class is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestSiteFinder)
#include "tst_sitefinder.moc"
