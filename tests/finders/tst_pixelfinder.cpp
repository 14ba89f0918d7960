// SPDX-License-Identifier: GPL-3.0-or-later
#include "plantfootprint.h"
#include "reference.h"

#include "finders/colorgrid.h"
#include "finders/cpudispatch.h"
#include "finders/footprints.h"
#include "finders/pixelfinder.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Checks the pixel finder on synthetic pictures, against finds written by hand and against those
// of referencePixelFind. Footprints are planted on a dark field or on noise, findPixels runs on
// the picture, and describe() turns its finds into a string in report order, so order counts as
// much as position. Many tests repeat this for each level in cpuLevels(), since all levels must
// report the same. The last tests check two caps, one on a single footprint's finds and one on the
// whole run, by cutting the reference's list in the same way.
int indexOf(const std::vector<Footprint> &table, const char *name)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (qstrcmp(table[i].name.c_str(), name) == 0)
            return int(i);
    return -1;
}

// A dark grey field (no built-in sample accepts it) of the given size.
QImage blank(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(qRgb(3, 3, 3));
    return image;
}

// Gives each search a new grid of the image's size, so nothing is left over from an earlier one.
// Tests that look into the grid or set the run's cap call findPixels themselves.
std::vector<PixelFind> find(const QImage &image, const std::vector<Footprint> &table = builtinFootprints(),
                            int margin = footprintMargin, CpuLevel level = cpuLevel())
{
    ColorGrid grid(image.width(), image.height());
    return findPixels(image, table, margin, grid, level);
}

// Doesn't sort, so finds in another order make a comparison fail. The number after the colon is
// the index in the table, not a name.
QString describe(const std::vector<PixelFind> &finds)
{
    QStringList parts;
    for (const PixelFind &f : finds)
        parts << QStringLiteral("%1,%2:%3").arg(f.x).arg(f.y).arg(f.footprint);
    return parts.join(QLatin1Char(' '));
}

// Pixels drawn from the sample boxes of `table`, their exact bounds and just
// inside them, with some random noise: dense, overlapping partial matches.
QImage boxNoise(int w, int h, const std::vector<Footprint> &table, quint32 seed, QImage::Format format)
{
    // A fixed seed gives the same picture in each run, so a failure can be repeated.
    QRandomGenerator rng(seed);
    std::vector<const FootprintSample *> samples;
    for (const Footprint &f : table)
        for (const FootprintSample &s : f.samples)
            samples.push_back(&s);
    // Picks one of four with equal odds: the lower bound, the upper bound, the lowest value
    // inside, or any value inside. Bounds are exclusive, so the first two miss. For 130 and 150
    // that is 130, 150, 131, or 131 plus 0 to 18, which ends at 149.
    const auto pick = [&](int lo, int hi) {
        switch (rng.bounded(4)) {
        case 0:
            return lo;
        case 1:
            return hi;
        case 2:
            return qBound(0, lo + 1, 255);
        default:
            return qBound(0, lo + 1 + int(rng.bounded(quint32(qMax(1, hi - lo - 1)))), 255);
        }
    };
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            QRgb p = rng.generate() | 0xFF000000u;
            // Two pixels in three come from a sample box and the rest stay random.
            if (rng.bounded(3) != 0) {
                const FootprintSample &s = *samples[rng.bounded(quint32(samples.size()))];
                // Bounds can be -1 or 256, which no channel can hold, so they are clamped to 0 and
                // 255. Those values then lie inside the box. Alpha is random because it must not
                // affect a match, unless the format premultiplies it.
                p = qRgba(qBound(0, pick(s.rMin, s.rMax), 255), qBound(0, pick(s.gMin, s.gMax), 255),
                          qBound(0, pick(s.bMin, s.bMax), 255), int(rng.bounded(256)));
            }
            image.setPixel(x, y, p);
        }
    }
    // Whole footprints, each sample just inside or on a bound: every decision path.
    for (int n = 0; n < w * h / 40 && w > 6 && h > 6; ++n) {
        const Footprint &f = table[rng.bounded(quint32(table.size()))];
        // Gives 3 to w - 4, so a sample up to 3 pixels away still lands on the image. With w = 7
        // only x = 3 is left.
        const int x = 3 + int(rng.bounded(quint32(w - 6))), y = 3 + int(rng.bounded(quint32(h - 6)));
        for (const FootprintSample &s : f.samples) {
            // Drawn for each sample, four in five inside, so a planted footprint often has some
            // samples hit and others on a bound. That brings hit counts close to minHits from both
            // sides.
            const bool inside = rng.bounded(5) != 0;
            const auto value = [&](int lo, int hi) {
                // Needs at least one value between the bounds, such as 131 between 130 and 132, as
                // bounded() must not be given 0.
                return inside ? lo + 1 + int(rng.bounded(quint32(hi - lo - 1))) : pick(lo, hi);
            };
            image.setPixel(x + s.dx, y + s.dy,
                           qRgba(qBound(0, value(s.rMin, s.rMax), 255), qBound(0, value(s.gMin, s.gMax), 255),
                                 qBound(0, value(s.bMin, s.bMax), 255), int(rng.bounded(256))));
        }
    }
    // Converted last, because the pixels are written with their own alpha. A premultiplied format
    // scales the colours by it, and a 24-bit one drops it.
    return image.convertToFormat(format);
}

