// Take Screen through a stand-in for the desktop's screenshot portal on a
// private session bus (the test runs under dbus-run-session), in a Wayland
// session on the offscreen platform: the portal's picture becomes the screen
// image and its file goes; a refusal and a portal that never answers each give
// their message and change nothing; a click while the answer is awaited starts
// no second capture; the portal is asked no sooner than 300 ms after the click;
// an answer from anyone but the portal is ignored, and only a picture read is
// deleted.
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
    enum Answer { Picture, Refuse, Never };
    Answer answer = Picture;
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
        QString sender = call.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value("handle_token").toString());
        if (!forgedFile.isEmpty()) {
            forge(path);
            QTimer::singleShot(answerDelayMillis / 2, this, [this, path] { forge(path); });
        }
        if (answer != Never) {
            QTimer::singleShot(answerDelayMillis, this, [this, path] {
                QDBusMessage response = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
                QVariantMap results;
                if (answer == Picture)
                    results.insert("uri", QUrl::fromLocalFile(pictureFile).toString());
                response << uint(answer == Picture ? 0 : 2) << results;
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
        TestWindow window;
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

    void noPictureChangesNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("left");  // in the working folder
        QTest::newRow("refused") << int(FakePortal::Refuse) << "did not allow this program" << QStringList();
        QTest::newRow("no answer") << int(FakePortal::Never) << "gave no answer within 2 seconds" << QStringList();
        // Kept: what it holds is unknown.
        QTest::newRow("unreadable picture")
            << int(FakePortal::Picture) << "picture could not be read" << QStringList{"shot.png"};
    }

    void noPictureChangesNothing()
    {
        QFETCH(int, answer);
        QFETCH(QString, said);
        QFETCH(QStringList, left);
        portal->answer = FakePortal::Answer(answer);
        WindowWithScreen s(9);
        QVERIFY(s.folder.isValid());
        portal->pictureFile = s.folder.filePath("shot.png");
        if (portal->answer == FakePortal::Picture) {
            QFile junk(portal->pictureFile);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            QVERIFY(junk.write("not a picture") > 0);
        }
        A::desktopCapture(s.w) = std::make_unique<PortalCapture>(2000);

        takeScreen(s.w);

        QCOMPARE(s.messages.texts.size(), 1);
        QVERIFY2(s.messages.texts[0].contains(said) && s.messages.texts[0].contains("X11 session"),
                 qPrintable(s.messages.texts[0]));
        QCOMPARE(portal->calls, 1);
        s.verifyUnchanged();
        QCOMPARE(QDir().entryList(QDir::Files), left);
    }
};

QTEST_MAIN(TestPortalCapture)
#include "tst_portalcapture.moc"
