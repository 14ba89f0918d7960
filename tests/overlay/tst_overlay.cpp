// SPDX-License-Identifier: GPL-3.0-or-later
// "Show on desktop": the marks of a find drawn over the desktop itself, on a
// real X server with a window manager. The desktop grab must show exactly the
// work image's mark pixels at the finds' places and the desktop everywhere
// else; clicks go through; no grab of Take Screen sees a mark. Run on one
// monitor, on two monitors over one root window, and with the right monitor
// scaled to a device pixel ratio of 2.
#include "windowaccess.h"

#include "capture/screengrab.h"
#include "finders/footprints.h"
#include "noiseimage.h"
#include "plantfootprint.h"
#include "shownwindow.h"
#include "workingfolder.h"
#include "xmonitors.h"
#include "xwindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <xcb/xcb.h>

using A = VekFinderTestAccess;

namespace {

// The overlay's windows, wherever they came from.
QList<QWidget *> overlayWindows()
{
    QList<QWidget *> found;
    const auto all = QApplication::topLevelWidgets();
    for (QWidget *w : all)
        if (w->objectName() == QLatin1String("desktopoverlay"))
            found << w;
    return found;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(20000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// A map-like desktop: noise, so that a shifted or scaled mark shows, with
// items of the built-in table planted where the test wants finds.
QImage desktopWith(QSize size, const QList<QPoint> &items)
{
    QImage image = noiseImage(size, 17);
    const std::vector<Footprint> table = builtinFootprints();
    for (int i = 0; i < items.size(); ++i)
        plantFootprint(image, table[size_t(i) % table.size()], items[i].x(), items[i].y());
    return image;
}

// Compares a grab of the desktop with what it must show: the work image's
// mark pixels (where it differs from the screenshot) everywhere, and the
// screenshot elsewhere, except in the holes, where other windows stand.
QString differenceFromExpected(const QImage &grab, const QImage &shot, const QImage &work, const QList<QRect> &holes,
                               bool marksExpected)
{
    if (grab.size() != shot.size())
        return QStringLiteral("grab of %1x%2, screenshot of %3x%4")
            .arg(grab.width())
            .arg(grab.height())
            .arg(shot.width())
            .arg(shot.height());
    const QImage g = grab.convertToFormat(QImage::Format_RGB32);
    const QImage s = shot.convertToFormat(QImage::Format_RGB32);
    const QImage m = work.convertToFormat(QImage::Format_RGB32);
    const auto inHole = [&holes](int x, int y) {
        return std::any_of(holes.begin(), holes.end(), [x, y](const QRect &r) { return r.contains(x, y); });
    };
    for (int y = 0; y < g.height(); ++y) {
        const auto *lg = reinterpret_cast<const QRgb *>(g.constScanLine(y));
        const auto *ls = reinterpret_cast<const QRgb *>(s.constScanLine(y));
        const auto *lm = reinterpret_cast<const QRgb *>(m.constScanLine(y));
        for (int x = 0; x < g.width(); ++x) {
            const bool mark = ((lm[x] ^ ls[x]) & 0xFFFFFFu) != 0;
            if (!mark && inHole(x, y))
                continue;
            if (mark && !marksExpected && inHole(x, y))
                continue;
            const QRgb want = mark && marksExpected ? lm[x] : ls[x];
            if ((lg[x] ^ want) & 0xFFFFFFu)
                return QStringLiteral("pixel %1,%2 is %3, expected %4 (%5)")
                    .arg(x)
                    .arg(y)
                    .arg(lg[x] & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                    .arg(want & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                    .arg(mark ? (marksExpected ? "a mark" : "a mark that must be gone") : "the desktop");
        }
    }
    return {};
}

// The root window's pixels read over a connection of the test's own, as
// another program would see the screen: what it shows depends on what the X
// server has done, not on what the window's own connection has queued.
QImage grabOverOwnConnection()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    QImage image;
    if (!xcb_connection_has_error(c)) {
        const xcb_screen_t *s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const int w = s->width_in_pixels, h = s->height_in_pixels;
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> r(
            xcb_get_image_reply(
                c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, s->root, 0, 0, uint16_t(w), uint16_t(h), ~0u), nullptr),
            &std::free);
        if (r && s->root_depth == 24 && xcb_get_image_data_length(r.get()) == w * h * 4)
            image = QImage(xcb_get_image_data(r.get()), w, h, w * 4, QImage::Format_RGB32).copy();
    }
    xcb_disconnect(c);
    return image;
}

// A plain window under the overlay that records the clicks it gets.
class ClickTarget : public QWidget
{
public:
    QList<QPoint> clicks;  // global positions

protected:
    void mousePressEvent(QMouseEvent *event) override { clicks << event->globalPosition().toPoint(); }
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(30, 90, 160)); }
};

}  // namespace

