// SPDX-License-Identifier: GPL-3.0-or-later
// Every image of the PNG test suite through vekfind with both methods (the
// image as its own background too) and through Load Screen in the window:
// the valid ones are searched, the corrupt ones (x*) give one message naming
// the file, nothing crashes.
#include "reliabilitykit.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>

using A = VekFinderTestAccess;

namespace {

// PNGSUITE_DIR has to be defined by the build as a string literal, since QStringLiteral takes
// nothing else.
const QString suiteDir = QStringLiteral(PNGSUITE_DIR);

// Gives bare names, not paths, sorted so that the rows come in the same order on every run. A
// folder that does not exist gives an empty list and no error.
QStringList suiteFiles()
{
    return QDir(suiteDir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

// The defaults fit no expected result: -1 is neither the 0 of a searched image nor the 1 of a
// rejected one.
struct Run {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs vekfind in the working folder.
Run vekfind(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VEKFIND_PATH), args);
    Run r;
    // Both halves are needed: waitForFinished is false for a program that did not start or ran
    // past 60 seconds, but true for one that crashed, which only exitStatus tells.
    r.finished = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit;
    if (!r.finished)
        p.kill();
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Counts line ends, so "a\nb\n" is 2 and an empty file 0; a last line without its newline would
// not count.
int lineCount(const QByteArray &text)
{
    return int(text.count('\n'));
}

// vekfind's own lines; libpng adds lines of its own about what it rejected.
QList<QByteArray> ownLines(const QByteArray &err)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : err.split('\n'))
        if (line.startsWith("vekfind:"))
            lines << line;
    return lines;
}

}  // namespace

class TestPngSuite : public QObject
{
    Q_OBJECT

    WorkingFolder folder;

private slots:
    // A check that fails here makes Qt Test skip the test functions, so none of them runs on an
    // incomplete suite.
    void initTestCase()
    {
        // A missing suite must fail the run, never pass it by testing nothing.
        QVERIFY2(QFileInfo(suiteDir).isDir(), qPrintable(suiteDir + " is missing"));
        QCOMPARE(suiteFiles().size(), 175);
        QVERIFY(folder.isValid());
    }

    void vekfindBothMethods_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString &name : suiteFiles())
            QTest::newRow(qPrintable(name)) << name;
    }
    void vekfindBothMethods()
    {
        QFETCH(QString, file);
        const QString path = QDir(suiteDir).filePath(file);
        const bool corrupt = file.startsWith(QLatin1Char('x'));
        // The method has to stay second in each list: args[1] decides below whether the output
        // must be empty.
        const QList<QStringList> runs = {
            {QStringLiteral("--method"), QStringLiteral("pixel"), path},
            {QStringLiteral("--method"), QStringLiteral("site"), QStringLiteral("--background"), path, path}};
        for (const QStringList &args : runs) {
            const Run r = vekfind(args);
            QVERIFY2(r.finished, qPrintable("vekfind crashed or hung: " + args.join(' ')));
            if (corrupt) {
                QCOMPARE(r.exitCode, 1);
                QCOMPARE(r.out, QByteArray());
                // Exactly one line is expected even from the site run, which is given the same
                // corrupt file twice, as image and as background.
                const QList<QByteArray> lines = ownLines(r.err);
                QCOMPARE(lines.size(), 1);
                QVERIFY2(lines[0].startsWith("vekfind: " + path.toUtf8() + ": "), r.err.constData());
            } else {
                QVERIFY2(r.exitCode == 0, r.err.constData());
                // Compared whole, not through ownLines: for a valid image a warning from libpng
                // fails the test too.
                QCOMPARE(r.err, QByteArray());
                if (args[1] == QLatin1String("site"))
                    QCOMPARE(r.out, QByteArray());  // an image never differs from itself
            }
        }
    }

    void loadScreenInTheWindow_data() { vekfindBothMethods_data(); }
    void loadScreenInTheWindow()
    {
        QFETCH(QString, file);
        const bool corrupt = file.startsWith(QLatin1Char('x'));
        // Each row needs a fresh folder: QFile::copy does not overwrite, so a screen.png left by
        // the row before would make the copy fail.
        WorkingFolder work;
        QVERIFY(work.isValid());
        QVERIFY(QFile::copy(QDir(suiteDir).filePath(file), QStringLiteral("screen.png")));
        QVERIFY(QFile::copy(QDir(suiteDir).filePath(file), QStringLiteral("background.png")));
        {
            // Declared before the window and so destroyed after it: the catcher is still there
            // while the window closes.
            MessageCatcher messages;
            TestWindow window(true);
            VekFinder &w = window.w;
            // Its pixels are never set; only the size, 7 x 5, is compared, to show that a failed
            // load leaves the old screen in place.
            const QImage before(7, 5, QImage::Format_RGB32);
            A::screenPixmap(w) = QPixmap::fromImage(before);
            A::setCompactMode(w, false);

            A::ui(w)->debugloadButton->click();
            QStringList texts = messages.take();
            if (corrupt) {
                QCOMPARE(texts.size(), 1);
                QVERIFY2(texts[0].startsWith(QStringLiteral("Could not read screen.png: ")), qPrintable(texts[0]));
                QCOMPARE(A::screenPixmap(w).size(), before.size());
                // The tab's own load of the same corrupt file says why beside its help.
                A::ui(w)->methodtab->setCurrentIndex(1);
                texts = messages.take();
                QCOMPARE(texts.size(), 1);
                QVERIFY2(texts[0].contains(QStringLiteral("Could not read background.png: ")), qPrintable(texts[0]));
                QVERIFY(!A::backgroundValid(w));
            } else {
                QCOMPARE(texts, QStringList());
                // Qt's own reading of the file in the suite is the measure for what the window
                // loaded.
                QImage expected;
                QVERIFY(expected.load(QDir(suiteDir).filePath(file)));
                QCOMPARE(A::screenPixmap(w).size(), expected.size());
                QCOMPARE(A::gridSize(w), expected.size());
                A::ui(w)->findButton->click();  // Pixel-Finder
                // The label has to agree with results.dat, which holds one line for each find.
                QCOMPARE(A::ui(w)->countlabel->text().toInt(), lineCount(fileBytes("results.dat")));
                // Switching to the tab is what loads background.png, so it has to come before the
                // second find.
                A::ui(w)->methodtab->setCurrentIndex(1);
                QVERIFY(A::backgroundValid(w));
                A::ui(w)->findButton->click();  // Building-Site-Finder against itself
                QCOMPARE(messages.take(), QStringList());
                QCOMPARE(A::ui(w)->countlabel->text(), QStringLiteral("0"));
                // With the label at 0 this also shows that the lines of the Pixel-Finder's run are
                // gone from results.dat.
                QCOMPARE(A::ui(w)->countlabel->text().toInt(), lineCount(fileBytes("results.dat")));
                QCOMPARE(A::workImage(w).size(), expected.size());
            }
        }
    }
};

// Creates the application object with GUI support that the window's widgets need.
QTEST_MAIN(TestPngSuite)
#include "tst_pngsuite.moc"
