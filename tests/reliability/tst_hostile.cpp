// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile files in the working directory: a config.cfg of garbage, of numbers
// out of every range, with a line of megabytes or with keys twice; truncated
// and enormous images; a background of another resolution; a footprints.txt
// of garbage. The window starts, says what went wrong and keeps what it was
// given.
#include "finders/footprintfile.h"
#include "noiseimage.h"
#include "plantfootprint.h"
#include "pngbytes.h"
#include "reliabilitykit.h"
#include "texts.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
// windows.h first
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

using A = VekFinderTestAccess;

namespace {

const QByteArray otherGroup = "\n[OTHER]\nanswer=42\n";

// The most memory this process has held so far.
long peakMemoryKiB()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return long(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

bool onSomeScreen(const QRect &r)
{
    for (const QScreen *s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(r))
            return true;
    return false;
}

}  // namespace

class TestHostile : public QObject
{
    Q_OBJECT

    std::optional<WorkingFolder> folder;

private slots:
    void init() { QVERIFY(folder.emplace().isValid()); }
    void cleanup() { folder.reset(); }

    void hostileConfig_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<int>("noteLength");  // of the USER-SETTINGS/note kept in the file

        QByteArray garbage(64 * 1024, '\0');
        QRandomGenerator random(2024);
        random.fillRange(reinterpret_cast<quint32 *>(garbage.data()), garbage.size() / 4);
        garbage.replace('[', '{');  // no accidental group header
        // The groups before the garbage are still read, and kept.
        QTest::newRow("binary garbage") << otherGroup + garbage << QPoint(20, 100) << QSize(660, 560) << false << 0;

        // Numbers beyond int are no ints: 0, never a wrapped value (4294967396 is not 100).
        const auto group = [](const QByteArray &lines) { return "[USER-SETTINGS]\n" + lines + otherGroup; };
        QTest::newRow("huge and negative numbers")
            << group("pos_x=99999999999999999999\npos_y=-40\nwidth=-300\nheight=4294967396\nontop=-1\n")
            << QPoint(0, -40) << QSize(-300, 0) << true << 0;
        QTest::newRow("just beyond int") << group("pos_x=2147483648\npos_y=-2147483649\n") << QPoint(0, 0)
                                         << QSize(660, 560) << false << 0;
        QTest::newRow("most negative position")
            << group("pos_x=-2147483648\npos_y=-2147483648\n") << QPoint(20, 100) << QSize(660, 560) << false << 0;
        QTest::newRow("largest position")
            << group("pos_x=2147483647\npos_y=2147483647\n") << QPoint(20, 100) << QSize(660, 560) << false << 0;
        // A window's memory grows with its size: no larger than the screen.
        QTest::newRow("largest size") << group("width=2147483647\nheight=2147483647\n") << QPoint(20, 100)
                                      << QGuiApplication::primaryScreen()->availableGeometry().size() << false << 0;
        QTest::newRow("very long line") << group("note=" + QByteArray(4 * 1024 * 1024, 'x') + "\npos_x=55\n")
                                        << QPoint(55, 100) << QSize(660, 560) << false << 4 * 1024 * 1024;
        QTest::newRow("very long number") << group("pos_x=" + QByteArray(1024 * 1024, '7') + "\npos_y=60\n")
                                          << QPoint(0, 60) << QSize(660, 560) << false << 0;

