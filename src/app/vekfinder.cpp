#include "vekfinder.h"
#include "ui_vekfinder.h"

#include "texts.h"

#include <QSignalBlocker>

#include <cstring>

VekFinder::VekFinder(int argc, char **argv, QWidget *parent)
    : QMainWindow(parent, Qt::WindowFlags()), ui(new Ui::VekFinder)
{
    setWindowFlags(normalFlags);
    onTopActive = false;
    compactMode = true;  // before the form exists, so no resize is recorded during set-up
    ui->setupUi(this);
    setWindowTitle(Texts::windowTitle);

    debugMode = argc > 1 && std::strcmp(argv[1], "-d") == 0;

    gridWidth = 0;
    gridHeight = 0;
    backgroundValid = false;
    initFootprints();
    desktopCapture = makeDesktopCapture();
    loadSettings();
    // The stored on-top choice ticks the box and takes effect at the first
    // full mode. Its slot stays quiet here: it would show the window at the
    // form's size and on top, a moment before the compact switch below.
    {
        const QSignalBlocker quiet(ui->ontopcheckbox);
        ui->ontopcheckbox->setChecked(onTopSetting);
    }
    ui->overlaycheckbox->setChecked(overlaySetting);  // shows nothing: there is no find yet
    if (isWaylandSession()) {
        // Through XWayland the marks let clicks through to X11 windows only: a
        // browser running as a Wayland window would get none while they show.
        // The stored choice stays for the next X11 session.
        const QSignalBlocker quiet(ui->overlaycheckbox);
        ui->overlaycheckbox->setChecked(false);
        ui->overlaycheckbox->setEnabled(false);
        ui->overlaycheckbox->setToolTip(QStringLiteral(
            "Not available on a Wayland session: marks over the desktop would catch the clicks meant for "
            "the game. Log into an X11 session to see the finds on the desktop."));
    }
    setMinimumSize(compactMinimumSize);
    setCompactMode(true, debugMode);
}

VekFinder::~VekFinder()
{
    saveSettings();  // while every member and widget still exists
    delete ui;
    ui = nullptr;
}

void VekFinder::initFootprints()
{
    margin = footprintMargin;
    footprints = builtinFootprints();
    footprintCount = int(footprints.size());
}

FindMethod VekFinder::currentMethod() const
{
    return methodOfTab(ui->methodtab->currentIndex());
}

// The form's tabs: Pixel-Finder first, then Building-Site-Finder.
FindMethod VekFinder::methodOfTab(int index)
{
    return index == 1 ? FindMethod::Site : FindMethod::Pixel;
}

void VekFinder::showMessage(const QString &text)
{
    msgBox.setText(text);
    msgBox.exec();
}
