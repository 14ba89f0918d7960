// SPDX-License-Identifier: GPL-3.0-or-later
// The finds view on its own: a list and a preview in a bare window, kept in
// step through the list's model and selection.
#include "preview/findlistview.h"
#include "preview/findsview.h"
#include "preview/previewview.h"
#include "previewcheck.h"
#include "shownwindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QSize pictureSize(1600, 1000);

// A dark map; the marked one has a red ring at each find, as a run draws them.
QImage plainMap()
{
    QImage image(pictureSize, QImage::Format_RGB32);
    image.fill(qRgb(3, 3, 3));
    return image;
}

QImage markedMap(const std::vector<Find> &finds)
{
    QImage image = plainMap();
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 3));
    for (const Find &f : finds)
        painter.drawEllipse(QPoint(f.x, f.y), 20, 20);
    return image;
}

const std::vector<Find> firstRun{{300, 200, "Scarecrow", Qt::red, Qt::SolidLine},
                                 {1200, 250, "Candy", Qt::red, Qt::DashLine},
                                 {700, 800, nullptr, Qt::red, Qt::SolidLine},
                                 {1400, 700, "Banner", Qt::red, Qt::SolidLine}};

bool near(QPointF a, QPointF b)
{
    return (a - b).manhattanLength() < 1;
}

}  // namespace

class TestFindsView : public QObject
{
    Q_OBJECT

    struct Window {
        QWidget widget;
        FindListView *list = new FindListView;
        PreviewView *preview = new PreviewView;
        QPushButton *button = new QPushButton(QStringLiteral("Find Objects"));
        FindsView finds{list, preview, &widget};
        Window()
        {
            auto *layout = new QHBoxLayout(&widget);
            layout->addWidget(preview, 1);
            layout->addWidget(list);
            layout->addWidget(button);
            widget.resize(700, 320);
        }
    };
    std::unique_ptr<Window> window;

    // The window with the list and the preview, active for the keys; empty,
    // or why it is not.
    [[nodiscard]] QString show()
    {
        window = std::make_unique<Window>();
        window->widget.show();
        window->widget.activateWindow();
        if (!QTest::qWaitForWindowActive(&window->widget))
            return QStringLiteral("the window never became active");
        return QString();
    }

    static void pick(Window &w, int row) { w.list->setCurrentIndex(w.list->model()->index(row, 0)); }

private slots:
    void cleanup() { window.reset(); }

