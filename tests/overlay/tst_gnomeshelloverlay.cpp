// SPDX-License-Identifier: GPL-3.0-or-later
// The finds over GNOME Shell as the program sends them to its shell
// extension, here a stand-in on a private session bus (fakecircles.py): where
// the marks go for each way the shell may picture its desktop, how they look,
// how many, that a screenshot of another desktop shows none, that Hide has
// been served by the time hide() returns; and the watch that follows the
// extension coming and going.
#include "overlay/gnomeshelloverlay.h"
#include "overlay/shellextensionwatch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The stand-in extension, in a process of its own: it dies as the shell's
// extension is disabled.
class FakeExtension
{
public:
    explicit FakeExtension(QSize desktop)
    {
        process.start("/usr/bin/python3", {QStringLiteral(VEK_TEST_SOURCE_DIR "/fakecircles.py"),
                                           QString::number(desktop.width()), QString::number(desktop.height())});
    }
    ~FakeExtension() { end(); }
    FakeExtension(const FakeExtension &) = delete;
    FakeExtension &operator=(const FakeExtension &) = delete;

    bool ready()
    {
        return QTest::qWaitFor([this] { return lines().contains("ready"); }, 20000);
    }
    void end()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    // The calls it has served so far, each as ["Show", marks] or ["Hide"].
    QList<QJsonArray> calls()
    {
        QList<QJsonArray> served;
        for (const QString &line : lines())
            if (line.startsWith('['))
                served << QJsonDocument::fromJson(line.toUtf8()).array();
        return served;
    }
    // The marks of the latest Show, once one was served.
    QJsonArray lastShown()
    {
        QJsonArray marks;
        const bool served = QTest::qWaitFor(
            [&] {
                const QList<QJsonArray> served = calls();
                for (const QJsonArray &call : served)
                    if (call.at(0) == "Show")
                        marks = call.at(1).toArray();
                return !marks.isEmpty();
            },
            10000);
        return served ? marks : QJsonArray();
    }

private:
    QStringList lines()
    {
        text += QString::fromUtf8(process.readAllStandardOutput());
        return text.split('\n', Qt::SkipEmptyParts);
    }

    QProcess process;
    QString text;
};

FindEntry findAt(int x, int y, QColor color = Qt::red, Qt::PenStyle style = Qt::SolidLine)
{
    return {QPoint(x, y), QString(), color, style};
}

}  // namespace

class TestGnomeShellOverlay : public QObject
{
    Q_OBJECT

private slots:
    // The screenshot is the shell's desktop at one scale: physical pixels
    // (GNOME's default layout, monitors at scale 2 included), or logical ones
    // times the highest scale (fractional scaling). The marks go to the
    // same places of the desktop, their circles the size the find drew.
    void placesInTheDesktopsCoordinates_data()
    {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<QSize>("shot");
        QTest::addColumn<double>("scale");
        QTest::newRow("one monitor") << QSize(1920, 1080) << QSize(1920, 1080) << 1.0;
        QTest::newRow("physical layout, a monitor at scale 2") << QSize(5760, 2160) << QSize(5760, 2160) << 1.0;
        QTest::newRow("logical layout at scale 2") << QSize(2880, 1080) << QSize(5760, 2160) << 2.0;
        QTest::newRow("logical layout at scale 1.5") << QSize(2560, 1440) << QSize(3840, 2160) << 1.5;
        QTest::newRow("at 1.25, the shot's size rounded") << QSize(1229, 691) << QSize(1536, 864) << 1536.0 / 1229;
    }
    void placesInTheDesktopsCoordinates()
    {
        QFETCH(QSize, desktop);
        QFETCH(QSize, shot);
        QFETCH(double, scale);
        FakeExtension extension(desktop);
        QVERIFY(extension.ready());
        GnomeShellOverlay overlay;
        const std::vector<FindEntry> finds{findAt(300, 150), findAt(shot.width() - 1, shot.height() - 1)};
        QVERIFY(overlay.show(finds, QPixmap(shot), -1));
        QVERIFY(overlay.isVisible());
        const QJsonArray marks = extension.lastShown();
        QCOMPARE(marks.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QJsonArray m = marks.at(i).toArray();
            QCOMPARE(m.at(0).toDouble(), finds[size_t(i)].pos.x() / scale);
            QCOMPARE(m.at(1).toDouble(), finds[size_t(i)].pos.y() / scale);
            QCOMPARE(m.at(2).toDouble(), 20 / scale);
        }
    }

