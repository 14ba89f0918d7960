// SPDX-License-Identifier: GPL-3.0-or-later
// The screenshot and background commands of the window: Save Screen, Load
// Screen, Save as BG, Show BG and the switch to the Building-Site-Finder tab.
#include "capture/imagefiles.h"
#include "capturetestkit.h"
#include "filebytes.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using A = VekFinderTestAccess;

namespace {

// The error text from readImageFile is dropped, and a missing or unreadable file gives a null
// image. Tests that care about the reason read it from the caught messages instead.
QImage fileImage(const QString &name)
{
    QImage image;
    return readImageFile(name, &image).isEmpty() ? image : QImage();
}

// Puts an image in place of a capture. The pixmap has to be set first: sizeColorGrid is handed no
// size, and the tests expect the grid to match the image just set.
void setScreen(VekFinder &w, const QImage &image)
{
    A::screenPixmap(w) = QPixmap::fromImage(image);
    A::sizeColorGrid(w);
}

}  // namespace

// Each test function, and each row of its data, gets a fresh folder, window and message catcher
// from init(). Files are named relative to the current folder, so a file left by one row cannot
// decide the result of the next.
class TestScreenFiles : public QObject
{
    Q_OBJECT

    std::optional<WorkingFolder> folder;
    std::unique_ptr<TestWindow> window;
    // Collects the messages since init() in order, so a test with several steps compares the whole
    // list or its growing size, not just the last message.
    std::unique_ptr<MessageCatcher> messages;

    // Both accessors dereference the window unchecked, so they hold only between init() and
    // cleanup().
    VekFinder &w() { return window->w; }
    Ui::VekFinder *ui() { return A::ui(window->w); }

private slots:
    // The folder comes first, so the window is built with it already in place. If it is not valid,
    // QVERIFY returns here and no window is made.
    void init()
    {
        QVERIFY(folder.emplace().isValid());
        window = std::make_unique<TestWindow>();
        messages = std::make_unique<MessageCatcher>();
    }
    // The window goes first, so whatever its destruction does still finds the catcher and the
    // folder there.
    void cleanup()
    {
        window.reset();
        messages.reset();
        folder.reset();
    }

    // The second row is narrower but taller than the shown image, 64 against 120 and 150 against
    // 80, so a grid that adjusted just one side would be caught.
    void saveAndLoadScreen_data()
    {
        QTest::addColumn<QSize>("shownSize");
        QTest::addColumn<QSize>("savedSize");
        QTest::newRow("same resolution") << QSize(120, 80) << QSize(120, 80);
        QTest::newRow("another resolution") << QSize(120, 80) << QSize(64, 150);
    }
    void saveAndLoadScreen()
    {
        QFETCH(QSize, shownSize);
        QFETCH(QSize, savedSize);
        const QImage saved = noiseImage(savedSize, 11);
        setScreen(w(), saved);
        ui()->debugsaveButton->click();
        QCOMPARE(differenceOutside(fileImage("screen.png"), saved), QString());

        // Different noise replaces the saved image before loading. With the same image still
        // shown, the checks below would pass even if the button loaded nothing.
        setScreen(w(), noiseImage(shownSize, 12));
        const ColorGrid *gridBefore = A::colorGrid(w());
        ui()->debugloadButton->click();
        QCOMPARE(messages->texts, QStringList());
        QCOMPARE(differenceOutside(A::screenPixmap(w()).toImage(), saved), QString());
        // The grid follows the loaded image, so the next Pixel-Finder run stays inside it.
        QCOMPARE(A::gridSize(w()), savedSize);
        QVERIFY(A::colorGrid(w()));
        QCOMPARE(A::colorGrid(w())->width(), savedSize.width());
        QCOMPARE(A::colorGrid(w())->height(), savedSize.height());
        // With an unchanged resolution the same grid object stays in use, otherwise another takes
        // its place. The old pointer is just compared, not dereferenced, as its grid may be gone
        // by now.
        QCOMPARE(A::colorGrid(w()) == gridBefore, shownSize == savedSize);
        QVERIFY(ui()->screenlabel->hasPicture());
    }

