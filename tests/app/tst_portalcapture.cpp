// SPDX-License-Identifier: GPL-3.0-or-later
// Take Screen through a stand-in for the desktop's screenshot portal on a
// private session bus (the test runs under dbus-run-session), in a Wayland
// session on the offscreen platform: the portal's picture becomes the screen
// image and its file goes; a refusal and a portal that never answers each give
// their message and change nothing; a click while the answer is awaited starts
// no second capture; the portal is asked no sooner than 300 ms after the click;
// an answer from anyone but the portal is ignored, also one that comes before
// the portal's reply and one from a portal started again, also where the
// call starts the portal, and only a picture read is deleted; a quick "cancelled" is asked again with the window still
// compact, and each failure's message names what happened, GNOME's words only
// on GNOME.
#include "capture/capturetexts.h"
#include "capture/portalcapture.h"
#include "fakeportal.h"
#include "windowwithscreen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QtTest>

using A = VekFinderTestAccess;

// The Screenshot interface, whose Requests the fake portal answers.
class ScreenshotPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")

public:
    enum Answer { Picture, Refuse, Cancel, Never };
    Answer answer = Picture;
    // The first calls are answered "cancelled" whatever answer says, as KDE's
    // portal does with a picture its compositor cut short.
    int cancelsFirst = 0;
    std::function<void()> onCall;
    QString pictureFile;
    // The portal is started again once called, and the new one answers with
    // this picture.
    QString restartedFile;
    int calls = 0;
    QElapsedTimer sinceClick;
    qint64 calledAtMillis = -1;

    explicit ScreenshotPortal(FakePortal &fake) : fake(fake) {}

    static PortalAnswer pictureAnswer(const QString &file)
    {
        return {0, {{"uri", QUrl::fromLocalFile(file).toString()}}};
    }

public slots:
    QDBusObjectPath Screenshot(const QString &, const QVariantMap &options, const QDBusMessage &call)
    {
        ++calls;
        calledAtMillis = sinceClick.elapsed();
        if (onCall)
            onCall();
        const Answer now = calls <= cancelsFirst ? Cancel : answer;
        std::optional<PortalAnswer> given;
        if (now == Picture)
            given = pictureAnswer(pictureFile);
        else if (now != Never)
            given = PortalAnswer{now == Cancel ? 1u : 2u, {}};
        if (!restartedFile.isEmpty())
            QTimer::singleShot(fake.answerDelayMillis, this, [this] { fake.restart(pictureAnswer(restartedFile)); });
        return fake.request(call, options.value("handle_token").toString(), given);
    }

private:
    FakePortal &fake;
};

// The portal way, in the words of the desktop the session names (GNOME's own
// on GNOME), whatever the platform.
CaptureMaker portalWay(int answerMillis = PortalCapture::defaultAnswerMillis)
{
    return [answerMillis](CaptureWay, const Session &session) {
        return std::make_unique<PortalCapture>(session.desktop == SessionDesktop::Gnome, answerMillis);
    };
}

class TestPortalCapture : public QObject
{
    Q_OBJECT

private:
    FakePortal fake;
    std::unique_ptr<ScreenshotPortal> portal;

    // Clicks Take Screen, and clicks it again while the answer is awaited.
    void takeScreen(VekFinder &w)
    {
        portal->sinceClick.start();
        QTimer::singleShot(350, [&w] { A::ui(w)->takeButton->click(); });
        A::ui(w)->takeButton->click();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
        QVERIFY2(fake.isConnected(), "no session bus: run under dbus-run-session");
        portal = std::make_unique<ScreenshotPortal>(fake);
        QVERIFY(fake.serve(portal.get()));
    }

    void init()
    {
        fake.reset();
        portal->calls = 0;
        portal->cancelsFirst = 0;
        portal->restartedFile.clear();
        portal->onCall = nullptr;
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
    }

