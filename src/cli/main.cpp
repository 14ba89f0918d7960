// SPDX-License-Identifier: GPL-3.0-or-later
// vekfind: the finders of the window, run over saved screenshots.
#include "capture/imagefiles.h"
#include "finders/findrun.h"
#include "finders/footprintfile.h"
#include "finders/footprintlearner.h"
#include "finders/footprints.h"
#include "finders/footprinttable.h"
#include "finders/marks.h"
#include "finders/pixelfinder.h"
#include "finders/resultswriter.h"
#include "l10n/translations.h"

#include <QColor>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QPoint>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// TooLoose: the search ran and its lines were written, but at least one item
// matched so many places that its search stopped at pixelFindCap finds, or
// the whole search stopped at runFindCap.
enum Exit { Ran = 0, BadInput = 1, Usage = 2, TooLoose = 3 };

// What the command line asks for.
struct Request {
    FindMethod method = FindMethod::Pixel;
    QString image;
    // Stays empty for the pixel method, which reads no background.
    QString background;
    std::optional<QString> results;  // none: standard output
    std::optional<QString> marked;
    std::optional<QString> diff;
    std::optional<QString> footprints;  // a footprint file to add to the built-in table
    bool listFootprints = false;
    // A value here makes main() learn instead of search.
    std::optional<QString> learn;  // the name of an item to learn from IMAGE at the points
    // In the order of the --at options, which matters because finds are reported at the first one.
    std::vector<QPoint> points;
    QStringList avoid;
    QColor mark = QColor(255, 0, 0);
};

// file is whatever the complaint is about: learnItem() passes an item name, and resultsName() may
// supply "standard output".
void complain(const QString &file, const QString &reason)
{
    std::fprintf(stderr, "vekfind: %s: %s\n", qUtf8Printable(file), qUtf8Printable(reason));
}

int usageError(const QString &text)
{
    std::fprintf(stderr, "vekfind: %s\n%s\n", qUtf8Printable(text),
                 qUtf8Printable(QCoreApplication::translate("vekfind", "Try 'vekfind --help' for more information.")));
    return Usage;
}

// Every option of vekfind but --help and --version, in the order --help lists them.
struct Options {
    const QCommandLineOption method{QStringLiteral("method"),
                                    QCoreApplication::translate("vekfind",
                                                                "pixel: match the item footprints (default); "
                                                                "site: compare with the background image."),
                                    QStringLiteral("pixel|site"), QStringLiteral("pixel")};
    const QCommandLineOption background{
        QStringLiteral("background"),
        QCoreApplication::translate("vekfind", "Background image for --method site (default: background.png)."),
        QCoreApplication::translate("vekfind", "FILE"), QStringLiteral("background.png")};
    const QCommandLineOption results{
        QStringLiteral("results"),
        QCoreApplication::translate("vekfind", "Write the result lines to FILE instead of standard output."),
        QCoreApplication::translate("vekfind", "FILE")};
    const QCommandLineOption marked{
        QStringLiteral("marked"),
        QCoreApplication::translate("vekfind", "Write the image with every find circled to FILE."),
        QCoreApplication::translate("vekfind", "FILE")};
    const QCommandLineOption diff{
        QStringLiteral("diff"),
        QCoreApplication::translate("vekfind", "Write the difference image with its blue squares to FILE (site only)."),
        QCoreApplication::translate("vekfind", "FILE")};
    const QCommandLineOption footprints{
        QStringLiteral("footprints"),
        QCoreApplication::translate(
            "vekfind", "Also match the items of the footprint file FILE, after the built-in ones (pixel only)."),
        QCoreApplication::translate("vekfind", "FILE")};
    const QCommandLineOption list{
        QStringLiteral("list-footprints"),
        QCoreApplication::translate(
            "vekfind",
            "Print every item footprint (built-in and --footprints) in the footprint file's format "
            "and exit.")};
    const QCommandLineOption learn{
        QStringLiteral("learn"),
        QCoreApplication::translate(
            "vekfind",
            "Learn the footprint of the item NAME shown at the --at points of IMAGE and print it "
            "in the footprint file's format."),
        QCoreApplication::translate("vekfind", "NAME")};
    const QCommandLineOption at{
        QStringLiteral("at"),
        QCoreApplication::translate(
            "vekfind",
            "With --learn: a point X,Y on one example of the item; the first is where every find is "
            "reported, the others may be up to 3 pixels off."),
        QStringLiteral("X,Y")};
    const QCommandLineOption avoid{
        QStringLiteral("avoid"),
        QCoreApplication::translate("vekfind", "With --learn: a picture where the item must not be found."),
        QCoreApplication::translate("vekfind", "IMAGE")};
    const QCommandLineOption mark{
        QStringLiteral("mark"),
        QCoreApplication::translate("vekfind", "With --learn: the mark colour (default #ff0000)."),
        QStringLiteral("#RRGGBB")};

