// "Show on desktop" through the layer shell of KDE Plasma's compositor, inside
// a headless KWin (with-kwin.sh: one 1920x1080 output at scale 1). KWin's own
// pictures, through the screenshot portal, must show the marks exactly where
// the finds are and nothing else changed, and none of them once they are
// taken away. KWin draws its pointer into the pictures: that box is left out.
// Pointer moves and clicks, through KWin's fake input, on a ring, in a
// circle's middle and on a bare spot must reach a full-screen native Wayland
// window and a full-screen XWayland window below; with an input region (the
// control run) they must not.
#include "finders/marks.h"
#include "overlay/layershelloverlay.h"

#include "fake-input-client-protocol.h"
#include <wayland-client.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QtTest>

#include <cstring>
#include <optional>

namespace {

const QSize outputSize(1920, 1080);

// The desktop as KWin shows it, through the portal, which saves it in the
// home's Pictures folder; a shot the portal cuts short is asked again.
QImage portalShot()
{
    const QDir pictures(QDir::home().filePath("Pictures"));
    for (int attempt = 0; attempt < 5; ++attempt) {
        for (const QString &old : pictures.entryList({"Screenshot*.png"}, QDir::Files))
            QFile::remove(pictures.filePath(old));
        QProcess::execute("gdbus", {"call", "--session", "-d", "org.freedesktop.portal.Desktop", "-o",
                                    "/org/freedesktop/portal/desktop", "-m",
                                    "org.freedesktop.portal.Screenshot.Screenshot", "", "{'interactive': <false>}"});
        QImage shot;
        const bool saved = QTest::qWaitFor(
            [&] {
                const QStringList files = pictures.entryList({"Screenshot*.png"}, QDir::Files);
                return !files.isEmpty() && shot.load(pictures.filePath(files.first()));
            },
            5000);
        if (saved && shot.size() == outputSize)
            return shot.convertToFormat(QImage::Format_RGB32);
    }
    return {};
}

QRect pointerBox()
{
    const QStringList v = qEnvironmentVariable("VEK_SESSION_POINTER").split(' ');
    return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
}

QImage drawnAlone(const std::vector<FoundMark> &marks, int highlighted)
{
    QImage image(outputSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter;
    QPen pen;
    if (!beginMarking(painter, pen, image))
        return {};
    for (size_t i = 0; i < marks.size(); ++i) {
        pen.setWidth(int(i) == highlighted ? 3 * markPenWidth : markPenWidth);
        drawMark(painter, pen, marks[i].x, marks[i].y, marks[i].color, marks[i].style);
    }
    return image;
}

// Every pixel but the pointer's: a mark's own where the marks have one, the
// desktop as it was elsewhere.
QString differenceFromExpected(const QImage &seen, const QImage &before, const QImage &marks)
{
    if (seen.size() != outputSize)
        return QStringLiteral("no picture from the portal");
    const QRect pointer = pointerBox().adjusted(-2, -2, 2, 2);
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            if (pointer.contains(x, y))
                continue;
            const QRgb m = marks.pixel(x, y);
            const QRgb want = qAlpha(m) ? m : before.pixel(x, y);
            if ((seen.pixel(x, y) ^ want) & 0xFFFFFFu)
                return QStringLiteral("pixel %1,%2 is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(seen.pixel(x, y)).name(), QColor(want).name());
        }
    return {};
}

// KWin's fake input, which KWin grants here because the session runs it with
// its permission checks off (KWIN_WAYLAND_NO_PERMISSION_CHECKS).
class FakePointer
{
public:
    FakePointer()
    {
        display = wl_display_connect(nullptr);
        if (!display)
            return;
        wl_registry *registry = wl_display_get_registry(display);
        static const wl_registry_listener listener = {
            [](void *data, wl_registry *r, uint32_t name, const char *interface, uint32_t version) {
                if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 3)
                    *static_cast<org_kde_kwin_fake_input **>(data) = static_cast<org_kde_kwin_fake_input *>(
                        wl_registry_bind(r, name, &org_kde_kwin_fake_input_interface, 3));
            },
            [](void *, wl_registry *, uint32_t) {}};
        wl_registry_add_listener(registry, &listener, &input);
        wl_display_roundtrip(display);
        wl_registry_destroy(registry);
        if (input)
            org_kde_kwin_fake_input_authenticate(input, "tst_layeroverlay_kwin", "clicks through the marks");
        wl_display_roundtrip(display);
    }
    ~FakePointer()
    {
        if (input)
            org_kde_kwin_fake_input_destroy(input);
        if (display)
            wl_display_disconnect(display);
    }
    bool isValid() const { return input && wl_display_get_error(display) == 0; }
    void moveTo(QPoint p)
    {
        org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_int(p.x()), wl_fixed_from_int(p.y()));
        wl_display_roundtrip(display);
    }
    void click()
    {
        org_kde_kwin_fake_input_button(input, 0x110 /* BTN_LEFT */, WL_POINTER_BUTTON_STATE_PRESSED);
        org_kde_kwin_fake_input_button(input, 0x110, WL_POINTER_BUTTON_STATE_RELEASED);
        wl_display_roundtrip(display);
    }

private:
    wl_display *display = nullptr;
    org_kde_kwin_fake_input *input = nullptr;
};

