// SPDX-License-Identifier: GPL-3.0-or-later
// "Show on desktop" on GNOME Shell through VekFinder's circles extension,
// inside a headless shell with two monitors, the right one at scale 2 or
// 1.5 (with-gnome.sh, VEK_GNOME_SCALE), its layout in physical pixels as
// GNOME's default or in logical ones as with fractional scaling
// (VEK_GNOME_LOGICAL=1). The shell's
// own pictures through the screenshot portal must show each mark's ring where
// it was sent, in the screenshot's pixels, and nothing else changed; the
// program's own find must show them, and "<<", Take Screen and unticking
// take them away; a program that is killed takes its marks with it; turning
// the extension off turns the box off with its tooltip, and turning it on
// brings the circles back. Pointer moves and clicks on a ring and in a
// circle's middle reach a native Wayland window and an XWayland window
// below, and in the control run, with the marks made to take the pointer,
// they do not. The test's pointer lives in the shell and stays away from the
// top-left corner, which would open the overview.
#include "windowaccess.h"

#include "finders/footprints.h"
#include "messageboxes.h"
#include "noiseimage.h"
#include "overlay/gnomeshelloverlay.h"
#include "overlaycheck.h"
#include "plantfootprint.h"
#include "texts.h"
#include "workingfolder.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

#include <optional>

#include <csignal>

using A = VekFinderTestAccess;

namespace {

const bool logicalLayout = qEnvironmentVariableIntValue("VEK_GNOME_LOGICAL") == 1;
// The right monitor's scale (VEK_GNOME_SCALE, 2 unless set; a fractional one
// exists only in the logical layout).
const double secondScale =
    qEnvironmentVariableIsSet("VEK_GNOME_SCALE") ? qEnvironmentVariable("VEK_GNOME_SCALE").toDouble() : 2.0;
// The monitors in the desktop's coordinates: 1920x1080 pixels each, the
// right one at its scale, which takes less room where the layout counts
// logical pixels.
const QRect firstMonitor(0, 0, 1920, 1080);
const QRect secondMonitor =
    logicalLayout ? QRect(1920, 0, qRound(1920 / secondScale), qRound(1080 / secondScale)) : QRect(1920, 0, 1920, 1080);
// Screenshot pixels per desktop pixel: the highest scale in a logical layout.
const double shotScale = logicalLayout ? secondScale : 1.0;
const QPoint parking(1500, 900);  // the pointer, away from every mark and the hot corner

QVariantList callOn(const QString &service, const QString &path, const QString &interface, const QString &method,
                    const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QVariantList{};
}

// The session's test service: its pointer and window placement.
QVariantList session(const QString &method, const QVariantList &arguments = {})
{
    return callOn("io.github.vekfinder.TestSession", "/io/github/vekfinder/TestSession",
                  "io.github.vekfinder.TestSession", method, arguments);
}

bool extensionOn()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(GnomeShellOverlay::service).value();
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        return QStringLiteral("%1 did not finish").arg(program);
    const QString out = QString::fromLocal8Bit(p.readAll()).trimmed();
    return p.exitCode() == 0 ? QString() : (out.isEmpty() ? QStringLiteral("%1 failed").arg(program) : out);
}

bool gsettings(const QString &schema, const QString &key, const QString &value)
{
    return run("gsettings", {"set", schema, key, value}).isEmpty();
}

// The shell's picture of the whole desktop, through the portal, into path.
bool portalShot(const QString &path)
{
    return run("/usr/bin/python3", {VEK_TEST_SOURCE_DIR "/portalshot.py", path}).isEmpty();
}

