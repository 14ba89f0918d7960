// SPDX-License-Identifier: GPL-3.0-or-later
// The preview on its own: the fitted view as the label before it showed it,
// zoom around the pointer, its limits, sharp pixels, panning, the keys, and the
// finds under the pointer.
#include "noiseimage.h"
#include "preview/findlistmodel.h"
#include "preview/previewview.h"
#include "previewcheck.h"
#include "shownwindow.h"

#include <QLabel>
#include <QToolTip>
#include <QtTest>

#include <cmath>

namespace {

const QSize viewSize(400, 300);
const QSize pictureSize(1920, 1080);

bool near(QPointF a, QPointF b, qreal within = 1e-6)
{
    return std::abs(a.x() - b.x()) <= within && std::abs(a.y() - b.y()) <= within;
}

QString pointText(QPointF p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

void wheel(PreviewView &view, QPointF at, int notches)
{
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
}

void drag(PreviewView &view, QPoint from, QPoint to)
{
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&view, (from + to) / 2);
    QTest::mouseMove(&view, to);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, to);
}

}  // namespace

class TestPreview : public QObject
{
    Q_OBJECT

    std::unique_ptr<PreviewView> view;
    FindListModel finds;
    QItemSelectionModel selection{&finds};

    // The preview alone in view, showing the picture as a run's marked one, its
    // finds the model's rows; empty, or why it does not show.
    [[nodiscard]] QString show(const QImage &picture, const std::vector<FindEntry> &entries = {})
    {
        view = std::make_unique<PreviewView>();
        view->resize(viewSize);
        finds.setFinds(entries);
        view->setFinds(&selection);
        view->setPicture(picture, true);
        return shownwindow::showAndPlace(*view);
    }

private slots:
    void cleanup() { view.reset(); }

