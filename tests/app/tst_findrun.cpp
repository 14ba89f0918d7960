// SPDX-License-Identifier: GPL-3.0-or-later
#include "filebytes.h"
#include "finders/footprintfile.h"
#include "finders/pixelfinder.h"
#include "messageboxes.h"
#include "plantfootprint.h"
#include "sitescreen.h"
#include "stripemap.h"
#include "texts.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>
#include <optional>

namespace {

using A = VekFinderTestAccess;

// The plain ground must match no item by itself: the tests expect exactly the planted finds and
// would fail on one more. The loose items further down are the exception, as they accept this
// colour too.
QImage field(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(3, 3, 3));
    return image;
}

// The built-in Bell under another name and mark, as a file entry.
QByteArray bellEntry(const char *name)
{
    // Works on a copy of each footprint, so renaming leaves the built-in list alone. Only name and
    // mark change; the samples stay, and so the entry is found at the same places as Bell. Without
    // a built-in Bell the result is empty.
    for (Footprint f : builtinFootprints()) {
        if (f.name == "Bell") {
            f.name = name;
            f.markColor = QColor(0, 128, 255);
            return footprintEntryText(f);
        }
    }
    return QByteArray();
}

// False when the file can't be opened or takes fewer bytes than given. Truncating matters in
// footprintFile, which writes the same file several times with contents of different length.
bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray results()
{
    QFile f(QStringLiteral("results.dat"));
    // A marker instead of an empty array, so that a file that was never written can't pass for one
    // that is there but empty. backgroundMessages relies on the difference.
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

}  // namespace

// Runs whole finds through a real window and checks what they leave behind: results.dat, the
// count, the marked picture and the messages. Qt Test calls the private slots, with init and
// cleanup around each data row, and pairs a test with its rows through the _data suffix, so the
// two must be renamed together.
class TestFindRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pixelRun();
    void siteRun_data();
    void siteRun();
    void backgroundMessages_data();
    void backgroundMessages();
    void unwritableResults();
    void noScreenYet_data();
    void noScreenYet();
    void footprintFile();
    void tooLooseItems_data();
    void tooLooseItems();
    void tooManyFinds();

private:
    // Optional, so that init and cleanup decide when it begins and ends. The tests use bare file
    // names, and one left by an earlier row would upset checks such as the absence of div.png.
    std::optional<WorkingFolder> folder;
};

void TestFindRun::init()
{
    // If this fails, Qt Test skips the test itself, so no find runs without its folder.
    QVERIFY(folder.emplace().isValid());
}

void TestFindRun::cleanup()
{
    // Also reached when a check has failed, because those macros only return from the test
    // function.
    folder.reset();
}

void TestFindRun::pixelRun()
{
    TestWindow window;
    VekFinder &w = window.w;
    QImage screen = field(60, 40);
    QVERIFY(plantFootprint(screen, "Scarecrow", 10, 7));
    QVERIFY(plantFootprint(screen, "Candy", 30, 20));
    QVERIFY(plantFootprint(screen, "Kuerbis", 3, 20));  // on the margin: circle clipped, still counted
    A::setScreen(w, screen);
    A::setMethod(w, 0);
    // A value no run would write, to show that a find without debug leaves the time label alone.
    A::ui(w)->timelabel->setText(QStringLiteral("untouched"));

    for (int run = 0; run < 2; ++run) {  // a second run starts from scratch
        A::find(w);
        // Finds come by column and not in planting order: x is 3, 10, 30, although Scarecrow at
        // row 7 lies above Kuerbis at row 20.
        QCOMPARE(results(), textLines("Possible Kuerbis found at 3 20\n"
                                      "Possible Scarecrow found at 10 7\n"
                                      "Possible Candy found at 30 20\n"));
        QCOMPARE(A::discovered(w), 3);
        QCOMPARE(A::ui(w)->countlabel->text(), QStringLiteral("3"));
    }
    QCOMPARE(A::ui(w)->timelabel->text(), QStringLiteral("untouched"));
    QVERIFY(A::ui(w)->screenlabel->hasPicture());
    QVERIFY(!A::resultsOpen(w));
    // Outlines in the item's colour, 20 pixels left of the find; the screen itself unmarked.
    QCOMPARE(QColor(A::workImage(w).pixel(10 + 18, 7)), QColor(255, 0, 0));
    // Candy is probed on its left, at column 12. The other two lie so near the edge that the left
    // side of their circles is outside the picture: 10 - 18 is -8.
    QCOMPARE(QColor(A::workImage(w).pixel(30 - 18, 20)), QColor(220, 170, 40));
    QCOMPARE(QColor(A::workImage(w).pixel(3 + 17, 20)), QColor(220, 170, 40));
    QCOMPARE(A::colorGrid(w)->value(10, 7, 0), qRed(screen.pixel(10, 7)));
}