    void loadScreenWithoutAReadableFile_data()
    {
        QTest::addColumn<QByteArray>("contents");  // empty: no file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "Could not read screen.png: File not found.";
        QTest::newRow("not an image") << QByteArray("garbage")
                                      << "Could not read screen.png: Unsupported image format.";
    }
    // A load that fails gives exactly one message and must leave both the shown image and the
    // grid's size as they were.
    void loadScreenWithoutAReadableFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        if (!contents.isEmpty()) {
            // The file object ends with this block, which closes it and flushes the bytes before
            // the button reads them.
            QFile f("screen.png");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        const QImage shown = noiseImage(QSize(30, 20), 13);
        setScreen(w(), shown);
        ui()->debugloadButton->click();
        QCOMPARE(messages->texts, QStringList{message});
        QCOMPARE(differenceOutside(A::screenPixmap(w()).toImage(), shown), QString());
        QCOMPARE(A::gridSize(w()), shown.size());
    }

    // Before any capture there is nothing to save: the user is told, nothing is written.
    void saveBeforeAnyCapture_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::newRow("Save Screen") << "debugsaveButton"
                                     << "screen.png";
        QTest::newRow("Save as BG") << "savebgButton"
                                    << "background.png";
    }
    // setScreen is left out on purpose here: the window is as built, with no screen image. Besides
    // the message, neither a file nor a background in memory may result.
    void saveBeforeAnyCapture()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        // The button is looked up by its object name, so one test body serves both commands and
        // the row's text must match that name exactly.
        w().findChild<QPushButton *>(button)->click();
        QCOMPARE(messages->texts,
                 QStringList{file + " was not written: there is no screen image yet, hit Take Screen first."});
        QVERIFY(!QFile::exists(file));
        QVERIFY(!A::backgroundValid(w()));
        QVERIFY(A::background(w()).isNull());
    }

    // A failed write says why and leaves the file on disk and the state in memory alone.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("directoryInTheWay");  // else: the disk fills up
        QTest::addColumn<QString>("message");
#ifdef VEK_HAVE_FILE_SIZE_LIMIT
        // These rows exist just where a file size limit can be set. Elsewhere the directory row
        // alone covers the failed write.
        QTest::newRow("Save Screen, disk full")
            << "debugsaveButton"
            << "screen.png" << false << "Could not write screen.png: File too large.";
        QTest::newRow("Save as BG, disk full")
            << "savebgButton"
            << "background.png" << false << "Could not write background.png: File too large.";
