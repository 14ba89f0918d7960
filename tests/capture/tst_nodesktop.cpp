// Take Screen where the window system gives no desktop image: the user is
// told, the window still returns to the full mode, and the last screen image,
// its grid and its preview stay.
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
        const QImage before = noiseImage(QSize(30, 20), 51);
        A::screenPixmap(w) = QPixmap::fromImage(before);
        A::applyGridRule(w);
        const ColorGrid *grid = A::colorGrid(w);

        QElapsedTimer elapsed;
        elapsed.start();
        A::ui(w)->takeButton->click();
        QVERIFY(elapsed.elapsed() >= 300);

        QCOMPARE(messages.texts,
                 QStringList{"The desktop could not be captured: the window system gave no image (on a Wayland "
                             "session, log into an X11 session and try again)."});
        QVERIFY(!A::compactMode(w));
        QCOMPARE(A::screenPixmap(w).toImage(), before);
        QCOMPARE(A::gridSize(w), before.size());
        QCOMPARE(A::colorGrid(w), grid);
        const QLabel *preview = A::ui(w)->screenlabel;
        QCOMPARE(preview->pixmap().toImage(),
                 QPixmap::fromImage(before)
                     .scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                     .toImage());
    }
};

QTEST_MAIN(TestNoDesktop)
#include "tst_nodesktop.moc"
