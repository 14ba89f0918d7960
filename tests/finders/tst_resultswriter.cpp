// SPDX-License-Identifier: GPL-3.0-or-later
// results.dat is a text file: its lines end the system's way, CR LF on
// Windows and LF elsewhere, as a player's editor there expects.
#include "finders/resultswriter.h"

#include <QtTest>

class TestResultsWriter : public QObject
{
    Q_OBJECT

private slots:
    void linesEndTheSystemsWay()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("results.dat"));
        ResultsWriter writer;
        QVERIFY(writer.open(path));
        writer.write(Find{12, 34, "Bell", Qt::red, Qt::SolidLine});
        writer.write(Find{5, 6, nullptr, Qt::green, Qt::DotLine});
        QVERIFY(writer.close());
#ifdef Q_OS_WIN
        const QByteArray end = "\r\n";
#else
        const QByteArray end = "\n";
#endif
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));  // the bytes as they are on the disk
        QCOMPARE(file.readAll(), "Possible Bell found at 12 34" + end + "Found something near 5 6" + end);
    }
};

QTEST_APPLESS_MAIN(TestResultsWriter)
#include "tst_resultswriter.moc"
