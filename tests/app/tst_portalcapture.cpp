// SPDX-License-Identifier: GPL-3.0-or-later
// Take Screen through a stand-in for the desktop's screenshot portal on a
// private session bus (the test runs under dbus-run-session), in a Wayland
// session on the offscreen platform: the portal's picture becomes the screen
// image and its file goes; a refusal and a portal that never answers each give
// their message and change nothing; a click while the answer is awaited starts
// no second capture; the portal is asked no sooner than 300 ms after the click;
// an answer from anyone but the portal is ignored, and only a picture read is
// deleted; a quick "cancelled" is asked again with the window still compact,
// and each failure's message names what happened, GNOME's words only on GNOME.
#include "capture/capturetexts.h"
#include "capture/portalcapture.h"
#include "windowwithscreen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QtTest>

using A = VekFinderTestAccess;

// Answers Screenshot calls as xdg-desktop-portal does: a Request path at once,
// the Response signal on it later.
class FakePortal : public QObject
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
    // Another process on the bus answers first, with a picture of its own,
    // once before the portal's reply and once after it.
    QString forgedFile;
    int answerDelayMillis = 100;
    int calls = 0;
    QElapsedTimer sinceClick;
    qint64 calledAtMillis = -1;

    FakePortal(QDBusConnection bus, QDBusConnection forger) : bus(bus), forger(forger) {}

