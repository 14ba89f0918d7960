// vekfind: the finders of the window, run over saved screenshots.
#include "capture/imagefiles.h"
#include "finders/findrun.h"
#include "finders/footprints.h"
#include "finders/marks.h"
#include "finders/resultswriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

enum Exit { Ran = 0, BadInput = 1, Usage = 2 };

void complain(const QString &file, const QString &reason)
{
    std::fprintf(stderr, "vekfind: %s: %s\n", qUtf8Printable(file), qUtf8Printable(reason));
}

bool hasTranslucentPixel(const QImage &image)
{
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
    QImage read;
    const QString error = readImageFile(path, &read);
    if (!error.isEmpty()) {
        complain(path, error);
        return false;
    }
    const bool translucent = read.hasAlphaChannel() && hasTranslucentPixel(read);
    image = read.convertToFormat(translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return true;
}

void complainOfResults(const QString &name, const ResultsWriter &results)
{
    complain(name, QString::fromLocal8Bit(std::strerror(results.error())));
}

}  // namespace

int main(int argc, char *argv[])
{
    // Images only: no display, no platform plugin.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vekfind"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEKFIND_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Finds VEK collectibles on a saved screenshot and prints one line per find,\n"
                       "as the VekFinder window writes them to results.dat."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption methodOption(QStringLiteral("method"),
                                          QStringLiteral("pixel: match the built-in item footprints (default); "
                                                         "site: compare with the background image."),
                                          QStringLiteral("pixel|site"), QStringLiteral("pixel"));
    const QCommandLineOption backgroundOption(
        QStringLiteral("background"), QStringLiteral("Background image for --method site (default: background.png)."),
        QStringLiteral("FILE"), QStringLiteral("background.png"));
    const QCommandLineOption resultsOption(QStringLiteral("results"),
                                           QStringLiteral("Write the result lines to FILE instead of standard output."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption markedOption(QStringLiteral("marked"),
                                          QStringLiteral("Write the image with every find circled to FILE."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption diffOption(
        QStringLiteral("diff"), QStringLiteral("Write the difference image with its blue squares to FILE (site only)."),
        QStringLiteral("FILE"));
    parser.addOptions({methodOption, backgroundOption, resultsOption, markedOption, diffOption});
    parser.addPositionalArgument(QStringLiteral("IMAGE"), QStringLiteral("The screenshot to search."));

    const auto usageError = [](const QString &text) {
        std::fprintf(stderr, "vekfind: %s\nTry 'vekfind --help' for more information.\n", qUtf8Printable(text));
        return int(Usage);
    };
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
    if (positional.size() != 1)
        return usageError(positional.isEmpty() ? QStringLiteral("no IMAGE given")
                                               : QStringLiteral("only one IMAGE can be searched at a time"));
    const QString methodName = parser.value(methodOption);
    if (methodName != QLatin1String("pixel") && methodName != QLatin1String("site"))
        return usageError(QStringLiteral("unknown method '%1' (use pixel or site)").arg(methodName));
    const FindMethod method = methodName == QLatin1String("site") ? FindMethod::Site : FindMethod::Pixel;
    const bool site = method == FindMethod::Site;
    if (!site && parser.isSet(diffOption))
        return usageError(QStringLiteral("--diff needs --method site"));
    if (!site && parser.isSet(backgroundOption))
        return usageError(QStringLiteral("--background needs --method site"));

    const QString imagePath = positional.first();
    QImage work;
    if (!readImage(imagePath, work))
        return BadInput;
    QImage background;
    const QString backgroundPath = parser.value(backgroundOption);
    if (site) {
        if (!readImage(backgroundPath, background))
            return BadInput;
        if (!backgroundFits(work, background)) {
            complain(backgroundPath, wrongBackgroundSizeText());
            return BadInput;
        }
    }

    ResultsWriter results;
    const QString resultsName =
        parser.isSet(resultsOption) ? parser.value(resultsOption) : QStringLiteral("standard output");
    if (!parser.isSet(resultsOption)) {
        results.attach(stdout);
    } else if (!results.open(resultsName)) {
        complainOfResults(resultsName, results);
        return BadInput;
    }

    QPainter painter;
    QPen pen;
    const bool marking = parser.isSet(markedOption) && beginMarking(painter, pen, work);
    const std::vector<Footprint> footprints = builtinFootprints();
    QImage diff;
    FindTools tools{footprints, footprintMargin, nullptr, background, diff};
    for (const Find &f : runFind(method, work, tools)) {
        results.write(f);
        if (marking)
            drawMark(painter, pen, f.x, f.y, f.markColor, f.markStyle);
    }
    if (painter.isActive())
        painter.end();

    bool ok = results.close();
    if (!ok)
        complainOfResults(resultsName, results);
    const auto write = [&ok](const QString &file, const QImage &image) {
        const QString error = writeImageFile(file, image);
        if (!error.isEmpty()) {
            complain(file, error);
            ok = false;
        }
    };
    if (parser.isSet(markedOption))
        write(parser.value(markedOption), work);
    if (parser.isSet(diffOption))
        write(parser.value(diffOption), diff);
    return ok ? Ran : BadInput;
}