    // The parser knows just the options in this list, so a new member has to be added here too. It
    // gets copies, but looks options up by name, so the members still work with isSet() and
    // value().
    QList<QCommandLineOption> all() const
    {
        return {method, background, results, marked, diff, footprints, list, learn, at, avoid, mark};
    }
};

// The points of --at; a usage error's exit status, or none.
std::optional<int> parsePoints(const QStringList &points, Request &request)
{
    if (points.isEmpty())
        return usageError(QCoreApplication::translate("vekfind", "--learn needs at least one --at X,Y"));
    for (const QString &p : points) {
        const QStringList xy = p.split(QLatin1Char(','));
        bool okX = false, okY = false;
        const int x = xy.size() == 2 ? xy[0].trimmed().toInt(&okX) : 0;
        const int y = xy.size() == 2 ? xy[1].trimmed().toInt(&okY) : 0;
        if (!okX || !okY)
            return usageError(QCoreApplication::translate("vekfind", "--at takes X,Y, not '%1'").arg(p));
        request.points.emplace_back(x, y);
    }
    return std::nullopt;
}

// The learning part of the command line; a usage error's exit status, or none.
std::optional<int> parseLearning(const QCommandLineParser &parser, const Options &options, const QString &image,
                                 Request &request)
{
    request.learn = parser.value(options.learn).trimmed();
    if (request.learn->isEmpty() || request.learn->contains(QLatin1Char('\n')))
        return usageError(QCoreApplication::translate("vekfind", "--learn needs an item name"));
    if (const std::optional<int> error = parsePoints(parser.values(options.at), request))
        return error;
    request.avoid = parser.values(options.avoid);
    if (parser.isSet(options.mark)) {
        request.mark = QColor::fromString(parser.value(options.mark));
        if (!request.mark.isValid())
            return usageError(QCoreApplication::translate("vekfind", "--mark takes a colour such as #dcaa28, not '%1'")
                                  .arg(parser.value(options.mark)));
    }
    request.image = image;
    return std::nullopt;
}

// The search part of the command line: the method, its inputs and outputs.
std::optional<int> parseSearch(const QCommandLineParser &parser, const Options &options, const QString &image,
                               Request &request)
{
    for (const QCommandLineOption *o : {&options.at, &options.avoid, &options.mark})
        if (parser.isSet(*o))
            return usageError(QCoreApplication::translate("vekfind", "--%1 needs --learn").arg(o->names().first()));
    const QString methodName = parser.value(options.method);
    if (methodName != QLatin1String("pixel") && methodName != QLatin1String("site"))
        return usageError(
            QCoreApplication::translate("vekfind", "unknown method '%1' (use pixel or site)").arg(methodName));
    const bool site = methodName == QLatin1String("site");
    if (!site && parser.isSet(options.diff))
        return usageError(QCoreApplication::translate("vekfind", "--diff needs --method site"));
    if (!site && parser.isSet(options.background))
        return usageError(QCoreApplication::translate("vekfind", "--background needs --method site"));
    if (site && parser.isSet(options.footprints))
        return usageError(QCoreApplication::translate("vekfind", "--footprints needs --method pixel"));

    request.method = site ? FindMethod::Site : FindMethod::Pixel;
    request.image = image;
    if (site)
        request.background = parser.value(options.background);
    const auto given = [&parser](const QCommandLineOption &option) {
        return parser.isSet(option) ? std::optional<QString>(parser.value(option)) : std::nullopt;
    };
    request.results = given(options.results);
    request.marked = given(options.marked);
    request.diff = given(options.diff);
    return std::nullopt;
}