// A full-screen window of another program that logs the pointer (clicklog.py).
class LoggingWindow
{
public:
    explicit LoggingWindow(const QByteArray &backend)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GDK_BACKEND", backend);
        process.setProcessEnvironment(env);
        process.start("/usr/bin/python3", {QStringLiteral(VEK_TEST_SOURCE_DIR "/clicklog.py"), "vek-" + backend, "400",
                                           "300", "fullscreen"});
    }
    ~LoggingWindow()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    QString log()
    {
        lines += QString::fromLocal8Bit(process.readAllStandardOutput());
        return lines;
    }
    bool saw(const char *event, QPoint p)
    {
        return log().split('\n').contains(QStringLiteral("%1 %2 %3").arg(event).arg(p.x()).arg(p.y()));
    }

private:
    QProcess process;
    QString lines;
};

}  // namespace

class TestLayerOverlayKWin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(pointerBox().isValid(), "not in with-kwin.sh's session");
        QVERIFY2(LayerShellOverlay::offered(), "KWin offers no layer shell");
    }

    // The marks in every style, one at the output's edge, the second one
    // picked; shown again with fewer, nothing of the first stays; then gone.
    void marksWhereTheFindsAre()
    {
        const QImage before = portalShot();
        QVERIFY(!before.isNull());
        std::vector<FoundMark> marks{{300, 300, QColor(Qt::red), Qt::SolidLine},
                                     {900, 300, QColor(Qt::blue), Qt::DashLine},
                                     {1500, 800, QColor(Qt::green), Qt::DotLine},
                                     {1910, 1075, QColor(Qt::yellow), Qt::DashDotLine},
                                     {320, 310, QColor(Qt::cyan), Qt::SolidLine}};
        const QImage none = drawnAlone({}, -1);
        LayerShellOverlay overlay;
        QString difference;
        for (const auto &[shown, highlighted] :
             {std::pair{marks, 1}, std::pair{std::vector(marks.begin() + 1, marks.end()), 0}}) {
            QVERIFY(overlay.show(shown, QPixmap(outputSize), highlighted));
            const QImage expected = drawnAlone(shown, highlighted);
            QVERIFY2(
                QTest::qWaitFor(
                    [&] { return (difference = differenceFromExpected(portalShot(), before, expected)).isEmpty(); },
                    20000),
                qPrintable(difference));
        }
        overlay.hide();
        QCOMPARE(differenceFromExpected(portalShot(), before, none), QString());
    }

    // Over a full-screen window of each kind, which stands at 0,0: the
    // window's own coordinates are the output's.
    void clicksGoThrough_data()
    {
        QTest::addColumn<QByteArray>("backend");
        QTest::addColumn<bool>("emptyInputRegion");
        QTest::newRow("native Wayland window") << QByteArray("wayland") << true;
        QTest::newRow("XWayland window") << QByteArray("x11") << true;
        QTest::newRow("control: an input region over the native window") << QByteArray("wayland") << false;
    }
    void clicksGoThrough()
    {
        QFETCH(QByteArray, backend);
        QFETCH(bool, emptyInputRegion);
        FakePointer pointer;
        QVERIFY2(pointer.isValid(), "KWin gives no fake input");
        LoggingWindow window(backend);
        QVERIFY2(QTest::qWaitFor([&] { return window.log().contains("ready"); }, 30000), qPrintable(window.log()));
        QTest::qWait(500);

        const std::vector<FoundMark> marks{{600, 400, QColor(Qt::red), Qt::SolidLine},
                                           {1200, 700, QColor(Qt::blue), Qt::DashLine}};
        const QImage drawn = drawnAlone(marks, 1);
        qputenv("VEK_OVERLAY_TAKES_INPUT", emptyInputRegion ? "0" : "1");
        LayerShellOverlay overlay;
        QVERIFY(overlay.show(marks, QPixmap(outputSize), 1));
        qunsetenv("VEK_OVERLAY_TAKES_INPUT");
        QTest::qWait(300);

        QList<QPoint> spots;
        for (const FoundMark &m : marks) {
            for (int x = m.x - 30; x < m.x; ++x)
                if (qAlpha(drawn.pixel(x, m.y)) && qAlpha(drawn.pixel(x + 1, m.y))) {
                    spots << QPoint(x + 1, m.y);
                    break;
                }
            spots << QPoint(m.x, m.y);
        }
        spots << QPoint(900, 200);  // bare
        QCOMPARE(spots.size(), 5);
        for (const QPoint &p : spots) {
            pointer.moveTo(p - QPoint(1, 0));
            pointer.moveTo(p);
            pointer.click();
            if (emptyInputRegion) {
                QVERIFY2(QTest::qWaitFor([&] { return window.saw("motion", p) && window.saw("press", p); }, 5000),
                         qPrintable(QStringLiteral("at %1,%2: %3").arg(p.x()).arg(p.y()).arg(window.log())));
            } else {
                QTest::qWait(300);
                QVERIFY2(!window.saw("press", p), "a click went through an input region");
            }
        }
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestLayerOverlayKWin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layeroverlay_kwin.moc"
