// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the image files: lossless round trips, writes that fail
// without harming the file already there, and reads that fail cleanly.
#include "capture/imagefiles.h"
#include "filebytes.h"
#include "filesizelimit.h"
#include "noiseimage.h"
#include "pngbytes.h"
#include "workingfolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <optional>

// Writes and reads small generated pictures under plain relative names, with init() and cleanup()
// giving each data row a WorkingFolder of its own. Both functions under test return a QString that
// is empty on success and holds the reason on failure, so a comparison with QString() means "it
// worked". The failure tests put a known state in place first, then check both the reason and that
// this state is unchanged.
class TestImageFiles : public QObject
{
    Q_OBJECT

    std::optional<WorkingFolder> folder;

private slots:
    // QtTest calls init() before each data row too, so a file left by one row cannot satisfy or
    // disturb the next.
    void init() { QVERIFY(folder.emplace().isValid()); }
    void cleanup() { folder.reset(); }

    void roundTripIsExact_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::newRow("opaque screen image") << noiseImage(QSize(97, 61), 1);
        QTest::newRow("with alpha") << noiseImage(QSize(40, 30), 2, QImage::Format_ARGB32);
        QTest::newRow("one pixel") << noiseImage(QSize(1, 1), 3);
    }
    void roundTripIsExact()
    {
        QFETCH(QImage, image);
        QCOMPARE(writeImageFile("screen.png", image), QString());
        // The eight bytes are the PNG signature, so the suffix must really have chosen the format.
        // The escape \x89 ends at the P, which is no hex digit.
        QCOMPARE(fileBytes("screen.png").left(8), QByteArray("\x89PNG\r\n\x1a\n"));
        QImage read;
        QCOMPARE(readImageFile("screen.png", &read), QString());
        QCOMPARE(read.size(), image.size());
        // The reader may pick another pixel format than the one written, and QCOMPARE treats
        // images of different formats as unequal, hence the conversion first.
        QCOMPARE(read.convertToFormat(image.format()), image);
        // Nothing but the file itself is left behind.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"screen.png"});
    }

    void overwritesAnExistingFile()
    {
        QVERIFY(putBytes("background.png", "older contents"));
        const QImage image = noiseImage(QSize(20, 10), 4);
        QCOMPARE(writeImageFile("background.png", image), QString());
        QImage read;
        QCOMPARE(readImageFile("background.png", &read), QString());
        QCOMPARE(read.convertToFormat(QImage::Format_RGB32), image);
    }

    // The previous file survives every failed write, including one that fails
    // half way through, where a plain save would already have truncated it.
    void failedWriteKeepsThePreviousFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("sizeLimit");  // 0: none
        QTest::addColumn<QString>("reason");
#ifdef VEK_HAVE_FILE_SIZE_LIMIT
        QTest::newRow("disk full part way")
            << "background.png" << noiseImage(QSize(200, 200), 5) << 4096 << "File too large";
        // 40 x 40 pixels at three bytes each are 4800 bytes of noise, only a little over the limit
        // of 4096; the row above has 120000.
        QTest::newRow("disk full near the end")
            << "background.png" << noiseImage(QSize(40, 40), 5) << 4096 << "File too large";
#endif
        QTest::newRow("no image") << "background.png" << QImage() << 0 << "there is no image to write";
        QTest::newRow("unknown format") << "background.xyz" << noiseImage(QSize(8, 8), 6) << 0
                                        << "the image format \"xyz\" is not supported";
    }
    void failedWriteKeepsThePreviousFile()
    {
        QFETCH(QString, file);
        QFETCH(QImage, image);
        QFETCH(int, sizeLimit);
        QFETCH(QString, reason);
        const QByteArray previous = "previous image, must survive";
        QVERIFY(putBytes(file, previous));
        // Declared outside the block so that the text outlives the limit, which must be gone
        // before the results are compared and the folder is listed.
        QString error;
        {
#ifdef VEK_HAVE_FILE_SIZE_LIMIT
            std::unique_ptr<FileSizeLimit> limit;
            if (sizeLimit > 0)
                limit = std::make_unique<FileSizeLimit>(rlim_t(sizeLimit));
#else
            // Rows with a limit are added only where FileSizeLimit exists, so elsewhere the column
            // has to be 0.
            QCOMPARE(sizeLimit, 0);
#endif
            error = writeImageFile(file, image);
        }
        QCOMPARE(error, reason);
        QCOMPARE(fileBytes(file), previous);
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{file});
    }

    void directoryInTheWay()
    {
        QVERIFY(QDir().mkdir("screen.png"));
        const QString error = writeImageFile("screen.png", noiseImage(QSize(8, 8), 7));
        QVERIFY2(error.contains("directory", Qt::CaseInsensitive), qPrintable(error));
        QVERIFY(QFileInfo("screen.png").isDir());
    }

    void failedReadLeavesTheImageAlone_data()
    {
        QTest::addColumn<QByteArray>("contents");  // empty: no file at all
        QTest::addColumn<QString>("reason");
        const QByteArray valid = pngOf(noiseImage(QSize(64, 64), 8));
        QTest::newRow("missing") << QByteArray() << "File not found";
        QTest::newRow("not an image") << QByteArray("plain text, not a picture") << "Unsupported image format";
        // Half the file still has the signature and header, so the format is recognised and the
        // decoding fails. The empty reason accepts whatever message comes.
        QTest::newRow("truncated") << valid.left(valid.size() / 2) << QString();
        // A header asking for 40000 x 40000 pixels hits the allocation limit.
        QTest::newRow("decompression bomb") << pngClaiming(40000, 40000) << QString();
    }
    void failedReadLeavesTheImageAlone()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        if (!contents.isEmpty())
            QVERIFY(putBytes("screen.png", contents));
        // The target starts as a valid picture of another size, so a reader that clears or partly
        // fills it on failure is noticed.
        const QImage before = noiseImage(QSize(5, 4), 9);
        QImage image = before;
        const QString error = readImageFile("screen.png", &image);
        QVERIFY(!error.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(error, reason);
        QCOMPARE(image, before);
    }
};

QTEST_GUILESS_MAIN(TestImageFiles)
#include "tst_imagefiles.moc"