void TestFindRun::siteRun_data()
{
    QTest::addColumn<bool>("debug");
    QTest::newRow("normal") << false;
    QTest::newRow("debug") << true;
}

void TestFindRun::siteRun()
{
    QFETCH(bool, debug);
    TestWindow window(debug);
    VekFinder &w = window.w;
    A::setScreen(w, siteScreen());
    A::setBackground(w, siteBackground(), true);
    A::setMethod(w, 1);
    // Has to exist before the find, so that a message box ends up in the list checked below.
    MessageCatcher modals;
    A::find(w);
    QCOMPARE(modals.texts, QStringList());
    QCOMPARE(results(), textLines("Found something near 17 14\n"));
    QCOMPARE(A::ui(w)->countlabel->text(), QStringLiteral("1"));
    QCOMPARE(A::discovered(w), 1);
    QCOMPARE(QColor(A::workImage(w).pixel(17 + 18, 14)), QColor(255, 0, 0));
    QCOMPARE(A::diffImage(w).pixel(12, 9), qRgb(0, 0, 255));
    QCOMPARE(A::diffImage(w).pixel(50, 50), qRgb(0, 0, 0));
    // The difference picture is compared in memory for both rows, but only the debug row may write
    // it to disk.
    QCOMPARE(QFile::exists(QStringLiteral("div.png")), debug);
    if (debug) {
        const QImage saved(QStringLiteral("div.png"));
        // Two neighbouring pixels pin the right edge of the marked difference: column 31 still
        // belongs to it, column 32 does not.
        QCOMPARE(saved.pixel(31, 28), qRgb(0, 0, 255));
        QCOMPARE(saved.pixel(32, 28), qRgb(0, 0, 0));
        bool number = false;
        // The text itself varies from run to run, so the check is only that it parses as a whole
        // number.
        A::ui(w)->timelabel->text().toLongLong(&number);
        QVERIFY(number);
    }
}

void TestFindRun::backgroundMessages_data()
{
    QTest::addColumn<QImage>("background");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("message");
    // The picture is a good one here and only the flag is false, so the message must come from the
    // flag.
    QTest::newRow("no background") << siteBackground() << false << Texts::noBackgroundToFind();
    QTest::newRow("wrong width") << siteBackground().copy(0, 0, 79, 60) << true
                                 << "Background file has wrong resolution!";
    // QImage::copy may reach past the picture and fills what lies outside with zero pixels, which
    // gives a picture one row too high.
    QTest::newRow("wrong height") << siteBackground().copy(0, 0, 80, 61) << true
                                  << "Background file has wrong resolution!";
}

void TestFindRun::backgroundMessages()
{
    QFETCH(QImage, background);
    QFETCH(bool, valid);
    QFETCH(QString, message);
    // Debug is on, so a missing div.png at the end shows that the find stopped early and not
    // merely that saving was off.
    TestWindow window(true);
    VekFinder &w = window.w;
    A::setScreen(w, siteScreen());
    A::setBackground(w, background, valid);
    A::setMethod(w, 1);
    MessageCatcher modals;
    A::find(w);
    QCOMPARE(modals.texts, QStringList{message});
    // In the two size rows the flag starts out true, so the find itself must have cleared it.
    QVERIFY(!A::backgroundValid(w));
    // Empty but present: a missing file would read as "<missing>" and fail here.
    QCOMPARE(results(), QByteArray());
    QCOMPARE(A::ui(w)->countlabel->text(), QStringLiteral("0"));
    QCOMPARE(A::workImage(w), siteScreen());  // no mark
    QVERIFY(!QFile::exists(QStringLiteral("div.png")));
}

