// SPDX-License-Identifier: GPL-3.0-or-later
// Take Screen's course around a capture way: the order of its steps, the
// timing handed to the way, what comes of a picture or of none, and a second
// click while a capture is under way.
#include "screentaker.h"

#include <QStringList>
#include <QtTest>

#include <memory>
#include <optional>
#include <utility>

namespace {

// A capture way that notes when it is called and what it is given, and
// answers as told.
struct FakeWay : ScreenCapture {
    QStringList *log = nullptr;
    CaptureResult answer;
    CaptureTiming seen;
    bool timerRunning = false;
    std::function<void()> during;  // runs inside take(), as the event loop would
    CaptureResult take(const CaptureTiming &timing) override
    {
        *log << QStringLiteral("capture");
        seen = timing;
        timerRunning = timing.since && timing.since->isValid();
        if (during)
            during();
        return answer;
    }
};

}  // namespace

class TestScreenTaker : public QObject
{
    Q_OBJECT

private:
    QStringList log;
    std::optional<ScreenTaker> taker;
    FakeWay *way = nullptr;
    QElapsedTimer timer;
    QPixmap used;
    bool timerRunningWhileAway = true;

    ScreenTaker::Steps steps()
    {
        ScreenTaker::Steps s;
        s.getOutOfTheWay = [this] {
            log << QStringLiteral("away");
            timerRunningWhileAway = timer.isValid();
        };
        s.windowReady = [this] {
            log << QStringLiteral("ready?");
            return true;
        };
        s.usePicture = [this](const QPixmap &picture) {
            log << QStringLiteral("use");
            used = picture;
        };
        s.comeBack = [this] { log << QStringLiteral("back"); };
        return s;
    }

private slots:
    void init()
    {
        log.clear();
        used = QPixmap();
        timer.invalidate();
        auto fake = std::make_unique<FakeWay>();
        fake->log = &log;
        way = fake.get();
        taker.emplace(std::move(fake));
    }

    // The timer starts once the window is out of the way, and the way waits
    // on the window the steps describe.
    void pictureIsTakenBetweenTheWindowsSteps()
    {
        QPixmap shot(4, 3);
        shot.fill(Qt::red);
        way->answer.picture = shot;
        QCOMPARE(taker->take(steps(), timer), QString());
        QCOMPARE(log, QStringList({"away", "capture", "use", "back"}));
        QVERIFY(!timerRunningWhileAway);
        QVERIFY(way->timerRunning);
        QCOMPARE(way->seen.since, &timer);
        QCOMPARE(way->seen.settleMillis, 300);
        QCOMPARE(way->seen.waitMillis, 3000);
        QVERIFY(way->seen.windowReady && way->seen.windowReady());
        QCOMPARE(log.last(), QStringLiteral("ready?"));
        QCOMPARE(used.toImage(), shot.toImage());
        QVERIFY(!taker->isCapturing());
    }

    // No picture leaves the last one alone; the window comes back either way,
    // and only a failure has words for the player.
    void noPictureComesBackWithItsFailure_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("failed") << "The desktop could not be captured: no.";
        QTest::newRow("cancelled") << QString();
    }

    void noPictureComesBackWithItsFailure()
    {
        QFETCH(QString, failure);
        way->answer.failure = failure;
        QCOMPARE(taker->take(steps(), timer), failure);
        QCOMPARE(log, QStringList({"away", "capture", "back"}));
        QVERIFY(used.isNull());
        QVERIFY(!taker->isCapturing());
    }

    // A failure that comes with a picture anyway is not shown.
    void aPictureOutweighsAFailure()
    {
        QPixmap shot(2, 2);
        shot.fill(Qt::blue);
        way->answer = {shot, QStringLiteral("partly failed")};
        QCOMPARE(taker->take(steps(), timer), QString());
        QCOMPARE(log, QStringList({"away", "capture", "use", "back"}));
    }

    // A click that comes while the way runs the event loop, and one while the
    // window comes back, start nothing.
    void aSecondClickDuringACaptureDoesNothing()
    {
        way->answer.failure = QStringLiteral("gone");
        QString inner = QStringLiteral("not called");
        way->during = [&] {
            QVERIFY(taker->isCapturing());
            inner = taker->take(steps(), timer);
        };
        ScreenTaker::Steps outer = steps();
        const auto comeBack = outer.comeBack;
        outer.comeBack = [&] {
            comeBack();
            QVERIFY(taker->isCapturing());
            QCOMPARE(taker->take(steps(), timer), QString());
        };
        QCOMPARE(taker->take(outer, timer), QStringLiteral("gone"));
        QCOMPARE(inner, QString());
        QCOMPARE(log, QStringList({"away", "capture", "back"}));
        // Over now: the next click captures again.
        way->during = nullptr;
        log.clear();
        QCOMPARE(taker->take(steps(), timer), QStringLiteral("gone"));
        QCOMPARE(log, QStringList({"away", "capture", "back"}));
    }
};

QTEST_MAIN(TestScreenTaker)
#include "tst_screentaker.moc"