// The marks as circlescheck.py reads them, in screenshot pixels.
QString marksText(const std::vector<FindEntry> &finds, int picked)
{
    static const QMap<Qt::PenStyle, QString> styles{{Qt::SolidLine, "solid"},
                                                    {Qt::DashLine, "dash"},
                                                    {Qt::DotLine, "dot"},
                                                    {Qt::DashDotLine, "dashdot"},
                                                    {Qt::DashDotDotLine, "dashdotdot"}};
    QStringList marks;
    for (size_t i = 0; i < finds.size(); ++i)
        marks << QStringLiteral("(%1.0, %2.0, 20.0, %3, '%4', %5)")
                     .arg(finds[i].pos.x())
                     .arg(finds[i].pos.y())
                     .arg(finds[i].color.rgb() & 0xFFFFFFu)
                     .arg(styles.value(finds[i].style, "solid"))
                     .arg(int(i) == picked ? "true" : "false");
    return '[' + marks.join(", ") + ']';
}

// On both monitors, one across their border, in every style, the fourth
// picked. In screenshot pixels.
std::vector<FindEntry> testMarks()
{
    const auto at = [](int x, int y, QColor color, Qt::PenStyle style) {
        return findAt(qRound(x * shotScale), qRound(y * shotScale), color, style);
    };
    return {at(400, 300, Qt::red, Qt::SolidLine), at(1200, 800, Qt::green, Qt::DashLine),
            at(1920, 400, Qt::blue, Qt::DotLine), at(2200, 300, Qt::yellow, Qt::DashDotLine),
            at(2700, 450, Qt::magenta, Qt::DashDotDotLine)};
}
constexpr int testPicked = 3;

}  // namespace