// The find completes on screen and then says why results.dat is missing.
void TestFindRun::unwritableResults()
{
    // A folder of that name makes opening the file for writing fail on every platform, without
    // touching permissions.
    QVERIFY(QDir().mkdir(QStringLiteral("results.dat")));
    TestWindow window;
    VekFinder &w = window.w;
    QImage screen = field(40, 30);
    QVERIFY(plantFootprint(screen, "Bell", 12, 12));
    A::setScreen(w, screen);
    A::setMethod(w, 0);
    MessageCatcher modals;
    A::find(w);
    QCOMPARE(A::ui(w)->countlabel->text(), QStringLiteral("1"));
    QVERIFY(A::ui(w)->screenlabel->hasPicture());
    // Must come before the text is looked at: it ends the test when there is no message, and
    // modals.texts[0] would then be out of range.
    QCOMPARE(modals.texts.size(), 1);
    // Windows refuses to open a folder as a file with "permission denied".
#ifdef Q_OS_WIN
    const int folderError = EACCES;
#else
    const int folderError = EISDIR;
#endif
    QVERIFY2(modals.texts[0].contains(QStringLiteral("results.dat"))
                 && modals.texts[0].contains(QString::fromLocal8Bit(strerror(folderError))),
             qPrintable(modals.texts[0]));
}

void TestFindRun::noScreenYet_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("Pixel-Finder") << 0;
    QTest::newRow("Building-Site-Finder") << 1;
}

