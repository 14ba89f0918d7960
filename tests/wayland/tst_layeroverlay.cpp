// SPDX-License-Identifier: GPL-3.0-or-later
// "Show on desktop" on a Wayland desktop through the compositor's layer
// shell, inside a headless sway session with two outputs, the right one at
// scale 2 (with-sway.sh --two-outputs); Qt runs on XWayland. The compositor's
// own screenshots (grim) must show the marks exactly where the finds are and
// nothing else changed, over a full-screen window too, with no surface
// committed again while they stand; the program's own find must show them and
// Take Screen, "<<" and unticking take them away; pointer moves and clicks on
// a ring, in a circle's middle and on bare spots must reach a native Wayland
// window and an XWayland window below, and with an input region (the control
// run) they must not.
#include "windowaccess.h"

#include "finders/footprints.h"
#include "messageboxes.h"
#include "noiseimage.h"
#include "overlay/layershelloverlay.h"
#include "overlaycheck.h"
#include "plantfootprint.h"
#include "workingfolder.h"
#include "xwindow.h"

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

using A = VekFinderTestAccess;

namespace {

// The layout: HEADLESS-1 at 0,0 of 1920x1080 at scale 1, HEADLESS-2 right of
// it, 960x540 in the layout at scale 2. The screenshot is the layout at scale 2.
const QRect firstOutput(0, 0, 1920, 1080);
const QRect secondOutput(1920, 0, 960, 540);
const QSize layoutSize(2880, 1080);
// sway draws the pointer into the outputs' pictures: it stands here, away
// from every mark, whenever a picture is compared with another.
const QPoint parking(1500, 1000);
constexpr int shotScale = 2;

// The compositor's screenshot: of the whole layout (at the highest scale), or
// of one output at its own scale.
QImage grim(const QString &output = {})
{
    QProcess p;
    QStringList arguments{"-t", "ppm", "-"};
    if (!output.isEmpty())
        arguments = QStringList{"-o", output} + arguments;
    p.start("grim", arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage::fromData(p.readAllStandardOutput(), "PPM").convertToFormat(QImage::Format_RGB32);
}

QString sway(const QString &command)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("swaymsg", {command});
    p.waitForFinished(20000);
    return QString::fromLocal8Bit(p.readAll());
}

// Where sway has the window titled title, in the layout; null where it has none.
QRect swayRectOf(const QString &title)
{
    QProcess p;
    p.start("swaymsg", {"-t", "get_tree"});
    p.waitForFinished(20000);
    std::vector<QJsonObject> nodes{QJsonDocument::fromJson(p.readAllStandardOutput()).object()};
    while (!nodes.empty()) {
        const QJsonObject node = nodes.back();
        nodes.pop_back();
        if (node.value("name").toString() == title) {
            const QJsonObject r = node.value("rect").toObject();
            return QRect(r.value("x").toInt(), r.value("y").toInt(), r.value("width").toInt(),
                         r.value("height").toInt());
        }
        for (const char *children : {"nodes", "floating_nodes"})
            for (const QJsonValue &child : node.value(children).toArray())
                nodes.push_back(child.toObject());
    }
    return {};
}

// One output's picture once sway has drawn everything asked of it so far
// (such as the pointer where it was moved): two grabs in a row alike. None
// when it never settles.
// The plain desktop the checks compare with. swaybg paints it a moment
// after sway takes the command, later still on a busy machine, and a window
// just made may stand at an output's corner for a moment before sway floats
// it to its place: wait until both outputs show the colour there.
bool bareCorners()
{
    return QTest::qWaitFor(
        [] {
            for (const char *output : {"HEADLESS-1", "HEADLESS-2"}) {
                const QImage shot = grim(QString::fromLatin1(output));
                if (shot.isNull() || shot.pixel(0, 0) != qRgb(0x20, 0x30, 0x40))
                    return false;
            }
            return true;
        },
        20000);
}

bool solidBackground()
{
    sway("output * bg #203040 solid_color");
    return bareCorners();
}

QImage steadyGrim(const QString &output)
{
    QImage last = grim(output);
    const bool steady = QTest::qWaitFor(
        [&] {
            QImage next = grim(output);
            const bool same = next == last;
            last = std::move(next);
            return same;
        },
        10000);
    return steady ? last : QImage();  // a check against no picture fails, saying so
}

// A headless sway has no pointer device: a virtual one moves and clicks
// where the layout says.
class VirtualPointer : public TestPointer
{
public:
    VirtualPointer()
    {
        manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(bind(zwlr_virtual_pointer_manager_v1_interface, 1));
        if (manager)
            pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, nullptr);
        if (display)
            wl_display_roundtrip(display);
    }
    ~VirtualPointer() override
    {
        if (pointer)
            zwlr_virtual_pointer_v1_destroy(pointer);
        if (manager)
            zwlr_virtual_pointer_manager_v1_destroy(manager);
    }
    bool isValid() const { return pointer && connected(); }