// Sample boxes hit in full, planted at random positions over noise: many finds.
QImage plantedItems(int w, int h, const std::vector<Footprint> &table, quint32 seed)
{
    // Unlike boxNoise, this plants footprints through plantFootprint over a greenish noise. Later
    // plants may overwrite earlier ones, so the number of finds isn't known in advance and callers
    // compare with the reference. Width and height must be above 6 for the ranges below.
    QRandomGenerator rng(seed);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(int(rng.bounded(90)), 60 + int(rng.bounded(100)), int(rng.bounded(80))));
    for (int n = 0; n < w * h / 40; ++n)
        plantFootprint(image, table[rng.bounded(quint32(table.size()))], 3 + int(rng.bounded(quint32(w - 6))),
                       3 + int(rng.bounded(quint32(h - 6))));
    return image;
}

}  // namespace

// Holds no state of its own: each test builds its table and pictures, so one can be run alone.
class TestPixelFinder : public QObject
{
    Q_OBJECT

private slots:
    void builtinTable();
    void cases_data();
    void cases();
    void sampleBounds_data();
    void sampleBounds();
    void vetoRulesOut();
    void matchesReference_data();
    void matchesReference();
    void gridHoldsImage();
    void gridOfOtherSize();
    void largeImage();
    void looseFootprintCapped_data();
    void looseFootprintCapped();
    void runCapped_data();
    void runCapped();
};

void TestPixelFinder::builtinTable()
{
    const std::vector<Footprint> table = builtinFootprints();
    QCOMPARE(int(table.size()), 12);
    int total = 0;
    for (const Footprint &f : table) {
        // A minHits of 0 would find the footprint everywhere, and one above the sample count would
        // find it nowhere.
        QVERIFY(f.minHits >= 1 && f.minHits <= f.sampleCount());
        total += f.sampleCount();
        for (const FootprintSample &s : f.samples) {
            QVERIFY(!s.veto);
            // Places nearer to the edge than footprintMargin are not tested, so an offset within
            // it can't leave the picture.
            QVERIFY(qAbs(s.dx) <= footprintMargin && qAbs(s.dy) <= footprintMargin);
        }
        // The first sample lies at the place itself. The bounds test relies on this when it
        // repaints sample 0 at (7,7).
        QCOMPARE(f.samples[0].dx, 0);
        QCOMPARE(f.samples[0].dy, 0);
        QCOMPARE(f.markColor.alpha(), 255);
    }
    // Pins the table as a whole: 12 footprints with 37 samples between them. A changed entry has
    // to be changed here too.
    QCOMPARE(total, 37);
    QCOMPARE(table[size_t(indexOf(table, "Bronzekessel"))].markColor, QColor(255, 0, 0));
    QCOMPARE(table[size_t(indexOf(table, "Kuerbis"))].markColor, QColor(220, 170, 40));
    // Lists the dotted ones in table order, so one too many fails as well as one missing.
    QStringList dotted;
    for (const Footprint &f : table)
        if (f.penStyle == Qt::DotLine)
            dotted << QString::fromStdString(f.name);
    QCOMPARE(dotted, QStringList({"Foodcart", "Kessel", "Banner"}));
}

