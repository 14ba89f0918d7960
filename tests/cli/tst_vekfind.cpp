// SPDX-License-Identifier: GPL-3.0-or-later
#include "filebytes.h"
#include "finders/footprintfile.h"
#include "finders/pixelfinder.h"
#include "itemmap.h"
#include "plantfootprint.h"
#include "pngbytes.h"
#include "sitescreen.h"
#include "stripemap.h"
#include "workingfolder.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The exit code of -1 stays only when vekfind() returns an empty Run, for a program that did not
// start, crashed or ran out of time. It matches none of the expected codes 0 to 3, so such a run
// fails the first exit code check.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs vekfind in the working folder with no display and no platform chosen;
// on Linux as the user nobody when the test runs as root, who may read anything.
Run vekfind(const QStringList &args, bool unprivileged = false)
{
    QProcess p;
    // Only the child's copy of the environment is changed. Without these three variables a program
    // that needs a window system would fail to start here even when the tests run on a desktop.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
#ifdef Q_OS_UNIX
    // Root reads files whatever their mode, so a test of a missing read permission would fail
    // under root. setpriv drops the user, the group and the supplementary groups, then becomes
    // vekfind itself, so the exit code below is still vekfind's.
    if (unprivileged && ::geteuid() == 0) {
        p.start(QStringLiteral("setpriv"),
                QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", QStringLiteral(VEKFIND_PATH)} + args);
    } else {
        p.start(QStringLiteral(VEKFIND_PATH), args);
    }
#else
    Q_UNUSED(unprivileged);
    p.start(QStringLiteral(VEKFIND_PATH), args);
#endif
    // waitForFinished() also returns false when the program could not be started. After a timeout
    // the QProcess destructor kills the child, so it does not outlive the call.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    // Standard error is text; standard output is written in binary, the same
    // bytes on every system.
    return {p.exitCode(), p.readAllStandardOutput(), withNewlines(p.readAllStandardError())};
}

// The two positions are the ones pixelLines reports, so moving an item here means changing that
// text, the marked pixels in outputFiles() and the expected output in footprintFile().
QImage screenWithItems()
{
    QImage image(50, 40, QImage::Format_RGB32);
    image.fill(qRgb(3, 3, 3));
    plantFootprint(image, "Kessel", 20, 10);
    plantFootprint(image, "Bell", 8, 30);
    return image;
}

// The built-in Bell under another name: found where Bell is, reported after it.
QByteArray bellEntry(const char *name)
{
    // The loop variable is a copy, so renaming it leaves the built-in table as it was.
    for (Footprint f : builtinFootprints()) {
        if (f.name == "Bell") {
            f.name = name;
            return footprintEntryText(f);
        }
    }
    return QByteArray();
}

// Finds come in order of x, not of y or of the name table: Bell at x 8 stands before Kessel at x
// 20 although it lies lower in the picture.
const QByteArray pixelLines = "Possible Bell found at 8 30\nPossible Kessel found at 20 10\n";
const QByteArray siteLines = "Found something near 17 14\n";

}  // namespace

// Each test starts the real program as a separate process and compares its standard output,
// standard error and exit code with fixed text. The codes expected are 0 for success, 1 for a file
// or request that fails, 2 for wrong usage and 3 for a search stopped at a cap; 1 wins over 3.
// initTestCase() makes the shared input files, and the tests add their own under other names.
class TestVekfind : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot first whatever its place, and a failure here skips the tests. A slot
    // ending in _data fills the table of rows for the slot of the same name without that ending.
    void initTestCase();
    void searches_data();
    void searches();
    void outputFiles();
    void failures_data();
    void failures();
    void helpAndVersion();
    void footprintFile();
    void manyFaults();
    void tooLooseItem_data();
    void tooLooseItem();
    void tooManyFinds();
    void listFootprints_data();
    void listFootprints();
    void learn();
    void learnRefused_data();
    void learnRefused();

private:
    // One folder serves the whole run, unlike a folder made for each row, so files written by one
    // test are still there for the later ones. A new test should not reuse a name that another one
    // reads.
    WorkingFolder folder;
};

