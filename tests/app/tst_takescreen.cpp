// SPDX-License-Identifier: GPL-3.0-or-later
// Take Screen on a real X server with a window manager: the whole desktop comes
// back pixel for pixel without the tool's own window, the window's position
// and stay-on-top flag follow the capture, and the colour grid follows the
// desktop.
#include "capture/directcapture.h"
#include "capture/screengrab.h"
#include "capturetestkit.h"
#include "previewcheck.h"
#include "shownwindow.h"
#include "xwindow.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <optional>
#include <thread>

using A = VekFinderTestAccess;
using Clock = std::chrono::steady_clock;

class TestTakeScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir backgroundDir;
    QImage desktop;  // what the root window shows
    std::optional<WorkingFolder> folder;
    std::unique_ptr<TestWindow> window;

    // The window in window, shown and placed; empty, or why not.
    [[nodiscard]] QString start()
    {
        window = std::make_unique<TestWindow>();
        return shownwindow::showAndPlace(window->w);
    }

    // Waits until the window manager has put the window at a new place and
    // Qt knows it; where it stands then, which is where it stood if not.
    static QPoint dragged(VekFinder &w, QPoint to)
    {
        const QPoint from = w.pos();
        xwindow::moveFrameTo(w, to);
        if (!QTest::qWaitFor([&] { return w.pos() != from; }, shownwindow::timeoutMillis)) {
            qWarning("the window did not move");
            return from;
        }
        if (const QString notPlaced = shownwindow::waitPlaced(w); !notPlaced.isEmpty()) {
            qWarning("%s", qPrintable(notPlaced));
            return from;
        }
        return w.pos();
    }

    static qint64 click(VekFinder &w)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        A::ui(w)->takeButton->click();
        return elapsed.elapsed();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(backgroundDir.isValid());
        QCOMPARE(QGuiApplication::screens().size(), 1);
        desktop = noiseImage(QGuiApplication::primaryScreen()->virtualGeometry().size(), 31);
        const QString file = backgroundDir.filePath("desktop.png");
        QVERIFY(desktop.save(file));
        QVERIFY(setRootBackground(file));
        // With no window open, the grab is the root window pixel for pixel.
        QTRY_COMPARE(differenceOutside(grabScreens().toImage(), desktop), QString());
        QCOMPARE(grabScreens().devicePixelRatio(), 1.0);
    }

    void init() { QVERIFY(folder.emplace().isValid()); }
    void cleanup()
    {
        window.reset();  // writes config.cfg into the folder
        folder.reset();
    }

    // Asked once the wait is over, the capture grabs at once rather than
    // coming back with neither a picture nor a reason.
    void lateCallGrabsAtOnce()
    {
        QElapsedTimer since;
        since.start();
        CaptureTiming timing;
        timing.since = &since;
        QVERIFY(QTest::qWaitFor([&] { return since.elapsed() > timing.settleMillis; }));
        const CaptureResult shot = DirectCapture().take(timing);
        QCOMPARE(shot.failure, QString());
        QCOMPARE(differenceOutside(shot.picture.toImage(), desktop), QString());
    }

    // The user drags the compact window and takes a screenshot: the position is
    // taken over, the grab shows the desktop, the grid gets the desktop's size.
    void captureFromTheCompactWindow()
    {
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=300\npos_y=250\nwidth=640\nheight=500\n"));
        VERIFY_SHOWN(start());
        VekFinder &w = window->w;
        const QPoint corner = dragged(w, QPoint(340, 400));  // where the full window fits too
        QVERIFY(corner != QPoint(300, 250));
        const QRect compactFrame = w.frameGeometry();
        QCOMPARE(compactFrame.topLeft(), corner);

        QVERIFY(click(w) >= 300);

        QCOMPARE(A::savedPos(w), corner);
        QVERIFY(!A::compactMode(w));
        QTRY_COMPARE(w.pos(), corner);
        QCOMPARE(differenceOutside(A::screenPixmap(w).toImage(), desktop, compactFrame), QString());
        QCOMPARE(A::screenPixmap(w).devicePixelRatio(), 1.0);
        QCOMPARE(A::gridSize(w), desktop.size());
        QVERIFY(A::colorGrid(w));
        QCOMPARE(QSize(A::colorGrid(w)->width(), A::colorGrid(w)->height()), desktop.size());
        QCOMPARE(A::colorGrid(w)->cell(desktop.width() - 1, desktop.height() - 1), 0u);
        // The preview shows the new screenshot, fitted.
        const PreviewView *preview = A::ui(w)->screenlabel;
        QCOMPARE(preview->picture(), A::screenPixmap(w).toImage());
        QVERIFY(preview->isFit());
    }

    // From the full mode: the window shrinks out of the picture, keeps its
    // saved position, is not on top during the grab and is on top again after
    // it; a second capture of the same desktop keeps the grid.
    void captureFromTheFullWindow()
    {
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=40\npos_y=60\nwidth=700\nheight=600\nontop=true\n"));
        VERIFY_SHOWN(start());
        VekFinder &w = window->w;
        const QSize compactFrameSize = w.frameGeometry().size();

        QVERIFY(click(w) >= 300);
        const QPoint home = A::savedPos(w);
        QVERIFY(A::onTopActive(w));
        QTRY_VERIFY(xwindow::staysOnTop(w));
        const ColorGrid *grid = A::colorGrid(w);
        QVERIFY(grid);

        // Somewhere else, so both the old and the saved place must show desktop.
        QVERIFY(dragged(w, QPoint(500, 350)) != home);
        QVERIFY(xwindow::staysOnTop(w));
        const std::string title = w.windowTitle().toStdString();

        struct Sample {
            qint64 ms;
            xwindow::Answer state;
        };
        std::vector<Sample> samples;
        std::mutex samplesLock;
        std::atomic<bool> stop{false};
        const Clock::time_point clickStart = Clock::now();
        std::thread watcher([&] {
            xwindow::Watcher x;
            while (!stop) {
                const auto state = x.stateOfTitled(title);
                const qint64 ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clickStart).count();
                std::lock_guard<std::mutex> lock(samplesLock);
                samples.push_back({ms, state});
            }
        });
        const qint64 took = click(w);
        stop = true;
        watcher.join();

        // The grab comes at least 300 ms after the click; look at the window in
        // the second half of the wait.
        int seen = 0;
        for (const Sample &s : samples) {
            if (s.ms < 150 || s.ms > 290)
                continue;
            QVERIFY2(s.state.found, qPrintable(QStringLiteral("no window at %1 ms").arg(s.ms)));
            QVERIFY2(!s.state.above, qPrintable(QStringLiteral("on top at %1 ms into the capture").arg(s.ms)));
            ++seen;
        }
        QVERIFY2(seen >= 3, qPrintable(QStringLiteral("only %1 looks during the grab").arg(seen)));
        QVERIFY(took >= 300);
        QCOMPARE(A::savedPos(w), home);
        QTRY_COMPARE(w.pos(), home);
        QCOMPARE(differenceOutside(A::screenPixmap(w).toImage(), desktop, QRect(home, compactFrameSize)), QString());
        QCOMPARE(A::colorGrid(w), grid);
        QCOMPARE(A::gridSize(w), desktop.size());

        QVERIFY(A::onTopActive(w));
        QTRY_VERIFY(xwindow::staysOnTop(w));
    }

    // The preview shows the screenshot whole after every Take Screen, also for
    // a player whose full window goes on top: ticked in an earlier run and
    // saved, or ticked now. Its native window is made anew for the flag while
    // the preview gets its picture.
    void previewShowsTheScreenshot_data()
    {
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<bool>("tick");
        QTest::newRow("not on top") << QByteArray() << false;
        QTest::newRow("onTop saved") << QByteArray("ontop=true\n") << false;
        QTest::newRow("onTop ticked") << QByteArray() << true;
    }
    void previewShowsTheScreenshot()
    {
        QFETCH(QByteArray, saved);
        QFETCH(bool, tick);
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=40\npos_y=60\nwidth=700\nheight=560\n" + saved));
        VERIFY_SHOWN(start());
        VekFinder &w = window->w;
        click(w);
        if (tick) {
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            A::ui(w)->ontopcheckbox->click();
        }
        for (int take = 0; take < 2; ++take) {  // the second from the full window
            if (take == 1)
                click(w);
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(A::onTopActive(w), tick || !saved.isEmpty());
            QWidget *preview = A::ui(w)->screenlabel;
            QTRY_COMPARE(fittedPreviewDifference(preview, A::screenPixmap(w).toImage()), QString());
        }
    }

    // A window manager that a busy machine keeps from shrinking the window for
    // longer than the usual wait: the grabs go on until the compact window
    // stands, so the picture holds nothing of the full window.
    void slowWindowManagerStaysOutOfThePicture()
    {
        const pid_t wm = pid_t(qEnvironmentVariableIntValue("VEK_WM_PID"));
        QVERIFY2(wm > 0, "the test wrapper names no window manager process");
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=40\npos_y=60\nwidth=1100\nheight=600\n"));
        VERIFY_SHOWN(start());
        VekFinder &w = window->w;
        const QSize compactFrameSize = w.frameGeometry().size();
        click(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(w.size(), QSize(1100, 600));
        VERIFY_SHOWN(shownwindow::waitPlaced(w));

        static constexpr int stalledMillis = 800;
        QCOMPARE(::kill(wm, SIGSTOP), 0);
        std::thread resume([wm] {
            std::this_thread::sleep_for(std::chrono::milliseconds(stalledMillis));
            ::kill(wm, SIGCONT);
        });
        const qint64 took = click(w);
        resume.join();

        QCOMPARE(differenceOutside(A::screenPixmap(w).toImage(), desktop, QRect(A::savedPos(w), compactFrameSize)),
                 QString());
        QVERIFY2(took >= stalledMillis, qPrintable(QStringLiteral("took %1 ms").arg(took)));
    }
};

QTEST_MAIN(TestTakeScreen)
#include "tst_takescreen.moc"