// Expected finds as "x,y:name" in report order.
void TestPixelFinder::cases_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("plants");  // "name@x,y"
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QPoint>("pixelAt");  // one more pixel painted after the plants, unless negative
    QTest::addColumn<QRgb>("pixel");
    // A negative x turns the extra pixel off. The row with two footprints at (8,8) needs it: both
    // plants write that pixel and the later one wins, so a colour that both accept is painted over
    // it.
    const QPoint none(-1, -1);

    QTest::newRow("nothing") << QSize(30, 20) << QStringList() << QStringList() << none << QRgb(0);
    QTest::newRow("one scarecrow") << QSize(30, 20) << QStringList{"Scarecrow@10,7"} << QStringList{"10,7:Scarecrow"}
                                   << none << QRgb(0);
    // Planted in another order than reported: x = 9 comes before x = 20, and within it y = 5
    // before y = 20.
    QTest::newRow("report order is column, row")
        << QSize(40, 30) << QStringList{"Kessel@20,4", "Candy@9,20", "Kuerbis@9,5"}
        << QStringList{"9,5:Kuerbis", "9,20:Candy", "20,4:Kessel"} << none << QRgb(0);
    // With a margin of 3, places in a 20 pixel wide image run from 3 to 16, and both ends are used
    // here.
    QTest::newRow("at the margin") << QSize(20, 20) << QStringList{"Kuerbis@3,3", "Herb (hidden)@16,3"}
                                   << QStringList{"3,3:Kuerbis", "16,3:Herb (hidden)"} << none << QRgb(0);
    // Each of the four lies one pixel beyond a different side: 2 is below 3, and 17 is above 16.
    QTest::newRow("inside the margin is never tested")
        << QSize(20, 20) << QStringList{"Kuerbis@2,8", "Kuerbis@8,2", "Kuerbis@17,8", "Candy@8,17"} << QStringList()
        << none << QRgb(0);
    // A width of 6 less 3 on each side leaves no column to test, though the height would do.
    QTest::newRow("image below 7 pixels")
        << QSize(6, 12) << QStringList{"Kuerbis@3,5"} << QStringList() << none << QRgb(0);
    // 7 less 6 leaves one place, (3,3).
    QTest::newRow("smallest scannable image")
        << QSize(7, 7) << QStringList{"Scarecrow@3,3"} << QStringList{"3,3:Scarecrow"} << none << QRgb(0);
    // Kessel and Gingerbread both accept (110, 85, 47) at the position itself.
    QTest::newRow("two footprints at one position, table order")
        << QSize(20, 20) << QStringList{"Gingerbread@8,8", "Kessel@8,8"} << QStringList{"8,8:Kessel", "8,8:Gingerbread"}
        << QPoint(8, 8) << qRgb(110, 85, 47);
    // Finds next to each other are not merged into one.
    QTest::newRow("neighbours each reported") << QSize(20, 20) << QStringList{"Scarecrow@8,8", "Scarecrow@9,8"}
                                              << QStringList{"8,8:Scarecrow", "9,8:Scarecrow"} << none << QRgb(0);
}

void TestPixelFinder::cases()
{
    QFETCH(QSize, size);
    QFETCH(QStringList, plants);
    QFETCH(QStringList, expected);
    QFETCH(QPoint, pixelAt);
    QFETCH(QRgb, pixel);
    const std::vector<Footprint> table = builtinFootprints();
    QImage image = blank(size.width(), size.height());
    for (const QString &p : plants) {
        // Splits "name@x,y" at the @ and then at the comma, so a name may hold spaces and
        // brackets, as "Herb (hidden)" does.
        const QStringList nameAt = p.split(QLatin1Char('@'));
        const QStringList xy = nameAt[1].split(QLatin1Char(','));
        const int f = indexOf(table, nameAt[0].toLatin1().constData());
        // indexOf gives -1 for an unknown name, which as a size_t would index far past the table.
        QVERIFY(f >= 0);
        plantFootprint(image, table[size_t(f)], xy[0].toInt(), xy[1].toInt());
    }
    if (pixelAt.x() >= 0)
        image.setPixel(pixelAt, pixel);
    QStringList got;
    for (const PixelFind &f : find(image))
        got << QStringLiteral("%1,%2:%3")
                   .arg(f.x)
                   .arg(f.y)
                   .arg(QString::fromStdString(table[size_t(f.footprint)].name));
    QCOMPARE(got, expected);
}

