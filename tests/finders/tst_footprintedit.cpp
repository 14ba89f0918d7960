// SPDX-License-Identifier: GPL-3.0-or-later
#include "finders/footprintedit.h"
#include "finders/footprintfile.h"
#include "finders/footprinttable.h"

#include <QtTest>

namespace {

QByteArray entry(const QByteArray &name)
{
    return "item " + name + "\nhits 1\nmark #ff0000 solid\nsample 0 0 -1 256 -1 256 -1 256\n";
}

// Comment lines, then `tail`, `size` bytes in all.
QByteArray paddedTo(qsizetype size, const QByteArray &tail)
{
    const QByteArray comment = '#' + QByteArray(62, 'c') + '\n';
    QByteArray text;
    while (text.size() + comment.size() + tail.size() + 2 <= size)
        text += comment;
    return text + '#' + QByteArray(size - text.size() - tail.size() - 2, 'c') + '\n' + tail;
}

}  // namespace

class TestFootprintEdit : public QObject
{
    Q_OBJECT

private slots:
    void sizeLimit_data();
    void sizeLimit();
    void windowsLineEnds();
};

// Teach Item and Remove Item read the file as the search does: a file the
// search reads whole they change, one larger than it reads they leave as it
// is, with the search's own message for where it stops.
void TestFootprintEdit::sizeLimit_data()
{
    QTest::addColumn<bool>("append");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("changed");
    const QByteArray head = entry("Lantern") + entry("Lamp");
    const QByteArray exact = paddedTo(footprintMaxFileBytes - entry("Cup").size() - 1, head);
    const QByteArray beyond = paddedTo(footprintMaxFileBytes + 1, head);
    const QByteArray endless = head + QByteArray(2 * footprintMaxFileBytes, 'x') + '\n';
    for (bool append : {true, false}) {
        const char *what = append ? "append" : "remove";
        QTest::addRow("%s, the new text at the limit", what) << append << exact << true;
        QTest::addRow("%s, one byte beyond the limit", what) << append << beyond << false;
        QTest::addRow("%s, one endless line", what) << append << endless << false;
    }
}

void TestFootprintEdit::sizeLimit()
{
    QFETCH(bool, append);
    QFETCH(QByteArray, text);
    QFETCH(bool, changed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("footprints.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
    file.close();

    const QString error = append ? appendFootprintEntry(path, entry("Cup")) : removeFootprintEntry(path, "Lamp");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    file.close();
    if (changed) {
        QCOMPARE(error, QString());
        QCOMPARE(after, append ? text + '\n' + entry("Cup") : text.chopped(entry("Lamp").size()));
        QVERIFY(after.size() <= footprintMaxFileBytes);
        return;
    }
    const FootprintTable searched = loadFootprintTable(path, MissingFootprintFile::Unreadable);
    QCOMPARE(searched.errors.back().fault, FootprintFault::TooLarge);
    QCOMPARE(error, footprintFaultText(searched.errors.back()));
    QCOMPARE(after, text);
}

// A file a Windows editor saved, its lines ending in CR LF, reads whole and
// takes the window's changes: the new entry reads too, and the player's own
// lines stay as they were.
void TestFootprintEdit::windowsLineEnds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("footprints.txt"));
    const auto crlf = [](QByteArray text) { return text.replace("\n", "\r\n"); };
    const QByteArray saved = crlf("# mine\n" + entry("Lantern") + entry("Lamp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(saved), saved.size());
    file.close();
    const auto namesRead = [&path] {
        const FootprintTable table = loadFootprintTable(path, MissingFootprintFile::Unreadable);
        QStringList names;
        for (const FootprintFileError &e : table.errors)
            names << footprintFaultText(e);
        for (size_t i = size_t(table.builtinCount); i < table.footprints.size(); ++i)
            names << QString::fromStdString(table.footprints[i].name);
        return names;
    };
    QCOMPARE(namesRead(), (QStringList{"Lantern", "Lamp"}));

    QCOMPARE(appendFootprintEntry(path, entry("Cup")), QString());
    QCOMPARE(namesRead(), (QStringList{"Lantern", "Lamp", "Cup"}));
    QCOMPARE(removeFootprintEntry(path, "Lamp"), QString());
    QCOMPARE(namesRead(), (QStringList{"Lantern", "Cup"}));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), crlf("# mine\n" + entry("Lantern")) + entry("Cup"));
}

QTEST_APPLESS_MAIN(TestFootprintEdit)
#include "tst_footprintedit.moc"
