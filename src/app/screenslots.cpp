#include "vekfinder.h"
#include "ui_vekfinder.h"

#include "capture/desktopcapture.h"
#include "capture/imagefiles.h"
#include "serverwindow.h"

#include <QFileInfo>

namespace {

const QString screenFile = QStringLiteral("screen.png");
const QString backgroundFile = QStringLiteral("background.png");

const QString noBackgroundText = QStringLiteral("No valid background file.");
const QString backgroundHelpText = QStringLiteral(
    "No background file found! Create it like this:\n"
    "a) Open VEK in your max-sized browser.\n"
    "b) Make sure there is no collectible left on your map at the moment\n"
    "c) Zoom out as far as possible\n"
    "d) Move to a fixed position(e.g.: hitting 5 on your keyboard)\n"
    "e) Grab a flowerbed or other 1x1 decorational item from you starmenu (Most of the map should apear "
    "greenish now)\n"
    "f) Open this program, move the window somewhere in your screen where it only hides water\n"
    "g) Hit Take Screen\n"
    "h) Hit Save as BG\n"
    "\n"
    "!Redo this everytime you move/erase/build new stuff on your map!");

// The picture is taken no sooner than 300 ms after the window went compact,
// once the window manager has had time to shrink the window out of the picture
// and the windows under it have redrawn. A window manager slowed down by a busy
// machine may take longer: the capture waits until the server shows the compact
// window, for a few seconds at the most.
constexpr qint64 grabMillis = 300;
constexpr qint64 compactWaitMillis = 3000;

// "Could not write screen.png: Permission denied." -- one sentence, whatever
// punctuation the reason came with.
QString failedText(const char *verb, const QString &file, const QString &reason)
{
    QString r = reason.trimmed();
    while (r.endsWith(QLatin1Char('.')))
        r.chop(1);
    return QStringLiteral("Could not %1 %2: %3.").arg(QLatin1String(verb), file, r);
}

QString noImageText(const QString &file)
{
    return QStringLiteral("%1 was not written: there is no screen image yet, hit Take Screen first.").arg(file);
}

}  // namespace

void VekFinder::applyGridRule()
{
    const int w = screenPixmap.width();
    const int h = screenPixmap.height();
    if (colorGrid && w == gridWidth && h == gridHeight)
        return;
    gridWidth = w;
    gridHeight = h;
    colorGrid = std::make_unique<ColorGrid>(w, h);
}

void VekFinder::on_takeButton_clicked()
{
    // A capture that waits for the portal runs the event loop: a second click
    // then must not start another one.
    if (capturing)
        return;
    capturing = true;

    // A frame correction still queued from the last placement goes first, so
    // that the position read is where the window really stands.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (compactMode)
        savedPos = framePos();        // the user may have dragged the compact window
    setCompactMode(true, debugMode);  // takes the marks off the desktop first

    timer.start();
    CaptureTiming timing;
    timing.since = &timer;
    timing.settleMillis = grabMillis;
    timing.waitMillis = compactWaitMillis;
    timing.windowReady = [this] { return shownAtSizeOnServer(windowHandle(), compactSize); };
    const CaptureResult shot = desktopCapture->take(timing);

    // No picture changes nothing: the last screen image, its grid and its
    // preview stay.
    if (!shot.picture.isNull()) {
        screenPixmap = shot.picture;
        applyGridRule();
        showScreenImage();
    }
    setCompactMode(false, debugMode);
    capturing = false;

    if (shot.picture.isNull() && !shot.failure.isEmpty())
        showMessage(shot.failure);
}

void VekFinder::on_debugloadButton_clicked()
{
    QImage image;
    const QString error = readImageFile(screenFile, &image);
    if (!error.isEmpty()) {
        showMessage(failedText("read", screenFile, error));
        return;
    }
    screenPixmap = QPixmap::fromImage(std::move(image));
    applyGridRule();
    showScreenImage();
}

void VekFinder::on_debugsaveButton_clicked()
{
    if (screenPixmap.isNull()) {
        showMessage(noImageText(screenFile));
        return;
    }
    const QString error = writeImageFile(screenFile, screenPixmap.toImage());
    if (!error.isEmpty())
        showMessage(failedText("write", screenFile, error));
}

void VekFinder::on_methodtab_currentChanged(int index)
{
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
        msgBox.setInformativeText(failedText("read", backgroundFile, error));
    showMessage(backgroundHelpText);
    msgBox.setInformativeText(QString());
}

// Saves the current screen image, not the work image of the last find: that
// one may be stale or carry the find's marks, which would then hide finds.
void VekFinder::on_savebgButton_clicked()
{
    if (screenPixmap.isNull()) {
        showMessage(noImageText(backgroundFile));
        return;
    }
    QString error = writeImageFile(backgroundFile, screenPixmap.toImage());
    if (!error.isEmpty()) {
        showMessage(failedText("write", backgroundFile, error));
        return;
    }
    QImage image;
    error = readImageFile(backgroundFile, &image);
    if (!error.isEmpty()) {
        showMessage(failedText("read", backgroundFile, error));
        return;
    }
    background = std::move(image);
    backgroundValid = true;
}

void VekFinder::on_showbgButton_clicked()
{
    if (!backgroundValid) {
        showMessage(noBackgroundText);
        return;
    }
    screenPixmap = QPixmap::fromImage(background);
    applyGridRule();
    showScreenImage();
}