// Bounds are exclusive in every channel; "Herbs" needs any 2 of its 3 samples.
void TestPixelFinder::sampleBounds_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("sample");
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<bool>("found");

    // Red must lie between 130 and 150, so 131 and 149 are the outermost values that match. Only
    // the tested channel moves to its limit, so the result depends on it alone.
    QTest::newRow("red 131 inside") << "Scarecrow" << 0 << qRgb(131, 110, 45) << true;
    QTest::newRow("red 149 inside") << "Scarecrow" << 0 << qRgb(149, 110, 45) << true;
    QTest::newRow("red 130 on the bound") << "Scarecrow" << 0 << qRgb(130, 110, 45) << false;
    QTest::newRow("red 150 on the bound") << "Scarecrow" << 0 << qRgb(150, 110, 45) << false;
    QTest::newRow("green 103 on the bound") << "Scarecrow" << 0 << qRgb(140, 103, 45) << false;
    QTest::newRow("blue 50 on the bound") << "Scarecrow" << 0 << qRgb(140, 110, 50) << false;
    QTest::newRow("last sample, blue 89") << "Scarecrow" << 2 << qRgb(80, 80, 89) << true;
    QTest::newRow("last sample, blue 90") << "Scarecrow" << 2 << qRgb(80, 80, 90) << false;
    // An exclusive lower bound of 0 shuts out blue 0. A box that should take 0 needs -1, as the
    // test tables further down use.
    QTest::newRow("blue 0 below lower bound 0") << "Kuerbis" << 2 << qRgb(70, 60, 0) << false;
    QTest::newRow("blue 1 above lower bound 0") << "Kuerbis" << 2 << qRgb(70, 60, 1) << true;
    // (3,3,3) is the field's own colour, which no built-in sample accepts, so exactly one of the
    // three samples is lost.
    QTest::newRow("Herbs: sample 0 missed, 1 and 2 hit") << "Herbs" << 0 << qRgb(3, 3, 3) << true;
    QTest::newRow("Herbs: sample 1 missed, 0 and 2 hit") << "Herbs" << 1 << qRgb(3, 3, 3) << true;
    QTest::newRow("Herbs: sample 2 missed, 0 and 1 hit") << "Herbs" << 2 << qRgb(3, 3, 3) << true;
}

void TestPixelFinder::sampleBounds()
{
    QFETCH(QString, item);
    QFETCH(int, sample);
    QFETCH(QRgb, color);
    QFETCH(bool, found);
    const std::vector<Footprint> table = builtinFootprints();
    const int f = indexOf(table, item.toLatin1().constData());
    QImage image = blank(16, 16);
    plantFootprint(image, table[size_t(f)], 7, 7);
    const FootprintSample &s = table[size_t(f)].samples[size_t(sample)];
    // Repaints one sample of a complete footprint, so this colour alone decides the result.
    image.setPixel(7 + s.dx, 7 + s.dy, color);
    const std::vector<PixelFind> finds = find(image);
    // The whole report is compared, so a find by another footprint or at another place fails the
    // row too.
    QCOMPARE(describe(finds), found ? QStringLiteral("7,7:%1").arg(f) : QString());
}

