// SPDX-License-Identifier: GPL-3.0-or-later
#include "finders/footprintfile.h"

#include <QtTest>

// Feeds texts built in memory to the reader, the remover and the message quoting, and compares
// what comes back. Helpers turn footprints and faults into strings first, so that a failed
// comparison shows what differs. Most tests are pairs: a _data slot fills a table and the slot of
// the same name fetches its columns, so column names and types must agree in both. Expected line
// numbers are counted from the built texts, so a line added to a shared entry such as goodEntry
// shifts them. Declaring the metatype lets a fault be a column.
Q_DECLARE_METATYPE(FootprintFault)

namespace {

// Every field, so that a comparison of two descriptions compares footprints.
QString describe(const Footprint &f)
{
    // An invalid QColor has the RGB value of black, so validity is written beside the name;
    // otherwise a mark that was never set would look like a black one.
    QString out = QStringLiteral("%1 hits=%2 mark=%3 (%4) style=%5:")
                      .arg(QString::fromStdString(f.name))
                      .arg(f.minHits)
                      .arg(f.markColor.name(QColor::HexArgb))
                      .arg(f.markColor.isValid() ? "valid" : "invalid")
                      .arg(f.penStyle);
    // Samples are written in their stored order, so two footprints with the same samples in
    // another order count as different.
    for (const FootprintSample &s : f.samples)
        out += QStringLiteral(" [%1 %2 %3 %4 %5 %6 %7 %8%9]")
                   .arg(s.dx)
                   .arg(s.dy)
                   .arg(s.rMin)
                   .arg(s.rMax)
                   .arg(s.gMin)
                   .arg(s.gMax)
                   .arg(s.bMin)
                   .arg(s.bMax)
                   .arg(s.veto ? QStringLiteral(" veto") : QString());
    return out;
}

// One string for each footprint, so that a failed comparison of lists points to the entry that
// differs.
QStringList describe(const std::vector<Footprint> &table)
{
    QStringList out;
    for (const Footprint &f : table)
        out << describe(f);
    return out;
}

// No errors give an empty string. Tests that expect none compare with QString(), and a failure
// then prints the line and reason of each unexpected fault.
QString describe(const std::vector<FootprintFileError> &errors)
{
    QStringList out;
    for (const FootprintFileError &e : errors)
        out << QStringLiteral("%1: %2 (%3)").arg(e.line).arg(int(e.fault)).arg(e.reason);
    return out.join(QLatin1Char('\n'));
}

// Four lines that make one usable entry.
const QByteArray goodEntry = "item Good\nhits 1\nmark #ff0000 solid\nsample 0 0 -1 256 -1 256 -1 256\n";

// A usable entry of `samples` sample lines, 3 + samples lines in all.
QByteArray entryWith(const QByteArray &name, int samples)
{
    // The offsets run through the 7 by 7 square from -3 to 3, so no number of samples falls beyond
    // the border: sample 0 is at -3 -3, sample 8 at -2 -2, and sample 49 starts again at -3 -3.
    QByteArray text = "item " + name + "\nhits 1\nmark #00ff00 dot\n";
    for (int i = 0; i < samples; ++i)
        text += "sample " + QByteArray::number(i % 7 - 3) + ' ' + QByteArray::number(i / 7 % 7 - 3)
                + " 10 200 10 200 10 200\n";
    return text;
}

// Expected and actual faults both go through this form, so they compare as plain text. The reason
// is left out, and its wording can change without touching the tables.
QString fault(int line, FootprintFault f)
{
    return QStringLiteral("%1:%2").arg(line).arg(int(f));
}

QStringList faultsOf(const FootprintFileResult &read)
{
    QStringList out;
    for (const FootprintFileError &e : read.errors)
        out << fault(e.line, e.fault);
    return out;
}

// Keeps the order of the footprints, so a comparison also checks that entries come out as they
// stand in the file.
QStringList namesOf(const FootprintFileResult &read)
{
    QStringList out;
    for (const Footprint &f : read.footprints)
        out << QString::fromStdString(f.name);
    return out;
}

}  // namespace

