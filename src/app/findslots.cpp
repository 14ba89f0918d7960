#include "vekfinder.h"
#include "ui_vekfinder.h"

#include "capture/imagefiles.h"
#include "finders/marks.h"
#include "texts.h"

#include <cstring>

void VekFinder::on_findButton_clicked()
{
    // Reachable after a capture that got no picture: the last run's results
    // stay rather than give way to an empty search.
    if (screenPixmap.isNull()) {
        showMessage(Texts::noImageToSearch);
        return;
    }
    const FindMethod method = currentMethod();
    if (method == FindMethod::Pixel) {
        // Said before the run starts, so the time shown is the search's own.
        const QString footprintFaults = refreshFootprints();
        if (!footprintFaults.isEmpty())
            showMessage(footprintFaults);
    }
    workImage = screenPixmap.toImage();
    resultsFile.open(QStringLiteral("results.dat"));
    discovered = 0;
    timer.start();
    beginMarking(painter, pen, workImage);

    bool canRun = true;
    if (method == FindMethod::Pixel) {
        if (!colorGrid || gridWidth != workImage.width() || gridHeight != workImage.height())
            sizeColorGrid();  // keeps the grid the size of the screen image
    } else if (!backgroundValid) {
        showMessage(Texts::noBackgroundToFind);
        canRun = false;
    } else if (!backgroundFits(workImage, background)) {
        showMessage(wrongBackgroundSizeText());
        backgroundValid = false;
        canRun = false;
    } else {
        greenThreshold = siteGreenThreshold;
        brightThreshold = siteBrightThreshold;
    }
    QString divError;
    std::vector<Find> found;
    if (canRun) {
        // diffImage keeps its buffer from the last run: every pixel is rewritten.
        FindTools tools{footprints, margin, colorGrid.get(), background, diffImage, greenThreshold, brightThreshold};
        found = runFind(method, workImage, tools);
        for (const Find &f : found) {
            resultsFile.write(f);
            markSpot(f.x, f.y, f.markColor, f.markStyle);
        }
        if (method == FindMethod::Site && debugMode)
            divError = writeImageFile(QStringLiteral("div.png"), diffImage);
    }

    if (painter.isActive())
        painter.end();
    showFinds(found);
    ui->countlabel->setText(QStringLiteral("%1").arg(discovered));
    if (debugMode)
        ui->timelabel->setText(QStringLiteral("%1").arg(timer.elapsed()));
    showOverlay();
    resultsFile.close();
    // The find itself is complete; only its record on disk is missing. One
    // message, even when neither file could be written.
    QStringList unwritten;
    if (resultsFile.error() != 0)
        unwritten << Texts::resultsNotWritten(QString::fromLocal8Bit(std::strerror(resultsFile.error())));
    while (divError.endsWith(QLatin1Char('.')))
        divError.chop(1);
    if (!divError.isEmpty())
        unwritten << Texts::differenceNotWritten(divError);
    if (!unwritten.isEmpty())
        showMessage(unwritten.join(QLatin1Char('\n')));
}

void VekFinder::markSpot(int x, int y, const QColor &color, Qt::PenStyle style)
{
    ++discovered;
    drawMark(painter, pen, x, y, color, style);
}
