#include "vekfinder.h"
#include "ui_vekfinder.h"

#include "texts.h"

#include <QItemSelectionModel>
#include <QShortcut>
#include <QSignalBlocker>

#include <cstring>
#include <utility>

VekFinder::VekFinder(int argc, char **argv, QWidget *parent)
    : QMainWindow(parent, Qt::WindowFlags()), ui(new Ui::VekFinder)
{
    setWindowFlags(normalFlags);
    onTopActive = false;
    compactMode = true;  // before the form exists, so no resize is recorded during set-up
    ui->setupUi(this);
    formTakeWidth = ui->takeButton->maximumWidth();
    findModel = new FindListModel(this);
    ui->findlist->setModel(findModel);
    // The list's selection and the preview follow each other.
    connect(ui->findlist->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { selectFind(current.row()); });
    connect(ui->screenlabel, &PreviewView::stepRequested, this, [this](int delta) { stepFind(delta); });
    connect(ui->screenlabel, &PreviewView::findClicked, this,
            [this](int index) { ui->findlist->setCurrentIndex(findModel->index(index, 0)); });
    for (const auto &[key, delta] : {std::pair{Qt::Key_N, 1}, std::pair{Qt::Key_P, -1}}) {
        auto *step = new QShortcut(QKeySequence(key), this);
        connect(step, &QShortcut::activated, this, [this, delta = delta] { stepFind(delta); });
    }
    setWindowTitle(Texts::windowTitle);
    teacher =
        new ItemTeacher({ui->screenlabel, ui->teachButton, ui->forgetButton, ui->learnButton, ui->teachcancelButton},
                        Texts::footprintFile, this);
    teacher->picture = [this] { return screenPixmap.toImage(); };
    teacher->knownNames = [this] {
        QStringList names;
        for (const Footprint &f : footprints)
            names << QString::fromStdString(f.name);
        return names;
    };
    connect(teacher, &ItemTeacher::message, this, &VekFinder::showMessage);
    connect(teacher, &ItemTeacher::fileChanged, this, [this] {
        const QString faults = refreshFootprints();
        if (!faults.isEmpty())
            showMessage(faults);
    });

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
    {
        // Nothing to show or get ready for before the first screenshot.
        const QSignalBlocker quiet(ui->overlaycheckbox);
        ui->overlaycheckbox->setChecked(overlaySetting);
    }
    ui->listcheckbox->setChecked(listSetting);
    overlayWay = overlayWayOfSession();
    if (overlayWay == OverlayWay::None) {
        // Without the compositor's layer shell the marks could only stand in
        // XWayland windows, which let clicks through to X11 windows only: a
        // browser running as a Wayland window would get none while they show.
        // The stored choice stays for a session that can show them.
        const QSignalBlocker quiet(ui->overlaycheckbox);
        ui->overlaycheckbox->setChecked(false);
        ui->overlaycheckbox->setEnabled(false);
        ui->overlaycheckbox->setToolTip(QStringLiteral(
            "Not available on this Wayland desktop: marks over the desktop would catch the clicks meant for "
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