    void pictureFromThePortal_data()
    {
        QTest::addColumn<bool>("forged");
        QTest::addColumn<bool>("holdsReply");
        QTest::addColumn<bool>("startedByCall");
        QTest::newRow("the portal alone") << false << false << false;
        QTest::newRow("a forged answer first") << true << false << false;
        // The reply tells nothing of who answers (Qt 6.8's names no sender).
        QTest::newRow("answered before the reply") << false << true << false;
        QTest::newRow("a forged answer before the reply") << true << true << false;
        // Not running when asked: its owner is known only once it runs.
        QTest::newRow("started by the call") << false << false << true;
        QTest::newRow("started by the call, a forged answer first") << true << false << true;
    }

    void pictureFromThePortal()
    {
        QFETCH(bool, forged);
        QFETCH(bool, holdsReply);
        QFETCH(bool, startedByCall);
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        const QImage desktop = noiseImage(QSize(64, 48), 3);
        portal->answer = ScreenshotPortal::Picture;
        portal->pictureFile = folder.filePath("shot.png");
        fake.answerDelayMillis = 300;  // still waiting at the second click
        fake.holdsReplies = holdsReply;
        if (startedByCall)
            QVERIFY(fake.stop());
        QVERIFY(desktop.save(portal->pictureFile));
        const QString forgedFile = folder.filePath("forged.png");
        if (forged) {
            QVERIFY(noiseImage(desktop.size(), 4).save(forgedFile));
            fake.forged = ScreenshotPortal::pictureAnswer(forgedFile);
        }
        MessageCatcher messages;
        // A wait that cannot end with a picture ends in its message soon.
        TestWindow window(sessionOfKind(SessionKind::Offscreen), portalWay(5000));
        VekFinder &w = window.w;

        takeScreen(w);

        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(portal->calls, 1);
        QVERIFY2(portal->calledAtMillis >= 300, qPrintable(QString::number(portal->calledAtMillis)));
        QCOMPARE(A::screenPixmap(w).toImage().convertToFormat(QImage::Format_RGB32), desktop);
        QCOMPARE(A::gridSize(w), desktop.size());
        QVERIFY(!A::compactMode(w));
        QVERIFY(!QFile::exists(portal->pictureFile));
        QCOMPARE(QFile::exists(forgedFile), forged);
    }

    // Cut pictures, then the picture: asked again after a pause, compact all
    // along.
    void cancelledIsAskedAgain_data()
    {
        QTest::addColumn<int>("cancels");
        QTest::newRow("once") << 1;
        QTest::newRow("twice") << 2;
        QTest::newRow("all but the last try") << PortalCapture::cancelTries - 1;
    }

    void cancelledIsAskedAgain()
    {
        QFETCH(int, cancels);
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        const QImage desktop = noiseImage(QSize(64, 48), 5);
        portal->answer = ScreenshotPortal::Picture;
        portal->cancelsFirst = cancels;
        portal->pictureFile = folder.filePath("shot.png");
        QVERIFY(desktop.save(portal->pictureFile));
        MessageCatcher messages;
        TestWindow window(sessionOfKind(SessionKind::Offscreen), portalWay());
        VekFinder &w = window.w;
        QList<bool> compactAtCalls;
        QList<qint64> calledAt;
        QElapsedTimer clock;
        clock.start();
        portal->onCall = [&] {
            compactAtCalls.append(A::compactMode(w));
            calledAt.append(clock.elapsed());
        };

        A::ui(w)->takeButton->click();

        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(portal->calls, cancels + 1);
        QCOMPARE(compactAtCalls, QList<bool>(cancels + 1, true));
        for (qsizetype i = 1; i < calledAt.size(); ++i)
            QVERIFY2(calledAt[i] - calledAt[i - 1] >= fake.answerDelayMillis + PortalCapture::retryPauseMillis,
                     qPrintable(QStringLiteral("call %1 came %2 ms after the one before")
                                    .arg(i + 1)
                                    .arg(calledAt[i] - calledAt[i - 1])));
        QCOMPARE(A::screenPixmap(w).toImage().convertToFormat(QImage::Format_RGB32), desktop);
        QVERIFY(!A::compactMode(w));
        QVERIFY(!QFile::exists(portal->pictureFile));
    }