        // What QSettings reads for a key given twice is what the window uses;
        // the check below compares with a plain QSettings on the same file.
        QTest::newRow("duplicate keys")
            << QByteArray(
                   "[USER-SETTINGS]\npos_x=10\npos_x=70\nwidth=700\n[USER-SETTINGS]\nwidth=710\nontop=true\n"
                   "ontop=false\n")
                   + otherGroup
            << QPoint(-1, -1) << QSize(-1, -1) << false << 0;
    }
    void hostileConfig()
    {
        QFETCH(QByteArray, config);
        QFETCH(QPoint, pos);
        QFETCH(QSize, size);
        QFETCH(bool, onTop);
        QFETCH(int, noteLength);
        QVERIFY(writeConfig(config));
        if (pos == QPoint(-1, -1)) {  // whatever QSettings itself reads
            QSettings plain(QStringLiteral("config.cfg"), QSettings::IniFormat);
            pos =
                QPoint(plain.value("USER-SETTINGS/pos_x", 20).toInt(), plain.value("USER-SETTINGS/pos_y", 100).toInt());
            size = QSize(plain.value("USER-SETTINGS/width", 660).toInt(),
                         plain.value("USER-SETTINGS/height", 560).toInt());
            onTop = plain.value("USER-SETTINGS/ontop", false).toBool();
        }
        {
            MessageCatcher messages;
            TestWindow window;
            VekFinder &w = window.w;
            QCOMPARE(A::savedPos(w), pos);
            QCOMPARE(A::savedSize(w), size);
            QCOMPARE(A::onTopSetting(w), onTop);
            QVERIFY(onSomeScreen(w.frameGeometry()));

            // The full mode and back must stay usable whatever the size said.
            A::setCompactMode(w, false);
            QVERIFY(w.isVisible());
            QVERIFY(onSomeScreen(w.frameGeometry()));
            QVERIFY(w.width() >= w.minimumWidth() && w.height() >= w.minimumHeight());
            A::setCompactMode(w, true);
            // The compact size the form's texts need (wider than compactSize
            // where the style's buttons are, as in Windows's style).
            QCOMPARE(w.size(), w.compactWindowSize());
            QCOMPARE(messages.take(), QStringList());
        }
        QSettings after(QStringLiteral("config.cfg"), QSettings::IniFormat);
        QCOMPARE(after.status(), QSettings::NoError);
        QCOMPARE(after.value("OTHER/answer").toString(), QStringLiteral("42"));
        QCOMPARE(after.value("USER-SETTINGS/pos_x").toInt(), pos.x());
        QCOMPARE(after.value("USER-SETTINGS/pos_y").toInt(), pos.y());
        QCOMPARE(after.value("USER-SETTINGS/note").toByteArray().size(), noteLength);
        QCOMPARE(fileBytes("config.cfg").count("pos_x="), 1);  // a key given twice is written once
    }

