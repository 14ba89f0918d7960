// SPDX-License-Identifier: GPL-3.0-or-later
// Take Screen where the window system gives no desktop image: the user is
// told, the window still returns to the full mode, and the last screen image,
// its grid and its preview stay.
#include "capture/directcapture.h"
#include "capture/screengrab.h"
#include "windowwithscreen.h"

#include <QtTest>

using A = VekFinderTestAccess;

class TestNoDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The minimal platform, like a Wayland session, cannot read the desktop.
        QVERIFY(grabScreens().isNull());
    }

    void captureWithoutADesktopImage()
    {
        WindowWithScreen s(51, sessionOfKind(SessionKind::Offscreen),
                           [](CaptureWay, const Session &) { return std::make_unique<DirectCapture>(); });
        QVERIFY(s.folder.isValid());

        QVERIFY(s.takeScreen() >= 300);

        QCOMPARE(s.messages.texts,
                 QStringList{"The desktop could not be captured: the window system gave no image (on a Wayland "
                             "session, log into an X11 session and try again)."});
        s.verifyUnchanged();
        QCOMPARE(A::gridSize(s.w), s.before.size());
        const PreviewView *preview = A::ui(s.w)->screenlabel;
        QCOMPARE(preview->picture().convertToFormat(QImage::Format_RGB32),
                 s.before.convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(TestNoDesktop)
#include "tst_nodesktop.moc"
