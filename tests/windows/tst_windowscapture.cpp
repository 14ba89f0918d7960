// SPDX-License-Identifier: GPL-3.0-or-later
// Take Screen's grab on Windows, run under wine on Xvfb with the windows
// platform (tests/windows/capture.sh): the picture an X program shows over
// the whole desktop comes back pixel for pixel in the screenshot's layout, on
// one monitor and on two (VEK_EXPECT_SCREENS; wine shows two with UseXRandR
// off). The picture is VEK_DESKTOP_PICTURE, made first by "--noise OUT W H".
#include "capture/captureway.h"
#include "capture/session.h"
#include "noiseimage.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <cstring>

class TestWindowsCapture : public QObject
{
    Q_OBJECT

private slots:
    void theWayIsDirect()
    {
        const Session session = probeSession([] { return false; });
        QCOMPARE(session.kind, SessionKind::Windows);
        QCOMPARE(captureWayOf(session), CaptureWay::Direct);
    }

    void monitorsAsXShowsThem()
    {
        QCOMPARE(QGuiApplication::screens().size(), qEnvironmentVariableIntValue("VEK_EXPECT_SCREENS"));
    }

    void grabIsThePictureShown()
    {
        const QImage shown = QImage(qEnvironmentVariable("VEK_DESKTOP_PICTURE")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!shown.isNull());
        const Session session = probeSession([] { return false; });
        const std::unique_ptr<ScreenCapture> capture = makeScreenCapture(captureWayOf(session), session);
        QElapsedTimer since;
        since.start();
        CaptureTiming timing;
        timing.since = &since;
        timing.settleMillis = 0;
        const CaptureResult result = capture->take(timing);
        QCOMPARE(result.failure, QString());
        const QImage grabbed = result.picture.toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(grabbed.size(), shown.size());
        qint64 differ = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differ += grabbed.pixel(x, y) != shown.pixel(x, y);
        QCOMPARE(differ, qint64(0));
    }
};

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--noise") == 0) {
        const QSize size(std::atoi(argv[3]), std::atoi(argv[4]));
        return noiseImage(size, 39).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    QGuiApplication app(argc, argv);
    TestWindowsCapture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowscapture.moc"