// Fills request from the command line, or answers --help and --version and
// usage errors itself: then the exit status is returned.
std::optional<int> parseCommandLine(Request &request)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("vekfind",
                                    "Finds VEK collectibles on a saved screenshot and prints one line per find,\n"
                                    "as the VekFinder window writes them to results.dat."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const Options options;
    parser.addOptions(options.all());
    parser.addPositionalArgument(QCoreApplication::translate("vekfind", "IMAGE"),
                                 QCoreApplication::translate("vekfind", "The screenshot to search."));

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return Ran;
    }
    if (parser.isSet(versionOption)) {
        std::printf("vekfind %s\n", VEKFIND_VERSION);
        return Ran;
    }
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(options.footprints))
        request.footprints = parser.value(options.footprints);
    if (parser.isSet(options.list)) {
        if (!positional.isEmpty())
            return usageError(QCoreApplication::translate("vekfind", "--list-footprints takes no IMAGE"));
        request.listFootprints = true;
        return std::nullopt;
    }
    if (positional.size() != 1)
        return usageError(positional.isEmpty()
                              ? QCoreApplication::translate("vekfind", "no IMAGE given")
                              : QCoreApplication::translate("vekfind", "only one IMAGE can be searched at a time"));
    if (parser.isSet(options.learn))
        return parseLearning(parser, options, positional.first(), request);
    return parseSearch(parser, options, positional.first(), request);
}

// The built-in table plus the entries of the footprint file, if one is given.
// Entries that cannot be used are named on standard error, the first few one
// line each and the rest counted, and left out; a file that cannot be read is
// an input error.
bool loadFootprints(const Request &request, std::vector<Footprint> &footprints)
{
    FootprintTable table = loadFootprintTable(request.footprints, MissingFootprintFile::Unreadable);
    if (!table.unreadable.isEmpty()) {
        complain(*request.footprints, table.unreadable);
        return false;
    }
    const size_t listed = std::min(table.errors.size(), size_t(footprintListedInMessage));
    for (size_t i = 0; i < listed; ++i) {
        const FootprintFileError &e = table.errors[i];
        std::fprintf(stderr, "%s:%d: %s\n", qUtf8Printable(*request.footprints), e.line, qUtf8Printable(e.reason));
    }
    if (const size_t more = table.errors.size() - listed; more > 0) {
        const QString text = QCoreApplication::translate(
            "vekfind", "%n more lines cannot be used and are not listed; their items are left out too.", nullptr,
            int(more));
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(*request.footprints), qUtf8Printable(text));
    }
    footprints = std::move(table.footprints);
    return true;
}

int listFootprints(const std::vector<Footprint> &footprints)
{
    QByteArray text;
    // A newline goes before each entry but the first, so none is added after the last.
    for (const Footprint &f : footprints)
        text += (text.isEmpty() ? "" : "\n") + footprintEntryText(f);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    // Output to a file or pipe is buffered, so an error such as a full disk may show only at the
    // flush. Without it the program could report success for a lost list.
    return std::fflush(stdout) == 0 ? Ran : BadInput;
}

