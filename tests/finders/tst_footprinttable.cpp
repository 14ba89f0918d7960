// SPDX-License-Identifier: GPL-3.0-or-later
#include "finders/footprinttable.h"

#include <QtTest>

// Writes footprint files into a temporary folder, loads them and checks the table that comes back:
// the built-ins first, then the entries read, the errors, and whether the path was unreadable.
// Each row says what lies at the path and what the loader should make of it. fault() and
// describe() build the same "line:fault" strings, so expected and reported errors compare as plain
// lists.
Q_DECLARE_METATYPE(MissingFootprintFile)

namespace {

// NoPath passes no path at all, Missing a path where nothing was made, and Folder a path where a
// directory has the file's name.
enum class Source { NoPath, Missing, Folder, File };

// "line:fault" for each error, in order.
QStringList describe(const std::vector<FootprintFileError> &errors)
{
    QStringList out;
    for (const FootprintFileError &e : errors)
        out << QStringLiteral("%1:%2").arg(e.line).arg(int(e.fault));
    return out;
}

QByteArray entry(const QByteArray &name)
{
    return "item " + name + "\nhits 1\nmark #ff0000 solid\nsample 0 0 -1 256 -1 256 -1 256\n";
}

QString fault(int line, FootprintFault f)
{
    return QStringLiteral("%1:%2").arg(line).arg(int(f));
}

}  // namespace

class TestFootprintTable : public QObject
{
    Q_OBJECT

private slots:
    void loads_data();
    void loads();
};

void TestFootprintTable::loads_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<MissingFootprintFile>("missing");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("added");  // the names after the built-ins
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<bool>("unreadable");

    // The choice matters for a missing file; a folder is unreadable even with NoEntries.
    const auto none = MissingFootprintFile::NoEntries;
    const auto must = MissingFootprintFile::Unreadable;
    QTest::newRow("no path") << Source::NoPath << must << QByteArray() << QStringList() << QStringList() << false;
    QTest::newRow("no file, none needed")
        << Source::Missing << none << QByteArray() << QStringList() << QStringList() << false;
    QTest::newRow("no file, one needed") << Source::Missing << must << QByteArray() << QStringList() << QStringList()
                                         << true;
    QTest::newRow("a folder") << Source::Folder << none << QByteArray() << QStringList() << QStringList() << true;
    QTest::newRow("good entries") << Source::File << must << entry("Lantern") + "# a comment\n\n" + entry("Lamp")
                                  << QStringList{"Lantern", "Lamp"} << QStringList() << false;
    // A bad line leaves its whole entry out, the others stay.
    QTest::newRow("bad lines among good")
        << Source::File << none << entry("Lantern") + "colour red\n" + entry("Lamp") + "item Cup\nhits x\n"
        << QStringList{"Lamp"}
        << QStringList{fault(5, FootprintFault::UnknownKeyword), fault(10, FootprintFault::MissingField),
                       fault(10, FootprintFault::MissingField), fault(11, FootprintFault::BadNumber)}
        << false;
    const QString builtin = QString::fromStdString(builtinFootprints().front().name);
    QTest::newRow("a built-in's name") << Source::File << none << entry("Lantern") + entry(builtin.toUtf8())
                                       << QStringList{"Lantern"} << QStringList{fault(5, FootprintFault::DuplicateName)}
                                       << false;
    // Read up to the limit and one byte more, which tells that the rest is
    // left unread: Lamp, open there, goes with it.
    const QByteArray head = entry("Lantern") + entry("Lamp");
    // 64 bytes with the # and the line end.
    const QByteArray comment = '#' + QByteArray(62, 'c') + '\n';
    QByteArray big = head;
    while (big.size() <= 2 * footprintMaxFileBytes)
        big += comment;
    const int firstUnread = 8 + int((footprintMaxFileBytes - head.size()) / comment.size()) + 1;
    QTest::newRow("a file beyond the size limit")
        << Source::File << none << big + entry("Late") << QStringList{"Lantern"}
        << QStringList{fault(firstUnread, FootprintFault::TooLarge)} << false;
}

void TestFootprintTable::loads()
{
    QFETCH(Source, source);
    QFETCH(MissingFootprintFile, missing);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, added);
    QFETCH(QStringList, errors);
    QFETCH(bool, unreadable);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("footprints.txt"));
    if (source == Source::Folder)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("footprints.txt")));
    if (source == Source::File) {
        // The file closes at the end of this block, which writes out buffered text before the
        // load.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
    }

    const FootprintTable table =
        loadFootprintTable(source == Source::NoPath ? std::nullopt : std::optional<QString>(path), missing);

    const std::vector<Footprint> builtins = builtinFootprints();
    QCOMPARE(table.builtinCount, int(builtins.size()));
    QVERIFY(table.footprints.size() >= builtins.size());
    QStringList names;
    // Built-ins must keep their order at the front; names after them are collected as the added
    // ones.
    for (size_t i = 0; i < table.footprints.size(); ++i) {
        if (i < builtins.size())
            QCOMPARE(table.footprints[i].name, builtins[i].name);
        else
            names << QString::fromStdString(table.footprints[i].name);
    }
    QCOMPARE(names, added);
    QCOMPARE(describe(table.errors), errors);
    // Compares whether there is a message, not its wording.
    QCOMPARE(!table.unreadable.isEmpty(), unreadable);
}

QTEST_GUILESS_MAIN(TestFootprintTable)
#include "tst_footprinttable.moc"