    void truncatedImages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("length");
        const int full = int(pngOf(noiseImage(QSize(64, 48), 1)).size());
        for (const char *file : {"screen.png", "background.png"}) {
            const QString f = QString::fromLatin1(file);
            QTest::addRow("%s empty", file) << f << 0;
            QTest::addRow("%s signature only", file) << f << 8;
            QTest::addRow("%s header only", file) << f << 33;
            QTest::addRow("%s half", file) << f << full / 2;
            QTest::addRow("%s image data cut short", file) << f << full - 20;  // before IDAT's CRC and IEND
        }
    }
    void truncatedImages()
    {
        QFETCH(QString, file);
        QFETCH(int, length);
        const QByteArray cut = pngOf(noiseImage(QSize(64, 48), 1)).left(length);
        QVERIFY(putBytes(file, cut));
        MessageCatcher messages;
        TestWindow window(true);
        VekFinder &w = window.w;
        const QImage screen = noiseImage(QSize(30, 20), 2);
        A::screenPixmap(w) = QPixmap::fromImage(screen);
        if (file == QLatin1String("screen.png")) {
            A::ui(w)->debugloadButton->click();
            const QStringList texts = messages.take();
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts[0].startsWith("Could not read screen.png: "), qPrintable(texts[0]));
            QCOMPARE(A::screenPixmap(w).toImage().convertToFormat(QImage::Format_RGB32), screen);
        } else {
            A::ui(w)->methodtab->setCurrentIndex(1);
            QStringList texts = messages.take();
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts[0].startsWith("No background file found!")
                         && texts[0].contains("Could not read background.png: "),
                     qPrintable(texts[0]));
            QVERIFY(!A::backgroundValid(w));
            A::ui(w)->findButton->click();
            QCOMPARE(messages.take(), QStringList{Texts::noBackgroundToFind()});
            QCOMPARE(A::ui(w)->countlabel->text(), QStringLiteral("0"));
        }
        QCOMPARE(fileBytes(file), cut);  // a failed read never touches the file
    }

    // A header asking for gigapixels is refused before anything is allocated
    // for it; the test process's peak memory shows it.
    void enormousImage_data()
    {
        QTest::addColumn<quint32>("width");
        QTest::addColumn<quint32>("height");
        QTest::newRow("40000 x 40000") << 40000u << 40000u;
        QTest::newRow("largest PNG") << 0x7FFFFFFFu << 0x7FFFFFFFu;
        QTest::newRow("one endless row") << 0x7FFFFFFFu << 1u;
    }
    void enormousImage()
    {
        QFETCH(quint32, width);
        QFETCH(quint32, height);
        QVERIFY(putBytes("screen.png", pngClaiming(width, height)));
        QVERIFY(putBytes("background.png", pngClaiming(width, height)));
        MessageCatcher messages;
        TestWindow window(true);
        VekFinder &w = window.w;
        const long before = peakMemoryKiB();

        A::ui(w)->debugloadButton->click();
        QStringList texts = messages.take();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith("Could not read screen.png: "), qPrintable(texts[0]));
        QVERIFY(A::screenPixmap(w).isNull());

        A::ui(w)->methodtab->setCurrentIndex(1);
        texts = messages.take();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].contains("Could not read background.png: "), qPrintable(texts[0]));
        QVERIFY(!A::backgroundValid(w));

        // Qt's reader refuses images beyond its allocation limit (128 MiB in
        // Qt 6.4) before decoding; the claims ask for gigabytes.
        const long grownMiB = (peakMemoryKiB() - before) / 1024;
        QVERIFY2(grownMiB < 256, qPrintable(QStringLiteral("peak memory grew by %1 MiB").arg(grownMiB)));
    }

    // The background is taken as valid when the tab loads it; the find then
    // says what is wrong, and the next switch to the tab reads the file again.
    void backgroundOfAnotherResolution()
    {
        QVERIFY(putBytes("screen.png", pngOf(noiseImage(QSize(120, 80), 3))));
        QVERIFY(putBytes("background.png", pngOf(noiseImage(QSize(100, 80), 4))));
        MessageCatcher messages;
        TestWindow window(true);
        VekFinder &w = window.w;
        A::ui(w)->debugloadButton->click();
        A::ui(w)->methodtab->setCurrentIndex(1);
        QVERIFY(A::backgroundValid(w));
        A::ui(w)->findButton->click();
        QCOMPARE(messages.take(), QStringList{"Background file has wrong resolution!"});
        QVERIFY(!A::backgroundValid(w));
        QCOMPARE(A::ui(w)->countlabel->text(), QStringLiteral("0"));
        QCOMPARE(fileBytes("results.dat"), QByteArray());
        QVERIFY(!QFile::exists("div.png"));

        QVERIFY(putBytes("background.png", pngOf(noiseImage(QSize(120, 80), 3))));
        A::ui(w)->methodtab->setCurrentIndex(0);
        A::ui(w)->methodtab->setCurrentIndex(1);
        QVERIFY(A::backgroundValid(w));
        A::ui(w)->findButton->click();
        QCOMPARE(messages.take(), QStringList());
        QCOMPARE(A::ui(w)->countlabel->text(), QStringLiteral("0"));  // the same image: nothing differs
    }

    // However much is wrong with footprints.txt, one message says it in a box
    // that fits on the screen, and the built-in items are still found.
    void hostileFootprintFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QByteArray random(1 << 20, '\0');
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        QTest::newRow("a megabyte of random bytes") << random;
        QByteArray lines;
        for (int i = 0; i < 100000; ++i)
            lines += "hits 1\n";
        QTest::newRow("a hundred thousand wrong lines") << lines;
        QTest::newRow("one endless line") << QByteArray(3 << 20, 'x');
    }
    void hostileFootprintFile()
    {
        QFETCH(QByteArray, text);
        QVERIFY(putBytes("footprints.txt", text));
        QStringList texts;
        QList<QSize> sizes;
        const MessageBoxCloser closer(5, [&](const QMessageBox &box) {
            texts << box.text();
            sizes << box.frameGeometry().size();
        });
        TestWindow window;
        VekFinder &w = window.w;
        QTRY_COMPARE(texts.size(), 1);
        const QSize screen = w.screen()->availableGeometry().size();
        QVERIFY2(sizes[0].height() <= screen.height() && sizes[0].width() <= screen.width(),
                 qPrintable(QStringLiteral("%1 x %2").arg(sizes[0].width()).arg(sizes[0].height())));
        QVERIFY2(texts[0].count(QLatin1Char('\n')) <= footprintListedInMessage + 1, qPrintable(texts[0]));

        QImage screenImage(40, 30, QImage::Format_RGB32);
        screenImage.fill(qRgb(3, 3, 3));
        QVERIFY(plantFootprint(screenImage, "Bell", 12, 12));
        A::setScreen(w, screenImage);
        A::setMethod(w, 0);
        A::find(w);
        QCOMPARE(fileBytes("results.dat"), textLines("Possible Bell found at 12 12\n"));
        QCOMPARE(texts.size(), 1);  // unchanged since start: not said again
        QCOMPARE(fileBytes("footprints.txt"), text);
    }
};

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