    void moveTo(QPoint p) override
    {
        zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), uint32_t(p.x()), uint32_t(p.y()),
                                                uint32_t(layoutSize.width()), uint32_t(layoutSize.height()));
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
    }
    void click() override
    {
        for (const auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
            zwlr_virtual_pointer_v1_button(pointer, now(), 0x110 /* BTN_LEFT */, state);
            zwlr_virtual_pointer_v1_frame(pointer);
        }
        wl_display_roundtrip(display);
    }

private:
    uint32_t now() { return uint32_t(clock.elapsed()); }

    zwlr_virtual_pointer_manager_v1 *manager = nullptr;
    zwlr_virtual_pointer_v1 *pointer = nullptr;
    QElapsedTimer clock;
};

// A logging window floating at a place of the layout, where sway puts it.
class PlacedWindow : public LoggingWindow
{
public:
    PlacedWindow(const QString &title, const QByteArray &backend, QRect place)
        : LoggingWindow(title, backend, place.size()), title(title), place(place)
    {
    }

    // Shown, floating at its place, and drawn.
    bool placed()
    {
        if (!ready())
            return false;
        sway(QStringLiteral("[title=\"%1\"] floating enable, move absolute position %2 %3")
                 .arg(title)
                 .arg(place.x())
                 .arg(place.y()));
        return QTest::qWaitFor([this] { return swayRectOf(title).topLeft() == place.topLeft(); }, 10000);
    }
    // Whether the window has reported this event at the layout point p.
    bool sawAt(const char *event, QPoint p) { return saw(event, p - place.topLeft()); }

    QString title;
    QRect place;  // in the layout
};

// Every pixel of a grab against what it must show: before where no mark is,
// a mark's own pixel where one is. On an output below the screenshot's scale
// a grab pixel covers several screenshot pixels; it shows a mark when any of
// them has one, in the colour of one of them.
QString differenceFromExpected(const QImage &grab, const QImage &before, const QImage &marks, QRect place, int scale)
{
    if (grab.size() != before.size() || grab.size() != place.size() * scale / shotScale)
        return QStringLiteral("a grab of %1x%2").arg(grab.width()).arg(grab.height());
    const int step = shotScale / scale;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            QList<QRgb> markColors;
            for (int dy = 0; dy < step; ++dy)
                for (int dx = 0; dx < step; ++dx) {
                    const QRgb m = marks.pixel(place.x() + x * step + dx, place.y() + y * step + dy);
                    if (qAlpha(m) != 0)
                        markColors << (m | 0xFF000000u);
                }
            const QRgb seen = grab.pixel(x, y) | 0xFF000000u;
            const bool right =
                markColors.isEmpty() ? seen == (before.pixel(x, y) | 0xFF000000u) : markColors.contains(seen);
            if (!right)
                return QStringLiteral("pixel %1,%2 of the output at %3,%4 is %5, expected %6")
                    .arg(x)
                    .arg(y)
                    .arg(place.x())
                    .arg(place.y())
                    .arg(QColor(seen).name())
                    .arg(markColors.isEmpty() ? QStringLiteral("the desktop's ") + QColor(before.pixel(x, y)).name()
                                              : QStringLiteral("a mark's ") + QColor(markColors.first()).name());
        }
    return {};
}