// Has no data members: each test builds its own input, so one can run alone or in another order.
class TestFootprintFile : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryField();
    void faults_data();
    void faults();
    void everyFaultOfAnEntryIsNamed();
    void builtinTableRoundTrips();
    void stylesAndVetoRoundTrip();
    void removingAnEntry_data();
    void removingAnEntry();
    void limits_data();
    void limits();
    void garbage();
    void quotedForMessage_data();
    void quotedForMessage();
};

void TestFootprintFile::readsEveryField()
{
    // The first entry's lines end in CR LF, the second's in LF, with no line end after the last.
    // Spaces around a name go, those inside it stay. The second entry gives its sample before mark
    // and hits, so the order of the fields is free.
    const QByteArray text =
        "\xEF\xBB\xBF# new items of the spring event, saved with a byte order mark\r\n"
        "\r\n"
        "  item   Pumpkin lantern (lit)  \r\n"
        "hits 2\r\n"
        "mark #DcAa28 dashdot\r\n"
        "sample 0 0 199 256 99 151 -1 41\r\n"
        "\tsample  -3  3 0 2 10 20 30 40 veto\r\n"
        "sample 1 -2 10 60 10 60 10 60\r\n"
        "item Egg\n"
        "sample 0 1 100 120 100 120 100 120\n"
        "mark #000000 dot\n"
        "hits 1";
    const FootprintFileResult read = readFootprintFile(text);
    QCOMPARE(describe(read.errors), QString());

    Footprint lantern;
    lantern.name = "Pumpkin lantern (lit)";
    // Stands before the samples in the text, so it can be checked against them only once the entry
    // is complete. Two of the three samples are not vetoes, which makes 2 the highest value
    // allowed.
    lantern.minHits = 2;
    // The hex digits may mix cases: Dc is 220, Aa is 170 and 28 is 40.
    lantern.markColor = QColor(220, 170, 40);
    lantern.penStyle = Qt::DashDotLine;
    // The initialiser takes the colour bounds first, then dx and dy, then veto, whereas a sample
    // line starts with dx and dy: "-3 3 0 2 10 20 30 40 veto" becomes {0, 2, 10, 20, 30, 40, -3,
    // 3, true}.
    lantern.samples = {
        {199, 256, 99, 151, -1, 41, 0, 0}, {0, 2, 10, 20, 30, 40, -3, 3, true}, {10, 60, 10, 60, 10, 60, 1, -2}};
    Footprint egg;
    egg.name = "Egg";
    egg.minHits = 1;
    egg.markColor = QColor(0, 0, 0);
    egg.penStyle = Qt::DotLine;
    egg.samples = {{100, 120, 100, 120, 100, 120, 0, 1}};
    QCOMPARE(describe(read.footprints), describe(std::vector<Footprint>{lantern, egg}));
}

