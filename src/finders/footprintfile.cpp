// SPDX-License-Identifier: GPL-3.0-or-later
#include "footprintfile.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// One table serves both directions: the reader looks up the word, footprintEntryText() the style.
// The fault message for an unknown style lists the words separately and must be kept in step.
struct StyleName {
    const char *word;
    Qt::PenStyle style;
};

constexpr StyleName styleNames[] = {
    {"solid", Qt::SolidLine},           {"dash", Qt::DashLine}, {"dot", Qt::DotLine}, {"dashdot", Qt::DashDotLine},
    {"dashdotdot", Qt::DashDotDotLine},
};

// The bounds are exclusive, so -1 and 256 are the widest a channel can take.
constexpr int lowestBound = -1;
constexpr int highestBound = 256;

// The line feed is absent because callers split the text at it first. The carriage return is
// included, so files with CRLF line ends read the same.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Splits at runs of blanks, so repeated or leading blanks give no empty words; a line of blanks
// alone gives an empty list, on which first() must not be called.
QList<QByteArray> words(const QByteArray &line)
{
    QList<QByteArray> out;
    int i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const int start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            out.append(line.mid(start, i - start));
    }
    return out;
}

// "1 MiB", "256 KiB": the file limit as the messages give it.
QString byteSize(qsizetype bytes)
{
    // Whole multiples of 1 MiB are given in MiB, the rest in KiB rounded down: 1572864 bytes read
    // "1536 KiB".
    return bytes % (qsizetype(1) << 20) == 0 ? QStringLiteral("%1 MiB").arg(bytes >> 20)
                                             : QStringLiteral("%1 KiB").arg(bytes >> 10);
}

// A decimal integer with an optional sign, nothing else.
bool toInteger(const QByteArray &word, int &value)
{
    bool ok = false;
    value = word.toInt(&ok, 10);
    // toInt() accepts a leading plus, so it is refused here. A number too large for an int clears
    // `ok`. `value` is overwritten even when the result is false.
    return ok && !word.startsWith('+');
}

// Reads the text line by line while holding at most one open entry. An item line closes the entry
// before it and opens the next, the other keywords fill the open one, and finishEntry() decides
// whether it goes into the result. A fault drops the whole entry, but reading goes on, so one pass
// can report many faults.
class Reader
{
public:
    Reader(const std::vector<Footprint> &existing, FootprintFileResult &result) : result(result)
    {
        // Names already in use elsewhere count as taken, so an item in the text that repeats one
        // is reported as a duplicate.
        for (const Footprint &f : existing)
            names.push_back(f.name);
    }

    void line(int number, const QByteArray &raw)
    {
        const QByteArray text = raw.trimmed();
        if (text.isEmpty() || text.startsWith('#'))
            return;
        const QList<QByteArray> w = words(text);
        const QByteArray &keyword = w.first();
        if (keyword == "item") {
            // Closing the previous entry can hit the limit on items and set `stopped`; the new
            // item must then not be opened.
            finishEntry();
            // The name is the rest of the line, not one word, so "item Big Rock" is named "Big
            // Rock" with its inner blanks kept.
            if (!stopped)
                startEntry(number, text.mid(keyword.size()).trimmed());
            return;
        }
        if (keyword != "hits" && keyword != "mark" && keyword != "sample") {
            // Inside an entry this also rejects the entry, since a misspelt keyword could hide a
            // condition it was meant to have.
            fault(number, FootprintFault::UnknownKeyword,
                  QCoreApplication::translate("FootprintFile", "unknown keyword '%1' (use item, hits, mark or sample)")
                      .arg(quotedForMessage(keyword)));
            return;
        }
        if (!inEntry) {
            fault(number, FootprintFault::OutsideEntry,
                  QCoreApplication::translate("FootprintFile", "%1 line before the first item line")
                      .arg(quotedForMessage(keyword)));
            return;
        }
        const QList<QByteArray> args = w.mid(1);
        if (keyword == "hits")
            hitsLine(number, args);
        else if (keyword == "mark")
            markLine(number, args);
        else
            sampleLine(number, args);
    }

    void finish() { finishEntry(); }

    // Past a limit: the rest of the text is not read.
    bool done() const { return stopped; }
    int faults() const { return int(result.errors.size()); }