    // Pixel for pixel what a label shows of a pixmap scaled to its size.
    void fitIsTheLabelsPreview_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << noiseImage(pictureSize, 1) << viewSize;
        QTest::newRow("tall") << noiseImage(QSize(300, 900), 2) << viewSize;
        QTest::newRow("smaller than the view") << noiseImage(QSize(50, 40), 3) << viewSize;
        QTest::newRow("odd sizes") << noiseImage(QSize(1001, 333), 4) << QSize(317, 211);
        QTest::newRow("translucent") << noiseImage(QSize(640, 480), 5, QImage::Format_ARGB32) << viewSize;
    }
    void fitIsTheLabelsPreview()
    {
        QFETCH(QImage, picture);
        QFETCH(QSize, size);
        VERIFY_SHOWN(show(picture));
        PreviewView &v = *view;
        v.resize(size);
        QVERIFY(v.isFit());
        QCOMPARE(fittedPreviewDifference(&v, picture), QString());
        QCOMPARE(v.zoomText(), QString());
        QVERIFY(!v.findChild<QLabel *>(QStringLiteral("zoomlabel"))->isVisible());
    }

    // The picture point under the pointer stays under it.
    void wheelZoomsAroundThePointer_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("notches");
        QTest::newRow("in, top left") << QPointF(50, 40) << 1;
        QTest::newRow("in, bottom right") << QPointF(390, 290) << 3;
        QTest::newRow("out") << QPointF(120, 250) << -2;
        QTest::newRow("far in") << QPointF(200.5, 150.5) << 9;
    }
    void wheelZoomsAroundThePointer()
    {
        QFETCH(QPointF, at);
        QFETCH(int, notches);
        VERIFY_SHOWN(show(noiseImage(pictureSize, 6)));
        PreviewView &v = *view;
        v.centreOn(QPointF(960, 540), 1.0);
        const QPointF under = v.toPicture(at);
        wheel(v, at, notches);
        QVERIFY(!v.isFit());
        QVERIFY(std::abs(v.scale() - std::pow(PreviewView::zoomStep, notches)) < 1e-9);
        QVERIFY2(near(v.toPicture(at), under, 1e-6), qPrintable(pointText(v.toPicture(at))));
        QCOMPARE(v.zoomText(), QStringLiteral("%1 %").arg(qRound(v.scale() * 100)));
        QVERIFY(v.findChild<QLabel *>(QStringLiteral("zoomlabel"))->isVisible());
    }

    // From fit to the largest scale and back: never smaller than the whole
    // picture, at least 8 screen pixels per picture pixel at the other end.
    void zoomLimits()
    {
        VERIFY_SHOWN(show(noiseImage(pictureSize, 7)));
        PreviewView &v = *view;
        const qreal fit = v.scale();
        wheel(v, QPointF(100, 100), -3);
        QVERIFY(v.isFit());
        QCOMPARE(v.scale(), fit);
        wheel(v, QPointF(100, 100), 40);
        QCOMPARE(v.scale(), PreviewView::maxScale);
        QVERIFY(PreviewView::maxScale >= 8);
        wheel(v, QPointF(100, 100), 2);
        QCOMPARE(v.scale(), PreviewView::maxScale);
        wheel(v, QPointF(100, 100), -60);
        QVERIFY(v.isFit());
        QCOMPARE(fittedPreviewDifference(&v, v.picture()), QString());
    }

    // From 1:1 up every picture pixel is a square of one colour; at 1:1 the
    // view is the picture's own pixels.
    void sharpPixels_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1:1") << 1.0;
        QTest::newRow("3:1") << 3.0;
        QTest::newRow("8:1") << 8.0;
    }
    void sharpPixels()
    {
        QFETCH(qreal, scale);
        const QImage picture = noiseImage(pictureSize, 8);
        VERIFY_SHOWN(show(picture));
        PreviewView &v = *view;
        v.centreOn(QPointF(700, 300), scale);
        const QImage image = shownPreview(&v);
        const QRect zoomLabel = v.findChild<QLabel *>(QStringLiteral("zoomlabel"))->geometry();
        int checked = 0;
        for (int y = 0; y < image.height(); y += 7) {
            for (int x = 0; x < image.width(); x += 5) {
                if (zoomLabel.contains(x, y))
                    continue;
                // Pixels at least a pixel away from a picture pixel's edge.
                const QPointF p = v.toPicture(QPointF(x + 0.5, y + 0.5));
                const QPointF inPixel(p.x() - std::floor(p.x()), p.y() - std::floor(p.y()));
                const qreal margin = 1.0 / scale;
                if (scale > 1
                    && (inPixel.x() < margin || inPixel.x() > 1 - margin || inPixel.y() < margin
                        || inPixel.y() > 1 - margin))
                    continue;
                const QRgb want = picture.pixel(int(std::floor(p.x())), int(std::floor(p.y())));
                QVERIFY2((image.pixel(x, y) & 0xFFFFFFu) == (want & 0xFFFFFFu),
                         qPrintable(QStringLiteral("view pixel %1,%2 (picture %3)").arg(x).arg(y).arg(pointText(p))));
                ++checked;
            }
        }
        QVERIFY(checked > 100);
    }

    // A drag moves the picture with the pointer, and stops where the picture's
    // edge meets the view's.
    void panStopsAtTheEdges()
    {
        VERIFY_SHOWN(show(noiseImage(pictureSize, 9)));
        PreviewView &v = *view;
        v.centreOn(QPointF(960, 540), 2.0);
        const QPointF before = v.toView(QPointF(960, 540));
        drag(v, QPoint(200, 150), QPoint(230, 170));
        QVERIFY(near(v.toView(QPointF(960, 540)), before + QPointF(30, 20)));
        for (int i = 0; i < 20; ++i)
            drag(v, QPoint(10, 10), QPoint(390, 290));
        QVERIFY2(near(v.toView(QPointF(0, 0)), QPointF(0, 0)), qPrintable(pointText(v.toView(QPointF(0, 0)))));
        for (int i = 0; i < 20; ++i)
            drag(v, QPoint(390, 290), QPoint(10, 10));
        QVERIFY(near(v.toView(QPointF(pictureSize.width(), pictureSize.height())), QPointF(400, 300)));
        QCOMPARE(v.scale(), 2.0);
    }

    void backToFit_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("double click") << "double click";
        QTest::newRow("key 0") << "0";
    }
    void backToFit()
    {
        QFETCH(QString, how);
        VERIFY_SHOWN(show(noiseImage(pictureSize, 10)));
        PreviewView &v = *view;
        wheel(v, QPointF(200, 150), 5);
        QVERIFY(!v.isFit());
        if (how == "0")
            QTest::keyClick(&v, Qt::Key_0);
        else
            QTest::mouseDClick(&v, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
        QVERIFY(v.isFit());
        QCOMPARE(fittedPreviewDifference(&v, v.picture()), QString());
    }

    // + and - zoom around the middle of the view, one step each.
    void keysZoom()
    {
        VERIFY_SHOWN(show(noiseImage(pictureSize, 11)));
        PreviewView &v = *view;
        v.centreOn(QPointF(600, 500), 1.0);
        QTest::keyClick(&v, Qt::Key_Plus);
        QCOMPARE(v.scale(), PreviewView::zoomStep);
        QVERIFY(near(v.centre(), QPointF(600, 500)));
        QTest::keyClick(&v, Qt::Key_Minus);
        QTest::keyClick(&v, Qt::Key_Minus);
        QVERIFY(std::abs(v.scale() - 1 / PreviewView::zoomStep) < 1e-9);
        QVERIFY(near(v.centre(), QPointF(600, 500)));
    }

    // A resize keeps the picture point in the middle of the view, and a view
    // grown past the zoomed picture shows it fitted.
    void resizeKeepsTheCentre()
    {
        VERIFY_SHOWN(show(noiseImage(pictureSize, 12)));
        PreviewView &v = *view;
        v.centreOn(QPointF(700, 400), 2.0);
        v.resize(640, 480);
        QVERIFY2(near(v.centre(), QPointF(700, 400)), qPrintable(pointText(v.centre())));
        v.resize(300, 200);
        QVERIFY(near(v.centre(), QPointF(700, 400)));
        QCOMPARE(v.scale(), 2.0);

        v.centreOn(QPointF(50, 50), 0.25);  // 480 x 270 in a 300 x 200 view
        v.resize(1000, 800);
        QVERIFY(v.isFit());
    }

    // The finds under the pointer: a tooltip with the name and position, a
    // click that names the find and makes it current, N and P asking for the
    // next and previous.
    void findsUnderThePointer()
    {
        const std::vector<FindEntry> entries{
            {QPoint(500, 300), QStringLiteral("Scarecrow"), Qt::red, Qt::SolidLine},
            {QPoint(1500, 900), QStringLiteral("Building site"), Qt::red, Qt::SolidLine}};
        VERIFY_SHOWN(show(noiseImage(pictureSize, 13), entries));
        PreviewView &v = *view;
        v.centreOn(QPointF(500, 300), 2.0);
        QSignalSpy clicked(&v, &PreviewView::findClicked);
        QSignalSpy steps(&v, &PreviewView::stepRequested);

        const QPoint onRing = v.toView(QPointF(500 + 19, 300)).toPoint();
        QHelpEvent help(QEvent::ToolTip, onRing, v.mapToGlobal(onRing));
        QApplication::sendEvent(&v, &help);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Scarecrow at 500, 300"));
        QCOMPARE(v.findAt(v.toView(QPointF(500 + 40, 300))), -1);

        QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, onRing);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 0);
        QCOMPARE(selection.currentIndex().row(), 0);
        QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(selection.currentIndex().row(), 0);

        for (Qt::Key key : {Qt::Key_N, Qt::Key_Down, Qt::Key_P, Qt::Key_Up})
            QTest::keyClick(&v, key);
        QCOMPARE(steps.count(), 4);
        QCOMPARE(QList<int>({steps[0][0].toInt(), steps[1][0].toInt(), steps[2][0].toInt(), steps[3][0].toInt()}),
                 QList<int>({1, 1, -1, -1}));

        // The selected find is brought to the middle, ringed, at 2:1 or more.
        v.fit();
        selection.setCurrentIndex(finds.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(v.selectedFind(), 1);
        QVERIFY(v.scale() >= PreviewView::findScale);
        QVERIFY(near(v.toView(QPointF(1500, 900)), QPointF(200, 150)));
        QVERIFY(pixelsNear(&v, Qt::yellow, 0) > 50);
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