    // The find's colour, pen style and the picked one, as the extension
    // names them.
    void marksLookAsFound()
    {
        FakeExtension extension(QSize(1920, 1080));
        QVERIFY(extension.ready());
        GnomeShellOverlay overlay;
        const std::vector<FindEntry> finds{findAt(1, 2, QColor(0x12, 0x34, 0x56), Qt::SolidLine),
                                           findAt(3, 4, Qt::green, Qt::DashLine), findAt(5, 6, Qt::blue, Qt::DotLine),
                                           findAt(7, 8, Qt::yellow, Qt::DashDotLine),
                                           findAt(9, 10, Qt::magenta, Qt::DashDotDotLine)};
        QVERIFY(overlay.show(finds, QPixmap(1920, 1080), 3));
        const QJsonArray marks = extension.lastShown();
        const QStringList styles{"solid", "dash", "dot", "dashdot", "dashdotdot"};
        QCOMPARE(marks.size(), 5);
        for (int i = 0; i < 5; ++i) {
            const QJsonArray m = marks.at(i).toArray();
            QCOMPARE(uint(m.at(3).toDouble()), finds[size_t(i)].color.rgb() & 0xFFFFFFu);
            QCOMPARE(m.at(4).toString(), styles[i]);
            QCOMPARE(m.at(5).toBool(), i == 3);
        }
    }

    // More finds than the extension takes: it gets all it takes, and the
    // picked one among them even where it lies beyond.
    void asManyAsTaken()
    {
        FakeExtension extension(QSize(1920, 1080));
        QVERIFY(extension.ready());
        GnomeShellOverlay overlay;
        std::vector<FindEntry> finds(GnomeShellOverlay::maxMarks + 5, findAt(100, 100));
        finds.back() = findAt(700, 300, Qt::blue);
        QVERIFY(overlay.show(finds, QPixmap(1920, 1080), int(finds.size()) - 1));
        const QJsonArray marks = extension.lastShown();
        QCOMPARE(marks.size(), GnomeShellOverlay::maxMarks);
        const QJsonArray last = marks.last().toArray();
        QCOMPARE(last.at(0).toDouble(), 700.0);
        QVERIFY(last.at(5).toBool());
    }

    // A screenshot of another desktop, none at all, or no extension: its
    // pixels are no places on today's, nothing is sent.
    void nothingShownWithoutPlaces_data()
    {
        QTest::addColumn<QSize>("shot");
        QTest::addColumn<bool>("extensionOn");
        QTest::newRow("another desktop's size") << QSize(1920, 1200) << true;
        QTest::newRow("no screenshot") << QSize() << true;
        QTest::newRow("no extension") << QSize(1920, 1080) << false;
    }
    void nothingShownWithoutPlaces()
    {
        QFETCH(QSize, shot);
        QFETCH(bool, extensionOn);
        FakeExtension extension(QSize(1920, 1080));
        QVERIFY(extension.ready());
        if (!extensionOn)
            extension.end();
        GnomeShellOverlay overlay;
        QVERIFY(!overlay.show({findAt(10, 10)}, shot.isValid() ? QPixmap(shot) : QPixmap(), -1));
        QVERIFY(!overlay.isVisible());
        overlay.hide();
        QCOMPARE(extension.calls(), QList<QJsonArray>());
    }

    // hide() waits for the extension: a screenshot the shell takes next
    // cannot show the marks. Shown once, hidden once.
    void hideIsServedWhenItReturns()
    {
        FakeExtension extension(QSize(1920, 1080));
        QVERIFY(extension.ready());
        GnomeShellOverlay overlay;
        QVERIFY(overlay.show({findAt(10, 10)}, QPixmap(1920, 1080), -1));
        overlay.hide();
        QVERIFY(!overlay.isVisible());
        QCoreApplication::processEvents();  // nothing more arrives by waiting here
        const QList<QJsonArray> served = extension.calls();
        QCOMPARE(served.size(), 2);
        QCOMPARE(served.last(), QJsonArray{"Hide"});
        overlay.hide();
        QTest::qWait(200);  // a second Hide would be served by now
        QCOMPARE(extension.calls().size(), 2);
    }

    // The watch knows whether the extension is on the bus at start, and says
    // when it goes and when it comes back.
    void watchFollowsTheExtension()
    {
        ShellExtensionWatch before(GnomeShellOverlay::service);
        QVERIFY(!before.present());
        QSignalSpy changes(&before, &ShellExtensionWatch::presenceChanged);
        auto extension = std::make_unique<FakeExtension>(QSize(1920, 1080));
        QVERIFY(extension->ready());
        QTRY_COMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(0).toBool(), true);
        QVERIFY(before.present());

        ShellExtensionWatch started(GnomeShellOverlay::service);
        QVERIFY(started.present());
        extension.reset();
        QTRY_COMPARE(changes.size(), 2);
        QCOMPARE(changes.at(1).at(0).toBool(), false);
        QVERIFY(!before.present());
        QTRY_VERIFY(!started.present());
    }
};

QTEST_MAIN(TestGnomeShellOverlay)
#include "tst_gnomeshelloverlay.moc"
