// SPDX-License-Identifier: GPL-3.0-or-later
#include "finders/footprintwatch.h"

#include <QtTest>

namespace {

QByteArray entry(const QByteArray &name)
{
    return "item " + name + "\nhits 1\nmark #ff0000 solid\nsample 0 0 -1 256 -1 256 -1 256\n";
}

// Writes the file and gives it the modification time `time`, so that two
// writes in one millisecond still differ, or look alike on purpose.
bool write(const QString &path, const QByteArray &text, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size() && file.flush()
           && file.setFileTime(time, QFileDevice::FileModificationTime);
}

QStringList addedNames(const FootprintTable &table)
{
    QStringList out;
    for (size_t i = size_t(table.builtinCount); i < table.footprints.size(); ++i)
        out << QString::fromStdString(table.footprints[i].name);
    return out;
}

}  // namespace

class TestFootprintWatch : public QObject
{
    Q_OBJECT

private slots:
    void followsTheFile();
};

// One file's life: each look reads it only when it was made, changed or
// removed, so a fault is told once.
void TestFootprintWatch::followsTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("footprints.txt"));
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1700000000);
    FootprintWatch watch(path);

    QVERIFY(!watch.refresh());  // absent, as before the first look

    QVERIFY(write(path, entry("Lantern") + "colour red\n" + entry("Lamp"), t0));
    std::optional<FootprintTable> made = watch.refresh();
    QVERIFY(made);
    QCOMPARE(addedNames(*made), QStringList{"Lamp"});
    QCOMPARE(made->errors.size(), size_t(1));
    QCOMPARE(made->errors[0].line, 5);

    QVERIFY(!watch.refresh());  // the fault is not told again
    // The same size and time: taken as unchanged, so the new text is not read.
    QVERIFY(write(path, entry("Lampion") + "colour red\n" + entry("Lamp"), t0));
    QVERIFY(!watch.refresh());

    QVERIFY(write(path, entry("Lantern") + entry("Lamp"), t0));  // another size
    std::optional<FootprintTable> resized = watch.refresh();
    QVERIFY(resized);
    QCOMPARE(addedNames(*resized), (QStringList{"Lantern", "Lamp"}));
    QVERIFY(resized->errors.empty());

    QVERIFY(write(path, entry("Lampion") + entry("Lamp"), t0.addSecs(1)));  // the same size, later
    std::optional<FootprintTable> touched = watch.refresh();
    QVERIFY(touched);
    QCOMPARE(addedNames(*touched), (QStringList{"Lampion", "Lamp"}));

    QVERIFY(QFile::remove(path));
    std::optional<FootprintTable> removed = watch.refresh();
    QVERIFY(removed);
    QVERIFY(addedNames(*removed).isEmpty());
    QCOMPARE(removed->footprints.size(), builtinFootprints().size());
    QVERIFY(!watch.refresh());
}

QTEST_GUILESS_MAIN(TestFootprintWatch)
#include "tst_footprintwatch.moc"