void TestFootprintFile::faults_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<int>("line");  // counted from the entry's first line
    QTest::addColumn<FootprintFault>("fault");

    const QByteArray head = "item Bad\nhits 1\nmark #ff0000 solid\n";
    const QByteArray sample = "sample 0 0 -1 256 -1 256 -1 256\n";
    struct Row {
        const char *name;
        QByteArray entry;
        int line;
        FootprintFault fault;
    };
    // Each row holds exactly one fault, since faults() expects a single error. The row with the
    // name Good works only because faults() puts goodEntry before it. Hits are measured against
    // samples that are not vetoes, so 2 is out of range with one plain sample and one veto.
    // Offsets end at 3 either way, so 4 and -4 lie beyond the border. Green bounds 10 and 11 are
    // each in range, but no whole number lies between them.
    const Row rows[] = {
        {"unknown keyword", head + sample + "colour red\n", 5, FootprintFault::UnknownKeyword},
        {"keyword in capitals", head + sample + "Sample 1 0 -1 256 -1 256 -1 256\n", 5, FootprintFault::UnknownKeyword},
        {"name missing", "item  \nhits 1\nmark #ff0000 solid\n" + sample, 1, FootprintFault::EmptyName},
        {"name of a built-in item", "item Kuerbis\nhits 1\nmark #ff0000 solid\n" + sample, 1,
         FootprintFault::DuplicateName},
        {"name earlier in the file", "item Good\nhits 1\nmark #ff0000 solid\n" + sample, 1,
         FootprintFault::DuplicateName},
        {"second hits line", head + sample + "hits 1\n", 5, FootprintFault::RepeatedField},
        {"second mark line", head + "mark #00ff00 dot\n" + sample, 4, FootprintFault::RepeatedField},
        {"hits missing", "item Bad\nmark #ff0000 solid\n" + sample, 1, FootprintFault::MissingField},
        {"mark missing", "item Bad\nhits 1\n" + sample, 1, FootprintFault::MissingField},
        {"samples missing", head, 1, FootprintFault::MissingField},
        {"mark without style", "item Bad\nhits 1\nmark #ff0000\n" + sample, 3, FootprintFault::MissingField},
        {"hits not a number", "item Bad\nhits two\nmark #ff0000 solid\n" + sample, 2, FootprintFault::BadNumber},
        {"hits with a plus", "item Bad\nhits +1\nmark #ff0000 solid\n" + sample, 2, FootprintFault::BadNumber},
        {"sample too short", head + "sample 0 0 -1 256 -1 256 -1\n", 4, FootprintFault::BadNumber},
        {"sample too long", head + "sample 0 0 -1 256 -1 256 -1 256 7\n", 4, FootprintFault::BadNumber},
        {"sample with a fraction", head + "sample 0 0 -1 25.5 -1 256 -1 256\n", 4, FootprintFault::BadNumber},
        {"hits 0", "item Bad\nhits 0\nmark #ff0000 solid\n" + sample, 2, FootprintFault::OutOfRange},
        {"hits above the samples", "item Bad\nhits 2\nmark #ff0000 solid\n" + sample, 2, FootprintFault::OutOfRange},
        {"hits counting a veto", "item Bad\nhits 2\nmark #ff0000 solid\n" + sample + "sample 1 0 0 9 0 9 0 9 veto\n", 2,
         FootprintFault::OutOfRange},
        {"red above 256", head + "sample 0 0 -1 257 -1 256 -1 256\n", 4, FootprintFault::OutOfRange},
        {"blue below -1", head + "sample 0 0 -1 256 -1 256 -2 256\n", 4, FootprintFault::OutOfRange},
        {"dx beyond the border", head + "sample 4 0 -1 256 -1 256 -1 256\n", 4, FootprintFault::BeyondMargin},
        {"dy beyond the border", head + "sample 0 -4 -1 256 -1 256 -1 256\n", 4, FootprintFault::BeyondMargin},
        {"green box empty", head + "sample 0 0 -1 256 10 11 -1 256\n", 4, FootprintFault::EmptyBox},
        {"red bounds reversed", head + "sample 0 0 200 100 -1 256 -1 256\n", 4, FootprintFault::EmptyBox},
        {"colour too short", "item Bad\nhits 1\nmark #ff000 solid\n" + sample, 3, FootprintFault::BadColor},
        {"colour by name", "item Bad\nhits 1\nmark red solid\n" + sample, 3, FootprintFault::BadColor},
        {"colour not hex", "item Bad\nhits 1\nmark #ff00zz solid\n" + sample, 3, FootprintFault::BadColor},
        {"unknown style", "item Bad\nhits 1\nmark #ff0000 dotted\n" + sample, 3, FootprintFault::BadStyle},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << r.entry << r.line << r.fault;
}

