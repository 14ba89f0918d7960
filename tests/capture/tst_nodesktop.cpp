// Take Screen where the window system gives no desktop image (as on Wayland):
// the user is told, and the window still returns to the full mode.
#include "capture/desktopgrab.h"
#include "capturetestkit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using A = VekFinderTestAccess;

class TestNoDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The minimal platform, like a Wayland session, cannot read the desktop.
        QVERIFY(grabDesktop().isNull());
    }

    void captureWithoutADesktopImage()
    {
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        MessageCatcher messages;
        TestWindow window;
        VekFinder &w = window.w;
        A::screenPixmap(w) = QPixmap::fromImage(noiseImage(QSize(30, 20), 51));
        A::applyGridRule(w);

        QElapsedTimer elapsed;
        elapsed.start();
        A::ui(w)->takeButton->click();
        QVERIFY(elapsed.elapsed() >= 300);

        QCOMPARE(messages.texts,
                 QStringList{"The desktop could not be captured: the window system gave no image (on a Wayland "
                             "session, log into an X11 session and try again)."});
        QVERIFY(!A::compactMode(w));
        QVERIFY(A::screenPixmap(w).isNull());
        QCOMPARE(A::gridSize(w), QSize(0, 0));
    }
};

QTEST_MAIN(TestNoDesktop)
#include "tst_nodesktop.moc"