bool hasTranslucentPixel(const QImage &image)
{
    // One known format, four bytes a pixel, lets the rows be read as QRgb whatever format the file
    // had, palettes included.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

// Reads an image as the window holds a screenshot once it went through a
// pixmap: opaque images as RGB32, translucent ones premultiplied.
bool readImage(const QString &path, QImage &image)
{
    // Read into a local, so image is untouched when the file cannot be read.
    QImage read;
    const QString error = readImageFile(path, &read);
    if (!error.isEmpty()) {
        complain(path, error);
        return false;
    }
    // The cheap format test spares images without alpha the pixel scan. A PNG with an alpha
    // channel whose pixels are all at 255 counts as opaque and becomes RGB32.
    const bool translucent = read.hasAlphaChannel() && hasTranslucentPixel(read);
    image = read.convertToFormat(translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return true;
}

// The screenshot and, for the site search, its background of the same size.
bool readInputs(const Request &request, QImage &work, QImage &background)
{
    if (!readImage(request.image, work))
        return false;
    // The pixel method leaves background null.
    if (request.method != FindMethod::Site)
        return true;
    if (!readImage(request.background, background))
        return false;
    // Checked here so that a mismatch is reported against the background file and no search is
    // started.
    if (!backgroundFits(work, background)) {
        complain(request.background, wrongBackgroundSizeText());
        return false;
    }
    return true;
}

void complainOfResults(const QString &name, const ResultsWriter &results)
{
    // error() is treated as an errno value.
    complain(name, QString::fromLocal8Bit(std::strerror(results.error())));
}

QString resultsName(const Request &request)
{
    return request.results.value_or(QCoreApplication::translate("vekfind", "standard output"));
}

bool openResults(const Request &request, ResultsWriter &results)
{
    // With standard output there is nothing to open, so this branch cannot fail.
    if (!request.results) {
        results.attach(stdout);
        return true;
    }
    if (results.open(*request.results))
        return true;
    complainOfResults(*request.results, results);
    return false;
}

// Names on standard error each item whose search stopped at the cap, the
// first few one line each and the rest counted; its finds so far are among
// the lines, as in the window's results.dat.
void tellCapped(const Request &request, const std::vector<const char *> &capped)
{
    const QString file = request.footprints.value_or(QCoreApplication::translate("vekfind", "the footprint file"));
    const size_t listed = std::min(capped.size(), size_t(footprintListedInMessage));
    for (size_t i = 0; i < listed; ++i)
        complain(request.image,
                 QCoreApplication::translate(
                     "vekfind",
                     "The item %1 matches %2 places or more on this screenshot: its footprint is too loose. "
                     "Narrow its colour boxes in %3 or learn it again with --learn.")
                     .arg(quotedForMessage(capped[i]), QString::number(pixelFindCap), file));
    if (const size_t more = capped.size() - listed; more > 0)
        complain(request.image, QCoreApplication::translate("vekfind", "%n more items match too many places as well.",
                                                            nullptr, int(more)));
}

// Says on standard error that the run stopped at its cap of finds, and names
// the items that filled it, the first few one line each and the rest counted.
void tellRunCapped(const Request &request, const std::vector<Find> &found)
{
    if (!reachedRunCap(found))
        return;
    if (request.method == FindMethod::Site) {
        complain(request.image, QCoreApplication::translate(
                                    "vekfind",
                                    "The search stopped at %1 building sites on this screenshot, more than any map "
                                    "shows: the screenshot and the background differ nearly everywhere.")
                                    .arg(runFindCap));
        return;
    }
    const QString file = request.footprints.value_or(QCoreApplication::translate("vekfind", "the footprint file"));
    complain(request.image,
             QCoreApplication::translate(
                 "vekfind",
                 "The search stopped at %1 finds on this screenshot, more than any map shows. These items match too "
                 "many places together; narrow their colour boxes in %2 or learn them again with --learn:")
                 .arg(QString::number(runFindCap), file));
    const std::vector<const char *> items = itemsByFinds(found);
    const size_t listed = std::min(items.size(), size_t(footprintListedInMessage));
    for (size_t i = 0; i < listed; ++i)
        complain(request.image, quotedForMessage(items[i]));
    if (const size_t more = items.size() - listed; more > 0)
        complain(request.image, QCoreApplication::translate("vekfind", "%n more items.", nullptr, int(more)));
}

// Runs the find, writes its lines and closes results; circles the finds on
// work when a marked image is asked for. False when the lines could not all
// be written. `found` gets the finds.
bool search(const Request &request, const std::vector<Footprint> &footprints, ResultsWriter &results, QImage &work,
            const QImage &background, QImage &diff, std::vector<Find> &found)
{
    QPainter painter;
    QPen pen;
    const bool marking = request.marked && beginMarking(painter, pen, work);
    FindTools tools{footprints, footprintMargin, nullptr, background, diff};
    found = runFind(request.method, work, tools);
    for (const Find &f : found) {
        results.write(f);
        if (marking)
            drawMark(painter, pen, f.x, f.y, f.markColor, f.markStyle);
    }
    if (painter.isActive())
        painter.end();

    if (results.close())
        return true;
    complainOfResults(resultsName(request), results);
    return false;
}

// Turns the reason returned by writeImageFile() into a printed complaint and a bool that main()
// can combine with its other results.
bool writeImage(const QString &file, const QImage &image)
{
    const QString error = writeImageFile(file, image);
    if (error.isEmpty())
        return true;
    complain(file, error);
    return false;
}

// Prints the learned entry, or says in one line why there is none.
int learnItem(const Request &request, const std::vector<Footprint> &footprints)
{
    const std::string name = request.learn->toStdString();
    for (const Footprint &f : footprints) {
        if (f.name == name) {
            complain(*request.learn, QCoreApplication::translate("vekfind", "an item of that name is already known"));
            return BadInput;
        }
    }
    QImage picture;
    if (!readImage(request.image, picture))
        return BadInput;
    std::vector<QImage> avoid;
    for (const QString &file : request.avoid) {
        if (!readImage(file, avoid.emplace_back()))
            return BadInput;
    }
    const LearnedFootprint learned = learnFootprint(picture, request.points, avoid);
    if (!learned.ok()) {
        complain(request.image, learnFailureText(learned.failure));
        return BadInput;
    }
    const QByteArray text = footprintEntryText(toFootprint(learned, name, request.mark));
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return std::fflush(stdout) == 0 ? Ran : BadInput;
}

}  // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    // The result lines and footprint entries are the same bytes on every
    // system: no CR before each LF on standard output.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Images only: no display, no platform plugin.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vekfind"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEKFIND_VERSION));
    // Messages and --help in the player's language; the result lines stay as they are.
    loadTranslations();

    Request request;
    if (const std::optional<int> answered = parseCommandLine(request))
        return *answered;

    std::vector<Footprint> footprints;
    if (!loadFootprints(request, footprints))
        return BadInput;
    if (request.listFootprints)
        return listFootprints(footprints);
    if (request.learn)
        return learnItem(request, footprints);

    QImage work;
    QImage background;
    if (!readInputs(request, work, background))
        return BadInput;
    ResultsWriter results;
    if (!openResults(request, results))
        return BadInput;
    QImage diff;
    std::vector<Find> found;
    bool ok = search(request, footprints, results, work, background, diff, found);
    if (request.marked)
        ok = writeImage(*request.marked, work) && ok;
    if (request.diff)
        ok = writeImage(*request.diff, diff) && ok;
    const std::vector<const char *> capped = cappedItems(found);
    tellCapped(request, capped);
    tellRunCapped(request, found);
    return !ok ? BadInput : capped.empty() && !reachedRunCap(found) ? Ran : TooLoose;
}