// Commits of surfaces in the log of the program's Wayland requests. libwayland
// 1.21 (Debian 12) names an object "wl_surface@12", 1.23 (Debian 13)
// "wl_surface#12", with the queue's name before the arrow.
int count(const QString &log, const char *request)
{
    return int(log.count(QRegularExpression(QStringLiteral("-> wl_surface[@#]\\d+\\.%1\\(").arg(request))));
}

}  // namespace

class TestLayerOverlay : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    QString requestLog;  // the program's Wayland requests, as WAYLAND_DEBUG writes them
    std::optional<VirtualPointer> pointer;
    std::optional<PlacedWindow> native, x11;
    std::vector<FindEntry> marks;
    int highlighted = -1;
    QImage expectedMarks;  // the marks alone, drawn as the find draws them, in screenshot pixels

    QString readRequests()
    {
        QFile f(requestLog);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    // A ring pixel of mark i, in the layout.
    QPoint ringOf(int i) const { return ringLeftOf(expectedMarks, marks[size_t(i)].pos) / shotScale; }
    bool bare(QPoint layoutPoint) const
    {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (qAlpha(expectedMarks.pixel(layoutPoint * shotScale + QPoint(dx, dy))) != 0)
                    return false;
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        QVERIFY2(LayerShellOverlay::offered(), "sway offers no layer shell");
        pointer.emplace();
        QVERIFY2(pointer->isValid(), "no virtual pointer");
        pointer->moveTo(parking);
        QVERIFY2(solidBackground(), "the desktop did not turn to its plain colour");

        native.emplace("vek-native", "wayland", QRect(2000, 100, 400, 300));
        x11.emplace("vek-x11", "x11", QRect(700, 300, 400, 300));
        QVERIFY2(native->placed(), qPrintable(native->log().join(' ')));
        QVERIFY2(x11->placed(), qPrintable(x11->log().join(' ')));

        // The program's requests go to a file: WAYLAND_DEBUG writes them to
        // stderr, from the next connection on (the windows above started
        // without it).
        requestLog = scratch.filePath("requests.log");
        const int fd = ::open(qPrintable(requestLog), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0 && dup2(fd, 2) == 2);
        ::close(fd);
        qputenv("WAYLAND_DEBUG", "client");

        // Finds over both windows and the bare desktop of both outputs, one
        // across their border, in every style, the sixth one picked.
        marks = {findAt(1600, 800, Qt::red, Qt::SolidLine),        findAt(4200, 400, Qt::blue, Qt::DashLine),
                 findAt(600, 1400, Qt::green, Qt::DotLine),        findAt(5200, 900, Qt::yellow, Qt::SolidLine),
                 findAt(3840, 1000, Qt::magenta, Qt::DashDotLine), findAt(4600, 600, Qt::red, Qt::SolidLine)};
        // Two that overlap on the output at scale 1.
        marks.push_back(findAt(630, 1410, Qt::cyan, Qt::SolidLine));
        highlighted = 5;
        expectedMarks = drawnAlone(layoutSize * shotScale, marks, highlighted);
    }

    void cleanupTestCase()
    {
        native.reset();
        x11.reset();
    }

    // The marks stand exactly where the finds are, above the windows of both
    // kinds, on both outputs at their own scales; everything else is as it
    // was, and it stays so while the pointer moves and clicks: nothing is
    // committed again, no frame is asked for.
    void marksWhereTheFindsAre()
    {
        // The pointer over the bare desktop, with the desktop's own image.
        pointer->moveTo(parking + QPoint(5, 5));
        pointer->moveTo(parking);
        QVERIFY2(bareCorners(), "the desktop's corners do not show its plain colour");
        const QImage before1 = steadyGrim("HEADLESS-1"), before2 = steadyGrim("HEADLESS-2");
        const QImage shot = grim();
        QCOMPARE(shot.size(), layoutSize * shotScale);
        QCOMPARE(before2.size(), secondOutput.size() * 2);

        // Its buffers made ahead, as the window has them after a Take Screen;
        // the other cases here show without.
        LayerShellOverlay overlay;
        overlay.prepare();
        QVERIFY(overlay.show(marks, QPixmap::fromImage(shot), highlighted));
        QVERIFY(overlay.isVisible());
        QString difference;
        const auto matches = [&](const QImage &expected) {
            difference = differenceFromExpected(grim("HEADLESS-1"), before1, expected,
                                                QRect(QPoint(0, 0), firstOutput.size() * 2), 1);
            if (difference.isEmpty())
                difference = differenceFromExpected(grim("HEADLESS-2"), before2, expected,
                                                    QRect(QPoint(3840, 0), secondOutput.size() * 2), 2);
            return difference.isEmpty();
        };
        QVERIFY2(QTest::qWaitFor([&] { return matches(expectedMarks); }, 5000), qPrintable(difference));

        const QString shown = readRequests();
        QCOMPARE(count(shown, "commit"), 4);  // per output: the first commit, and the one with the buffer
        for (int i : {0, 1, 5})
            for (const QPoint p : {ringOf(i), marks[size_t(i)].pos / shotScale}) {
                pointer->moveTo(p);
                pointer->click();
            }
        pointer->moveTo(parking);
        // Nothing may be drawn or committed again: only time shows that none was.
        QTest::qWait(1000);
        QVERIFY2(matches(expectedMarks), qPrintable(difference));
        const QString after = readRequests();
        QCOMPARE(count(after, "commit"), 4);
        QCOMPARE(count(after, "frame"), 0);

        // Shown again with other finds and another one picked, in the same
        // buffers: nothing of the last marks is left.
        std::vector<FindEntry> fewer(marks.begin() + 1, marks.end());
        QVERIFY(overlay.show(fewer, QPixmap::fromImage(shot), 0));
        const QImage fewerExpected = drawnAlone(layoutSize * shotScale, fewer, 0);
        QVERIFY2(QTest::qWaitFor([&] { return matches(fewerExpected); }, 5000), qPrintable(difference));

        // Gone at once: the next grab sees the desktop as it was.
        overlay.hide();
        QVERIFY(!overlay.isVisible());
        QImage none(expectedMarks.size(), QImage::Format_ARGB32);
        none.fill(Qt::transparent);
        QCOMPARE(
            differenceFromExpected(grim("HEADLESS-1"), before1, none, QRect(QPoint(0, 0), firstOutput.size() * 2), 1),
            QString());
        QCOMPARE(differenceFromExpected(grim("HEADLESS-2"), before2, none,
                                        QRect(QPoint(3840, 0), secondOutput.size() * 2), 2),
                 QString());
    }

    // Above a full-screen window too, which sway draws above the top layer:
    // the marks are on the overlay layer.
    void marksAboveAFullScreenWindow()
    {
        const QRgb windowColor = grim("HEADLESS-1").pixel(x11->place.center());
        sway("[title=\"vek-x11\"] fullscreen enable");
        // Back at its place for the tests that follow, however this one ends.
        const auto restore = qScopeGuard([this] {
            sway("[title=\"vek-x11\"] fullscreen disable");
            x11->placed();
        });
        QVERIFY2(QTest::qWaitFor([&] { return grim("HEADLESS-1").pixel(10, 10) == windowColor; }, 10000),
                 "the window is not full-screen");
        pointer->moveTo(parking + QPoint(5, 5));
        pointer->moveTo(parking);
        const QImage before = steadyGrim("HEADLESS-1");

        LayerShellOverlay overlay;
        QVERIFY(overlay.show(marks, QPixmap(layoutSize * shotScale), highlighted));
        QString difference;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         difference = differenceFromExpected(grim("HEADLESS-1"), before, expectedMarks,
                                                             QRect(QPoint(0, 0), firstOutput.size() * 2), 1);
                         return difference.isEmpty();
                     },
                     5000),
                 qPrintable(difference));
    }

    // The program itself: with the box ticked, a find on the portal's
    // screenshot puts its marks over the desktop, exactly as the find drew
    // them; Take Screen, "<<" and unticking take them away, and the portal's
    // next screenshot holds none of them.
    void programShowsTheFinds()
    {
        // A map with items on the scale-2 output, shown there pixel for pixel,
        // away from the native window.
        QTemporaryDir wallpaperDir;
        QVERIFY(wallpaperDir.isValid());
        QVERIFY(QFile::setPermissions(wallpaperDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                               | QFileDevice::ExeOther));
        QImage map = noiseImage(secondOutput.size() * 2, 23);
        const std::vector<Footprint> table = builtinFootprints();
        const QList<QPoint> items{{1200, 200}, {1500, 700}, {300, 900}, {1700, 950}, {1000, 950}};
        for (int i = 0; i < items.size(); ++i)
            plantFootprint(map, table[size_t(i) % table.size()], items[i].x(), items[i].y());
        const QString file = wallpaperDir.filePath("map.png");
        QVERIFY(map.save(file));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadOther));
        sway(QStringLiteral("output HEADLESS-2 bg %1 stretch").arg(file));
        const QRect nativeInShot((native->place.topLeft() - secondOutput.topLeft()) * 2, native->place.size() * 2);
        const auto showsMap = [&] {
            const QImage now = grim("HEADLESS-2");
            for (int y = 0; y < map.height(); ++y)
                for (int x = 0; x < map.width(); ++x)
                    if (!nativeInShot.contains(x, y) && now.pixel(x, y) != map.pixel(x, y))
                        return false;
            return true;
        };
        QVERIFY2(QTest::qWaitFor(showsMap, 10000), "sway does not show the map");

        // sway puts the window in the middle of the focused output: the
        // other one, so that it never stands where the checks look.
        sway("focus output HEADLESS-1");
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(writeConfig("[USER-SETTINGS]\noverlay=true\n"));
        auto w = newWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(A::ui(*w)->overlaycheckbox->isEnabled());
        QVERIFY(A::ui(*w)->overlaycheckbox->isChecked());

        // The output of the map as the compositor shows it, against what it
        // must show; the program's window stands on the other output.
        const QRect second(QPoint(3840, 0), secondOutput.size() * 2);
        const auto differenceOnMap = [&](const QImage &expected) {
            const QRect window(xwindow::framePos(*w), xwindow::clientSize(*w));
            if (!firstOutput.contains(window | w->frameGeometry()))
                return QStringLiteral("the window stands outside HEADLESS-1");
            const QImage seen = grim("HEADLESS-2");
            for (int y = 0; y < seen.height(); ++y)
                for (int x = 0; x < seen.width(); ++x) {
                    const QPoint p = second.topLeft() + QPoint(x, y);
                    if ((seen.pixel(x, y) ^ expected.pixel(p)) & 0xFFFFFFu)
                        return QStringLiteral("pixel %1,%2 of HEADLESS-2 is %3, expected %4")
                            .arg(x)
                            .arg(y)
                            .arg(QColor(seen.pixel(x, y)).name(), QColor(expected.pixel(p)).name());
                }
            return QString();
        };
        // A Take Screen that fails says why in a box, which would wait for a
        // click until the test's time is up.
        MessageCatcher messages;
        const auto takeAndFind = [&] {
            A::ui(*w)->takeButton->click();
            const QStringList boxes = messages.take();
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
            QVERIFY(!A::compactMode(*w));
            QCOMPARE(A::screenPixmap(*w).size(), layoutSize * shotScale);
            A::ui(*w)->findButton->click();
            QVERIFY2(A::discovered(*w) >= items.size(), qPrintable(QString::number(A::discovered(*w))));
            QVERIFY(A::overlay(*w) && A::overlay(*w)->isVisible());
        };
        QString difference;

        takeAndFind();
        const QImage shot = A::screenPixmap(*w).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage work = A::workImage(*w).convertToFormat(QImage::Format_RGB32);
        QVERIFY(work != shot);
        QVERIFY2(QTest::qWaitFor([&] { return (difference = differenceOnMap(work)).isEmpty(); }, 5000),
                 qPrintable(difference));

        // "<<" takes them away before anything else.
        QTest::mouseClick(A::ui(*w)->resizeButton, Qt::LeftButton);
        QVERIFY(!A::overlay(*w) || !A::overlay(*w)->isVisible());
        QCOMPARE(differenceOnMap(shot), QString());

        // Back with the next find; Take Screen's picture holds none of them.
        A::setCompactMode(*w, false);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        A::ui(*w)->findButton->click();
        QVERIFY2(QTest::qWaitFor([&] { return (difference = differenceOnMap(work)).isEmpty(); }, 5000),
                 qPrintable(difference));
        takeAndFind();
        const QImage again = A::screenPixmap(*w).toImage().convertToFormat(QImage::Format_RGB32);
        for (const QPoint &item : items) {
            const QPoint at = second.topLeft() + item;
            QCOMPARE(again.copy(at.x() - 40, at.y() - 40, 81, 81), shot.copy(at.x() - 40, at.y() - 40, 81, 81));
        }
        QVERIFY2(QTest::qWaitFor([&] { return (difference = differenceOnMap(work)).isEmpty(); }, 5000),
                 qPrintable(difference));

        // Unticked: gone, and the buffers with it.
        QTest::mouseClick(A::ui(*w)->overlaycheckbox, Qt::LeftButton);
        QVERIFY(!A::overlaySetting(*w));
        QVERIFY(!A::overlay(*w));
        QCOMPARE(differenceOnMap(shot), QString());
        w.reset();
        QVERIFY2(solidBackground(), "the desktop did not turn to its plain colour");
    }

    // Moves and clicks on a ring, in a circle's middle and on a bare spot
    // reach the native Wayland window and the XWayland window below the
    // marks. The control run gives the surfaces an input region: then the
    // marks catch them, which shows that the check can fail.
    void clicksGoThrough_data()
    {
        QTest::addColumn<bool>("emptyInputRegion");
        QTest::newRow("empty input region") << true;
        QTest::newRow("control: an input region") << false;
    }

    void clicksGoThrough()
    {
        QFETCH(bool, emptyInputRegion);
        LayerShellOverlay overlay(emptyInputRegion ? LayerShellOverlay::Clicks::PassThrough
                                                   : LayerShellOverlay::Clicks::Caught);
        QVERIFY(
            overlay.show(marks, QPixmap::fromImage(QImage(layoutSize * shotScale, QImage::Format_RGB32)), highlighted));
        native->forget();
        x11->forget();

        struct Spot {
            PlacedWindow *window;
            QPoint at;
            const char *what;
        };
        QList<Spot> spots;
        for (const auto &[window, mark] : {std::pair{&*x11, 0}, std::pair{&*native, 1}, std::pair{&*native, 5}}) {
            const QPoint centre = marks[size_t(mark)].pos / shotScale;
            spots << Spot{window, ringOf(mark), "a ring"} << Spot{window, centre, "a circle's middle"};
        }
        for (PlacedWindow *window : {&*x11, &*native}) {
            QPoint spot = window->place.topLeft() + QPoint(30, 30);
            QVERIFY(bare(spot));
            spots << Spot{window, spot, "a bare spot"};
        }
        for (const Spot &s : spots) {
            QVERIFY(!s.at.isNull());
            QVERIFY(s.window->place.contains(s.at));
            pointer->clickAt(s.at);
            const QString where =
                QStringLiteral("%1 at %2,%3 over %4").arg(s.what).arg(s.at.x()).arg(s.at.y()).arg(s.window->title);
            if (emptyInputRegion) {
                QVERIFY2(QTest::qWaitFor(
                             [&] { return s.window->sawAt("motion", s.at) && s.window->sawAt("press", s.at); }, 5000),
                         qPrintable(where + ": " + s.window->log().join(", ")));
            } else {
                // A click that must not arrive: only time shows that it did not.
                QTest::qWait(300);
                QVERIFY2(!s.window->sawAt("press", s.at), qPrintable(where + " went through an input region"));
            }
        }
    }
};

int main(int argc, char **argv)
{
    // Qt on XWayland, as Debian's Qt runs on a Wayland session.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestLayerOverlay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layeroverlay.moc"