    // One row per find in the run's order, the marked picture fitted, and
    // every circle answering at its find's place.
    void findsShown()
    {
        VERIFY_SHOWN(show());
        Window &w = *window;
        const QImage marked = markedMap(firstRun);
        w.finds.showFinds(marked, firstRun);

        const QAbstractItemModel *model = w.list->model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("Building site"));
        QCOMPARE(model->index(3, 1).data().toString(), QStringLiteral("1400, 700"));
        QCOMPARE(w.finds.finds().size(), size_t(4));
        QCOMPARE(w.finds.currentRow(), -1);
        QVERIFY(w.preview->isFit());
        QCOMPARE(fittedPreviewDifference(w.preview, marked), QString());
        for (int row = 0; row < 4; ++row) {
            const QPointF at = w.preview->toView(QPointF(firstRun[size_t(row)].x + 10, firstRun[size_t(row)].y));
            QCOMPARE(w.preview->findAt(at), row);
        }
        QCOMPARE(w.preview->findAt(w.preview->toView(QPointF(20, 20))), -1);
    }

    // A picked row is ringed and brought to the middle at findScale or more,
    // whether picked in the list or by a click on its circle; the window hears
    // of each pick after the preview has moved.
    void pickingRingsAndCentres()
    {
        VERIFY_SHOWN(show());
        Window &w = *window;
        w.finds.showFinds(markedMap(firstRun), firstRun);
        QCOMPARE(pixelsNear(w.preview, Qt::yellow, 0), 0);
        QList<QPointF> centresHeard;
        connect(&w.finds, &FindsView::currentRowChanged, w.preview, [&](int) { centresHeard << w.preview->centre(); });
        QSignalSpy picked(&w.finds, &FindsView::currentRowChanged);

        pick(w, 1);
        QCOMPARE(w.preview->selectedFind(), 1);
        QVERIFY(w.preview->scale() >= PreviewView::findScale);
        QVERIFY(near(w.preview->centre(), QPointF(1200, 250)));
        QVERIFY(pixelsNear(w.preview, Qt::yellow, 0) > 50);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.at(0).at(0).toInt(), 1);
        QVERIFY(near(centresHeard.value(0), QPointF(1200, 250)));

        w.preview->fit();
        const QPoint onCircle = w.preview->toView(QPointF(300, 200 + 15)).toPoint();
        QTest::mouseClick(w.preview, Qt::LeftButton, Qt::NoModifier, onCircle);
        QCOMPARE(w.list->currentIndex().row(), 0);
        QCOMPARE(w.finds.currentRow(), 0);
        QCOMPARE(w.preview->selectedFind(), 0);
        QVERIFY(near(w.preview->centre(), QPointF(300, 200)));
        QCOMPARE(picked.count(), 2);
    }

    // Next and previous stop at the ends; with none picked they start at the
    // first or the last. The same from the object, the preview's keys and
    // the window's N and P.
    void stepping_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("to");
        QTest::newRow("none, next") << -1 << 1 << 0;
        QTest::newRow("none, previous") << -1 << -1 << 3;
        QTest::newRow("middle, next") << 1 << 1 << 2;
        QTest::newRow("middle, previous") << 2 << -1 << 1;
        QTest::newRow("last, next") << 3 << 1 << 3;
        QTest::newRow("first, previous") << 0 << -1 << 0;
    }
    void stepping()
    {
        QFETCH(int, from);
        QFETCH(int, delta);
        QFETCH(int, to);
        VERIFY_SHOWN(show());
        Window &w = *window;
        const Qt::Key windowKey = delta > 0 ? Qt::Key_N : Qt::Key_P;
        const Qt::Key previewKey = delta > 0 ? Qt::Key_Down : Qt::Key_Up;
        const std::vector<std::pair<QString, std::function<void()>>> ways{
            {QStringLiteral("step"), [&] { w.finds.step(delta); }},
            {QStringLiteral("preview key"), [&] { QTest::keyClick(w.preview, previewKey); }},
            {QStringLiteral("window key"), [&] { QTest::keyClick(&w.widget, windowKey); }}};
        for (const auto &[how, stepOnce] : ways) {
            w.finds.showFinds(markedMap(firstRun), firstRun);  // none picked
            if (from >= 0)
                pick(w, from);
            stepOnce();
            QVERIFY2(w.finds.currentRow() == to, qPrintable(how));
            QCOMPARE(w.preview->selectedFind(), to);
        }
    }

    // The preview's zoom keys work wherever N and P do, not only once the
    // preview has the focus: after Find Objects the focus stays on its button.
    void zoomKeysWorkWindowWide_data()
    {
        QTest::addColumn<QString>("focus");
        for (const char *focus : {"button", "list", "preview"})
            QTest::newRow(focus) << QString::fromLatin1(focus);
    }
    void zoomKeysWorkWindowWide()
    {
        QFETCH(QString, focus);
        VERIFY_SHOWN(show());
        Window &w = *window;
        w.finds.showFinds(markedMap(firstRun), firstRun);
        QWidget *focused = focus == "button" ? static_cast<QWidget *>(w.button)
                           : focus == "list" ? static_cast<QWidget *>(w.list)
                                             : static_cast<QWidget *>(w.preview);
        focused->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        const qreal fitted = w.preview->scale();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
        QVERIFY2(!w.preview->isFit() && w.preview->scale() > fitted, "+ did not zoom in");
        const qreal zoomed = w.preview->scale();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
        QVERIFY2(qAbs(w.preview->scale() - zoomed) < 1e-9, "- did not zoom back out");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
        QVERIFY2(w.preview->isFit(), "0 did not go back to the whole picture");
        QCOMPARE(QApplication::focusWidget(), focused);
    }

    // A newer picture without marks keeps the rows; picking one then rings
    // and hits nothing, but still brings its place into the middle.
    void plainPictureKeepsRowsAndCentring()
    {
        VERIFY_SHOWN(show());
        Window &w = *window;
        w.finds.showFinds(markedMap(firstRun), firstRun);
        pick(w, 1);
        const QImage plain = plainMap();
        w.finds.showPicture(plain);

        QCOMPARE(w.list->model()->rowCount(), 4);
        QVERIFY(w.preview->isFit());
        QCOMPARE(fittedPreviewDifference(w.preview, plain), QString());
        QCOMPARE(w.preview->selectedFind(), -1);

        pick(w, 3);
        QCOMPARE(w.finds.currentRow(), 3);
        QVERIFY(w.preview->scale() >= PreviewView::findScale);
        QVERIFY(near(w.preview->centre(), QPointF(1400, 700)));
        QCOMPARE(w.preview->selectedFind(), -1);
        QCOMPARE(pixelsNear(w.preview, Qt::yellow, 0), 0);
        QCOMPARE(w.preview->findAt(w.preview->toView(QPointF(1400, 700))), -1);
        w.finds.step(-1);
        QVERIFY(near(w.preview->centre(), QPointF(700, 800)));
    }

    // A new run replaces the rows, the picture and the pick; a run that finds
    // nothing leaves nothing to step through.
    void newRunReplacesEverything()
    {
        VERIFY_SHOWN(show());
        Window &w = *window;
        w.finds.showFinds(markedMap(firstRun), firstRun);
        pick(w, 2);
        QVERIFY(!w.preview->isFit());

        const std::vector<Find> secondRun{{100, 900, "Kessel", Qt::blue, Qt::SolidLine},
                                          {1500, 100, "Candy", Qt::red, Qt::SolidLine}};
        const QImage marked = markedMap(secondRun);
        w.finds.showFinds(marked, secondRun);
        QCOMPARE(w.list->model()->rowCount(), 2);
        QCOMPARE(w.list->model()->index(0, 0).data().toString(), QStringLiteral("Kessel"));
        QCOMPARE(w.finds.finds()[1].pos, QPoint(1500, 100));
        QCOMPARE(w.finds.currentRow(), -1);
        QCOMPARE(w.preview->selectedFind(), -1);
        QCOMPARE(fittedPreviewDifference(w.preview, marked), QString());
        QCOMPARE(w.preview->findAt(w.preview->toView(QPointF(700, 800))), -1);
        QCOMPARE(w.preview->findAt(w.preview->toView(QPointF(100, 900))), 0);

        w.finds.showFinds(plainMap(), {});
        QCOMPARE(w.list->model()->rowCount(), 0);
        w.finds.step(1);
        QTest::keyClick(&w.widget, Qt::Key_N);
        QCOMPARE(w.finds.currentRow(), -1);
        QVERIFY(w.preview->isFit());
    }
};

QTEST_MAIN(TestFindsView)
#include "tst_findsview.moc"