class TestOverlay : public QObject
{
    Q_OBJECT

public:
    QSize root;
    int monitors = 1;

private:
    QTemporaryDir backgroundDir;
    QImage desktop;
    QList<QPoint> items;
    std::optional<WorkingFolder> folder;

    // Full window on the left monitor, below and right of the planted items.
    static constexpr QPoint home{330, 600};

    // The window as the folder's config.cfg has it, shown and placed.
    // Empty, or why the window does not show.
    [[nodiscard]] static QString start(std::unique_ptr<VekFinder> &w)
    {
        w = newWindow();
        return shownwindow::showAndPlace(*w);
    }

    // Take Screen and Find Objects with the Pixel-Finder, as the player does;
    // empty, or why the full window does not show again in between.
    [[nodiscard]] static QString takeAndFind(VekFinder &w)
    {
        A::ui(w)->takeButton->click();
        const QString notShown = shownwindow::waitPlaced(w);
        A::ui(w)->findButton->click();
        return notShown;
    }

    // Where the main window stands: its frame as Qt knows it and as X shows
    // it (the two can differ while the window is being placed).
    static QRect frameOf(const QWidget &w)
    {
        const QPoint x = xwindow::framePos(w);
        return (w.frameGeometry() | QRect(x, w.frameGeometry().size())).adjusted(-2, -2, 2, 2);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), monitors);
        if (qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"))
            QCOMPARE(QGuiApplication::screens().last()->devicePixelRatio(), 2.0);
        QVERIFY(backgroundDir.isValid());
        // Items on the left monitor, one at the left edge (its circle clipped
        // there), one at the bottom edge; with two monitors one straddles
        // their border and two lie on the right one.
        items = {{150, 150},
                 {420, 200},
                 {240, 420},
                 {10, 520},
                 {120, root.height() - 6},
                 {root.width() / 2 - 4, 300},
                 {root.width() * 3 / 4, 250},
                 {root.width() - 60, root.height() - 80}};
        desktop = desktopWith(root, items);
        const QString file = backgroundDir.filePath("desktop.png");
        QVERIFY(desktop.save(file));
        QVERIFY(run("feh", {"--no-fehbg", "--no-xinerama", "--bg-tile", file}).isEmpty());
        QTRY_VERIFY(grabScreens().toImage().convertToFormat(QImage::Format_RGB32) == desktop);
    }

    // Each test starts in a fresh folder whose config.cfg puts the window at
    // home with "Show on desktop" ticked.
    void init()
    {
        QVERIFY(folder.emplace().isValid());
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=330\npos_y=600\nwidth=280\nheight=200\noverlay=true\n"));
    }
    void cleanup() { folder.reset(); }

    // After a find the grab of the desktop shows the work image's marks at
    // their places and the desktop elsewhere; the overlay is on no task bar,
    // never takes the focus and lets clicks through, on the marks and between
    // them, to a window shown below it later.
    void marksOverTheDesktop()
    {
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        QVERIFY(A::ui(*w)->overlaycheckbox->isChecked());
        QVERIFY(!A::overlay(*w));  // ticked at start, but no find yet
        VERIFY_SHOWN(takeAndFind(*w));
        QVERIFY2(A::discovered(*w) >= items.size() - 1, qPrintable(QString::number(A::discovered(*w))));
        const QImage shot = A::screenPixmap(*w).toImage();
        const QImage work = A::workImage(*w);
        QVERIFY(A::overlay(*w) && A::overlay(*w)->isVisible());
        QCOMPARE(overlayWindows().size(), monitors);  // every monitor has a mark

        QString difference;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         difference = differenceFromExpected(grabScreens().toImage(), shot, work, {frameOf(*w)}, true);
                         return difference.isEmpty();
                     },
                     5000),
                 qPrintable(difference));

        // Managed by no one: on no task bar, in no window list, never framed.
        const QString clients = run("xprop", {"-root", "_NET_CLIENT_LIST"});
        for (QWidget *o : overlayWindows()) {
            const QString id = QString::number(o->windowHandle()->winId());
            QVERIFY(!clients.contains(QStringLiteral("0x%1").arg(o->windowHandle()->winId(), 0, 16)));
            QVERIFY2(run("xwininfo", {"-id", id}).contains("Override Redirect State: yes"), qPrintable(id));
        }

        // A window that comes up later, over the first item, stays under the marks.
        ClickTarget target;
        target.setWindowFlags(Qt::FramelessWindowHint);
        target.setGeometry(60, 60, 200, 200);
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        target.activateWindow();
        const QRect targetRect = target.geometry();
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         difference = differenceFromExpected(grabScreens().toImage(), shot, work,
                                                             {frameOf(*w), targetRect}, true);
                         return difference.isEmpty();
                     },
                     5000),
                 qPrintable(difference));

        // Click on a pixel of the first item's circle and between the circles.
        QPoint onMark;
        for (int x = 150 - 22; x <= 150 && onMark.isNull(); ++x)
            if (((work.pixel(x, 150) ^ shot.pixel(x, 150)) & 0xFFFFFFu) != 0)
                onMark = QPoint(x, 150);
        QVERIFY(!onMark.isNull());
        // Between the circles: a spot of the target with no mark pixel near it
        // (the noise of the desktop may hold finds of its own).
        const auto unmarked = [&](QPoint p) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (((work.pixel(p.x() + dx, p.y() + dy) ^ shot.pixel(p.x() + dx, p.y() + dy)) & 0xFFFFFFu) != 0)
                        return false;
            return true;
        };
        QPoint between;
        for (int y = 240; y > 70 && between.isNull(); y -= 10)
            for (int x = 100; x < 250 && between.isNull(); x += 10)
                if (unmarked(QPoint(x, y)))
                    between = QPoint(x, y);
        QVERIFY(!between.isNull());
        for (const QPoint &p : {onMark, between}) {
            run("xdotool", {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
            QTRY_VERIFY2(target.clicks.contains(p), qPrintable(QStringLiteral("click at %1,%2").arg(p.x()).arg(p.y())));
        }
        for (QWidget *o : overlayWindows())
            QVERIFY(QGuiApplication::focusWindow() != o->windowHandle());
        const QString focus = run("xdotool", {"getwindowfocus"}).trimmed();
        for (QWidget *o : overlayWindows())
            QVERIFY(focus != QString::number(o->windowHandle()->winId()));
    }

    // A find picked in the list gets a thicker circle over the desktop, which
    // still lets clicks through; the other finds keep theirs.
    void pickedFindIsThicker()
    {
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        VERIFY_SHOWN(takeAndFind(*w));
        const QImage shot = A::screenPixmap(*w).toImage();
        const QImage work = A::workImage(*w);
        QTableView *list = A::ui(*w)->findlist;
        int row = -1;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 1).data().toString() == QLatin1String("150, 150"))
                row = r;
        QVERIFY(row >= 0);

        ClickTarget target;
        target.setWindowFlags(Qt::FramelessWindowHint);
        target.setGeometry(60, 60, 200, 200);
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        list->setCurrentIndex(list->model()->index(row, 0));

        // Left of the circle, outside its own pen but inside the thicker one.
        const QPoint thick(150 - 20 - 4, 150);
        QCOMPARE(work.pixel(thick), shot.pixel(thick));
        QTRY_COMPARE(QColor(grabScreens().toImage().pixel(thick)), QColor(Qt::red));
        const QRect picked(150 - 40, 150 - 40, 81, 81);
        QCOMPARE(
            differenceFromExpected(grabScreens().toImage(), shot, work, {frameOf(*w), picked, target.geometry()}, true),
            QString());
        run("xdotool", {"mousemove", QString::number(thick.x()), QString::number(thick.y()), "click", "1"});
        QTRY_VERIFY(target.clicks.contains(thick));
    }

    // The marks leave the desktop before the first grab of Take Screen: the
    // compact switch unmaps them and waits for the X server, so a grab right
    // after it, with no event handled in between, sees none of them.
    void takeScreenSeesNoMark()
    {
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        VERIFY_SHOWN(takeAndFind(*w));
        const QImage shot = A::screenPixmap(*w).toImage();
        const QImage work = A::workImage(*w);
        const QRect fullFrame = frameOf(*w);
        QTRY_COMPARE(differenceFromExpected(grabScreens().toImage(), shot, work, {fullFrame}, true), QString());

        A::setCompactMode(*w, true);
        const QImage seenByOthers = grabOverOwnConnection();
        QCOMPARE(differenceFromExpected(grabScreens().toImage(), shot, work, {fullFrame}, false), QString());
        QCOMPARE(differenceFromExpected(seenByOthers, shot, work, {fullFrame}, false), QString());
        QVERIFY(overlayWindows().isEmpty());

        // The marks come back with the next find, and Take Screen's image holds none.
        A::setCompactMode(*w, false);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        A::ui(*w)->findButton->click();
        QTRY_COMPARE(differenceFromExpected(grabScreens().toImage(), shot, work, {frameOf(*w)}, true), QString());
        const QRect compactFrame(home, QSize(140, 120));  // the compact window stands in the grab
        A::ui(*w)->takeButton->click();
        QVERIFY(overlayWindows().isEmpty());
        QCOMPARE(differenceFromExpected(A::screenPixmap(*w).toImage(), shot, work, {compactFrame}, false), QString());
    }

    // What takes the marks away: "<<", unticking the box, closing the program.
    void marksGoAway_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("<<") << "<<";
        QTest::newRow("unticked") << "untick";
        QTest::newRow("closed") << "close";
    }

    void marksGoAway()
    {
        QFETCH(QString, how);
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        VERIFY_SHOWN(takeAndFind(*w));
        const QImage shot = A::screenPixmap(*w).toImage();
        const QImage work = A::workImage(*w);
        QTRY_COMPARE(differenceFromExpected(grabScreens().toImage(), shot, work, {frameOf(*w)}, true), QString());
        const QRect fullFrame = frameOf(*w);

        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        if (how == "<<") {
            QTest::mouseClick(A::ui(*w)->resizeButton, Qt::LeftButton);
        } else if (how == "untick") {
            QTest::mouseClick(A::ui(*w)->overlaycheckbox, Qt::LeftButton);
            QVERIFY(!A::overlaySetting(*w));
        } else {
            // As in the program: closing the window inside the event loop ends
            // it, as long as the marks keep no window of their own open.
            QTimer::singleShot(0, w.get(), [&w] { w->close(); });
            QTimer guard;
            guard.setSingleShot(true);
            connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
            guard.start(5000);
            QCoreApplication::exec();
            QVERIFY2(guard.isActive(), "the event loop went on after the window was closed");
            QCOMPARE(lastClosed.size(), 1);
            w.reset();
        }
        QVERIFY(overlayWindows().isEmpty());
        QTRY_COMPARE(differenceFromExpected(grabScreens().toImage(), shot, work, {fullFrame}, false), QString());
        if (how == "close") {
            QSettings s(QStringLiteral("config.cfg"), QSettings::IniFormat);
            QCOMPARE(s.value("USER-SETTINGS/overlay").toString(), QStringLiteral("true"));
        }
    }

    // Unticked, the find puts nothing on the desktop, makes no overlay at
    // all, and adds no "overlay" key to config.cfg; the choice is kept only
    // once made, and read as the other bool setting is.
    void untickedIsAsBefore()
    {
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=330\npos_y=600\nwidth=280\nheight=200\n[other]\nkey=1\n"));
        auto w = newWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(!A::ui(*w)->overlaycheckbox->isChecked());
        VERIFY_SHOWN(takeAndFind(*w));
        QVERIFY(A::discovered(*w) > 0);
        QVERIFY(!A::overlay(*w));
        QVERIFY(overlayWindows().isEmpty());
        // Given time, as a shown overlay would have had: still nothing but the
        // window. A fixed wait, as it waits for something that must not come.
        QTest::qWait(300);
        QTRY_COMPARE(differenceFromExpected(grabScreens().toImage(), A::screenPixmap(*w).toImage(), A::workImage(*w),
                                            {frameOf(*w)}, false),
                     QString());
        w.reset();
        QSettings s(QStringLiteral("config.cfg"), QSettings::IniFormat);
        QVERIFY(!s.contains("USER-SETTINGS/overlay"));
        QCOMPARE(s.value("other/key").toInt(), 1);

        // Ticked by the user: remembered; unticked later: remembered as false.
        for (const bool tick : {true, false}) {
            w = newWindow();
            QCOMPARE(A::ui(*w)->overlaycheckbox->isChecked(), !tick);
            A::setCompactMode(*w, false);
            QTest::mouseClick(A::ui(*w)->overlaycheckbox, Qt::LeftButton);
            QCOMPARE(A::overlaySetting(*w), tick);
            w.reset();
            QSettings after(QStringLiteral("config.cfg"), QSettings::IniFormat);
            QCOMPARE(after.value("USER-SETTINGS/overlay").toString(),
                     tick ? QStringLiteral("true") : QStringLiteral("false"));
        }
    }

    // An image that is not of today's desktop (loaded, or of another size)
    // has no places on the screens: its marks stay in the preview.
    void imageOfAnotherSizeStaysInThePreview()
    {
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        VERIFY_SHOWN(takeAndFind(*w));
        QVERIFY(A::overlay(*w)->isVisible());
        const QImage part = desktop.copy(0, 0, 600, 500);
        QVERIFY(part.save("screen.png"));
        QMetaObject::invokeMethod(w.get(), "on_debugloadButton_clicked");
        A::ui(*w)->findButton->click();
        QVERIFY(A::discovered(*w) > 0);
        QVERIFY(overlayWindows().isEmpty());
    }
};

int main(int argc, char **argv)
{
    const QSize root = rootSize();
    const bool two = qEnvironmentVariableIntValue("VEK_TWO_MONITORS") == 1;
    if (two && !(root.isValid() && splitIntoTwoMonitors(root))) {
        std::fprintf(stderr, "could not make two monitors\n");
        return 1;
    }
    QApplication app(argc, argv);
    TestOverlay test;
    test.root = root;
    test.monitors = two ? 2 : 1;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_overlay.moc"
