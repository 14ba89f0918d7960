// SPDX-License-Identifier: GPL-3.0-or-later
// The finds in the window: the list beside the preview holds results.dat's
// lines, picks a find out in the preview, and the preview keeps the circles
// until another picture replaces them.
#include "filebytes.h"
#include "messageboxes.h"
#include "plantfootprint.h"
#include "previewcheck.h"
#include "shownwindow.h"
#include "sitescreen.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <optional>

namespace {

using A = VekFinderTestAccess;

// A dark map with items spread over it, none near another or near the edge.
QImage itemMap()
{
    QImage image(1600, 1000, QImage::Format_RGB32);
    image.fill(qRgb(3, 3, 3));
    plantFootprint(image, "Scarecrow", 300, 200);
    plantFootprint(image, "Candy", 1200, 250);
    plantFootprint(image, "Kessel", 700, 800);
    plantFootprint(image, "Banner", 1400, 700);
    return image;
}

struct Line {
    QString name;
    QPoint pos;
};

// results.dat's lines as names and places; a line of another shape fails.
std::optional<std::vector<Line>> resultsLines()
{
    QFile f(QStringLiteral("results.dat"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QRegularExpression item(QStringLiteral("^Possible (.+) found at (\\d+) (\\d+)$"));
    static const QRegularExpression site(QStringLiteral("^Found something near (\\d+) (\\d+)$"));
    std::vector<Line> lines;
    for (const QByteArray &bytes : textFileLines(f.readAll())) {
        if (bytes.isEmpty())
            continue;
        const QString text = QString::fromUtf8(bytes);
        if (const auto m = item.match(text); m.hasMatch())
            lines.push_back({m.captured(1), QPoint(m.captured(2).toInt(), m.captured(3).toInt())});
        else if (const auto s = site.match(text); s.hasMatch())
            lines.push_back({QStringLiteral("Building site"), QPoint(s.captured(1).toInt(), s.captured(2).toInt())});
        else
            return std::nullopt;
    }
    return lines;
}

}  // namespace

class TestFindList : public QObject
{
    Q_OBJECT

    std::optional<WorkingFolder> folder;
    std::unique_ptr<TestWindow> window;

    // The full window in window, shown and placed; empty, or why it is not.
    QString openFullWindow(const QImage &screen, int method = 0)
    {
        window = std::make_unique<TestWindow>();
        VekFinder &w = window->w;
        A::setCompactMode(w, false);
        w.resize(900, 640);
        const QString notShown = shownwindow::waitPlaced(w);
        A::setScreen(w, screen);
        A::setMethod(w, method);
        return notShown;
    }

private slots:
    void init() { QVERIFY(folder.emplace().isValid()); }
    void cleanup()
    {
        window.reset();
        folder.reset();
    }

    // One row per line of results.dat, in its order, and as many as the count.
    void rowsAreTheResults_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QImage>("screen");
        QTest::addColumn<QImage>("background");
        QTest::newRow("Pixel-Finder") << 0 << itemMap() << QImage();
        QTest::newRow("Building-Site-Finder") << 1 << siteScreen() << siteBackground();
        QTest::newRow("nothing found") << 0 << siteBackground() << QImage();
    }
    void rowsAreTheResults()
    {
        QFETCH(int, method);
        QFETCH(QImage, screen);
        QFETCH(QImage, background);
        VERIFY_SHOWN(openFullWindow(screen, method));
        VekFinder &w = window->w;
        if (!background.isNull())
            A::setBackground(w, background, true);
        A::find(w);

        const auto lines = resultsLines();
        QVERIFY(lines);
        const QAbstractItemModel *model = A::ui(w)->findlist->model();
        QCOMPARE(model->rowCount(), int(lines->size()));
        QCOMPARE(QString::number(model->rowCount()), A::ui(w)->countlabel->text());
        for (int row = 0; row < model->rowCount(); ++row) {
            const Line &line = (*lines)[size_t(row)];
            QCOMPARE(model->index(row, 0).data().toString(), line.name);
            QCOMPARE(model->index(row, 1).data().toString(),
                     QStringLiteral("%1, %2").arg(line.pos.x()).arg(line.pos.y()));
            QVERIFY(!model->index(row, 0).data(Qt::DecorationRole).isNull());  // the mark
        }
    }

    // A row picked in the list comes to the middle of the preview at 1:1 or
    // more; N and P step through the rows.
    void selectingARowCentresItsFind()
    {
        VERIFY_SHOWN(openFullWindow(itemMap()));
        VekFinder &w = window->w;
        A::find(w);
        QTableView *list = A::ui(w)->findlist;
        PreviewView *preview = A::ui(w)->screenlabel;
        const auto lines = resultsLines();
        QVERIFY(lines && lines->size() == 4);

        const QRect second = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        QCOMPARE(list->currentIndex().row(), 1);
        QCOMPARE(preview->selectedFind(), 1);
        QVERIFY(preview->scale() >= 1);
        QVERIFY2((preview->centre() - QPointF((*lines)[1].pos)).manhattanLength() < 1,
                 qPrintable(QStringLiteral("%1,%2").arg(preview->centre().x()).arg(preview->centre().y())));

        QTest::keyClick(&w, Qt::Key_N);
        QCOMPARE(list->currentIndex().row(), 2);
        QVERIFY((preview->centre() - QPointF((*lines)[2].pos)).manhattanLength() < 1);
        QTest::keyClick(&w, Qt::Key_P);
        QTest::keyClick(&w, Qt::Key_P);
        QTest::keyClick(&w, Qt::Key_P);
        QCOMPARE(list->currentIndex().row(), 0);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(preview->selectedFind(), 1);
    }

    // The marked picture stays through resizes and mode switches, and goes
    // when a new screen image replaces it.
    void circlesStay()
    {
        VERIFY_SHOWN(openFullWindow(itemMap()));
        VekFinder &w = window->w;
        A::find(w);
        PreviewView *preview = A::ui(w)->screenlabel;
        const int marked = pixelsNear(preview, Qt::red);
        QVERIFY2(marked > 100, qPrintable(QString::number(marked)));

        w.resize(1000, 720);
        VERIFY_SHOWN(shownwindow::waitPlaced(w));
        shownwindow::settleLayouts(w);
        QVERIFY(pixelsNear(preview, Qt::red) > 100);
        QCOMPARE(fittedPreviewDifference(preview, A::workImage(w)), QString());

        A::setCompactMode(w, true);
        A::setCompactMode(w, false);
        VERIFY_SHOWN(shownwindow::waitPlaced(w));
        QVERIFY(pixelsNear(preview, Qt::red) > 100);
        QCOMPARE(A::ui(w)->findlist->model()->rowCount(), 4);

        // Load Screen shows the unmarked screen image.
        QVERIFY(itemMap().save(QStringLiteral("screen.png")));
        A::ui(w)->debugloadButton->click();
        QCOMPARE(pixelsNear(preview, Qt::red), 0);
        QCOMPARE(fittedPreviewDifference(preview, itemMap()), QString());
    }

    // Whether the list shows is kept; a config.cfg without the key shows it,
    // and a player who never hid it keeps the file as it was.
    void hiddenListIsKept()
    {
        VERIFY_SHOWN(openFullWindow(itemMap()));
        VekFinder &w = window->w;
        QVERIFY(A::ui(w)->findlist->isVisible());
        window.reset();
        QVERIFY(!QSettings(QStringLiteral("config.cfg"), QSettings::IniFormat).contains("USER-SETTINGS/findlist"));

        VERIFY_SHOWN(openFullWindow(itemMap()));
        VekFinder &again = window->w;
        QVERIFY(A::ui(again)->listcheckbox->isChecked());
        A::ui(again)->listcheckbox->click();
        QVERIFY(!A::ui(again)->findlist->isVisible());
        window.reset();
        QCOMPARE(QSettings(QStringLiteral("config.cfg"), QSettings::IniFormat).value("USER-SETTINGS/findlist"),
                 QVariant("false"));

        VERIFY_SHOWN(openFullWindow(itemMap()));
        VekFinder &third = window->w;
        QVERIFY(!A::ui(third)->listcheckbox->isChecked());
        QVERIFY(!A::ui(third)->findlist->isVisible());
        A::setCompactMode(third, true);
        QVERIFY(!A::ui(third)->findlist->isVisible());
    }
};

QTEST_MAIN(TestFindList)
#include "tst_findlist.moc"