// Each fault after a good entry and before another: only the faulty entry is
// lost, and its one error names the line in the whole file.
void TestFootprintFile::faults()
{
    QFETCH(QByteArray, entry);
    QFETCH(int, line);
    // This local hides the helper function of the same name for the rest of the test.
    QFETCH(FootprintFault, fault);

    const QByteArray after = "item After\nhits 1\nmark #0000ff dash\nsample 0 0 -1 256 -1 256 -1 256\n";
    const FootprintFileResult read = readFootprintFile("# comment\n" + goodEntry + entry + after);
    // Checked first, because QCOMPARE leaves the test on failure and the lines below read
    // errors[0].
    QCOMPARE(int(read.errors.size()), 1);
    QCOMPARE(read.errors[0].line, 1 + 4 + line);
    QCOMPARE(read.errors[0].fault, fault);
    QVERIFY(!read.errors[0].reason.isEmpty());
    QCOMPARE(int(read.footprints.size()), 2);
    QCOMPARE(read.footprints[0].name, std::string("Good"));
    QCOMPARE(read.footprints[1].name, std::string("After"));
}

// Each fault once: a faulty sample line is not also said as a missing one.
void TestFootprintFile::everyFaultOfAnEntryIsNamed()
{
    // The hits line comes before any item, so it belongs to no entry, and Bad counts as having
    // none. Its mark and sample lines are faulty but present, so neither is also reported as
    // missing.
    const FootprintFileResult read = readFootprintFile(
        "hits 1\n"
        "item Bad\n"
        "mark #ff0000 wavy\n"
        "sample 9 0 -1 256 -1 256 -1 256\n");
    QVERIFY(read.footprints.empty());
    QStringList got;
    for (const FootprintFileError &e : read.errors)
        got << QStringLiteral("%1:%2").arg(e.line).arg(int(e.fault));
    QCOMPARE(got, QStringList({QStringLiteral("1:%1").arg(int(FootprintFault::OutsideEntry)),
                               QStringLiteral("2:%1").arg(int(FootprintFault::MissingField)),
                               QStringLiteral("3:%1").arg(int(FootprintFault::BadStyle)),
                               QStringLiteral("4:%1").arg(int(FootprintFault::BeyondMargin))}));
}

void TestFootprintFile::builtinTableRoundTrips()
{
    const std::vector<Footprint> table = builtinFootprints();
    QByteArray text;
    // The extra line end leaves a blank line between entries, which the reader must accept.
    for (const Footprint &f : table)
        text += footprintEntryText(f) + '\n';
    // The empty second argument lets the built-in names through. Called with the text alone, the
    // reader refuses them as duplicates, as the Kuerbis row in faults_data shows.
    const FootprintFileResult read = readFootprintFile(text, {});
    QCOMPARE(describe(read.errors), QString());
    QCOMPARE(describe(read.footprints), describe(table));
}

void TestFootprintFile::stylesAndVetoRoundTrip()
{
    std::vector<Footprint> made;
    for (Qt::PenStyle style : {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine}) {
        Footprint f;
        // The style's number keeps the five names distinct, since a repeated name would be a
        // fault. The words after it check that a name with spaces and brackets survives being
        // written and read.
        f.name = "Lantern (" + std::to_string(int(style)) + ") of the hall";
        f.minHits = 1;
        f.markColor = QColor(1, 2, 254);
        f.penStyle = style;
        // Uses edge values: a red box open to any value, a blue box that admits only 18, and
        // offsets in two opposite corners of the allowed square. The veto does not count towards
        // hits, so minHits of 1 is the most this footprint may ask for.
        f.samples = {{-1, 256, 0, 255, 17, 19, -3, 3}, {5, 60, 5, 60, 5, 60, 3, -3, true}};
        made.push_back(f);
    }
    QByteArray text;
    // Nothing is put between the entries, so each text must end its own last line, or the next
    // item line would run into it.
    for (const Footprint &f : made)
        text += footprintEntryText(f);
    const FootprintFileResult read = readFootprintFile(text);
    QCOMPARE(describe(read.errors), QString());
    QCOMPARE(describe(read.footprints), describe(made));
}