void TestVekfind::initTestCase()
{
    QVERIFY(folder.isValid());
    QVERIFY(screenWithItems().save("items.png"));
    QVERIFY(siteScreen().save("site.png"));
    QFile skipped("skipped-chunk.png");
    QVERIFY(skipped.open(QIODevice::WriteOnly));
    skipped.write(pngWithBrokenTextChunk(screenWithItems()));
    // Closed explicitly because QFile buffers its writes; another process reads this file later
    // and has to find all of it.
    skipped.close();
    // This name is also the background the site method takes when no --background is given, as the
    // row "site, default background" relies on.
    QVERIFY(siteBackground().save("background.png"));
    QVERIFY(siteBackground().save("other-bg.png"));
    QVERIFY(siteBackground(QSize(81, 60)).save("wide-bg.png"));
    QFile junk("junk.png");
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not an image");
    // A folder with a picture's name opens differently from a missing file, and the rows in
    // failures_data() expect the system's own reason for it.
    QVERIFY(QDir().mkdir("folder.png"));
#ifdef Q_OS_UNIX
    QVERIFY(QFile::copy("items.png", "secret.png"));
    // Leaves write permission for the owner and read permission for nobody, which is why the
    // matching row asks for an unprivileged run.
    QVERIFY(QFile::setPermissions("secret.png", QFileDevice::WriteOwner));
    // Lets nobody into the folder, to meet the file's own permission.
    QVERIFY(QFile::setPermissions(".", QFile::permissions(".") | QFileDevice::ExeOther));
#endif
    QFile footprints("bells.txt");
    QVERIFY(footprints.open(QIODevice::WriteOnly));
    footprints.write("# a good bell, a bad one and a good one\n" + bellEntry("Brass bell")
                     + "item Bad bell\nhits 1\nmark #ff0000 solid\nsample 0 9 1 5 1 5 1 5\n" + bellEntry("Kessel")
                     + bellEntry("Tin bell"));
}

void TestVekfind::searches_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("pixel is the default") << QStringList{"items.png"} << pixelLines;
    QTest::newRow("pixel named") << QStringList{"--method", "pixel", "items.png"} << pixelLines;
    QTest::newRow("no finds") << QStringList{"background.png"} << QByteArray();
    // libpng warns about a chunk it skips and reads the picture whole (Debian
    // 13's also about the hIST chunks of the PNG test suite): nothing to say.
    QTest::newRow("a chunk libpng skips") << QStringList{"skipped-chunk.png"} << pixelLines;
    QTest::newRow("site, default background") << QStringList{"--method=site", "site.png"} << siteLines;
    QTest::newRow("site, given background")
        << QStringList{"--method", "site", "--background", "other-bg.png", "site.png"} << siteLines;
    // The picture is compared with itself here, since background.png is the default background
    // too. No difference means no output and still exit code 0.
    QTest::newRow("site, same image") << QStringList{"--method", "site", "background.png"} << QByteArray();
}

void TestVekfind::searches()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, out);
    const Run r = vekfind(args);
    // Standard error is compared first so that an unexpected message appears in the test log
    // rather than just a wrong exit code.
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, out);
}

