#include "vekfinder.h"
#include "ui_vekfinder.h"

#include "capture/imagefiles.h"
#include "finders/marks.h"
#include "finders/pixelfinder.h"
#include "finders/resultlines.h"
#include "finders/sitefinder.h"

#include <cerrno>
#include <cstring>

void VekFinder::on_findButton_clicked()
{
    workImage = screenPixmap.toImage();
    errno = 0;
    resultsFile = std::fopen("results.dat", "w");
    int resultsErrno = resultsFile ? 0 : (errno ? errno : EIO);
    const auto noteWrite = [&resultsErrno](int written) {
        if (written < 0 && resultsErrno == 0)
            resultsErrno = errno ? errno : EIO;
    };
    discovered = 0;
    foundMarks.clear();
    timer.start();
    beginMarking(painter, pen, workImage);
    QString divError;

    switch (currentMethod()) {
    case 0: {
        if (!colorGrid || gridWidth != workImage.width() || gridHeight != workImage.height())
            applyGridRule();  // keeps the grid the size of the screen image
        const std::vector<PixelFind> finds = findPixels(workImage, footprints, margin, *colorGrid);
        for (const PixelFind &f : finds) {
            const Footprint &fp = footprints[size_t(f.footprint)];
            if (resultsFile)
                noteWrite(writePixelFindLine(resultsFile, fp.name, f.x, f.y));
            markSpot(f.x, f.y, fp.markColor, Qt::PenStyle(fp.penStyle));
        }
        break;
    }
    case 1:
        if (!backgroundValid) {
            showMessage(QStringLiteral("No valid background file"));
            break;
        }
        if (background.width() != workImage.width() || background.height() != workImage.height()) {
            showMessage(QStringLiteral("Background file has wrong resolution!"));
            backgroundValid = false;
            break;
        }
        greenThreshold = siteGreenThreshold;
        brightThreshold = siteBrightThreshold;
        // diffImage keeps its buffer from the last run: every pixel is rewritten.
        for (const QPoint &p : findSites(workImage, background, diffImage, greenThreshold, brightThreshold)) {
            markSpot(p.x(), p.y(), QColor(255, 0, 0, 255), Qt::SolidLine);
            if (resultsFile)
                noteWrite(writeSiteFindLine(resultsFile, p.x(), p.y()));
        }
        if (debugMode)
            divError = writeImageFile(QStringLiteral("div.png"), diffImage);
        break;
    default:
        break;
    }

    if (painter.isActive())
        painter.end();
    showPreview(QPixmap::fromImage(workImage));
    ui->countlabel->setText(QStringLiteral("%1").arg(discovered));
    if (debugMode)
        ui->timelabel->setText(QStringLiteral("%1").arg(timer.elapsed()));
    showOverlay();
    if (resultsFile) {
        errno = 0;
        if (std::fclose(resultsFile) != 0 && resultsErrno == 0)
            resultsErrno = errno ? errno : EIO;
        resultsFile = nullptr;
    }
    // The find itself is complete; only its record on disk is missing. One
    // message, even when neither file could be written.
    QStringList unwritten;
    if (resultsErrno != 0)
        unwritten << QStringLiteral("The results could not be written to results.dat: %1.")
                         .arg(QString::fromLocal8Bit(std::strerror(resultsErrno)));
    while (divError.endsWith(QLatin1Char('.')))
        divError.chop(1);
    if (!divError.isEmpty())
        unwritten << QStringLiteral("The difference image could not be written to div.png: %1.").arg(divError);
    if (!unwritten.isEmpty())
        showMessage(unwritten.join(QLatin1Char('\n')));
}

void VekFinder::markSpot(int x, int y, const QColor &color, Qt::PenStyle style)
{
    ++discovered;
    drawMark(painter, pen, x, y, color, style);
    if (overlaySetting)
        foundMarks.push_back({x, y, color, style});
}
