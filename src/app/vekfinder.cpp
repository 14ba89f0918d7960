// SPDX-License-Identifier: GPL-3.0-or-later
#include "vekfinder.h"

#include "ui_vekfinder.h"

#include "backgroundsearch.h"
#include "instance/comeforward.h"
#include "texts.h"

#include <QSignalBlocker>

#include <cstring>

VekFinder::VekFinder(int argc, char **argv, QWidget *parent)
    : VekFinder(argc, argv, probeSession(layerShellOffered), makeScreenCapture, parent)
{
}

VekFinder::VekFinder(int argc, char **argv, const Session &session, const CaptureMaker &makeCapture, QWidget *parent)
    : QMainWindow(parent, Qt::WindowFlags()),
      ui(new Ui::VekFinder),
      screenTaker(makeCapture(captureWayOf(session), session))
{
    setWindowFlags(normalFlags);
    onTopActive = false;
    compactMode = true;  // before the form exists, so no resize is recorded during set-up
    ui->setupUi(this);
    placement = new WindowPlacement(*this, compactSize, ui->takeButton->maximumWidth());
    findsView = new FindsView(ui->findlist, ui->screenlabel, this);
    // The marks over the desktop ring the picked find too.
    connect(findsView, &FindsView::currentRowChanged, this,
            [this] { overlayControl->pickedChanged(findsOnDesktop()); });
    setWindowTitle(Texts::windowTitle);
    // The teacher works on the screenshot shown and the window's footprints;
    // what it writes is read back at once.
    const ItemTeacher::Controls teachControls{ui->screenlabel, ui->teachButton, ui->removeButton, ui->learnButton,
                                              ui->teachcancelButton};
    teacher = new ItemTeacher(teachControls, Texts::footprintFile, this);
    teacher->picture = [this] { return screenPixmap.toImage(); };
    teacher->knownNames = [this] { return ItemTeacher::namesOf(footprints); };
    connect(teacher, &ItemTeacher::message, this, &VekFinder::showMessage);
    connect(teacher, &ItemTeacher::fileChanged, this, &VekFinder::updateFootprints);

    // The ways are the session's, chosen once; the overlay's choice comes with the settings.
    overlayControl = new OverlayControl(ui->overlaycheckbox, overlayWayOf(session), overlayNoWayTipOf(session),
                                        makeDesktopOverlay, this);
    connect(overlayControl, &OverlayControl::message, this, &VekFinder::showMessage);

    requests = new RequestRunner(requestSteps(session), globalKeyWayOf(session), makeGlobalKey, this);

    debugMode = argc > 1 && std::strcmp(argv[1], "-d") == 0;

    gridWidth = 0;
    gridHeight = 0;
    backgroundValid = false;
    initFootprints();
    loadSettings();
    // The stored on-top choice ticks the box and takes effect at the first
    // full mode. Its slot stays quiet here: it would show the window at the
    // form's size and on top, a moment before the compact switch below.
    {
        const QSignalBlocker quiet(ui->ontopcheckbox);
        ui->ontopcheckbox->setChecked(onTopSetting);
    }
    overlayControl->applySetting();
    requests->shortcut().start();
    ui->listcheckbox->setChecked(findsView->listWanted());
    setMinimumSize(compactMinimumSize);
    setCompactMode(true, debugMode);
}

VekFinder::~VekFinder()
{
    saveSettings();  // while every member and widget still exists
    delete ui;
    ui = nullptr;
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

// A request from outside takes the steps the buttons take.
RequestRunner::Steps VekFinder::requestSteps(const Session &session)
{
    RequestRunner::Steps steps;
    steps.busy = [this] { return screenTaker.isCapturing() || searchUnderWay(); };
    steps.whyNoFind = [this] {
        return currentMethod() == FindMethod::Site && !backgroundValid ? Texts::noBackgroundToFind() : QString();
    };
    steps.take = [this](bool comeBackFull) { return takeScreen(comeBackFull); };
    steps.find = [this] { on_findButton_clicked(); };
    steps.findsGoOnDesktop = [this] { return overlayControl->showsFinds(); };
    steps.showOnDesktop = [this] { overlayControl->showWithWindowSmall(findsOnDesktop()); };
    steps.comeForward = [this, way = forwardWayOf(session)](const QVariantMap &platformData) {
        comeForward(this, way, platformData);
    };
    steps.showMessage = [this](const QString &text) { showMessage(text); };
    return steps;
}

void VekFinder::showMessage(const QString &text)
{
    msgBox.setText(text);
    msgBox.exec();
}
