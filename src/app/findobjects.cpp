// SPDX-License-Identifier: GPL-3.0-or-later
#include "vekfinder.h"
#include "ui_vekfinder.h"

#include "backgroundsearch.h"
#include "capture/imagefiles.h"
#include "finders/footprintfile.h"
#include "finders/marks.h"
#include "finders/pixelfinder.h"
#include "texts.h"

#include <QApplication>

#include <cstring>

namespace {

// One message for every item whose search stopped at the cap: the first few
// by name, then how many more.
QStringList cappedLines(const std::vector<Find> &found)
{
    const std::vector<const char *> capped = cappedItems(found);
    QStringList lines;
    for (size_t i = 0; i < capped.size() && i < size_t(footprintListedInMessage); ++i)
        lines << Texts::tooLoose(quotedForMessage(capped[i]), pixelFindCap);
    if (capped.size() > size_t(footprintListedInMessage))
        lines << Texts::moreTooLoose(int(capped.size()) - footprintListedInMessage);
    return lines;
}

// A run that stopped at the cap of all its finds: the items that filled it,
// the first few by name, then how many more.
QStringList runCappedLines(FindMethod method, const std::vector<Find> &found)
{
    if (!reachedRunCap(found))
        return {};
    if (method == FindMethod::Site)
        return {Texts::tooManySites(runFindCap)};
    const std::vector<const char *> items = itemsByFinds(found);
    QStringList lines{Texts::tooManyFinds(runFindCap)};
    for (size_t i = 0; i < items.size() && i < size_t(footprintListedInMessage); ++i)
        lines << quotedForMessage(items[i]);
    if (items.size() > size_t(footprintListedInMessage))
        lines << Texts::moreTooMany(int(items.size()) - footprintListedInMessage);
    return lines;
}

}  // namespace

void VekFinder::on_findButton_clicked()
{
    // Reachable after a capture that got no picture: the last run's results
    // stay rather than give way to an empty search.
    if (screenPixmap.isNull()) {
        showMessage(Texts::noImageToSearch());
        return;
    }
    const FindMethod method = currentMethod();
    if (method == FindMethod::Pixel)
        updateFootprints();  // before the run starts, so the time shown is the search's own
    workImage = screenPixmap.toImage();
    resultsFile.open(QStringLiteral("results.dat"));
    discovered = 0;
    timer.start();
    beginMarking(painter, pen, workImage);
    QString divError;
    const std::vector<Find> found = readyToFind(method) ? findAndMark(method, divError) : std::vector<Find>();

    if (painter.isActive())
        painter.end();
    findsView->showFinds(workImage, found);
    ui->countlabel->setText(QStringLiteral("%1").arg(discovered));
    if (debugMode)
        ui->timelabel->setText(QStringLiteral("%1").arg(timer.elapsed()));
    overlayControl->show(findsOnDesktop());
    resultsFile.close();
    if (const QStringList capped = cappedLines(found) + runCappedLines(method, found); !capped.isEmpty())
        showMessage(capped.join(QLatin1Char('\n')));
    reportUnwritten(divError);
}

// The last run's finds on the screenshot, the one picked in the list
// highlighted: what the marks over the desktop show.
FindsOnDesktop VekFinder::findsOnDesktop() const
{
    return {findsView->finds(), screenPixmap, findsView->currentRow()};
}

// The colour grid follows the screen image's size; the Building-Site-Finder
// needs a background of that size, and says so when there is none.
bool VekFinder::readyToFind(FindMethod method)
{
    if (method == FindMethod::Pixel) {
        if (!colorGrid || gridWidth != workImage.width() || gridHeight != workImage.height())
            sizeColorGrid();
        return true;
    }
    if (!backgroundValid) {
        showMessage(Texts::noBackgroundToFind());
        return false;
    }
    if (!backgroundFits(workImage, background)) {
        showMessage(wrongBackgroundSizeText());
        backgroundValid = false;
        return false;
    }
    greenThreshold = siteGreenThreshold;
    brightThreshold = siteBrightThreshold;
    return true;
}

// Runs the search on workImage, records and marks each find; in debug mode
// the Building-Site-Finder also leaves its difference image in div.png.
std::vector<Find> VekFinder::findAndMark(FindMethod method, QString &divError)
{
    // diffImage keeps its buffer from the last run: every pixel is rewritten.
    FindTools tools{footprints, margin, colorGrid.get(), background, diffImage, greenThreshold, brightThreshold};
    // The window shows that it searches: the busy pointer, and Find Objects
    // greyed until the finds are in.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ui->findButton->setEnabled(false);
    std::vector<Find> found = searchAwayFromWindow([&] { return runFind(method, workImage, tools); });
    ui->findButton->setEnabled(true);
    QApplication::restoreOverrideCursor();
    for (const Find &f : found) {
        resultsFile.write(f);
        markSpot(f.x, f.y, f.markColor, f.markStyle);
    }
    if (method == FindMethod::Site && debugMode)
        divError = writeImageFile(QStringLiteral("div.png"), diffImage);
    return found;
}

// The find itself is complete; only its record on disk is missing. One
// message, even when neither file could be written.
void VekFinder::reportUnwritten(QString divError)
{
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