void TestVekfind::outputFiles()
{
    Run r = vekfind({"--results", "r.txt", "--marked", "marked.png", "items.png"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray());
    QFile results("r.txt");
    QVERIFY(results.open(QIODevice::ReadOnly));
    QCOMPARE(results.readAll(), textLines(pixelLines));
    const QImage marked("marked.png");
    QCOMPARE(marked.size(), QSize(50, 40));
    // The mark is looked for 18 pixels to the right of the find, at (38, 10) for Kessel and (26,
    // 30) for Bell, clear of the item's own pixels at its centre.
    QCOMPARE(QColor(marked.pixel(20 + 18, 10)), QColor(255, 0, 0));    // Kessel, red
    QCOMPARE(QColor(marked.pixel(8 + 18, 30)), QColor(220, 170, 40));  // Bell, gold

    r = vekfind({"--method", "site", "--diff", "diff.png", "--marked", "sm.png", "site.png"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, siteLines);
    const QImage diff("diff.png");
    // Pixel (12, 9) differs between site.png and the background and is drawn blue; (40, 40) is the
    // same in both and stays black.
    QCOMPARE(diff.pixel(12, 9), qRgb(0, 0, 255));
    QCOMPARE(diff.pixel(40, 40), qRgb(0, 0, 0));
    QCOMPARE(QColor(QImage("sm.png").pixel(17 + 18, 14)), QColor(255, 0, 0));

    // A write that fails leaves the earlier file in place.
    r = vekfind({"--method", "site", "--diff", "diff.nosuchformat", "site.png"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.startsWith("vekfind: diff.nosuchformat: "));
    QVERIFY(!QFile::exists("diff.nosuchformat"));
}

void TestVekfind::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errorStart");  // the first line on standard error
    QTest::addColumn<bool>("unprivileged");
    QTest::newRow("missing image") << QStringList{"nothere.png"} << 1 << "vekfind: nothere.png: File not found"
                                   << false;
    QTest::newRow("not an image") << QStringList{"junk.png"} << 1 << "vekfind: junk.png: Unsupported image format"
                                  << false;
    // The reason is built with strerror() because its wording depends on the system and the
    // locale, which the child process shares with the test.
    QTest::newRow("image is a folder") << QStringList{"folder.png"} << 1
                                       << "vekfind: folder.png: " + QString::fromLocal8Bit(strerror(EISDIR)) << false;
#ifdef Q_OS_UNIX
    // Windows keeps a file from its reader by an access list, not by its mode.
    QTest::newRow("image not readable") << QStringList{"secret.png"} << 1
                                        << "vekfind: secret.png: " + QString::fromLocal8Bit(strerror(EACCES)) << true;
#endif
    QTest::newRow("missing background") << QStringList{"--method", "site", "--background", "nobg.png", "site.png"} << 1
                                        << "vekfind: nobg.png: File not found" << false;
    QTest::newRow("background is a folder")
        << QStringList{"--method", "site", "--background", "folder.png", "site.png"} << 1
        << "vekfind: folder.png: " + QString::fromLocal8Bit(strerror(EISDIR)) << false;
    QTest::newRow("background of another size")
        << QStringList{"--method", "site", "--background", "wide-bg.png", "site.png"} << 1
        << "vekfind: wide-bg.png: Background file has wrong resolution!" << false;
    // An expected start that ends in a colon and a space leaves the wording open, but failures()
    // then demands some text after it when the exit code is 1.
    QTest::newRow("results into a missing folder")
        << QStringList{"--results", "no/such/dir.txt", "items.png"} << 1 << "vekfind: no/such/dir.txt: " << false;
#ifdef Q_OS_UNIX
    // Opens, but the lines cannot be flushed: the failure shows at the close.
    // Windows has no device that is always full.
    QTest::newRow("results onto a full device")
        << QStringList{"--results", "/dev/full", "items.png"} << 1 << "vekfind: /dev/full: " << false;
#endif
    QTest::newRow("no image") << QStringList() << 2 << "vekfind: " << false;
    QTest::newRow("two images") << QStringList{"items.png", "site.png"} << 2 << "vekfind: " << false;
    QTest::newRow("unknown method") << QStringList{"--method", "blob", "items.png"} << 2 << "vekfind: " << false;
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "items.png"} << 2 << "vekfind: " << false;
    QTest::newRow("missing footprint file")
        << QStringList{"--footprints", "nofile.txt", "items.png"} << 1 << "vekfind: nofile.txt: " << false;
    QTest::newRow("footprint file is a folder")
        << QStringList{"--footprints", "folder.png", "items.png"} << 1 << "vekfind: folder.png: " << false;
    // The footprint file exists and could be read, so the code 2 shows that the combination itself
    // is refused: footprints belong to the pixel method only.
    QTest::newRow("footprints with site")
        << QStringList{"--method", "site", "--footprints", "bells.txt", "site.png"} << 2 << "vekfind: " << false;
    QTest::newRow("list with an image") << QStringList{"--list-footprints", "items.png"} << 2 << "vekfind: " << false;
    QTest::newRow("diff without site") << QStringList{"--diff", "d.png", "items.png"} << 2 << "vekfind: " << false;
}

void TestVekfind::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, errorStart);
    QFETCH(bool, unprivileged);
    const Run r = vekfind(args, unprivileged);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, QByteArray());
    // Trimming removes the final newline, which would otherwise give split() an empty last element
    // and make a single message count as two lines.
    const QList<QByteArray> lines = r.err.trimmed().split('\n');
    QVERIFY2(lines.first().startsWith(errorStart.toUtf8()), r.err.constData());
    // Only failures with code 1 are held to a single line; a usage error may print more after its
    // first line.
    if (exitCode == 1) {
        QCOMPARE(lines.size(), 1);
        // A row that gives no reason still wants one.
        QVERIFY2(lines.first().size() > errorStart.size() || !errorStart.endsWith(QLatin1String(": ")),
                 r.err.constData());
    }
}

