// SPDX-License-Identifier: GPL-3.0-or-later
// Requests from outside the window: each is answered at once and carried out
// afterwards through the window's own steps, one at a time; one that cannot
// run now says why, and where the player must act the window comes forward.
#include "instance/requestrunner.h"
#include "texts.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace {

// Steps that log what the runner asked for, in order.
struct FakeWindow {
    QStringList log;
    bool capturing = false;
    bool pictureComes = true;
    bool onDesktop = false;
    QString whyNoFind;
    std::function<void()> duringTake;

    RequestRunner::Steps steps()
    {
        RequestRunner::Steps s;
        s.busy = [this] { return capturing; };
        s.whyNoFind = [this] { return whyNoFind; };
        s.take = [this](bool full) {
            log << (full ? "take full" : "take small");
            if (duringTake)
                duringTake();
            return pictureComes;
        };
        s.find = [this] { log << "find"; };
        s.findsGoOnDesktop = [this] { return onDesktop; };
        s.showOnDesktop = [this] { log << "on desktop"; };
        s.comeForward = [this](const QVariantMap &data) {
            log << QStringLiteral("forward %1").arg(data.value("activation-token").toString());
        };
        s.showMessage = [this](const QString &text) { log << "message " + text; };
        return s;
    }
};

// A key the test presses; the desktop gives it without a word.
struct KeyStandIn : GlobalKey {
    void bind(const QKeySequence &) override {}
    QKeySequence bound() const override { return {}; }
};

}  // namespace

class TestRequestRunner : public QObject
{
    Q_OBJECT

private slots:
    void carriedOut_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<bool>("onDesktop");
        QTest::addColumn<bool>("pictureComes");
        QTest::addColumn<QStringList>("expected");
        const auto show = int(Request::Show), take = int(Request::TakeScreen), find = int(Request::Find);
        QTest::newRow("show") << show << false << true << QStringList{"forward t"};
        QTest::newRow("take screen") << take << false << true << QStringList{"take full", "forward t"};
        QTest::newRow("take screen, no picture") << take << false << false << QStringList{"take full"};
        QTest::newRow("find into the window") << find << false << true << QStringList{"take full", "find", "forward t"};
        QTest::newRow("find over the desktop")
            << find << true << true << QStringList{"take small", "find", "on desktop"};
        QTest::newRow("find, no picture: no search") << find << true << false << QStringList{"take small"};
    }

    // The answer comes before any step runs: the one who asked is not kept
    // waiting through a capture.
    void carriedOut()
    {
        QFETCH(int, request);
        QFETCH(bool, onDesktop);
        QFETCH(bool, pictureComes);
        QFETCH(QStringList, expected);
        FakeWindow window;
        window.onDesktop = onDesktop;
        window.pictureComes = pictureComes;
        RequestRunner runner(window.steps());
        QCOMPARE(runner.request(Request(request), {{"activation-token", "t"}}), QString());
        QVERIFY(window.log.isEmpty());
        QTRY_COMPARE(window.log, expected);
        QVERIFY(!runner.isRunning());
    }

    void turnedDown_data()
    {
        QTest::addColumn<bool>("capturing");
        QTest::addColumn<QString>("whyNoFind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a Take Screen under way") << true << QString() << Texts::requestWhileTaking() << QStringList();
        QTest::newRow("no background: the window says it too")
            << false << Texts::noBackgroundToFind() << Texts::noBackgroundToFind()
            << QStringList{"forward ", "message " + Texts::noBackgroundToFind()};
    }

    void turnedDown()
    {
        QFETCH(bool, capturing);
        QFETCH(QString, whyNoFind);
        QFETCH(QString, answer);
        QFETCH(QStringList, expected);
        FakeWindow window;
        window.capturing = capturing;
        window.whyNoFind = whyNoFind;
        RequestRunner runner(window.steps());
        QCOMPARE(runner.request(Request::Find), answer);
        QVERIFY(window.log.isEmpty());
        // The pass that delivers what the runner queued: what the window is
        // told, and nothing else (no capture, no search).
        QCoreApplication::processEvents();
        QCOMPARE(window.log, expected);
    }

    // A burst of requests while one runs: the others are turned down, and the
    // one that runs is carried out once.
    void oneAtATime()
    {
        FakeWindow window;
        RequestRunner runner(window.steps());
        QStringList answers;
        window.duringTake = [&] { answers << runner.request(Request::Find) << runner.request(Request::TakeScreen); };
        QCOMPARE(runner.request(Request::Find), QString());
        QCOMPARE(runner.request(Request::TakeScreen), Texts::requestWhileTaking());
        QTRY_COMPARE(window.log, (QStringList{"take full", "find", "forward "}));
        QCOMPARE(answers, (QStringList{Texts::requestWhileTaking(), Texts::requestWhileTaking()}));
        QCOMPARE(runner.request(Request::TakeScreen), QString());
        QTRY_COMPARE(window.log.size(), 5);
    }

    // The player's key asks for a find as a later start does; a key that
    // cannot be had is said in the window's message box.
    void playersKey()
    {
        FakeWindow window;
        KeyStandIn *key = nullptr;
        RequestRunner runner(window.steps(), GlobalKeyWay::X11, [&key](GlobalKeyWay) -> std::unique_ptr<GlobalKey> {
            auto made = std::make_unique<KeyStandIn>();
            key = made.get();
            return made;
        });
        runner.shortcut().start();
        QVERIFY(key);
        emit key->pressed();
        QTRY_COMPARE(window.log, (QStringList{"take full", "find", "forward "}));
        emit key->unavailable("held by another");
        QTRY_COMPARE(window.log.last(), QStringLiteral("message held by another"));
    }

    // A message waiting for the player: the request is turned down and the
    // window (with its message) comes forward, so the player sees what waits.
    void whileAMessageWaits()
    {
        FakeWindow window;
        RequestRunner runner(window.steps());
        QMessageBox box;
        box.setText("waiting");
        QString answer;
        QTimer::singleShot(0, &box, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() == &box);
            answer = runner.request(Request::Find, {{"activation-token", "t"}});
            box.done(0);
        });
        box.exec();
        QCOMPARE(answer, Texts::requestWhileDialog());
        QCOMPARE(window.log, QStringList{"forward t"});
        QCOMPARE(runner.request(Request::Find), QString());
        QTRY_COMPARE(window.log.size(), 4);
    }
};

QTEST_MAIN(TestRequestRunner)
#include "tst_requestrunner.moc"
