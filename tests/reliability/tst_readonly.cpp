// SPDX-License-Identifier: GPL-3.0-or-later
// A working directory the user cannot write to: every command that writes
// says so in one message, the finds still get their marks, preview and count,
// and every file that was there is left exactly as it was.
//
// Permission bits bind only an unprivileged user: run as root, CTest starts
// this program through as-user.sh.
#include "plantfootprint.h"
#include "pngbytes.h"
#include "reliabilitykit.h"
#include "sitescreen.h"

#include "finders/footprints.h"

#include <QtTest>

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
        {
            TestWindow window(true);
            VekFinder &w = window.w;
            QCOMPARE(A::savedPos(w), QPoint(40, 50));  // reading works as ever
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
        }
        // config.cfg at exit: the run's position and size are lost, and the user hears why.
        expectOneMessageNaming(messages, {"config.cfg"});
        QCOMPARE(snapshot(folder.path()), before);
    }
};

QTEST_MAIN(TestReadOnly)
#include "tst_readonly.moc"