    void noPictureChangesNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("desktop");  // XDG_CURRENT_DESKTOP
        QTest::addColumn<int>("delayMillis");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("left");  // in the working folder
        QTest::addColumn<bool>("restarted");    // the portal is started again once called
        const int tries = PortalCapture::cancelTries;
        QTest::newRow("refused on GNOME") << int(ScreenshotPortal::Refuse) << QByteArray("ubuntu:GNOME") << 100 << 1
                                          << CaptureTexts::refused(true) << QStringList() << false;
        QTest::newRow("failed on KDE") << int(ScreenshotPortal::Refuse) << QByteArray("KDE") << 100 << 1
                                       << CaptureTexts::portalFailed(QString()) << QStringList() << false;
        QTest::newRow("cancelled at every try on KDE")
            << int(ScreenshotPortal::Cancel) << QByteArray("KDE") << 100 << tries
            << CaptureTexts::cancelled(tries, false) << QStringList() << false;
        QTest::newRow("cancelled at every try on GNOME")
            << int(ScreenshotPortal::Cancel) << QByteArray("GNOME") << 100 << tries
            << CaptureTexts::cancelled(tries, true) << QStringList() << false;
        // A player who took this long answered a dialog: not asked again.
        QTest::newRow("cancelled slowly")
            << int(ScreenshotPortal::Cancel) << QByteArray("GNOME") << int(PortalCapture::quickCancelMillis) + 100 << 1
            << CaptureTexts::cancelled(1, true) << QStringList() << false;
        QTest::newRow("no answer") << int(ScreenshotPortal::Never) << QByteArray("sway") << 100 << 1
                                   << CaptureTexts::noAnswer(2) << QStringList() << false;
        // Kept: what it holds is unknown.
        QTest::newRow("unreadable picture") << int(ScreenshotPortal::Picture) << QByteArray("KDE") << 100 << 1
                                            << QString() << QStringList{"shot.png"} << false;
        // Its picture, kept: another portal took the call.
        QTest::newRow("from a portal started again") << int(ScreenshotPortal::Never) << QByteArray("KDE") << 100 << 1
                                                     << CaptureTexts::noAnswer(2) << QStringList{"new.png"} << true;
    }

    void noPictureChangesNothing()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, desktop);
        QFETCH(int, delayMillis);
        QFETCH(int, calls);
        QFETCH(QString, said);
        QFETCH(QStringList, left);
        QFETCH(bool, restarted);
        portal->answer = ScreenshotPortal::Answer(answer);
        fake.answerDelayMillis = delayMillis;
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        const int answerMillis = portal->answer == ScreenshotPortal::Never ? 2000 : delayMillis + 2000;
        WindowWithScreen s(9, sessionOfKind(SessionKind::Offscreen), portalWay(answerMillis));
        QVERIFY(s.folder.isValid());
        portal->pictureFile = s.folder.filePath("shot.png");
        if (portal->answer == ScreenshotPortal::Picture) {
            QFile junk(portal->pictureFile);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            QVERIFY(junk.write("not a picture") > 0);
        }
        if (restarted) {
            portal->restartedFile = s.folder.filePath("new.png");
            QVERIFY(noiseImage(QSize(64, 48), 6).save(portal->restartedFile));
        }

        takeScreen(s.w);

        QCOMPARE(s.messages.texts.size(), 1);
        if (said.isEmpty())  // the reader's own words follow
            QVERIFY2(s.messages.texts[0].startsWith(CaptureTexts::unreadablePicture(QString()).section('(', 0, 0)),
                     qPrintable(s.messages.texts[0]));
        else
            QCOMPARE(s.messages.texts[0], said);
        QVERIFY2(s.messages.texts[0].contains("X11 session"), qPrintable(s.messages.texts[0]));
        QCOMPARE(s.messages.texts[0].contains("GNOME"), desktop.contains("GNOME") && answer != ScreenshotPortal::Never);
        QCOMPARE(portal->calls, calls);
        s.verifyUnchanged();
        QCOMPARE(QDir().entryList(QDir::Files), left);
    }
};

QTEST_MAIN(TestPortalCapture)
#include "tst_portalcapture.moc"
