// The window in a Wayland session (WAYLAND_DISPLAY set) that has no session
// bus: Take Screen asks the portal, never grabs the screens itself (here that
// grab would give a picture of the program's own windows), says why there is
// no picture and changes nothing. "Show on desktop" is off and says why, and
// the stored choice survives for an X11 session.
#include "capturetestkit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using A = VekFinderTestAccess;

class TestWaylandSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")); }

    void takeScreenWithoutThePortal()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir::setCurrent(dir.path());
        MessageCatcher messages;
        TestWindow window;
        VekFinder &w = window.w;
        const QImage before = noiseImage(QSize(30, 20), 7);
        A::screenPixmap(w) = QPixmap::fromImage(before);
        A::applyGridRule(w);
        const ColorGrid *grid = A::colorGrid(w);

        QElapsedTimer elapsed;
        elapsed.start();
        A::ui(w)->takeButton->click();
        QVERIFY(elapsed.elapsed() >= 300);

        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts[0].contains("no session bus") && messages.texts[0].contains("X11 session"),
                 qPrintable(messages.texts[0]));
        QVERIFY(!A::compactMode(w));
        QCOMPARE(A::screenPixmap(w).toImage(), before);
        QCOMPARE(A::colorGrid(w), grid);
        QCOMPARE(QDir().entryList(QDir::Files), QStringList{});
        QDir::setCurrent(QDir::tempPath());
    }

    void showOnDesktopIsOff()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir::setCurrent(dir.path());
        {
            QFile config(QStringLiteral("config.cfg"));
            QVERIFY(config.open(QIODevice::WriteOnly));
            config.write("[USER-SETTINGS]\noverlay=true\n");
        }
        {
            TestWindow window;
            const QCheckBox *box = A::ui(window.w)->overlaycheckbox;
            QVERIFY(!box->isEnabled());
            QVERIFY(!box->isChecked());
            QVERIFY(box->toolTip().contains("Wayland"));
        }
        QSettings saved(QStringLiteral("config.cfg"), QSettings::IniFormat);
        QCOMPARE(saved.value("USER-SETTINGS/overlay").toBool(), true);
        QDir::setCurrent(QDir::tempPath());
    }
};

QTEST_MAIN(TestWaylandSession)
#include "tst_waylandsession.moc"
