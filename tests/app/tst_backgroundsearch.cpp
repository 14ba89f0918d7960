// SPDX-License-Identifier: GPL-3.0-or-later
// Find Objects searches on a worker thread while the window's thread goes on
// with its timers and paints: a search that waits for three of the window's
// timer ticks comes back with its finds, and meanwhile the window knows a
// search is under way. On a real window, with an item that matches
// everywhere on a 4K screenshot, the window's timers run throughout, a
// request from outside is turned down, Find Objects is greyed, and the finds
// are those of the search.
#include "backgroundsearch.h"
#include "finders/pixelfinder.h"
#include "messageboxes.h"
#include "texts.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include <QFile>
#include <QTimer>
#include <QtTest>

#include <atomic>

using A = VekFinderTestAccess;

class TestBackgroundSearch : public QObject
{
    Q_OBJECT

private slots:
    void windowThreadGoesOn()
    {
        std::atomic<int> ticks{0};
        bool underWayAtTicks = true;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            underWayAtTicks = underWayAtTicks && searchUnderWay();
        });
        timer.start(1);
        const std::vector<Find> found = searchAwayFromWindow([&] {
            QDeadlineTimer deadline(10000);
            while (ticks < 3 && !deadline.hasExpired())
                QThread::msleep(1);
            return std::vector<Find>{Find{7, 9, "Kettle", Qt::red, Qt::SolidLine}};
        });
        timer.stop();
        QVERIFY(ticks >= 3);
        QVERIFY(underWayAtTicks);
        QVERIFY(!searchUnderWay());
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(found[0].x, 7);
    }

    void windowAnswersWhileSearching()
    {
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        QFile file(Texts::footprintFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 3; ++i)
            file.write("item Loose " + QByteArray::number(i)
                       + "\nhits 1\nmark #ff00ff solid\nsample 0 0 -1 256 -1 256 -1 256\n");
        file.close();
        MessageCatcher modals;
        TestWindow window;
        VekFinder &w = window.w;
        QImage screen(3840, 2160, QImage::Format_RGB32);
        screen.fill(qRgb(3, 3, 3));
        A::setScreen(w, screen);
        A::setMethod(w, 0);

        int ticks = 0;
        QStringList answers;
        bool greyed = true;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            if (!searchUnderWay())
                return;
            if (ticks++ == 0)
                answers << w.request(Request::TakeScreen);
            greyed = greyed && !A::ui(w)->findButton->isEnabled();
        });
        timer.start(2);
        A::find(w);
        timer.stop();
        QVERIFY(ticks > 0);
        QCOMPARE(answers, QStringList{Texts::requestWhileTaking()});
        QVERIFY(greyed);
        QVERIFY(A::ui(w)->findButton->isEnabled());
        QCOMPARE(A::discovered(w), 3 * pixelFindCap);
        QCOMPARE(modals.texts.size(), 1);
    }
};

QTEST_MAIN(TestBackgroundSearch)
#include "tst_backgroundsearch.moc"