// An entry goes with the comments right above it; every other byte stays,
// whatever the line ends, a byte order mark or a last line without an end.
void TestFootprintFile::removingAnEntry_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("left");  // "-" when no entry has the name
    const QByteArray a = "item A\nhits 1\nmark #ff0000 solid\nsample 0 0 -1 256 -1 256 -1 256\n";
    const QByteArray b = "item B\nhits 1\nmark #00ff00 dot\nsample 1 1 -1 256 -1 256 -1 256\n";
    const QByteArray bom = "\xEF\xBB\xBF";
    // The blank line after the entry goes with it. The one before it stays and keeps "# mine" from
    // counting as the entry's own comment.
    QTest::newRow("first") << "# mine\n\n" + a + "\n" + b << QByteArray("A") << "# mine\n\n" + b;
    // Only the comment directly above B goes. The blank line over that comment stays, although B
    // was the last entry.
    QTest::newRow("last, no line end") << a + "\n# B's\n" + b.chopped(1) << QByteArray("B") << a + "\n";
    const QByteArray c = QByteArray(a).replace("item A", "item C");
    QTest::newRow("middle with comments")
        << a + "# about B\n# more\n" + b + "# about C\n" + c << QByteArray("B") << a + "# about C\n" + c;
    QTest::newRow("blank line keeps comments above it")
        << "# head\n\n" + a << QByteArray("A") << QByteArray("# head\n\n");
    // The comment removed here shares its line with the byte order mark, which must still start
    // the text that is left.
    QTest::newRow("byte order mark") << bom + "# B's\n" + b + a << QByteArray("B") << bom + a;
    QTest::newRow("CRLF") << QByteArray(a).replace("\n", "\r\n") + QByteArray(b).replace("\n", "\r\n")
                          << QByteArray("A") << QByteArray(b).replace("\n", "\r\n");
    QTest::newRow("only the first of two") << a + a << QByteArray("A") << a;
    // Only the name on an item line identifies an entry, so the first word of another line must
    // not match.
    QTest::newRow("a sample line is no entry") << a << QByteArray("sample") << QByteArray("-");
    QTest::newRow("no such name") << a + b << QByteArray("Lamp") << QByteArray("-");
}

void TestFootprintFile::removingAnEntry()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, left);
    const std::optional<QByteArray> out = withoutFootprintEntry(text, name.toStdString());
    // An empty optional means that no entry has the name, which a caller can tell apart from a
    // removal that leaves little or no text.
    if (left == "-")
        QVERIFY(!out);
    else
        QCOMPARE(out.value_or("(none)"), left);
}