class TestGnomeOverlay : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    int topbar = 0;  // the top bar's height in screenshot pixels
    std::vector<FindEntry> marks;
    int picked = -1;

    QString file(const char *name) const { return scratch.filePath(QString::fromLatin1(name)); }

    // The latest picture (now.png) is before with these marks' rings and
    // nothing else changed, within region (in screenshot pixels) where one
    // is given; why not, where it is not.
    QString showsRings(const QString &before, const QString &text, const QRect &region = {})
    {
        if (!portalShot(file("now.png")))
            return QStringLiteral("the portal took no picture");
        QStringList arguments{
            VEK_TEST_SOURCE_DIR "/circlescheck.py", "rings", before, file("now.png"), QString::number(topbar), text};
        if (!region.isNull())
            for (int v : {region.x(), region.y(), region.width(), region.height()})
                arguments << QString::number(v);
        return run("/usr/bin/python3", arguments);
    }
    bool awaitRings(const QString &before, const QString &text, QString &why, const QRect &region = {})
    {
        return QTest::qWaitFor([&] { return (why = showsRings(before, text, region)).isEmpty(); }, 20000);
    }
    bool plainDesktop()
    {
        return QTest::qWaitFor(
            [&] {
                return portalShot(file("plain.png"))
                       && run("/usr/bin/python3", {VEK_TEST_SOURCE_DIR "/circlescheck.py", "plain", file("plain.png")})
                              .isEmpty();
            },
            30000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        // The session gives the top bar's height in the desktop's pixels; in
        // the pictures it covers more rows where they have more pixels. Its
        // clock changes there each minute, so none of its rows is compared.
        topbar = qCeil(qEnvironmentVariableIntValue("VEK_SESSION_TOPBAR") * shotScale);
        QVERIFY(topbar > 0);
        QVERIFY2(QTest::qWaitFor(extensionOn, 20000), "the circles extension is not on the bus");
        const QVariantList size =
            callOn(GnomeShellOverlay::service, GnomeShellOverlay::path, GnomeShellOverlay::interface, "DesktopSize");
        QCOMPARE(size.size(), 2);
        QCOMPARE(QSize(size.at(0).toInt(), size.at(1).toInt()), (firstMonitor | secondMonitor).size());
        session("PointerTo", {double(parking.x()), double(parking.y())});
        for (const auto &[key, value] :
             {std::pair{"picture-options", "none"}, {"color-shading-type", "solid"}, {"primary-color", "#808080"}})
            QVERIFY(gsettings("org.gnome.desktop.background", key, value));
        QVERIFY2(plainDesktop(), "the desktop did not turn plain grey");

        marks = testMarks();
        picked = testPicked;
    }

    // The marks stand where they were sent, on both monitors at their own
    // scales, over the top bar's edge too; Hide takes them away at once.
    void marksWhereAsked()
    {
        QImage plain(file("plain.png"));
        QCOMPARE(plain.size(), (firstMonitor | secondMonitor).size() * shotScale);
        GnomeShellOverlay overlay;
        QVERIFY(overlay.show(marks, QPixmap(plain.size()), picked));
        QString why;
        QVERIFY2(awaitRings(file("plain.png"), marksText(marks, picked), why), qPrintable(why));
        overlay.hide();
        // Gone for the very next picture.
        QCOMPARE(showsRings(file("plain.png"), "[]"), QString());
    }

    // A program that is killed leaves no marks behind.
    void killedProgramsMarksGo()
    {
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {"--hold"});
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("shown"));
        QString why;
        QVERIFY2(awaitRings(file("plain.png"), marksText(marks, picked), why), qPrintable(why));
        ::kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished(5000));
        QVERIFY2(awaitRings(file("plain.png"), "[]", why), qPrintable(why));
    }

    // Moves and clicks on a ring and in a circle's middle reach the native
    // Wayland window and the XWayland window below the marks; in the control
    // run the marks take the pointer and the windows get nothing.
    void clicksGoThrough_data()
    {
        QTest::addColumn<bool>("passThrough");
        QTest::newRow("marks take no input") << true;
        QTest::newRow("control: marks that take the pointer") << false;
    }
    void clicksGoThrough()
    {
        QFETCH(bool, passThrough);
        LoggingWindow native("vek-native", "wayland", QSize(400, 300));
        LoggingWindow x11("vek-x11", "x11", QSize(400, 300));
        QVERIFY2(native.ready(), qPrintable(native.log().join(' ')));
        QVERIFY2(x11.ready(), qPrintable(x11.log().join(' ')));
        const QRect nativePlace(200, 200, 400, 300), x11Place(900, 500, 400, 300);
        for (const auto &[title, place] : {std::pair{"vek-native", nativePlace}, {"vek-x11", x11Place}}) {
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const QVariantList r = session("Place", {QString(title), place.x(), place.y()});
                    const auto frame = r.value(0).value<QDBusArgument>();
                    int x = 0, y = 0, w = 0, h = 0;
                    frame.beginStructure();
                    frame >> x >> y >> w >> h;
                    frame.endStructure();
                    return QRect(x, y, w, h) == place;
                },
                10000));
        }
        // The marks in the middle of each window, in desktop pixels.
        const QPoint nativeMark = nativePlace.center(), x11Mark = x11Place.center();
        const std::vector<FindEntry> over{
            findAt(qRound(nativeMark.x() * shotScale), qRound(nativeMark.y() * shotScale), Qt::red, Qt::SolidLine),
            findAt(qRound(x11Mark.x() * shotScale), qRound(x11Mark.y() * shotScale), Qt::blue, Qt::SolidLine)};
        GnomeShellOverlay overlay;
        QImage plain(file("plain.png"));
        QVERIFY(overlay.show(over, QPixmap(plain.size()), 0));
        // The shell has the marks before the pointer moves: it serves this
        // connection's calls in order.
        QCOMPARE(callOn(GnomeShellOverlay::service, GnomeShellOverlay::path, GnomeShellOverlay::interface, "Version"),
                 QVariantList{"1"});
        if (!passThrough)
            session("CatchClicks", {true});
        const auto restore = qScopeGuard([] {
            session("CatchClicks", {false});
            session("PointerTo", {double(parking.x()), double(parking.y())});
        });
        native.forget();
        x11.forget();

        struct Spot {
            LoggingWindow *window;
            QRect place;
            QPoint at;
            const char *what;
        };
        // The circle is 40 screenshot pixels wide, fewer desktop ones where
        // the screenshot has more.
        const int radius = qRound(20 / shotScale);
        const QList<Spot> spots{{&native, nativePlace, nativeMark + QPoint(-radius, 0), "a ring"},
                                {&native, nativePlace, nativeMark, "a circle's middle"},
                                {&x11, x11Place, x11Mark + QPoint(0, radius), "a ring"},
                                {&x11, x11Place, x11Mark, "a circle's middle"}};
        for (const Spot &s : spots) {
            session("PointerTo", {double(s.at.x() - 1), double(s.at.y())});
            session("PointerTo", {double(s.at.x()), double(s.at.y())});
            session("Click");
            const QPoint local = s.at - s.place.topLeft();
            const QString where = QStringLiteral("%1 at %2,%3").arg(s.what).arg(s.at.x()).arg(s.at.y());
            if (passThrough) {
                QVERIFY2(QTest::qWaitFor(
                             [&] { return s.window->saw("motion", local) && s.window->saw("press", local); }, 5000),
                         qPrintable(where + ": " + s.window->log().join(", ")));
            } else {
                // A click that must not arrive: only time shows that it did not.
                QTest::qWait(300);
                QVERIFY2(!s.window->saw("press", local), qPrintable(where + " went through the marks"));
            }
        }
    }

    // The program itself: with the box ticked, a find on the portal's
    // screenshot puts its circles over the desktop where the finds are;
    // "<<", Take Screen and unticking take them away, Take Screen's picture
    // holds none of them. Turned off, the extension leaves the box off with
    // its tooltip and the choice kept; turned on, it brings the circles back.
    void programShowsTheFinds()
    {
        if (logicalLayout)
            QSKIP("a desktop in logical pixels pictures the wallpaper scaled: no footprint survives it");
        // A map with items on both monitors, stretched to each pixel for pixel.
        QImage map = noiseImage(firstMonitor.size(), 41);
        const std::vector<Footprint> table = builtinFootprints();
        const QList<QPoint> items{{1200, 200}, {1500, 700}, {300, 900}, {1700, 950}, {1000, 950}};
        for (int i = 0; i < items.size(); ++i)
            plantFootprint(map, table[size_t(i) % table.size()], items[i].x(), items[i].y());
        const QString mapFile = file("map.png");
        QVERIFY(map.save(mapFile));
        QVERIFY(gsettings("org.gnome.desktop.background", "picture-options", "stretched"));
        QVERIFY(gsettings("org.gnome.desktop.background", "picture-uri", "file://" + mapFile));
        QVERIFY(gsettings("org.gnome.desktop.background", "picture-uri-dark", "file://" + mapFile));
        const QRect second(secondMonitor.topLeft(), secondMonitor.size());
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         if (!portalShot(file("now.png")))
                             return false;
                         const QImage now = QImage(file("now.png")).convertToFormat(QImage::Format_RGB32);
                         return now.copy(second) == map.convertToFormat(QImage::Format_RGB32);
                     },
                     30000),
                 "GNOME does not show the map on the right monitor");

        WorkingFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(writeConfig("[USER-SETTINGS]\noverlay=true\npos_x=100\npos_y=150\n"));
        auto w = newWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(A::ui(*w)->overlaycheckbox->isEnabled());
        QVERIFY(A::ui(*w)->overlaycheckbox->isChecked());

        QString why;
        QImage firstShot;
        // A Take Screen that fails says why in a box, which would wait for a
        // click until the test's time is up.
        MessageCatcher messages;
        const auto takeAndFind = [&] {
            A::ui(*w)->takeButton->click();
            const QStringList boxes = messages.take();
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
            QVERIFY(!A::compactMode(*w));
            QCOMPARE(A::screenPixmap(*w).size(), (firstMonitor | secondMonitor).size());
            QVERIFY(A::screenPixmap(*w).save(file("shot.png")));
            A::ui(*w)->findButton->click();
            QVERIFY2(A::discovered(*w) >= 2 * items.size(), qPrintable(QString::number(A::discovered(*w))));
            QVERIFY(A::overlay(*w) && A::overlay(*w)->isVisible());
        };
        const auto finds = [&] { return marksText(A::finds(*w), A::pickedFind(*w)); };

        takeAndFind();
        firstShot = QImage(file("shot.png"));
        QVERIFY2(awaitRings(file("shot.png"), finds(), why, second), qPrintable(why));
        // Another find picked: its circle thicker.
        A::ui(*w)->findlist->setCurrentIndex(A::ui(*w)->findlist->model()->index(int(A::finds(*w).size()) - 1, 0));
        QCOMPARE(A::pickedFind(*w), int(A::finds(*w).size()) - 1);
        QVERIFY2(awaitRings(file("shot.png"), finds(), why, second), qPrintable(why));

        // "<<" takes them away before anything else.
        QTest::mouseClick(A::ui(*w)->resizeButton, Qt::LeftButton);
        QCOMPARE(showsRings(file("shot.png"), "[]", second), QString());

        // Back with the next find; Take Screen's picture holds none of them.
        A::setCompactMode(*w, false);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        A::ui(*w)->findButton->click();
        QVERIFY2(awaitRings(file("shot.png"), finds(), why, second), qPrintable(why));
        takeAndFind();
        const QImage again(file("shot.png"));
        for (const QPoint &item : items) {
            const QPoint at = second.topLeft() + item;
            QCOMPARE(again.copy(at.x() - 40, at.y() - 40, 81, 81), firstShot.copy(at.x() - 40, at.y() - 40, 81, 81));
        }
        QVERIFY2(awaitRings(file("shot.png"), finds(), why, second), qPrintable(why));

        // The extension turned off: the box goes off and says what to do, the
        // choice stays; turned on again, the circles come back.
        QVERIFY(gsettings("org.gnome.shell", "disable-user-extensions", "true"));
        QTRY_VERIFY_WITH_TIMEOUT(!A::ui(*w)->overlaycheckbox->isEnabled(), 20000);
        QVERIFY(!A::ui(*w)->overlaycheckbox->isChecked());
        QCOMPARE(A::ui(*w)->overlaycheckbox->toolTip(), Texts::overlayExtensionOffTip());
        QVERIFY(A::overlaySetting(*w));
        QVERIFY2(awaitRings(file("shot.png"), "[]", why, second), qPrintable(why));
        QVERIFY(gsettings("org.gnome.shell", "disable-user-extensions", "false"));
        QTRY_VERIFY_WITH_TIMEOUT(A::ui(*w)->overlaycheckbox->isChecked(), 20000);
        QVERIFY(A::ui(*w)->overlaycheckbox->isEnabled());
        QVERIFY2(awaitRings(file("shot.png"), finds(), why, second), qPrintable(why));

        // Unticked: gone.
        QTest::mouseClick(A::ui(*w)->overlaycheckbox, Qt::LeftButton);
        QVERIFY(!A::overlaySetting(*w));
        QCOMPARE(showsRings(file("shot.png"), "[]", second), QString());
        w.reset();
        for (const auto &[key, value] : {std::pair{"picture-options", "none"}, {"picture-uri", ""}})
            QVERIFY(gsettings("org.gnome.desktop.background", key, value));
    }
};

// --hold: shows the test's marks through the program's overlay, says
// "shown", and waits to be killed.
int hold()
{
    const QVariantList size =
        callOn(GnomeShellOverlay::service, GnomeShellOverlay::path, GnomeShellOverlay::interface, "DesktopSize");
    GnomeShellOverlay overlay;
    if (size.size() != 2
        || !overlay.show(testMarks(), QPixmap(QSize(size.at(0).toInt(), size.at(1).toInt()) * shotScale), testPicked))
        return 1;
    QTextStream(stdout) << "shown\n" << Qt::flush;
    return QCoreApplication::exec();
}

int main(int argc, char **argv)
{
    // Qt on XWayland, as Debian's Qt runs on a Wayland session.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--hold") == 0)
        return hold();
    TestGnomeOverlay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gnomeoverlay.moc"