    // Reading stops before line `number`, for `reason`. An entry still open
    // may miss lines, so it is left out rather than found with less than it says.
    void stopAt(int number, FootprintFault kind, const QString &reason)
    {
        // Clearing inEntry below makes the later finish() do nothing, so the cut entry is neither
        // added nor faulted for fields that lie in the unread part.
        stopped = true;
        if (!inEntry) {
            fault(number, kind, reason);
            return;
        }
        fault(
            number, kind,
            QCoreApplication::translate("FootprintFile", "%1, and the item of line %2, cut short by them, is left out")
                .arg(reason)
                .arg(entryLine));
        inEntry = false;
    }

private:
    void fault(int number, FootprintFault kind, const QString &reason)
    {
        result.errors.push_back({number, kind, reason});
        // Before the first item line this has no effect, because startEntry() resets it.
        entryBad = true;
    }

    void startEntry(int number, const QByteArray &name)
    {
        // The flags are reset before the name is checked, so that a fault in the name marks this
        // entry. A fresh Footprint is needed as well: the old one may have been moved into the
        // result or hold half an entry.
        inEntry = true;
        entryBad = false;
        entryLine = number;
        hitsSeen = markSeen = sampleSeen = false;
        sampleLines = 0;
        entry = Footprint();
        entry.name = name.toStdString();
        if (name.isEmpty()) {
            fault(number, FootprintFault::EmptyName,
                  QCoreApplication::translate("FootprintFile", "item line without a name"));
        } else if (std::find(names.begin(), names.end(), entry.name) != names.end()) {
            fault(number, FootprintFault::DuplicateName,
                  QCoreApplication::translate("FootprintFile", "there is already an item named '%1'")
                      .arg(quotedForMessage(name)));
        } else {
            // The name is taken at once, before the entry is known to be good. A later item with
            // the same name is therefore a duplicate even if this one is dropped.
            names.push_back(entry.name);
        }
    }

    // `seen` is set before the caller checks the line's content, so a faulty hits line is not
    // reported as missing too, and a second one is a repeat even if the first was wrong.
    bool repeated(int number, bool &seen, const char *keyword)
    {
        if (seen) {
            fault(number, FootprintFault::RepeatedField,
                  QCoreApplication::translate("FootprintFile", "second %1 line in this item")
                      .arg(QLatin1String(keyword)));
            return true;
        }
        seen = true;
        return false;
    }

    // Only the lower limit is checked here. The upper one depends on the number of samples, which
    // may still follow, so finishEntry() checks it.
    void hitsLine(int number, const QList<QByteArray> &args)
    {
        if (repeated(number, hitsSeen, "hits"))
            return;
        int n = 0;
        if (args.size() != 1 || !toInteger(args[0], n)) {
            fault(number, FootprintFault::BadNumber,
                  QCoreApplication::translate("FootprintFile", "hits needs one whole number"));
            return;
        }
        if (n < 1) {
            fault(number, FootprintFault::OutOfRange,
                  QCoreApplication::translate("FootprintFile", "hits must be at least 1"));
            return;
        }
        entry.minHits = n;
        // Kept so that a count too high for the samples is reported at the hits line, not at the
        // item line.
        hitsLineNumber = number;
    }