public slots:
    QDBusObjectPath Screenshot(const QString &, const QVariantMap &options, const QDBusMessage &call)
    {
        ++calls;
        calledAtMillis = sinceClick.elapsed();
        if (onCall)
            onCall();
        QString sender = call.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value("handle_token").toString());
        if (!forgedFile.isEmpty()) {
            forge(path);
            QTimer::singleShot(answerDelayMillis / 2, this, [this, path] { forge(path); });
        }
        const Answer now = calls <= cancelsFirst ? Cancel : answer;
        if (now != Never) {
            QTimer::singleShot(answerDelayMillis, this, [this, path, now] {
                QDBusMessage response = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
                QVariantMap results;
                if (now == Picture)
                    results.insert("uri", QUrl::fromLocalFile(pictureFile).toString());
                response << uint(now == Picture ? 0 : now == Cancel ? 1 : 2) << results;
                bus.send(response);
            });
        }
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection bus;
    QDBusConnection forger;

    void forge(const QString &path)
    {
        QDBusMessage response = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
        response << uint(0) << QVariantMap{{"uri", QUrl::fromLocalFile(forgedFile).toString()}};
        forger.send(response);
    }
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
    QDBusConnection portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-portal");
    QDBusConnection forgerBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "forger");
    std::unique_ptr<FakePortal> portal;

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
        QVERIFY2(portalBus.isConnected(), "no session bus: run under dbus-run-session");
        QVERIFY(forgerBus.isConnected());
        portal = std::make_unique<FakePortal>(portalBus, forgerBus);
        QVERIFY(
            portalBus.registerObject("/org/freedesktop/portal/desktop", portal.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus.registerService("org.freedesktop.portal.Desktop"));
    }

    void init()
    {
        portal->calls = 0;
        portal->answerDelayMillis = 100;
        portal->forgedFile.clear();
        portal->cancelsFirst = 0;
        portal->onCall = nullptr;
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
    }

    void pictureFromThePortal_data()
    {
        QTest::addColumn<bool>("forged");
        QTest::newRow("the portal alone") << false;
        QTest::newRow("a forged answer first") << true;
    }

    void pictureFromThePortal()
    {
        QFETCH(bool, forged);
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        const QImage desktop = noiseImage(QSize(64, 48), 3);
        portal->answer = FakePortal::Picture;
        portal->pictureFile = folder.filePath("shot.png");
        portal->answerDelayMillis = 300;  // still waiting at the second click
        QVERIFY(desktop.save(portal->pictureFile));
        if (forged) {
            portal->forgedFile = folder.filePath("forged.png");
            QVERIFY(noiseImage(desktop.size(), 4).save(portal->forgedFile));
        }
        MessageCatcher messages;
        TestWindow window(sessionOfKind(SessionKind::Offscreen), portalWay());
        VekFinder &w = window.w;

        takeScreen(w);

        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(portal->calls, 1);
        QVERIFY2(portal->calledAtMillis >= 300, qPrintable(QString::number(portal->calledAtMillis)));
        QCOMPARE(A::screenPixmap(w).toImage().convertToFormat(QImage::Format_RGB32), desktop);
        QCOMPARE(A::gridSize(w), desktop.size());
        QVERIFY(!A::compactMode(w));
        QVERIFY(!QFile::exists(portal->pictureFile));
        QCOMPARE(QFile::exists(portal->forgedFile), forged);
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
        portal->answer = FakePortal::Picture;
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
            QVERIFY2(calledAt[i] - calledAt[i - 1] >= portal->answerDelayMillis + PortalCapture::retryPauseMillis,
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
        const int tries = PortalCapture::cancelTries;
        QTest::newRow("refused on GNOME") << int(FakePortal::Refuse) << QByteArray("ubuntu:GNOME") << 100 << 1
                                          << CaptureTexts::refused(true) << QStringList();
        QTest::newRow("failed on KDE") << int(FakePortal::Refuse) << QByteArray("KDE") << 100 << 1
                                       << CaptureTexts::portalFailed(QString()) << QStringList();
        QTest::newRow("cancelled at every try on KDE") << int(FakePortal::Cancel) << QByteArray("KDE") << 100 << tries
                                                       << CaptureTexts::cancelled(tries, false) << QStringList();
        QTest::newRow("cancelled at every try on GNOME")
            << int(FakePortal::Cancel) << QByteArray("GNOME") << 100 << tries << CaptureTexts::cancelled(tries, true)
            << QStringList();
        // A player who took this long answered a dialog: not asked again.
        QTest::newRow("cancelled slowly")
            << int(FakePortal::Cancel) << QByteArray("GNOME") << int(PortalCapture::quickCancelMillis) + 100 << 1
            << CaptureTexts::cancelled(1, true) << QStringList();
        QTest::newRow("no answer") << int(FakePortal::Never) << QByteArray("sway") << 100 << 1
                                   << CaptureTexts::noAnswer(2) << QStringList();
        // Kept: what it holds is unknown.
        QTest::newRow("unreadable picture")
            << int(FakePortal::Picture) << QByteArray("KDE") << 100 << 1 << QString() << QStringList{"shot.png"};
    }

    void noPictureChangesNothing()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, desktop);
        QFETCH(int, delayMillis);
        QFETCH(int, calls);
        QFETCH(QString, said);
        QFETCH(QStringList, left);
        portal->answer = FakePortal::Answer(answer);
        portal->answerDelayMillis = delayMillis;
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        const int answerMillis = portal->answer == FakePortal::Never ? 2000 : delayMillis + 2000;
        WindowWithScreen s(9, sessionOfKind(SessionKind::Offscreen), portalWay(answerMillis));
        QVERIFY(s.folder.isValid());
        portal->pictureFile = s.folder.filePath("shot.png");
        if (portal->answer == FakePortal::Picture) {
            QFile junk(portal->pictureFile);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            QVERIFY(junk.write("not a picture") > 0);
        }

        takeScreen(s.w);

        QCOMPARE(s.messages.texts.size(), 1);
        if (said.isEmpty())  // the reader's own words follow
            QVERIFY2(s.messages.texts[0].startsWith(CaptureTexts::unreadablePicture(QString()).section('(', 0, 0)),
                     qPrintable(s.messages.texts[0]));
        else
            QCOMPARE(s.messages.texts[0], said);
        QVERIFY2(s.messages.texts[0].contains("X11 session"), qPrintable(s.messages.texts[0]));
        QCOMPARE(s.messages.texts[0].contains("GNOME"), desktop.contains("GNOME") && answer != FakePortal::Never);
        QCOMPARE(portal->calls, calls);
        s.verifyUnchanged();
        QCOMPARE(QDir().entryList(QDir::Files), left);
    }
};

QTEST_MAIN(TestPortalCapture)
#include "tst_portalcapture.moc"
