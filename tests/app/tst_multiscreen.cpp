// SPDX-License-Identifier: GPL-3.0-or-later
// Take Screen over two monitors that share one X root window, as RandR
// monitors present them: the grab covers both, at their physical pixels, also
// when Qt scales the monitors differently.
#include "capture/screengrab.h"
#include "capturetestkit.h"
#include "shownwindow.h"
#include "xmonitors.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using A = VekFinderTestAccess;

class TestMultiScreen : public QObject
{
    Q_OBJECT

public:
    QSize root;
    bool split = false;

private:
    QTemporaryDir backgroundDir;
    QImage desktop;

private slots:
    void initTestCase()
    {
        if (!split || QGuiApplication::screens().size() != 2)
            QSKIP("this X server cannot show two monitors over one root window");
        QVERIFY(backgroundDir.isValid());
        desktop = noiseImage(root, 41);
        const QString file = backgroundDir.filePath("desktop.png");
        QVERIFY(desktop.save(file));
        QVERIFY(setRootBackground(file));
    }

    void grabCoversBothMonitors()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        // Either monitor alone shows only half of the desktop.
        QVERIFY(screens[0]->grabWindow(0).width() < root.width());
        QTRY_COMPARE(differenceOutside(grabScreens().toImage(), desktop), QString());
        QCOMPARE(grabScreens().devicePixelRatio(), 1.0);
    }

    void takeScreenCoversBothMonitors()
    {
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=40\npos_y=60\nwidth=500\nheight=400\n"));
        {
            TestWindow window;
            VekFinder &w = window.w;
            VERIFY_SHOWN(shownwindow::waitPlaced(w));
            const QRect compactFrame = w.frameGeometry();  // on the left monitor, unscaled
            A::ui(w)->takeButton->click();
            QCOMPARE(A::gridSize(w), root);
            QCOMPARE(differenceOutside(A::screenPixmap(w).toImage(), desktop, compactFrame), QString());
        }
    }
};

int main(int argc, char **argv)
{
    const QSize root = rootSize();
    const bool split = root.isValid() && splitIntoTwoMonitors(root);
    QApplication app(argc, argv);
    TestMultiScreen test;
    test.root = root;
    test.split = split;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_multiscreen.moc"