    void markLine(int number, const QList<QByteArray> &args)
    {
        if (repeated(number, markSeen, "mark"))
            return;
        if (args.size() != 2) {
            fault(number, FootprintFault::MissingField,
                  QCoreApplication::translate("FootprintFile", "mark needs a colour and a line style"));
            return;
        }
        const QByteArray &color = args[0];
        // Exactly '#' and six hex digits. The cast below is needed because isxdigit() is undefined
        // for negative values, which bytes above 127 have where char is signed.
        bool ok = color.size() == 7 && color.startsWith('#');
        for (int i = 1; ok && i < color.size(); ++i)
            ok = std::isxdigit(static_cast<unsigned char>(color[i])) != 0;
        if (!ok) {
            fault(number, FootprintFault::BadColor,
                  QCoreApplication::translate("FootprintFile", "colour '%1' is not of the form #rrggbb")
                      .arg(quotedForMessage(color)));
        } else {
            // Six hex digits fit easily, so the conversion needs no check: "#ff8000" gives
            // 0xFF8000, split into 255, 128 and 0.
            const uint rgb = color.mid(1).toUInt(nullptr, 16);
            entry.markColor.setRgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF), 255);
        }
        // Looked up even after a bad colour, so one mark line can report two faults.
        const auto style = std::find_if(std::begin(styleNames), std::end(styleNames),
                                        [&](const StyleName &s) { return args[1] == s.word; });
        if (style == std::end(styleNames)) {
            fault(number, FootprintFault::BadStyle,
                  QCoreApplication::translate("FootprintFile",
                                              "unknown line style '%1' (use solid, dash, dot, dashdot or dashdotdot)")
                      .arg(quotedForMessage(args[1])));
        } else {
            entry.penStyle = style->style;
        }
    }

    void sampleLine(int number, const QList<QByteArray> &args)
    {
        // Set before any check, so that an entry whose only sample line is faulty is not also said
        // to have none.
        sampleSeen = true;
        // One fault for the first line over the limit; the rest of the entry's
        // sample lines are not looked at.
        if (++sampleLines > footprintMaxSamples) {
            if (sampleLines == footprintMaxSamples + 1)
                fault(number, FootprintFault::TooManySamples,
                      QCoreApplication::translate("FootprintFile",
                                                  "more than %1 sample lines in this item, the most one item may have")
                          .arg(footprintMaxSamples));
            return;
        }
        // A ninth word is accepted only if it is exactly "veto". The word count settles `ok`
        // first, which keeps the loop below from indexing past the end of a short line.
        const bool veto = args.size() == 9 && args[8] == "veto";
        int v[8];
        bool ok = args.size() == 8 || veto;
        for (int i = 0; ok && i < 8; ++i)
            ok = toInteger(args[i], v[i]);
        if (!ok) {
            fault(number, FootprintFault::BadNumber,
                  QCoreApplication::translate("FootprintFile",
                                              "sample needs eight whole numbers DX DY RMIN RMAX GMIN GMAX BMIN BMAX, "
                                              "then optionally veto"));
            return;
        }
        if (std::abs(v[0]) > footprintMargin || std::abs(v[1]) > footprintMargin) {
            fault(number, FootprintFault::BeyondMargin,
                  QCoreApplication::translate("FootprintFile", "offset %1 %2 lies beyond the border of %3 pixels")
                      .arg(v[0])
                      .arg(v[1])
                      .arg(footprintMargin));
            return;
        }
        static const char *const channels[] = {"red", "green", "blue"};
        for (int c = 0; c < 3; ++c) {
            // The bounds follow the two offsets in pairs: for green, c is 1 and the pair is v[4]
            // and v[5].
            const int lo = v[2 + 2 * c], hi = v[3 + 2 * c];
            if (lo < lowestBound || lo > highestBound || hi < lowestBound || hi > highestBound) {
                fault(number, FootprintFault::OutOfRange,
                      QCoreApplication::translate("FootprintFile", "%1 bounds %2 %3 must lie from %4 to %5")
                          .arg(QLatin1String(channels[c]))
                          .arg(lo)
                          .arg(hi)
                          .arg(lowestBound)
                          .arg(highestBound));
                return;
            }
            // With exclusive bounds, 10 and 12 admit just 11, while 10 and 11 admit nothing. The
            // range check above comes first and keeps the subtraction from overflowing.
            if (hi - lo < 2) {
                fault(number, FootprintFault::EmptyBox,
                      QCoreApplication::translate(
                          "FootprintFile", "%1 bounds %2 %3 leave no value between them (the bounds are exclusive)")
                          .arg(QLatin1String(channels[c]))
                          .arg(lo)
                          .arg(hi));
                return;
            }
        }
        // The file gives the offsets first, but the struct takes the six bounds first and then dx
        // and dy; the order here must follow the struct's fields.
        entry.samples.push_back({v[2], v[3], v[4], v[5], v[6], v[7], v[0], v[1], veto});
    }

    // Makes the checks that need the entry complete, then adds it if no fault was found. It runs
    // at each item line and once at the end of the text.
    void finishEntry()
    {
        if (!inEntry)
            return;
        // Cleared first, so that a second call for the same entry does nothing.
        inEntry = false;
        if (!hitsSeen)
            fault(entryLine, FootprintFault::MissingField,
                  QCoreApplication::translate("FootprintFile", "item without a hits line"));
        if (!markSeen)
            fault(entryLine, FootprintFault::MissingField,
                  QCoreApplication::translate("FootprintFile", "item without a mark line"));
        if (!sampleSeen)
            fault(entryLine, FootprintFault::MissingField,
                  QCoreApplication::translate("FootprintFile", "item without a sample line"));
        // Veto samples can't supply hits: an entry with two plain samples and one veto can ask for
        // at most 2 hits.
        const int counting = int(std::count_if(entry.samples.begin(), entry.samples.end(),
                                               [](const FootprintSample &s) { return !s.veto; }));
        // Checked only when the entry has no other fault. A rejected sample line would lower the
        // count and bring a second, misleading message, and hitsLineNumber belongs to this entry
        // only if its hits line was accepted.
        if (!entryBad && entry.minHits > counting)
            fault(hitsLineNumber, FootprintFault::OutOfRange,
                  QCoreApplication::translate("FootprintFile", "hits %1 is more than the %2 samples without veto")
                      .arg(entry.minHits)
                      .arg(counting));
        // Only entries without faults count towards the limit, so it is reported for the first
        // good entry that finds the result full. The fault sets entryBad, which keeps that entry
        // out below.
        if (!entryBad && int(result.footprints.size()) == footprintMaxEntries) {
            fault(entryLine, FootprintFault::TooManyEntries,
                  QCoreApplication::translate(
                      "FootprintFile",
                      "more than %1 items in the file, the most it may hold: this one and all lines after "
                      "it are left out")
                      .arg(footprintMaxEntries));
            stopped = true;
        }
        if (!entryBad)
            result.footprints.push_back(std::move(entry));
    }

    // Filled in place, so the result must outlive the reader.
    FootprintFileResult &result;
    // The names given at construction and those of the items begun so far, dropped ones included.
    std::vector<std::string> names;
    Footprint entry;
    bool inEntry = false;
    // Whether the open entry has had a fault; it is then left out whole.
    bool entryBad = false;
    bool hitsSeen = false;
    bool markSeen = false;
    bool sampleSeen = false;  // a faulty line counts: its own fault says what is wrong
    // Once set, it is never cleared: no further entry is opened and the reading loop ends.
    bool stopped = false;
    int entryLine = 0;
    int sampleLines = 0;
    int hitsLineNumber = 0;
};

}  // namespace