// Hostile and runaway files: each limit left out only what it names, with
// one fault on the line where it struck.
void TestFootprintFile::limits_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("faults");

    const QByteArray after = "item After\nhits 1\nmark #0000ff dash\nsample 0 0 -1 256 -1 256 -1 256\n";
    // Good takes lines 1 to 4, so the big entry's samples start on line 8.
    QTest::newRow("samples at the limit") << goodEntry + entryWith("Many", footprintMaxSamples) + after
                                          << QStringList{"Good", "Many", "After"} << QStringList();
    QTest::newRow("one sample over the limit")
        << goodEntry + entryWith("Many", footprintMaxSamples + 1) + after << QStringList{"Good", "After"}
        << QStringList{fault(8 + footprintMaxSamples, FootprintFault::TooManySamples)};
    // The further samples of the same entry add no faults of their own, or they would soon use up
    // the faults the reader takes and After would not be read.
    QTest::newRow("thousands of samples, one fault")
        << goodEntry + entryWith("Many", 5000) + after << QStringList{"Good", "After"}
        << QStringList{fault(8 + footprintMaxSamples, FootprintFault::TooManySamples)};
    // Widened until it takes any colour: usable, however often it matches.
    QTest::newRow("an entry that matches everywhere")
        << goodEntry + "item Loose\nhits 1\nmark #ff00ff solid\nsample 0 0 -1 256 -1 256 -1 256\n" + after
        << QStringList{"Good", "Loose", "After"} << QStringList();

    QByteArray entries;
    QStringList names;
    // One sample makes each entry four lines long, which the line number of the next row relies
    // on.
    for (int i = 0; i < footprintMaxEntries; ++i) {
        entries += entryWith("Item " + QByteArray::number(i), 1);
        names << QStringLiteral("Item %1").arg(i);
    }
    QTest::newRow("entries at the limit") << entries << names << QStringList();
    // A faulty entry does not count; after the one over the limit nothing
    // is read, a faulty line neither.
    const QByteArray broken = "item Broken\nhits 0\nmark #ff0000 solid\nsample 0 0 -1 256 -1 256 -1 256\n";
    // The broken entry takes 4 lines and each good one 4 more, so this is the item line of After.
    // With a limit of 3 it would be 4 + 12 + 1 = 17.
    const int overLine = 4 + 4 * footprintMaxEntries + 1;
    QTest::newRow("one entry over the limit")
        << broken + entries + after + entryWith("Later", 1) + "colour red\n"
        << names << QStringList{fault(2, FootprintFault::OutOfRange), fault(overLine, FootprintFault::TooManyEntries)};

    // Lines of 64 bytes after Good and After: the first line not wholly
    // within the limit is the first one left unread, and After, still open
    // there, goes with it.
    const QByteArray head = goodEntry + after;
    const QByteArray comment = '#' + QByteArray(62, 'c') + '\n';
    QByteArray padded = head;
    // Runs until the text is longer than the limit, so one of the comment lines crosses it or
    // starts right at it, and Later lies wholly behind it.
    while (padded.size() <= footprintMaxFileBytes)
        padded += comment;
    const int firstUnread = 8 + int((footprintMaxFileBytes - head.size()) / comment.size()) + 1;
    QTest::newRow("a file beyond the size limit") << padded + entryWith("Later", 1) << QStringList{"Good"}
                                                  << QStringList{fault(firstUnread, FootprintFault::TooLarge)};
    QTest::newRow("one endless line") << head + QByteArray(footprintMaxFileBytes + 10, 'x') + '\n' + after
                                      << QStringList{"Good"} << QStringList{fault(9, FootprintFault::TooLarge)};
    // Reading stops at the line after the last fault it takes; After, open
    // there, goes with it.
    QByteArray wrong;
    QStringList wrongFaults;
    // Stops one short of the limit, leaving room for exactly one more fault after the good
    // entries.
    for (int line = 1; line < footprintMaxFaults; ++line) {
        wrong += "hits 1\n";
        wrongFaults << fault(line, FootprintFault::OutsideEntry);
    }
    const int lastWrong = footprintMaxFaults + 8;
    QTest::newRow("too many faults") << wrong + goodEntry + after + "colour red\ncolour blue\n" + entryWith("Later", 1)
                                     << QStringList{"Good"}
                                     << wrongFaults
                                            + QStringList{fault(lastWrong, FootprintFault::UnknownKeyword),
                                                          fault(lastWrong + 1, FootprintFault::TooManyFaults)};
    // Exactly at the limit the whole text is read.
    QByteArray exact = head + "#" + QByteArray(footprintMaxFileBytes - head.size() - 2, 'c') + '\n';
    // The comment sign and the line end make up the 2 bytes subtracted above, so the text is
    // neither a byte short nor a byte over.
    QTest::newRow("a file of exactly the limit") << exact << QStringList{"Good", "After"} << QStringList();
}

void TestFootprintFile::limits()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, faults);
    const FootprintFileResult read = readFootprintFile(text);
    // Joined into one string, so a failure prints the whole list of faults and not just the first
    // that differs.
    QCOMPARE(faultsOf(read).join(" "), faults.join(" "));
    QCOMPARE(namesOf(read), names);
    // Holds for the endless line as well, so a reason must never carry a line of the file at full
    // length.
    for (const FootprintFileError &e : read.errors)
        QVERIFY2(e.reason.size() < 200, qPrintable(e.reason));
}

