// SPDX-License-Identifier: GPL-3.0-or-later
// "Show on desktop" through the layer shell of KDE Plasma's compositor, inside
// a headless KWin (with-kwin.sh: one 1920x1080 output at scale 1). KWin's own
// pictures, through the screenshot portal, must show the marks exactly where
// the finds are and nothing else changed, and none of them once they are
// taken away. KWin draws its pointer into the pictures: that box is left out.
// Pointer moves and clicks, through KWin's fake input, on a ring, in a
// circle's middle and on a bare spot must reach a full-screen native Wayland
// window and a full-screen XWayland window below; with an input region (the
// control run) they must not.
#include "overlay/layershelloverlay.h"
#include "overlaycheck.h"

#include "fake-input-client-protocol.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QtTest>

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
class FakePointer : public TestPointer
{
public:
    FakePointer()
    {
        input = static_cast<org_kde_kwin_fake_input *>(bind(org_kde_kwin_fake_input_interface, 3));
        if (input) {
            org_kde_kwin_fake_input_authenticate(input, "tst_layeroverlay_kwin", "clicks through the marks");
            wl_display_roundtrip(display);
        }
    }
    ~FakePointer() override
    {
        if (input)
            org_kde_kwin_fake_input_destroy(input);
    }
    bool isValid() const { return input && connected(); }
    void moveTo(QPoint p) override
    {
        org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_int(p.x()), wl_fixed_from_int(p.y()));
        wl_display_roundtrip(display);
    }
    void click() override
    {
        org_kde_kwin_fake_input_button(input, 0x110 /* BTN_LEFT */, WL_POINTER_BUTTON_STATE_PRESSED);
        org_kde_kwin_fake_input_button(input, 0x110, WL_POINTER_BUTTON_STATE_RELEASED);
        wl_display_roundtrip(display);
    }

private:
    org_kde_kwin_fake_input *input = nullptr;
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
        // Every check below reads KWin's pictures. KWin 6 (Debian 13) without
        // a DRM render node (/dev/dri/renderD*) composites with QPainter, and
        // then has no screenshot effect and serves the portal no picture.
        QVERIFY2(!portalShot().isNull(),
                 "KWin gives the portal no picture (KWin 6 takes none without a DRM render node)");
    }

    // The marks in every style, one at the output's edge, the second one
    // picked; shown again with fewer, nothing of the first stays; then gone.
    void marksWhereTheFindsAre()
    {
        const QImage before = portalShot();
        QVERIFY(!before.isNull());
        std::vector<FindEntry> marks{findAt(300, 300, Qt::red, Qt::SolidLine), findAt(900, 300, Qt::blue, Qt::DashLine),
                                     findAt(1500, 800, Qt::green, Qt::DotLine),
                                     findAt(1910, 1075, Qt::yellow, Qt::DashDotLine),
                                     findAt(320, 310, Qt::cyan, Qt::SolidLine)};
        const QImage none = drawnAlone(outputSize, {}, -1);
        LayerShellOverlay overlay;
        QString difference;
        for (const auto &[shown, highlighted] :
             {std::pair{marks, 1}, std::pair{std::vector(marks.begin() + 1, marks.end()), 0}}) {
            QVERIFY(overlay.show(shown, QPixmap(outputSize), highlighted));
            const QImage expected = drawnAlone(outputSize, shown, highlighted);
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
        LoggingWindow window("vek-" + backend, backend, QSize(400, 300), true);
        QVERIFY2(window.ready(), qPrintable(window.log().join('\n')));
        // Full-screen and taking the pointer: a move away from every spot
        // below reaches it.
        const QPoint probe(100, 1000);
        const auto reached = [&] {
            pointer.moveTo(probe + QPoint(1, 0));
            pointer.moveTo(probe);
            return window.saw("motion", probe);
        };
        QVERIFY2(QTest::qWaitFor(reached, 10000), qPrintable(window.log().join('\n')));
        window.forget();

        const std::vector<FindEntry> marks{findAt(600, 400, Qt::red, Qt::SolidLine),
                                           findAt(1200, 700, Qt::blue, Qt::DashLine)};
        const QImage drawn = drawnAlone(outputSize, marks, 1);
        LayerShellOverlay overlay(emptyInputRegion ? LayerShellOverlay::Clicks::PassThrough
                                                   : LayerShellOverlay::Clicks::Caught);
        QVERIFY(overlay.show(marks, QPixmap(outputSize), 1));

        QList<QPoint> spots;
        for (const FindEntry &m : marks) {
            const QPoint ring = ringLeftOf(drawn, m.pos);
            if (!ring.isNull())
                spots << ring;
            spots << m.pos;
        }
        // KWin shows the marks: from then on its input goes by their region.
        const QPoint ring = spots.first();
        QVERIFY2(
            QTest::qWaitFor([&] { return ((portalShot().pixel(ring) ^ drawn.pixel(ring)) & 0xFFFFFFu) == 0; }, 20000),
            "the marks do not show");
        spots << QPoint(900, 200);  // bare
        QCOMPARE(spots.size(), 5);
        for (const QPoint &p : spots) {
            pointer.clickAt(p);
            if (emptyInputRegion) {
                QVERIFY2(QTest::qWaitFor([&] { return window.saw("motion", p) && window.saw("press", p); }, 5000),
                         qPrintable(QStringLiteral("at %1,%2: %3").arg(p.x()).arg(p.y()).arg(window.log().join('\n'))));
            } else {
                // A click that must not arrive: only time shows that it did not.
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
