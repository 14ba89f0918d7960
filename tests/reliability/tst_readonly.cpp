// SPDX-License-Identifier: GPL-3.0-or-later
// A working directory the user cannot write to: every command that writes
// says so in one message, the finds still get their marks, preview and count,
// and every file that was there is left exactly as it was. config.cfg, written
// at exit, is found unwritable at the start, and said then.
//
// Permission bits bind only an unprivileged user: run as root, CTest starts
// this program through as-user.sh.
#include "plantfootprint.h"
#include "pngbytes.h"
#include "reliabilitykit.h"
#include "sitescreen.h"

#include "finders/footprints.h"
#include "texts.h"

#include <QtTest>

#include <cstdio>
#include <functional>

#include <unistd.h>

using A = VekFinderTestAccess;

namespace {

// One Bell for the Pixel-Finder and one building site, against the plain
// background, for the Building-Site-Finder.
QImage mapWithFinds()
{
    QImage image = siteScreen();
    plantFootprint(image, "Bell", 50, 40);
    return image;
}

// What run writes to standard error, which is a file of its own meanwhile.
QByteArray standardErrorOf(const std::function<void()> &run)
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("stderr-XXXXXX")));
    if (!file.open())
        return "cannot catch standard error";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    return fileBytes(file.fileName());
}

}  // namespace

class TestReadOnly : public QObject
{
    Q_OBJECT

    WorkingFolder folder;
    QMap<QString, QByteArray> before;

    void expectOneMessageNaming(MessageCatcher &messages, const QStringList &files)
    {
        const QStringList texts = messages.take();
        QCOMPARE(texts.size(), 1);
        for (const QString &file : files)
            QVERIFY2(texts[0].contains(file), qPrintable(texts[0]));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(geteuid() != 0, "running as root, which writes anywhere: start this test through as-user.sh");
        QVERIFY(folder.isValid());
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=40\npos_y=50\nwidth=700\nheight=500\nontop=false\n"));
        QVERIFY(putBytes("screen.png", pngOf(mapWithFinds())));
        QVERIFY(putBytes("background.png", pngOf(siteBackground())));
        QVERIFY(putBytes("results.dat", "Possible Bell found at 1 2\n"));
        QVERIFY(putBytes("div.png", pngOf(QImage(4, 4, QImage::Format_RGB32))));
        for (const QString &name : QDir().entryList(QDir::Files))
            QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                         | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(!QFile(QStringLiteral("probe")).open(QIODevice::WriteOnly));
        before = snapshot(folder.path());
        QCOMPARE(before.size(), 5);
    }
    // The folder can be removed again.
    void cleanupTestCase()
    {
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void aWholeSession()
    {
        MessageCatcher messages;
        QByteArray atExit;
        {
            TestWindow window(true);
            VekFinder &w = window.w;
            QCOMPARE(A::savedPos(w), QPoint(40, 50));  // reading works as ever
            // The run's position and size will be lost, and the user hears why
            // as soon as the window runs.
            QTRY_VERIFY(!messages.texts.isEmpty());
            expectOneMessageNaming(messages, {"config.cfg"});
            A::setCompactMode(w, false);

            A::ui(w)->debugloadButton->click();
            QCOMPARE(messages.take(), QStringList());
            QCOMPARE(A::screenPixmap(w).size(), QSize(80, 60));

            // Pixel-Finder: results.dat cannot be opened; the find is complete anyway.
            A::ui(w)->findButton->click();
            expectOneMessageNaming(messages, {"results.dat"});
            QCOMPARE(A::ui(w)->countlabel->text(), QStringLiteral("1"));
            QVERIFY(A::ui(w)->screenlabel->hasPicture());
            QVERIFY(A::workImage(w) != A::screenPixmap(w).toImage());  // the Bell's circle

            A::ui(w)->debugsaveButton->click();
            expectOneMessageNaming(messages, {"screen.png"});

            A::ui(w)->savebgButton->click();
            expectOneMessageNaming(messages, {"background.png"});
            QVERIFY(!A::backgroundValid(w));

            A::ui(w)->methodtab->setCurrentIndex(1);
            QCOMPARE(messages.take(), QStringList());
            QVERIFY(A::backgroundValid(w));

            // Building-Site-Finder in debug mode: neither results.dat nor div.png.
            A::ui(w)->findButton->click();
            expectOneMessageNaming(messages, {"results.dat", "div.png"});
            QCOMPARE(A::ui(w)->countlabel->text(), QStringLiteral("1"));
            QVERIFY(A::ui(w)->screenlabel->hasPicture());

            A::ui(w)->showbgButton->click();
            QCOMPARE(messages.take(), QStringList());
            QCOMPARE(A::screenPixmap(w).toImage().convertToFormat(QImage::Format_RGB32), siteBackground());

            A::ui(w)->resizeButton->click();
            QVERIFY(A::compactMode(w));
            // No box from a window on its way out.
            atExit = standardErrorOf([&] { window.owner.reset(); });
        }
        QCOMPARE(messages.take(), QStringList());
        QVERIFY2(atExit.contains(Texts::settingsNotWritten().toUtf8()), atExit.constData());
        QCOMPARE(snapshot(folder.path()), before);
    }

    // QSettings replaces config.cfg by a new file in its folder: either one
    // read-only keeps it from being written.
    void settingsWritableOrSaid_data()
    {
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<bool>("folderWritable");
        QTest::newRow("read-only file") << false << true;
        QTest::newRow("read-only folder") << true << false;
        QTest::newRow("both writable") << true << true;
    }

    void settingsWritableOrSaid()
    {
        QFETCH(bool, fileWritable);
        QFETCH(bool, folderWritable);
        const bool writable = fileWritable && folderWritable;
        WorkingFolder own;
        QVERIFY(own.isValid());
        const QByteArray config = "[USER-SETTINGS]\npos_x=40\npos_y=50\n";
        QVERIFY(putBytes("config.cfg", config));
        const auto readOnly = QFile::ReadOwner | QFile::ExeOwner;
        if (!fileWritable)
            QVERIFY(QFile::setPermissions("config.cfg", QFile::ReadOwner));
        if (!folderWritable)
            QVERIFY(QFile::setPermissions(own.path(), readOnly));
        MessageCatcher messages;
        QByteArray atExit;
        {
            TestWindow window;
            QCoreApplication::processEvents();  // what the window says once it runs
            QCOMPARE(messages.take(), writable ? QStringList() : QStringList{Texts::settingsNotWritten()});
            A::savedPos(window.w) = QPoint(70, 80);
            atExit = standardErrorOf([&] { window.owner.reset(); });
        }
        QCOMPARE(messages.take(), QStringList());
        QCOMPARE(atExit.contains(Texts::settingsNotWritten().toUtf8()), !writable);
        QCOMPARE(fileBytes("config.cfg").contains("pos_x=70"), writable);
        if (!writable)
            QCOMPARE(fileBytes("config.cfg"), config);
        QVERIFY(QFile::setPermissions(own.path(), readOnly | QFile::WriteOwner));  // to be removed
    }
};

QTEST_MAIN(TestReadOnly)
#include "tst_readonly.moc"