// Cuts the text into numbered lines and feeds them to a Reader until the text ends or a limit is
// met, then puts the faults in line order. Good entries are returned even when others are faulty,
// so callers must look at `errors` as well as `footprints`.
FootprintFileResult readFootprintFile(const QByteArray &text, const std::vector<Footprint> &existing)
{
    FootprintFileResult result;
    Reader reader(existing, result);
    // Some editors start a UTF-8 file with a byte order mark.
    const QByteArray bom = "\xEF\xBB\xBF";
    const qsizetype begin = text.startsWith(bom) ? bom.size() : 0;
    // Of a text beyond the limit, the whole lines within it.
    const bool cut = text.size() > footprintMaxFileBytes;
    // The end lies just after the last line feed within the limit. If the limit were 100 bytes and
    // that line feed at index 89, it would be 90. With no line feed there, lastIndexOf() gives -1
    // and the sum 0, which max() raises past a byte order mark, so no line is read.
    const qsizetype end = cut ? std::max(begin, text.lastIndexOf('\n', footprintMaxFileBytes - 1) + 1) : text.size();
    qsizetype at = begin;
    for (int number = 1; !reader.done(); ++number) {
        // Tested between lines, so the list can grow somewhat past the limit: a single line or the
        // close of an entry may add several faults.
        if (reader.faults() >= footprintMaxFaults) {
            reader.stopAt(number, FootprintFault::TooManyFaults,
                          QCoreApplication::translate(
                              "FootprintFile",
                              "%1 lines are wrong already, too many for a footprint file: this line and all "
                              "after it are left unread")
                              .arg(footprintMaxFaults));
            break;
        }
        const qsizetype next = text.indexOf('\n', at);
        // A text that ends in a line feed yields one more, empty line here, which the reader
        // ignores.
        const bool last = next < 0 || next >= end;
        // Cut, the text read ends with a line end: what follows is the first line left unread.
        if (last && cut) {
            reader.stopAt(
                number, FootprintFault::TooLarge,
                QCoreApplication::translate(
                    "FootprintFile",
                    "the file is larger than %1, the most that is read: this line and all after it are left unread")
                    .arg(byteSize(footprintMaxFileBytes)));
            break;
        }
        reader.line(number, text.mid(at, (last ? end : next) - at));
        if (last)
            break;
        at = next + 1;
    }
    // The last entry has no item line after it to close it. After a stop this does nothing.
    reader.finish();
    // Faults found on closing an entry carry its item or hits line, yet are added after those of
    // its later lines. Sorting mends that, and stability keeps faults of one line in the order
    // found. A fault that stopped the reading stays last, which beyondReadLimit() relies on.
    std::stable_sort(result.errors.begin(), result.errors.end(),
                     [](const FootprintFileError &a, const FootprintFileError &b) { return a.line < b.line; });
    return result;
}

QString footprintFaultText(const FootprintFileError &error)
{
    return QCoreApplication::translate("FootprintFile", "line %1: %2").arg(error.line).arg(error.reason);
}