// A test-only table: a veto sample that matches rules a position out even
// with every other sample hit; two of three samples missing leave "Herbs"-like
// entries unfound too.
void TestPixelFinder::vetoRulesOut()
{
    std::vector<Footprint> table(2);
    table[0].name = "Vetoed";
    table[0].minHits = 2;
    // The numbers are the bounds of red, green and blue, then the offset in x and y; the last
    // sample also sets the veto. The footprint needs grey at the place and to its right, and no
    // red pixel below it.
    table[0].samples = {{100, 120, 100, 120, 100, 120, 0, 0},
                        {100, 120, 100, 120, 100, 120, 1, 0},
                        {200, 220, 0, 10, 0, 10, 0, 1, true}};
    table[1].name = "Plain";
    table[1].minHits = 1;
    table[1].samples = {{100, 120, 100, 120, 100, 120, 0, 0}};
    QImage image = blank(12, 12);
    // Two grey pairs, alike except for the red pixel below (5,8). At (5,5) both footprints match,
    // at (5,8) the veto leaves Plain alone, and at x = 6 the right neighbour is dark, so Vetoed
    // has one hit of two.
    image.setPixel(5, 5, qRgb(110, 110, 110));
    image.setPixel(6, 5, qRgb(110, 110, 110));
    image.setPixel(5, 8, qRgb(110, 110, 110));
    image.setPixel(6, 8, qRgb(110, 110, 110));
    image.setPixel(5, 9, qRgb(210, 5, 5));  // veto for the position (5, 8)
    // Offsets reach one pixel at most, so a margin of 2 is enough and leaves places 2 to 9.
    for (CpuLevel level : cpuLevels())
        QCOMPARE(describe(find(image, table, 2, level)), QStringLiteral("5,5:0 5,5:1 5,8:1 6,5:1 6,8:1"));
    // The reference is held to the same hand-written result, as other tests measure the finder by
    // it.
    QCOMPARE(describe(referencePixelFind(image, table, 2)), QStringLiteral("5,5:0 5,5:1 5,8:1 6,5:1 6,8:1"));
}

// Every case at every vector level this machine runs.
void TestPixelFinder::matchesReference_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("tableKind");  // see tableOf
    QTest::addColumn<int>("level");
    const std::vector<Footprint> table = builtinFootprints();
    struct Case {
        QString name;
        QImage image;
        int tableKind;
    };
    std::vector<Case> cases;
    // The first two sizes have no place to test and 7 x 7 has one. Widths such as 33 and 97 are no
    // multiple of a vector's width, so a rest is left at the end.
    const QSize sizes[] = {{1, 1}, {6, 6}, {7, 7}, {7, 30}, {8, 9}, {33, 17}, {64, 48}, {97, 61}};
    quint32 seed = 1;
    for (const QSize &s : sizes) {
        cases.push_back({QStringLiteral("box noise %1x%2").arg(s.width()).arg(s.height()),
                         boxNoise(s.width(), s.height(), table, seed++, QImage::Format_ARGB32), 0});
    }
    cases.push_back({"planted items 120x90", plantedItems(120, 90, table, 7), 0});
    cases.push_back({"premultiplied with alpha", boxNoise(50, 40, table, 11, QImage::Format_ARGB32_Premultiplied), 0});
    cases.push_back({"24-bit format", boxNoise(50, 40, table, 12, QImage::Format_RGB888), 0});
    cases.push_back({"veto table", boxNoise(60, 50, table, 13, QImage::Format_RGB32), 1});
    cases.push_back({"more gate samples than bits", boxNoise(60, 50, table, 14, QImage::Format_RGB32), 2});
    // One row for each case and level, so a failure names the level that differs.
    for (const Case &c : cases)
        for (CpuLevel level : cpuLevels())
            QTest::addRow("%s, %s", qPrintable(c.name), cpuLevelName(level)) << c.image << c.tableKind << int(level);
}

void TestPixelFinder::matchesReference()
{
    QFETCH(QImage, image);
    QFETCH(int, tableKind);
    QFETCH(int, level);
    // Kind 0 keeps this table as it is; 1 and 2 change it below.
    std::vector<Footprint> table = builtinFootprints();
    if (tableKind == 2) {
        // Copies that any one sample finds: every sample gates, far more than 64.
        for (int copy = 0; copy < 3; ++copy) {
            // Stops at the 12 built-ins, as the table grows while it is copied from. Three rounds
            // add 36 entries with 111 samples.
            for (size_t i = 0; i < 12; ++i) {
                // The standard lets push_back take an element of the same vector, even when it has
                // to reallocate.
                table.push_back(table[i]);
                table.back().minHits = 1;
                table.back().name += std::to_string(copy);
            }
        }
    }
    if (tableKind == 1) {
        // Turn some samples into vetoes and loosen minHits: every decision path.
        for (size_t i = 0; i < table.size(); ++i) {
            // Entries 0, 3, 6 and 9 get a veto as their last sample.
            Footprint &f = table[i];
            if (i % 3 == 0)
                f.samples.back().veto = true;
            // Lowered by one for an odd index and by one for a lost sample, but not below 1. An
            // entry 3 with minHits 3 ends at 1, while an entry 4 keeps its 3.
            f.minHits = qMax(1, f.minHits - int(i % 2) - (f.samples.back().veto ? 1 : 0));
        }
    }
    // Small pictures may have no finds at all. The check for an empty result starts above 1000
    // pixels, so 33 x 17 = 561 is exempt and 50 x 40 = 2000 is not.
    const std::vector<PixelFind> expected = referencePixelFind(image, table, footprintMargin);
    const std::vector<PixelFind> got = find(image, table, footprintMargin, CpuLevel(level));
    // Premultiplying random alpha moves most colours out of every box.
    if (image.width() * image.height() > 1000 && image.format() != QImage::Format_ARGB32_Premultiplied)
        QVERIFY2(!expected.empty(), "fixture finds nothing");
    QCOMPARE(describe(got), describe(expected));
}