#endif
        QTest::newRow("Save as BG, directory")
            << "savebgButton"
            << "background.png" << true << "Could not write background.png: Filename refers to a directory.";
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(bool, directoryInTheWay);
        QFETCH(QString, message);
        QByteArray old;
        // A directory of the file's name makes the write fail without any limit on size.
        if (directoryInTheWay) {
            QVERIFY(QDir().mkdir(file));
        } else {
            // The old file is written before the limit applies, and its bytes are kept to compare
            // with later.
            QCOMPARE(writeImageFile(file, noiseImage(QSize(4, 4), 14)), QString());
            old = fileBytes(file);
        }
        // 200 x 150 is 30,000 pixels of noise, which hardly compresses, so the new file cannot fit
        // in the 4096 bytes allowed below.
        setScreen(w(), noiseImage(QSize(200, 150), 15));
        {
#ifdef VEK_HAVE_FILE_SIZE_LIMIT
            // Lives just for the click: the block ends before the checks, so the limit no longer
            // affects them.
            FileSizeLimit limit(4096);
#endif
            w().findChild<QPushButton *>(button)->click();
        }
        QCOMPARE(messages->texts, QStringList{message});
        if (directoryInTheWay)
            QVERIFY(QFileInfo(file).isDir());
        else
            QCOMPARE(fileBytes(file), old);
        // Holds for both commands: Save Screen has no part in the background, and Save as BG must
        // not take the image as valid when its write failed.
        QVERIFY(!A::backgroundValid(w()));
        QVERIFY(A::background(w()).isNull());
    }

    // The reference image is the screen image as taken, never the marked or
    // stale work image of the last find.
    void saveAsBgWritesTheScreenImage()
    {
        const QImage screen = noiseImage(QSize(90, 70), 16);
        setScreen(w(), screen);
        QImage marked = screen;
        // The temporary painter is gone at the end of the statement, so the painting is finished
        // before the image is handed on. Painting detaches the copy, which leaves the screen image
        // unmarked.
        QPainter(&marked).fillRect(10, 10, 40, 40, Qt::red);
        A::workImage(w()) = marked;

        ui()->savebgButton->click();
        QCOMPARE(messages->texts, QStringList());
        QCOMPARE(differenceOutside(fileImage("background.png"), screen), QString());
        QVERIFY(A::backgroundValid(w()));
        QCOMPARE(differenceOutside(A::background(w()), screen), QString());
        // Saving reads the screen and leaves the work image as it was, marks included.
        QCOMPARE(A::workImage(w()), marked);
    }

    // Tab 1 loads background.png while no valid one is in memory, shows the
    // help on each switch that finds none, and never reads the file again once
    // one is valid.
    void switchingToTheBuildingSiteTab()
    {
        QTabWidget *tabs = ui()->methodtab;
        // The tab widget signals a switch only when the index changes, hence the step back to tab
        // 0 between two visits to tab 1.
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(1);
        QCOMPARE(messages->texts, (QStringList{Texts::backgroundHelp(), Texts::backgroundHelp()}));
        // A file that is simply missing gets the help without a reason beside it.
        QCOMPARE(messages->informativeTexts, (QStringList{QString(), QString()}));
        QVERIFY(!A::backgroundValid(w()));

        const QImage first = noiseImage(QSize(50, 40), 17);
        QCOMPARE(writeImageFile("background.png", first), QString());
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(1);
        // Still the two messages from above: the switch that found the file added none.
        QCOMPARE(messages->texts.size(), 2);
        QVERIFY(A::backgroundValid(w()));
        QCOMPARE(differenceOutside(A::background(w()), first), QString());

        // Other noise of the same size goes into the file, so reading it again would show in the
        // comparison below.
        QCOMPARE(writeImageFile("background.png", noiseImage(QSize(50, 40), 18)), QString());
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(1);
        QCOMPARE(messages->texts.size(), 2);
        QCOMPARE(differenceOutside(A::background(w()), first), QString());
    }

    // A file that is there but unreadable: the help, with the reason beside it.
    void switchingToTheTabWithAnUnreadableFile()
    {
        QFile f("background.png");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        // Closed by hand, because the switch reads the file while f is still in scope and the
        // bytes have to be on disk by then.
        f.close();
        ui()->methodtab->setCurrentIndex(1);
        QCOMPARE(messages->texts, QStringList{Texts::backgroundHelp()});
        QCOMPARE(messages->informativeTexts, QStringList{"Could not read background.png: Unsupported image format."});
        QVERIFY(!A::backgroundValid(w()));
        // The box's reason is cleared after use, otherwise the next message would appear with this
        // one's text.
        QCOMPARE(A::msgBox(w()).informativeText(), QString());
    }

    // Without a valid background the command gives one message and leaves the screen alone. With
    // one, the background becomes the screen image and the grid takes its size, here from 40 x 30
    // to 64 x 48.
    void showBg()
    {
        const QImage shown = noiseImage(QSize(40, 30), 19);
        setScreen(w(), shown);
        ui()->showbgButton->click();
        QCOMPARE(messages->texts, QStringList{Texts::noBackground()});
        QCOMPARE(differenceOutside(A::screenPixmap(w()).toImage(), shown), QString());

        const QImage bg = noiseImage(QSize(64, 48), 20);
        // Image and flag are set directly in memory, with no background.png in the folder, so what
        // is shown can come from nowhere else.
        A::background(w()) = bg;
        A::backgroundValid(w()) = true;
        ui()->showbgButton->click();
        QCOMPARE(messages->texts.size(), 1);
        QCOMPARE(differenceOutside(A::screenPixmap(w()).toImage(), bg), QString());
        QCOMPARE(A::gridSize(w()), bg.size());
        QCOMPARE(A::colorGrid(w())->width(), bg.width());
        QCOMPARE(A::colorGrid(w())->height(), bg.height());
        QVERIFY(ui()->screenlabel->hasPicture());
    }
};

QTEST_MAIN(TestScreenFiles)
#include "tst_screenfiles.moc"