// Makes text from the file fit for a message: at most 40 characters, with unprintable ones
// replaced.
QString quotedForMessage(const QByteArray &text)
{
    // A code point takes at most 4 bytes in UTF-8, so the 164 bytes decoded below hold at least 41
    // of them when the text is that long. That is enough to tell whether it exceeds 40 without
    // decoding a huge line.
    constexpr int longest = 40;
    // Whole code points, so that no character is cut in two.
    QList<uint> points = QString::fromUtf8(text.left(4 * longest + 4)).toUcs4();
    const bool elided = points.size() > longest || text.size() > 4 * longest + 4;
    // Leaves 39, so that with the ellipsis the result is 40 long. This also drops a character the
    // byte cut may have split at the end.
    if (elided)
        points.resize(longest - 1);
    // Tabs and other control characters would otherwise reach the message and could disturb its
    // layout.
    for (uint &c : points)
        if (!QChar::isPrint(c))
            c = QChar::ReplacementCharacter;
    QString out = QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
    return elided ? out + QChar(0x2026) : out;
}

// Writes the lines in the form Reader takes, each sample with its offsets first. The footprint
// isn't checked here: appendFootprintEntry() finds faults by reading the new text back.
QByteArray footprintEntryText(const Footprint &f)
{
    const auto style = std::find_if(std::begin(styleNames), std::end(styleNames),
                                    [&](const StyleName &s) { return s.style == f.penStyle; });
    QByteArray out;
    out += "item " + QByteArray::fromStdString(f.name) + '\n';
    out += "hits " + QByteArray::number(f.minHits) + '\n';
    // The alpha value is not written, and the reader sets it to 255. A pen style outside the table
    // is written as solid, so it doesn't survive the round trip.
    out += "mark " + f.markColor.name(QColor::HexRgb).toLatin1() + ' '
           + (style == std::end(styleNames) ? "solid" : style->word) + '\n';
    for (const FootprintSample &s : f.samples) {
        out += "sample";
        for (int v : {s.dx, s.dy, s.rMin, s.rMax, s.gMin, s.gMax, s.bMin, s.bMax})
            out += ' ' + QByteArray::number(v);
        out += s.veto ? " veto\n" : "\n";
    }
    return out;
}

// Works on raw lines without checking the entries, so an item the reader rejects can be removed
// too. Text outside the removed lines is kept byte for byte; if several items share the name, only
// the first goes.
std::optional<QByteArray> withoutFootprintEntry(const QByteArray &text, const std::string &name)
{
    // Each line's start, and a last one at the end of the text.
    const QByteArray bom = "\xEF\xBB\xBF";
    // Starting after the byte order mark lets an item on the first line be recognised, and keeps
    // the mark when that item is removed.
    std::vector<qsizetype> starts{text.startsWith(bom) ? bom.size() : 0};
    for (qsizetype i = starts.front(); i < text.size(); ++i)
        if (text[i] == '\n')
            starts.push_back(i + 1);
    // Gives an unterminated last line its end: "a\nb" has starts 0, 2 and 3, hence two lines,
    // while "a\n" has 0 and 2, hence one. An empty text has no lines.
    if (starts.back() != text.size())
        starts.push_back(text.size());
    const size_t lineCount = starts.size() - 1;
    const auto line = [&](size_t i) { return text.mid(starts[i], starts[i + 1] - starts[i]).trimmed(); };
    // Must recognise item lines just as Reader::line() does, or the name shown for an item would
    // not find it here. Nothing is returned for other lines, which differs from an item line with
    // an empty name.
    const auto itemName = [&](size_t i) -> std::optional<QByteArray> {
        const QByteArray l = line(i);
        const QList<QByteArray> w = words(l);
        if (w.isEmpty() || w.first() != "item")
            return std::nullopt;
        return l.mid(4).trimmed();
    };
    // An entry's first line: its item line, or the comments right above it.
    const auto entryStart = [&](size_t item) {
        // A blank line ends the run, so a comment set apart from the item, such as a file header,
        // stays.
        while (item > 0 && line(item - 1).startsWith('#'))
            --item;
        return item;
    };

    for (size_t i = 0; i < lineCount; ++i) {
        const std::optional<QByteArray> n = itemName(i);
        if (!n || n->toStdString() != name)
            continue;
        size_t end = i + 1;
        // Everything up to the next item line belongs to this entry, blank lines and unknown
        // keywords included.
        while (end < lineCount && !itemName(end))
            ++end;
        if (end < lineCount)
            end = std::max(entryStart(end), i + 1);
        QByteArray out = text;
        out.remove(starts[entryStart(i)], starts[end] - starts[entryStart(i)]);
        return out;
    }
    return std::nullopt;
}