void TestPixelFinder::gridHoldsImage()
{
    const QImage image = boxNoise(13, 9, builtinFootprints(), 5, QImage::Format_ARGB32);
    for (CpuLevel level : cpuLevels()) {
        // A new grid for each level, or cells written by the level before could hide ones this
        // level left out.
        ColorGrid grid(13, 9);
        findPixels(image, builtinFootprints(), footprintMargin, grid, level);
        for (int x = 0; x < 13; ++x) {
            for (int y = 0; y < 9; ++y) {
                const QRgb p = image.pixel(x, y);
                const QRgb cell = qRgb(grid.value(x, y, 0), grid.value(x, y, 1), grid.value(x, y, 2));
                // The grid keeps no alpha, so the pixel's random alpha is set to 255, as qRgb does
                // for the cell. All cells are compared, also those in the margin, where no place
                // is tested.
                if (cell != (p | 0xFF000000u))
                    QFAIL(
                        qPrintable(QStringLiteral("%1: grid differs at %2,%3").arg(cpuLevelName(level)).arg(x).arg(y)));
            }
        }
    }
}

// The same in every build: no finds, and the grid is not written past its end.
void TestPixelFinder::gridOfOtherSize()
{
    const std::vector<Footprint> table = builtinFootprints();
    const QImage image = plantedItems(40, 30, table, 3);
    // Proves that the picture has finds with a fitting grid, so the empty results below come from
    // the size alone.
    QVERIFY(!find(image, table).empty());
    // One column too few, one row too many, and no cells at all.
    for (const QSize size : {QSize(39, 30), QSize(40, 31), QSize(0, 0)}) {
        ColorGrid grid(size.width(), size.height());
        QVERIFY(findPixels(image, table, footprintMargin, grid).empty());
        // Cells still at 0 show that the grid wasn't filled in part before the size was rejected.
        for (int y = 0; y < grid.height(); ++y)
            for (int x = 0; x < grid.width(); ++x)
                QCOMPARE(grid.cell(x, y), 0u);
    }
}

// Above 16 MB the AVX2 loop writes the grid another way; same finds, same
// grid, at every level.
void TestPixelFinder::largeImage()
{
    const std::vector<Footprint> table = builtinFootprints();
    // 2100 x 2050 pixels at four bytes each are 17,220,000 bytes, just above 16 MB (16,777,216). A
    // smaller picture would no longer reach the other way of writing.
    QImage image = plantedItems(2100, 2050, table, 21);
    const QString expected = describe(referencePixelFind(image, table, footprintMargin));
    for (CpuLevel level : cpuLevels()) {
        ColorGrid grid(image.width(), image.height());
        const std::vector<PixelFind> got = findPixels(image, table, footprintMargin, grid, level);
        // Keeps the comparison from passing on a nearly empty picture.
        QVERIFY(got.size() > 1000);
        QCOMPARE(QString(cpuLevelName(level)) + ": " + describe(got), QString(cpuLevelName(level)) + ": " + expected);
        // Checks a part of the cells to save time. The start shifts with the row, 0 for y = 0, 2
        // for y = 7 and 4 for y = 14, so the checked columns differ from row to row.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = y % 5; x < image.width(); x += 3)
                if (grid.cell(x, y) != (image.pixel(x, y) & 0xFFFFFFu))
                    QFAIL(
                        qPrintable(QStringLiteral("%1: grid differs at %2,%3").arg(cpuLevelName(level)).arg(x).arg(y)));
    }
}

