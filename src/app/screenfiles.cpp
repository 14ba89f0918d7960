// SPDX-License-Identifier: GPL-3.0-or-later
#include "vekfinder.h"
#include "ui_vekfinder.h"

#include "capture/imagefiles.h"
#include "texts.h"

#include <QFileInfo>

namespace {

// Moves the screen image and the background between memory and two PNG files. Loading a file or
// showing the background replaces screenPixmap, then calls sizeColorGrid before showScreenImage.
// background and backgroundValid change together, only after a read without error, so a failed
// read leaves an earlier background in use.
const QString screenFile = QStringLiteral("screen.png");
const QString backgroundFile = QStringLiteral("background.png");

}  // namespace

void VekFinder::on_debugloadButton_clicked()
{
    QImage image;
    const QString error = readImageFile(screenFile, &image);
    if (!error.isEmpty()) {
        showMessage(Texts::imageNotRead(screenFile, error));
        return;
    }
    screenPixmap = QPixmap::fromImage(std::move(image));
    sizeColorGrid();
    showScreenImage();
}

void VekFinder::on_debugsaveButton_clicked()
{
    if (screenPixmap.isNull()) {
        showMessage(Texts::noImage(screenFile));
        return;
    }
    const QString error = writeImageFile(screenFile, screenPixmap.toImage());
    if (!error.isEmpty())
        showMessage(Texts::imageNotWritten(screenFile, error));
}

void VekFinder::on_methodtab_currentChanged(int index)
{
    // The file is read only for the Site method and only until a background is valid; after a
    // failed read, the next switch to that tab tries again.
    if (methodOfTab(index) != FindMethod::Site || backgroundValid)
        return;
    QImage image;
    const QString error = readImageFile(backgroundFile, &image);
    if (error.isEmpty()) {
        background = std::move(image);
        backgroundValid = true;
        return;
    }
    // A file that is there but unreadable needs its reason next to the help.
    if (QFileInfo::exists(backgroundFile))
        msgBox.setInformativeText(Texts::imageNotRead(backgroundFile, error));
    showMessage(Texts::backgroundHelp());
    // msgBox outlives this call, so the reason would stay in it for later messages.
    msgBox.setInformativeText(QString());
}

// Saves the current screen image, not the work image of the last find: that
// one may be stale or carry the find's marks, which would then hide finds.
void VekFinder::on_savebgButton_clicked()
{
    if (screenPixmap.isNull()) {
        showMessage(Texts::noImage(backgroundFile));
        return;
    }
    QString error = writeImageFile(backgroundFile, screenPixmap.toImage());
    if (!error.isEmpty()) {
        showMessage(Texts::imageNotWritten(backgroundFile, error));
        return;
    }
    QImage image;
    // Reading the file back makes background what a later start would load, and shows at once when
    // the written file cannot be read.
    error = readImageFile(backgroundFile, &image);
    if (!error.isEmpty()) {
        showMessage(Texts::imageNotRead(backgroundFile, error));
        return;
    }
    background = std::move(image);
    backgroundValid = true;
}

void VekFinder::on_showbgButton_clicked()
{
    if (!backgroundValid) {
        showMessage(Texts::noBackground());
        return;
    }
    // From here the background is the current screen image, so on_debugsaveButton_clicked would
    // write it to screen.png.
    screenPixmap = QPixmap::fromImage(background);
    sizeColorGrid();
    showScreenImage();
}
