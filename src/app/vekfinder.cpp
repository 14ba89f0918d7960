#include "vekfinder.h"
#include "ui_vekfinder.h"

#include <cstring>

VekFinder::VekFinder(int argc, char **argv, QWidget *parent)
    : QMainWindow(parent, Qt::WindowFlags()), ui(new Ui::VekFinder)
{
    setWindowFlags(normalFlags);
    onTopActive = false;
    compactMode = true;  // before the form exists, so no resize is recorded during set-up
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("VEK Combo-Finder build 13-11-29"));

    debugMode = argc > 1 && std::strcmp(argv[1], "-d") == 0;

    gridWidth = 0;
    gridHeight = 0;
    backgroundValid = false;
    initFootprints();
    loadSettings();
    // With a stored on-top choice this emits stateChanged and runs its slot;
    // the compact switch below takes the flag away again until the full mode.
    ui->ontopcheckbox->setChecked(onTopSetting);
    ui->overlaycheckbox->setChecked(overlaySetting);  // shows nothing: there is no find yet
    setMinimumSize(compactMinimumSize);
    setCompactMode(true, debugMode);
}

VekFinder::~VekFinder()
{
    saveSettings();  // while every member and widget still exists
    delete ui;
    ui = nullptr;
    if (resultsFile)
        std::fclose(resultsFile);
}

void VekFinder::initFootprints()
{
    margin = footprintMargin;
    footprints = builtinFootprints();
    footprintCount = int(footprints.size());
}

int VekFinder::currentMethod() const
{
    return ui->methodtab->currentIndex();
}

void VekFinder::showMessage(const QString &text)
{
    msgBox.setText(text);
    msgBox.exec();
}