// A footprint that matches far more places than the cap: its first
// pixelFindCap finds in report order, and every other footprint's finds
// exact, those right of where it stopped too, in table order.
void TestPixelFinder::looseFootprintCapped_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("patch");  // where the loose footprint's colour lies
    QTest::addColumn<int>("kind");     // 0: one sample at the place, 1: one at each of the 49, 2: no match needed
    QTest::addColumn<bool>("alone");   // the loose footprint is the whole table
    // 110 x 110 leaves 104 x 104 = 10816 places: the cap falls in column 99.
    const QRect all(0, 0, 110, 110);
    // The patch covers the whole picture, so the loose footprint matches at all 10816 places.
    QTest::newRow("one sample, everywhere") << QSize(110, 110) << all << 0 << false;
    QTest::newRow("49 places, everywhere") << QSize(110, 110) << all << 1 << false;
    QTest::newRow("no match needed") << QSize(110, 110) << all << 2 << false;
    // With no other footprint left in the table, the search may end at the cap.
    QTest::newRow("alone, everywhere") << QSize(110, 110) << all << 0 << true;
    // Few hits on a large picture: candidates listed and sorted, not marked.
    QTest::newRow("a patch on a large picture") << QSize(2400, 1600) << QRect(600, 500, 104, 104) << 0 << false;
}

void TestPixelFinder::looseFootprintCapped()
{
    QFETCH(QSize, size);
    QFETCH(QRect, patch);
    QFETCH(int, kind);
    QFETCH(bool, alone);
    const QRgb patchColour = qRgb(250, 5, 250);
    Footprint loose;
    loose.name = "Loose";
    // With 0 hits needed, it is found at each tested place, whatever the colour.
    loose.minHits = kind == 2 ? 0 : 1;
    // For kind 1 the index runs over a 7 x 7 square: i = 0 gives the offset (-3,-3), i = 24 gives
    // (0,0) and i = 48 gives (3,3). Otherwise the single sample lies at the place itself.
    for (int i = 0; i < (kind == 1 ? 49 : 1); ++i)
        loose.samples.push_back({240, 256, -1, 10, 240, 256, kind == 1 ? i % 7 - 3 : 0, kind == 1 ? i / 7 - 3 : 0});
    std::vector<Footprint> table = builtinFootprints();
    if (alone)
        table = {loose};
    else
        table.insert(table.begin() + 6, loose);
    // Put in the middle of the table, so built-ins come both before and after it and the order at
    // a shared place is tested from both sides.
    const int looseIndex = alone ? 0 : 6;

    QImage image = blank(size.width(), size.height());
    // QRect's right() and bottom() are the last column and row inside, hence the <=.
    for (int y = patch.top(); y <= patch.bottom(); ++y)
        for (int x = patch.left(); x <= patch.right(); ++x)
            image.setPixel(x, y, patchColour);
    // Built-ins left and right of where the loose one stops, one in the patch.
    const QPoint plants[] = {{10, 10}, patch.topLeft() + QPoint(20, 30), {size.width() - 8, size.height() - 9}};
    // On the 110 pixel picture the last one is at x = 102, right of column 99 where the loose
    // footprint stops. Its find has to survive that stop.
    if (!alone)
        for (const QPoint &p : plants)
            QVERIFY(plantFootprint(image, "Bell", p.x(), p.y()));

    std::vector<PixelFind> expected;
    int looseFinds = 0;
    // Cuts the reference's list by hand. Finds of other footprints pass at once; loose ones are
    // counted and kept up to the cap. The count goes on past the cap, so the check after the loop
    // can tell that it was exceeded.
    for (const PixelFind &f : referencePixelFind(image, table, footprintMargin))
        if (f.footprint != looseIndex || ++looseFinds <= pixelFindCap)
            expected.push_back(f);
    QVERIFY(looseFinds > pixelFindCap);
    // Looked up in the changed table, as the insertion may have moved it. With the loose footprint
    // alone this is -1, which matches no find.
    const int bell = indexOf(table, "Bell");
    QCOMPARE(
        int(std::count_if(expected.begin(), expected.end(), [&](const PixelFind &f) { return f.footprint == bell; })),
        alone ? 0 : 3);
    for (CpuLevel level : cpuLevels())
        QCOMPARE(QString(cpuLevelName(level)) + ": " + describe(find(image, table, footprintMargin, level)),
                 QString(cpuLevelName(level)) + ": " + describe(expected));
}

