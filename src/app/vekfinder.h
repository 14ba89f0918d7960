// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "finders/colorgrid.h"
#include "finders/findrun.h"
#include "finders/footprints.h"
#include "finders/footprintwatch.h"
#include "finders/resultswriter.h"
#include "instance/requestrunner.h"
#include "overlay/overlaycontrol.h"
#include "preview/findentry.h"
#include "preview/findsview.h"
#include "screentaker.h"
#include "teach/itemteacher.h"
#include "windowplacement.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QSettings>
#include <QSize>

#include <memory>
#include <vector>

namespace Ui {
class VekFinder;
}

// The main window: owns the form, the images, the footprint table, the colour
// grid and the settings. Its slots are thin glue over capture/ and finders/.
class VekFinder : public QMainWindow
{
    Q_OBJECT

public:
    // On this session, probed once here, with its own ways.
    explicit VekFinder(int argc, char **argv, QWidget *parent = nullptr);
    // On the session given; makeCapture makes its way of reading the desktop.
    VekFinder(int argc, char **argv, const Session &session, const CaptureMaker &makeCapture = makeScreenCapture,
              QWidget *parent = nullptr);
    ~VekFinder() override;

    // The two window flag sets: the customised frame, and stay-on-top alone.
    static constexpr Qt::WindowFlags normalFlags =
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    static constexpr Qt::WindowFlags onTopFlags = Qt::WindowStaysOnTopHint;

    static constexpr QPoint defaultPos{20, 100};
    static constexpr QSize defaultSize{660, 560};
    // The compact window's size where "Take Screen" fits the form's button;
    // compactWindowSize() is the size it has in this font and style.
    static constexpr QSize compactSize{100, 60};
    static constexpr QSize compactMinimumSize{100, 55};
    QSize compactWindowSize() const { return placement->compactSize(); }

    // A request from outside the window (the command line's, a later
    // start's): empty when it is taken, else why not.
    QString request(Request what, const QVariantMap &platformData = {})
    {
        return requests->request(what, platformData);
    }

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void on_takeButton_clicked();
    void on_resizeButton_clicked();
    void on_debugloadButton_clicked();
    void on_findButton_clicked();
    void on_debugsaveButton_clicked();
    void on_methodtab_currentChanged(int index);
    void on_savebgButton_clicked();
    void on_showbgButton_clicked();
    void on_ontopcheckbox_stateChanged(int is_checked);
    void on_overlaycheckbox_toggled(bool checked);
    void on_listcheckbox_toggled(bool checked);
    void on_keyButton_clicked();

private:
    friend struct VekFinderTestAccess;

    // window modes
    void setCompactMode(bool compact, bool debug);
    void applyOnTop(int state);
    void setOnTopFlags(int state);
    bool takeScreen(bool comeBackFull);
    RequestRunner::Steps requestSteps(const Session &session);
    // the preview and the list of finds
    void showScreenImage();
    // settings
    void loadSettings();
    void saveSettings();
    // footprints and colour grid
    void initFootprints();
    QString refreshFootprints();
    void sizeColorGrid();
    // find run
    void markSpot(int x, int y, const QColor &color, Qt::PenStyle style);
    void updateFootprints();
    bool readyToFind(FindMethod method);
    std::vector<Find> findAndMark(FindMethod method, QString &divError);
    void reportUnwritten(QString divError);
    FindsOnDesktop findsOnDesktop() const;
    FindMethod currentMethod() const;
    static FindMethod methodOfTab(int index);
    void showMessage(const QString &text);

    std::vector<Footprint> footprints;
    int footprintCount = 0;
    QPixmap screenPixmap;
    QImage workImage;
    QPainter painter;
    QPen pen;
    int discovered = 0;
    int gridWidth = 0;
    int gridHeight = 0;
    int margin = 0;
    std::unique_ptr<ColorGrid> colorGrid;
    ResultsWriter resultsFile;
    bool debugMode = false;
    bool onTopActive = false;
    bool compactMode = true;
    bool backgroundValid = false;
    QImage background;
    QImage diffImage;
    int greenThreshold = 0;
    int brightThreshold = 0;
    QMessageBox msgBox;
    QElapsedTimer timer;
    std::unique_ptr<QSettings> settings;
    QPoint savedPos;
    QSize savedSize;
    bool onTopSetting = false;
    Ui::VekFinder *ui = nullptr;

    WindowPlacement *placement = nullptr;  // the frame at savedPos, the compact size in this font

    FindsView *findsView = nullptr;            // the last run's finds in the preview and the list
    ItemTeacher *teacher = nullptr;            // Teach Item and Remove Item
    OverlayControl *overlayControl = nullptr;  // "Show on desktop"

    ScreenTaker screenTaker;  // Take Screen with the session's way of reading the desktop

    FootprintWatch footprintWatch;  // footprints.txt, read again only when it changed

    // Take Screen and Find Objects asked for from outside the window: by a
    // later start, and by the player's key from any window.
    RequestRunner *requests = nullptr;
};
