// SPDX-License-Identifier: GPL-3.0-or-later
// Which pixels of one grid a pixel of another covers under a scale: the X11
// overlay's window shape (physical pixels onto logical ones) and the layer
// shell's buffers (buffer pixels onto screenshot pixels) both go by it.
#include "overlay/pixelspan.h"

#include <QtTest>

namespace {

// The target pixels whose square overlaps source pixel p's by more than an
// edge, from the squares themselves: t overlaps p where
// t < (p + 1) * to / from and t + 1 > p * to / from.
std::pair<int, int> overlapping(int p, PixelScale s, int limit)
{
    int first = -1, last = -1;
    for (int t = 0; t < limit; ++t)
        if (qint64(t) * s.from < (qint64(p) + 1) * s.to && (qint64(t) + 1) * s.from > qint64(p) * s.to) {
            if (first < 0)
                first = t;
            last = t;
        }
    return {first, last};
}

}  // namespace

class TestPixelSpan : public QObject
{
    Q_OBJECT

private slots:
    // Physical pixels onto logical ones at a device pixel ratio, and a lower
    // output scale onto the screenshot's (to > from), at pixels whose edges
    // fall between the target's pixels and at the grid's far edge.
    void spans_data()
    {
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("scale 1") << 1 << 1 << 7 << 100 << 7 << 7;
        // 1.25: physical pixel 1 runs from logical 0.8 to 1.6.
        QTest::newRow("ratio 1.25, across an edge") << 4 << 5 << 1 << 100 << 0 << 1;
        QTest::newRow("ratio 1.25, inside one pixel") << 4 << 5 << 5 << 100 << 4 << 4;
        QTest::newRow("ratio 1.25, ending on an edge") << 4 << 5 << 4 << 100 << 3 << 3;
        // 1.5: physical pixel 1 runs from 0.667 to 1.333.
        QTest::newRow("ratio 1.5, across an edge") << 2 << 3 << 1 << 100 << 0 << 1;
        QTest::newRow("ratio 1.5, on an edge") << 2 << 3 << 3 << 100 << 2 << 2;
        QTest::newRow("ratio 2") << 1 << 2 << 9 << 100 << 4 << 4;
        // Output at scale 1 onto a screenshot at scale 2, and 2 onto 3 (an
        // output at scale 2 in a screenshot at 3).
        QTest::newRow("scale 1 onto 2") << 2 << 1 << 9 << 100 << 18 << 19;
        QTest::newRow("scale 2 onto 3, across an edge") << 3 << 2 << 1 << 100 << 1 << 2;
        QTest::newRow("scale 2 onto 3, inside") << 3 << 2 << 2 << 100 << 3 << 4;
        // The grid ends: never beyond its last pixel.
        QTest::newRow("last pixel, ratio 1.25") << 4 << 5 << 124 << 100 << 99 << 99;
        QTest::newRow("beyond the target, onto 2") << 2 << 1 << 60 << 100 << 99 << 99;
        // Physical pixel 33 at 1.1 starts exactly at logical 30; in floating
        // point 33 / 1.1 comes out a hair below, and 29 would be taken in.
        QTest::newRow("ratio 1.1, on an edge") << 10 << 11 << 33 << 100 << 30 << 30;
    }
    void spans()
    {
        QFETCH(int, to);
        QFETCH(int, from);
        QFETCH(int, p);
        QFETCH(int, limit);
        QFETCH(int, first);
        QFETCH(int, last);
        const PixelSpan span = coveredSpan(p, {to, from}, limit);
        QCOMPARE(span.first, first);
        QCOMPARE(span.last, last);
    }

    // Every pixel of a grid against the overlap of the squares, at the
    // ratios players' screens have; pixels at fractional places in the
    // target, a row of an output that does not start on a target pixel.
    void matchesTheSquares_data()
    {
        QTest::addColumn<qreal>("ratio");
        for (const qreal r : {1.0, 1.25, 1.5, 1.75, 2.0, 0.5, 2.0 / 3.0})
            QTest::addRow("ratio %g", r) << r;
    }
    void matchesTheSquares()
    {
        QFETCH(qreal, ratio);
        const PixelScale s = PixelScale::physicalToLogical(ratio);
        QCOMPARE(qreal(s.from) / s.to, ratio);
        const int limit = 37;
        const int sourcePixels = int(limit * ratio);
        for (int p = 0; p < sourcePixels; ++p) {
            const PixelSpan span = coveredSpan(p, s, limit);
            const auto [first, last] = overlapping(p, s, limit);
            QVERIFY2(span.first == first && span.last == last,
                     qPrintable(QStringLiteral("pixel %1: %2..%3, the squares say %4..%5")
                                    .arg(p)
                                    .arg(span.first)
                                    .arg(span.last)
                                    .arg(first)
                                    .arg(last)));
        }
    }

    // Device pixel ratios as Qt gives them, as exact fractions.
    void ratios_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("from");
        QTest::newRow("1") << 1.0 << 1 << 1;
        QTest::newRow("1.25") << 1.25 << 4 << 5;
        QTest::newRow("1.5") << 1.5 << 2 << 3;
        QTest::newRow("2") << 2.0 << 1 << 2;
        QTest::newRow("1.1") << 1.1 << 10 << 11;
        QTest::newRow("100 dpi") << 100.0 / 96 << 24 << 25;
    }
    void ratios()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, to);
        QFETCH(int, from);
        const PixelScale s = PixelScale::physicalToLogical(ratio);
        QCOMPARE(s.to, to);
        QCOMPARE(s.from, from);
    }
};

QTEST_MAIN(TestPixelSpan)
#include "tst_pixelspan.moc"