// Several footprints, each far under its own cap, that together reach the
// run's cap: the first `cap` finds in report order, also where the cap falls
// between two footprints found at one place, and all of them below it.
void TestPixelFinder::runCapped_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("patch");  // where the stripes lie
    QTest::addColumn<bool>("anyNeedsMatch");
    QTest::addColumn<int>("cap");
    // 60 x 60 leaves 54 x 54 = 2916 places, each found by two footprints.
    const QSize small(60, 60);
    const QRect all(0, 0, 60, 60);
    QTest::newRow("the first find") << small << all << true << 1;
    // 2917 is odd and each place has two finds, so the cut falls inside a place. 1458 places, or
    // 27 columns of 54, are reported in full; at the next, (30,3), the stripe's find is kept and
    // that of "Any" is dropped.
    QTest::newRow("between two footprints at one place") << small << all << true << 2917;
    // Exactly as many as there are, so nothing may be lost when the cap is just reached.
    QTest::newRow("at the last find") << small << all << true << 2 * 2916;
    QTest::newRow("above every find") << small << all << true << runFindCap;
    // "Any" then needs no hit, but still gives one find at each place, so the cut falls as before.
    QTest::newRow("no match needed") << small << all << false << 2917;
    // Few hits on a large picture: candidates listed and sorted, not marked.
    QTest::newRow("a patch on a large picture") << QSize(2400, 1600) << QRect(600, 500, 60, 60) << true << 2917;
}

void TestPixelFinder::runCapped()
{
    QFETCH(QSize, size);
    QFETCH(QRect, patch);
    QFETCH(bool, anyNeedsMatch);
    QFETCH(int, cap);
    // Three stripes of colour, a footprint for each, and one for all three.
    const QRgb stripes[] = {qRgb(250, 5, 250), qRgb(250, 5, 200), qRgb(250, 5, 150)};
    std::vector<Footprint> table;
    for (int i = 0; i < 3; ++i) {
        Footprint f;
        f.name = "Stripe " + std::to_string(i);
        f.minHits = 1;
        const int blue = qBlue(stripes[i]);
        // Exclusive bounds one below and one above accept just this blue, so each place is found
        // by one stripe only.
        f.samples.push_back({240, 256, -1, 10, blue - 1, blue + 1, 0, 0});
        table.push_back(f);
    }
    Footprint any;
    any.name = "Any";
    any.minHits = anyNeedsMatch ? 1 : 0;
    // Accepts blue from 141 to 255, which takes in 150, 200 and 250. Added last, it is reported
    // after the stripe at the same place.
    any.samples.push_back({240, 256, -1, 10, 140, 256, 0, 0});
    table.push_back(any);

    QImage image = blank(size.width(), size.height());
    // Integer division picks the stripe: in a patch 60 wide, columns 0 to 19 give 0, 20 to 39 give
    // 1 and 40 to 59 give 2.
    for (int y = patch.top(); y <= patch.bottom(); ++y)
        for (int x = patch.left(); x <= patch.right(); ++x)
            image.setPixel(x, y, stripes[(x - patch.left()) * 3 / patch.width()]);
    std::vector<PixelFind> expected = referencePixelFind(image, table, footprintMargin);
    QVERIFY(expected.size() >= size_t(2 * 2916));
    // The list is in report order, so its front part is what a capped run should give. It may only
    // be shortened, as resize would otherwise add empty finds.
    if (expected.size() > size_t(cap))
        expected.resize(size_t(cap));
    for (CpuLevel level : cpuLevels()) {
        ColorGrid grid(image.width(), image.height());
        QCOMPARE(
            QString(cpuLevelName(level)) + ": " + describe(findPixels(image, table, footprintMargin, grid, level, cap)),
            QString(cpuLevelName(level)) + ": " + describe(expected));
    }
}

QTEST_APPLESS_MAIN(TestPixelFinder)
#include "tst_pixelfinder.moc"