void TestVekfind::helpAndVersion()
{
    Run r = vekfind({"--version"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("vekfind " VEKFINDER_VERSION "\n"));
    r = vekfind({"--help"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith("Usage: "));
    for (const char *option :
         {"--method", "--background", "--results", "--marked", "--diff", "--footprints", "--list-footprints"})
        QVERIFY2(r.out.contains(option), option);
}

// The good entries are searched after the built-in ones; each fault is one
// "FILE:LINE: reason" line, and the search still runs.
void TestVekfind::footprintFile()
{
    const Run r = vekfind({"--footprints", "bells.txt", "items.png"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("Possible Bell found at 8 30\nPossible Brass bell found at 8 30\n"
                               "Possible Tin bell found at 8 30\nPossible Kessel found at 20 10\n"));
    const QList<QByteArray> lines = r.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    // An offset beyond the border, and a built-in name.
    QVERIFY2(lines[0].startsWith("bells.txt:11: ") && lines[1].startsWith("bells.txt:12: "), r.err.constData());
}

// Past the first few faulty lines, one line counts the rest.
void TestVekfind::manyFaults()
{
    QFile file(QStringLiteral("faults.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A "hits" line before any "item" line belongs to no entry, so each of these is a fault of its
    // own. Five more than the listed maximum makes the summary line count exactly 5.
    for (int i = 0; i < footprintListedInMessage + 5; ++i)
        file.write("hits 1\n");
    file.write(bellEntry("Brass bell"));
    file.close();
    const Run r = vekfind({"--footprints", "faults.txt", "items.png"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("Possible Bell found at 8 30\nPossible Brass bell found at 8 30\n"
                               "Possible Kessel found at 20 10\n"));
    const QList<QByteArray> lines = r.err.trimmed().split('\n');
    // One line for each listed fault plus the summary. The faults start at the top of the file, so
    // line i of the output names line i + 1 of the file.
    QCOMPARE(lines.size(), footprintListedInMessage + 1);
    for (int i = 0; i < footprintListedInMessage; ++i)
        QVERIFY2(lines[i].startsWith("faults.txt:" + QByteArray::number(i + 1) + ": "), r.err.constData());
    QCOMPARE(lines.last(), "faults.txt: 5 more lines cannot be used and are not listed; their items are left out too.");
}

// Many items, each far under its own cap, that fill the run's cap together:
// the first runFindCap finds among the lines, standard error names the
// items that filled it, most found first, and the exit status is 3.
void TestVekfind::tooManyFinds()
{
    // 33 stripes of 18 x 494 = 8892 places: the cap falls in stripe 22.
    const StripeMap map = stripeMap(33, 18, 500);
    QVERIFY(map.image.save("stripes.png"));
    QFile file(QStringLiteral("stripes.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(map.footprints);
    file.close();

    const Run r = vekfind({"--footprints", "stripes.txt", "stripes.png"});
    QCOMPARE(r.exitCode, 3);
    QByteArray expected = "vekfind: stripes.png: The search stopped at " + QByteArray::number(runFindCap)
                          + " finds on this screenshot, more than any map shows. These items match too many places "
                            "together; narrow their colour boxes in stripes.txt or learn them again with --learn:\n";
    for (int i = 0; i < footprintListedInMessage; ++i)
        expected += "vekfind: stripes.png: Stripe " + QByteArray::number(i) + '\n';
    // The cap is reached within stripe 22, so 23 items, 0 to 22, have finds. With ten of them
    // named above, 13 remain. The full stripes tie at 8892 finds and keep their order in the file.
    expected += "vekfind: stripes.png: 13 more items.\n";
    QCOMPARE(r.err, expected);
    const QList<QByteArray> lines = r.out.split('\n');
    // The output ends in a newline, so split() returns one empty element more than there are
    // finds.
    QCOMPARE(lines.size() - 1, runFindCap);
    QCOMPARE(lines[0], "Possible Stripe 0 found at 3 3");
    // Places are counted down each column, starting at (3, 3). The 22 full stripes hold 195624
    // finds, and stripe 22 starts at x 3 + 22 x 18 = 399. Its eight full columns up to x 406 add
    // 3952, and y 426 is place 424 of the next column: 200000 in all, which is where runFindCap
    // has to stop the search.
    QCOMPARE(lines[runFindCap - 1], "Possible Stripe 22 found at 407 426");
}

// An item that matches every place: its first pixelFindCap finds among the
// lines, every other item's in full, one line on standard error naming it,
// exit status 3; an output that fails still makes it 1.
void TestVekfind::tooLooseItem_data()
{
    QTest::addColumn<QString>("results");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("to standard output") << QString() << 3;
#ifdef Q_OS_UNIX
    QTest::newRow("onto a full device") << "/dev/full" << 1;
#endif
}

void TestVekfind::tooLooseItem()
{
    QFETCH(QString, results);
    QFETCH(int, exitCode);
    // 104 x 104 places: Loose stops in column 99, left of the second bell.
    QImage image(110, 110, QImage::Format_RGB32);
    image.fill(qRgb(3, 3, 3));
    plantFootprint(image, "Bell", 10, 10);
    // Left of x 104 lie 101 columns of 104 places, 10504 in all. pixelFindCap has to stay below
    // that for this bell to lie past the point where Loose stops, which shows that the other items
    // are still searched to the end.
    plantFootprint(image, "Bell", 104, 100);
    QVERIFY(image.save("loose.png"));
    QFile file(QStringLiteral("loose.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bounds -1 and 256 lie outside the range 0 to 255 of a colour channel, so no pixel can
    // fail this sample and Loose matches at every place.
    file.write(bellEntry("Brass bell") + "item Loose\nhits 1\nmark #ff00ff solid\nsample 0 0 -1 256 -1 256 -1 256\n");
    file.close();

    QStringList args{"--footprints", "loose.txt", "loose.png"};
    if (!results.isEmpty())
        args = QStringList{"--results", results} + args;
    const Run r = vekfind(args);
    QCOMPARE(r.exitCode, exitCode);
    QList<QByteArray> err = r.err.split('\n');
    const QByteArray looseLine = QStringLiteral(
                                     "vekfind: loose.png: The item Loose matches %1 places or more on this "
                                     "screenshot: its footprint is too loose. Narrow its colour boxes in loose.txt or "
                                     "learn it again with --learn.")
                                     .arg(pixelFindCap)
                                     .toUtf8();
    QVERIFY2(err.contains(looseLine), r.err.constData());
    // The message and the empty element after its newline make 2; the line about the failed write
    // makes 3.
    QCOMPARE(err.size(), exitCode == 1 ? 3 : 2);  // the failed write has its own line
    if (exitCode == 1)
        return;

    const QList<QByteArray> lines = r.out.split('\n');
    // The 4 are the two planted bells, each found once as Bell and once as Brass bell.
    QCOMPARE(lines.size() - 1, pixelFindCap + 4);
    QByteArray bells;
    int loose = 0;
    // Separates the Loose lines from the rest, because the bells stand among them in order of
    // position and only their own order is compared.
    for (const QByteArray &line : lines) {
        if (line.startsWith("Possible Loose found at "))
            ++loose;
        else if (!line.isEmpty())
            bells += line + '\n';
    }
    QCOMPARE(loose, pixelFindCap);
    QVERIFY(lines.contains("Possible Loose found at 3 3"));
    QCOMPARE(bells, QByteArray("Possible Bell found at 10 10\nPossible Brass bell found at 10 10\n"
                               "Possible Bell found at 104 100\nPossible Brass bell found at 104 100\n"));
}

void TestVekfind::listFootprints_data()
{
    QTest::addColumn<QStringList>("args");
    // The items expected after the built-in ones. The two refused entries of bells.txt must not be
    // listed.
    QTest::addColumn<QStringList>("fileItems");
    QTest::newRow("built-in only") << QStringList{"--list-footprints"} << QStringList();
    QTest::newRow("with a file") << QStringList{"--list-footprints", "--footprints", "bells.txt"}
                                 << QStringList{"Brass bell", "Tin bell"};
}

// The listing reads back as the table that vekfind searches with.
void TestVekfind::listFootprints()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, fileItems);
    // Standard error is not compared, since the row with bells.txt also reports that file's two
    // faults.
    const Run r = vekfind(args);
    QCOMPARE(r.exitCode, 0);
    const FootprintFileResult read = readFootprintFile(r.out, {});
    QVERIFY(read.errors.empty());
    std::vector<Footprint> expected = builtinFootprints();
    for (const QString &name : fileItems) {
        // Index 11 has to be Bell's place in the built-in table, as both file items are Bell under
        // another name. Reordering that table means changing this number.
        expected.push_back(expected[11]);
        expected.back().name = name.toStdString();
    }
    QCOMPARE(read.footprints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        QCOMPARE(footprintEntryText(read.footprints[i]), footprintEntryText(expected[i]));
}

// An item taught at two points, one a few pixels off, on one map: the
// printed entry reads back and, added with --footprints, finds every
// instance on another map and nothing else of its name.
void TestVekfind::learn()
{
    const ItemMap taught = makeItemMap(QSize(400, 300), 11, 2, 3, 8);
    const ItemMap other = makeItemMap(QSize(400, 300), 12, 6, 4, 8);
    QVERIFY(taught.image.save("taught.png") && other.image.save("other.png"));
    const QPoint anchor(4, 4);
    // The second point is 2 pixels right and 3 up from the matching spot on its item. The finds
    // expected below still lie exactly at the anchor, so the first point sets the position and the
    // second is brought into line with it.
    const QPoint first = taught.items[0] + anchor, second = taught.items[1] + anchor + QPoint(2, -3);
    const Run r = vekfind({"--learn", "Lantern", "--at", QStringLiteral("%1,%2").arg(first.x()).arg(first.y()), "--at",
                           QStringLiteral("%1,%2").arg(second.x()).arg(second.y()), "--mark", "#dcaa28", "taught.png"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    const FootprintFileResult read = readFootprintFile(r.out);
    QVERIFY(read.errors.empty());
    QCOMPARE(read.footprints.size(), size_t(1));
    QCOMPARE(read.footprints[0].name, std::string("Lantern"));
    QCOMPARE(read.footprints[0].markColor, QColor(0xdc, 0xaa, 0x28));

    QFile file(QStringLiteral("lantern.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(r.out) == r.out.size());
    file.close();
    const Run found = vekfind({"--footprints", "lantern.txt", "other.png"});
    QCOMPARE(found.exitCode, 0);
    QStringList lanterns;
    // Built-in items are searched as well and may match something on this map, so only the Lantern
    // lines are kept.
    for (const QByteArray &line : found.out.split('\n'))
        if (line.startsWith("Possible Lantern found at "))
            lanterns << QString::fromUtf8(line);
    QStringList expected;
    for (const QPoint &item : other.items)
        expected
            << QStringLiteral("Possible Lantern found at %1 %2").arg(item.x() + anchor.x()).arg(item.y() + anchor.y());
    // The map lists its items in another order than the search reports them. Both lists are sorted
    // as text, and a missing, extra or doubled find still makes them differ.
    lanterns.sort();
    expected.sort();
    QCOMPARE(lanterns, expected);
}

void TestVekfind::learnRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // The arguments of this row and the next are well formed and are refused for what they ask,
    // with code 1. The rows after them are wrong usage, with code 2.
    QTest::newRow("a point on the grass") << QStringList{"--learn", "Lantern", "--at", "200,2", "taught.png"} << 1;
    QTest::newRow("a known name") << QStringList{"--learn", "Bell", "--at", "60,60", "taught.png"} << 1;
    QTest::newRow("no point") << QStringList{"--learn", "Lantern", "taught.png"} << 2;
    QTest::newRow("a point without a comma") << QStringList{"--learn", "Lantern", "--at", "60", "taught.png"} << 2;
    QTest::newRow("--at without --learn") << QStringList{"--at", "60,60", "taught.png"} << 2;
    QTest::newRow("a bad mark colour") << QStringList{"--learn", "Lantern", "--at",      "60,60",
                                                      "--mark",  "reddish", "taught.png"}
                                       << 2;
}

// Refusals and usage errors say why in one line.
void TestVekfind::learnRefused()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    // Saves the same picture as learn() does, so these rows also work when they are run alone.
    QVERIFY(makeItemMap(QSize(400, 300), 11, 2, 3, 8).image.save("taught.png"));
    const Run r = vekfind(args);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.startsWith("vekfind: "), r.err.constData());
    if (exitCode == 1)
        QCOMPARE(r.err.count('\n'), 1);
}

// No application object is created. QProcess manages without one here because vekfind() waits with
// waitForFinished() instead of relying on an event loop.
QTEST_APPLESS_MAIN(TestVekfind)
#include "tst_vekfind.moc"