// As after a capture that got no picture: the find says so and leaves the
// last run's results and count alone.
void TestFindRun::noScreenYet()
{
    QFETCH(int, tab);
    const QByteArray earlier = "Possible Bell found at 8 30\n";
    QFile file(QStringLiteral("results.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(earlier) == earlier.size());
    // Closing flushes the buffered bytes, so the earlier results are on disk before the find
    // starts.
    file.close();
    TestWindow window;
    VekFinder &w = window.w;
    // With a valid background in place, the missing screen is the only thing the
    // Building-Site-Finder can complain about.
    A::setBackground(w, siteBackground(), true);
    A::setMethod(w, tab);
    A::ui(w)->countlabel->setText(QStringLiteral("1"));
    // Painting on a null picture only makes Qt print a warning; this turns such a warning into a
    // failure.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter")));
    MessageCatcher modals;
    A::find(w);
    QCOMPARE(modals.texts, QStringList{Texts::noImageToSearch()});
    QCOMPARE(results(), earlier);
    QCOMPARE(A::ui(w)->countlabel->text(), QStringLiteral("1"));
    QVERIFY(A::workImage(w).isNull());
    QVERIFY(!A::resultsOpen(w));
}

// footprints.txt is read at start and again before a Pixel-Finder run once it
// changed: its faults in one message per change, its good entries after the
// built-in ones, and the file itself left as the player wrote it.
void TestFindRun::footprintFile()
{
    const QString file = Texts::footprintFile;
    const QByteArray first = "# two bells\n" + bellEntry("Brass bell")
                             + "item Broken bell\nhits 1\nmark #ff0000 wavy\nsample 0 0 1 5 1 5 1 5\n" + "hits 2\n";
    QVERIFY(writeFile(file, first));
    const int badStyleLine = 1 + 6 + 3, secondHitsLine = badStyleLine + 2;

    // Created before the window, because the faults found at start are reported without any find.
    MessageCatcher modals;
    TestWindow window;
    VekFinder &w = window.w;
    QTRY_COMPARE(modals.texts.size(), 1);  // said once the window is up
    QVERIFY2(modals.texts[0].contains(QStringLiteral("line %1:").arg(badStyleLine))
                 && modals.texts[0].contains(QStringLiteral("line %1:").arg(secondHitsLine)),
             qPrintable(modals.texts[0]));
    modals.take();
    // Broken bell is dropped whole, so only Brass bell counts.
    QCOMPARE(A::ui(w)->pixel_label->text(), Texts::pixelNote(1));

    QImage screen = field(40, 30);
    QVERIFY(plantFootprint(screen, "Bell", 12, 12));
    A::setScreen(w, screen);
    A::setMethod(w, 0);
    A::find(w);
    QCOMPARE(results(), textLines("Possible Bell found at 12 12\nPossible Brass bell found at 12 12\n"));
    QCOMPARE(modals.take(), QStringList());  // unchanged since start: not said again

    QVERIFY(writeFile(file, bellEntry("Tin bell")));
    A::find(w);
    // Brass bell is gone: a changed file replaces the earlier entries instead of adding to them.
    QCOMPARE(results(), textLines("Possible Bell found at 12 12\nPossible Tin bell found at 12 12\n"));
    QCOMPARE(modals.take(), QStringList());
    QCOMPARE(A::ui(w)->pixel_label->text(), Texts::pixelNote(1));

    QVERIFY(writeFile(file, "item Tin bell\nhits 9\n"));
    A::find(w);
    // The faulty entry does not fall back on the good Tin bell read before; only the built-in item
    // is left.
    QCOMPARE(results(), textLines("Possible Bell found at 12 12\n"));
    QCOMPARE(modals.take().size(), 1);
    // Spelled out here, so a change of wording shows up, which a comparison with Texts would
    // follow unnoticed.
    QCOMPARE(A::ui(w)->pixel_label->text(),
             QStringLiteral("using footprints of 9 items\n(halloween & christmas included)"));

    QVERIFY(writeFile(file, bellEntry("Tin bell") + bellEntry("Iron bell")));
    A::find(w);
    QCOMPARE(A::ui(w)->pixel_label->text(), Texts::pixelNote(2));
    // Deleting the file counts as a change too: its entries go, and no message is due.
    QVERIFY(QFile::remove(file));
    A::find(w);
    QCOMPARE(results(), textLines("Possible Bell found at 12 12\n"));
    QCOMPARE(A::ui(w)->pixel_label->text(), Texts::pixelNote(0));
    QVERIFY(!QFile::exists(file));  // never written back
    QCOMPARE(modals.take(), QStringList());
}

// Items of footprints.txt that match every place: one message for the find
// names them, and results.dat holds the first pixelFindCap finds of each and
// every find of the other items.
void TestFindRun::tooLooseItems_data()
{
    QTest::addColumn<int>("loose");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    // Two more than are named, so the message must end with a count of 2 for the rest.
    QTest::newRow("more than the message lists") << footprintListedInMessage + 2;
}

void TestFindRun::tooLooseItems()
{
    QFETCH(int, loose);
    QByteArray file = bellEntry("Brass bell");
    QStringList names, sentences;
    for (int i = 0; i < loose; ++i) {
        names << QStringLiteral("Loose %1").arg(i);
        // Limits of -1 and 256 take in every channel value from 0 to 255, and a single hit is
        // enough, so the item matches at every place.
        file += "item " + names.back().toUtf8() + "\nhits 1\nmark #ff00ff solid\nsample 0 0 -1 256 -1 256 -1 256\n";
        if (i < footprintListedInMessage)
            sentences << Texts::tooLoose(names.back(), pixelFindCap);
    }
    if (loose > footprintListedInMessage)
        sentences << Texts::moreTooLoose(loose - footprintListedInMessage);
    QVERIFY(writeFile(Texts::footprintFile, file));

    MessageCatcher modals;
    TestWindow window;
    VekFinder &w = window.w;
    // 104 x 104 places: the loose items stop in column 99, left of the second bell.
    QImage screen = field(110, 110);
    QVERIFY(plantFootprint(screen, "Bell", 10, 10));
    // Column 104 comes after the loose items have reached their cap, so finding this bell shows
    // that the search goes on for the others.
    QVERIFY(plantFootprint(screen, "Bell", 104, 100));
    A::setScreen(w, screen);
    A::setMethod(w, 0);
    A::find(w);
    QCOMPARE(modals.take(), QStringList{sentences.join(QLatin1Char('\n'))});

    const QList<QByteArray> lines = textFileLines(results());
    // One list element is no find, hence the 1 taken off. The 4 are two bells, each found as Bell
    // and as Brass bell.
    QCOMPARE(lines.size() - 1, loose * pixelFindCap + 4);
    QCOMPARE(A::discovered(w), loose * pixelFindCap + 4);
    QByteArray bells;
    for (const QByteArray &line : lines)
        if (line.contains(" bell ") || line.contains(" Bell "))
            bells += line + '\n';
    QCOMPARE(bells, QByteArray("Possible Bell found at 10 10\nPossible Brass bell found at 10 10\n"
                               "Possible Bell found at 104 100\nPossible Brass bell found at 104 100\n"));
    for (const QString &name : names) {
        // The words after the name keep Loose 1 from also counting the lines of a Loose 10.
        const QByteArray prefix = "Possible " + name.toUtf8() + " found at ";
        QCOMPARE(int(std::count_if(lines.begin(), lines.end(),
                                   [&](const QByteArray &line) { return line.startsWith(prefix); })),
                 pixelFindCap);
        QVERIFY(lines.contains(prefix + "3 3"));
        // The last place of the search, 3 + 104 - 1 = 106 both ways. Its absence shows that the
        // cap keeps the first finds and drops the later ones.
        QVERIFY(!lines.contains(prefix + "106 106"));
    }
}

// Many items of footprints.txt, each found far fewer times than its own cap,
// that fill the run's cap together: results.dat holds the first runFindCap
// finds in their order, and one message names the items that filled it.
void TestFindRun::tooManyFinds()
{
    // 33 stripes of 18 x 494 = 8892 places: the cap falls in stripe 22.
    const StripeMap map = stripeMap(33, 18, 500);
    QVERIFY(writeFile(Texts::footprintFile, map.footprints));
    MessageCatcher modals;
    TestWindow window;
    VekFinder &w = window.w;
    A::setScreen(w, map.image);
    A::setMethod(w, 0);
    A::find(w);

    QStringList expected{Texts::tooManyFinds(runFindCap)};
    for (int i = 0; i < footprintListedInMessage; ++i)
        expected << QStringLiteral("Stripe %1").arg(i);
    // Stripes 0 to 22 have finds when the cap is reached, which makes 23 items; those not named
    // are given as a number.
    expected << Texts::moreTooMany(23 - footprintListedInMessage);
    QCOMPARE(modals.take(), QStringList{expected.join(QLatin1Char('\n'))});
    const QList<QByteArray> lines = textFileLines(results());
    QCOMPARE(lines.size() - 1, runFindCap);
    QCOMPARE(A::discovered(w), runFindCap);
    // 22 stripes whole, then 4376 = 8 x 494 + 424 places of stripe 22.
    QCOMPARE(lines[0], "Possible Stripe 0 found at 3 3");
    // Stripe 0 fills indexes 0 to 8891, so this is the first find of the next stripe, 18 columns
    // on: 3 + 18 = 21.
    QCOMPARE(lines[8892], "Possible Stripe 1 found at 21 3");
    // Stripe 22 starts at column 3 + 22 x 18 = 399. Eight full columns lead to 407, and the 424th
    // place there is row 3 + 423 = 426.
    QCOMPARE(lines[runFindCap - 1], "Possible Stripe 22 found at 407 426");
}

// Supplies a main with a QApplication, which the window needs. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFindRun)
#include "tst_findrun.moc"