// Random bytes, more than the size limit: nothing usable, the faults in line
// order and each reason short whatever the line held, the last one saying
// where reading stopped.
void TestFootprintFile::garbage()
{
    QByteArray text(int(footprintMaxFileBytes) + 4096, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(2025);
    // fillRange counts 32-bit values, not bytes, hence the division by 4.
    random.fillRange(reinterpret_cast<quint32 *>(text.data()), text.size() / 4);
    // A usable entry behind the noise. It lies beyond the size limit, so finding it would mean
    // that reading did not stop.
    text += '\n' + goodEntry;
    const FootprintFileResult read = readFootprintFile(text);
    QVERIFY(read.footprints.empty());
    QVERIFY(read.errors.size() > size_t(footprintListedInMessage));
    for (size_t i = 0; i < read.errors.size(); ++i) {
        const FootprintFileError &e = read.errors[i];
        // Equal lines are allowed, since one line can have more than one fault.
        QVERIFY(i == 0 || read.errors[i - 1].line <= e.line);
        QVERIFY2(e.reason.size() < 200, qPrintable(e.reason));
        // A character beyond 16 bits reaches this loop as two surrogates, and neither half is
        // printable by itself, so they are let through.
        for (QChar c : e.reason)
            QVERIFY2(c.isPrint() || c.isSurrogate(), qPrintable(e.reason));
    }
    QCOMPARE(read.errors.back().fault, FootprintFault::TooManyFaults);
    // The faults taken up to the limit, plus the closing one that says reading stopped.
    QCOMPARE(int(read.errors.size()), footprintMaxFaults + 1);
}

void TestFootprintFile::quotedForMessage_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("quoted");
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("short, kept") << QByteArray("Pumpkin lantern (lit)") << "Pumpkin lantern (lit)";
    QTest::newRow("40 characters, kept") << QByteArray(40, 'a') << QString(40, QLatin1Char('a'));
    // The ellipsis counts towards the 40: 41 characters become 39 and the ellipsis, while exactly
    // 40 stay whole.
    QTest::newRow("41 characters, elided") << QByteArray(41, 'a') << QString(39, QLatin1Char('a')) + ellipsis;
    QTest::newRow("a megabyte, elided") << QByteArray(1 << 20, 'b') << QString(39, QLatin1Char('b')) + ellipsis;
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow,
    // and the b would become part of it. The tab is replaced like the other two control
    // characters, so a message stays on one line.
    QTest::newRow("control characters") << QByteArray(
        "a\x01"
        "b\tc\x7f") << QStringLiteral("a\uFFFDb\uFFFDc\uFFFD");
    // Characters of several bytes or two UTF-16 units are never cut in two.
    QTest::newRow("umlauts") << QByteArray(40, 'u').replace(0, 2, "\xC3\xBC")
                             << QStringLiteral("\u00FC") + QString(38, QLatin1Char('u'));
    // These are 41 characters but 43 UTF-16 units. Characters are what counts: 38 letters and the
    // first emoji make 39, then comes the ellipsis. A cut after 39 units would split that emoji.
    QTest::newRow("emoji at the cut") << QByteArray(38, 'e') + "\xF0\x9F\x8E\x83\xF0\x9F\x8E\x83x"
                                      << QString(38, QLatin1Char('e')) + QString::fromUtf8("\xF0\x9F\x8E\x83")
                                             + ellipsis;
}

void TestFootprintFile::quotedForMessage()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, quoted);
    // The leading :: is needed because this slot has the same name as the function under test and
    // would hide it.
    QCOMPARE(::quotedForMessage(text), quoted);
}

QTEST_GUILESS_MAIN(TestFootprintFile)
#include "tst_footprintfile.moc"
