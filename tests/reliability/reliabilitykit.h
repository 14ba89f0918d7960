#pragma once

// Helpers of the reliability tests: private access to the window, a window
// built as main builds it, message boxes closed by the test, whole-file bytes
// and snapshots of the files of a working directory.
#include "filebytes.h"
#include "messageboxes.h"
#include "testwindow.h"
#include "ui_vekfinder.h"
#include "vekfinder.h"

#include <QDir>
#include <QMap>

#include <utility>

struct VekFinderTestAccess {
    static Ui::VekFinder *ui(VekFinder &w) { return w.ui; }
    static QPixmap &screenPixmap(VekFinder &w) { return w.screenPixmap; }
    static QImage &workImage(VekFinder &w) { return w.workImage; }
    static QImage &background(VekFinder &w) { return w.background; }
    static bool &backgroundValid(VekFinder &w) { return w.backgroundValid; }
    static QSize gridSize(const VekFinder &w) { return QSize(w.gridWidth, w.gridHeight); }
    static QPoint savedPos(const VekFinder &w) { return w.savedPos; }
    static QSize savedSize(const VekFinder &w) { return w.savedSize; }
    static bool onTopSetting(const VekFinder &w) { return w.onTopSetting; }
    static bool compactMode(const VekFinder &w) { return w.compactMode; }
    static void setCompactMode(VekFinder &w, bool compact) { w.setCompactMode(compact, w.debugMode); }
};

// Closes every message box that goes modal and keeps its texts.
class MessageCatcher
{
public:
    QStringList take() { return std::exchange(texts, {}); }

private:
    QStringList texts;
    MessageBoxCloser closer{5, [this](const QMessageBox &box) {
        texts << box.text() + (box.informativeText().isEmpty() ? QString() : "\n" + box.informativeText());
    }};
};

// Every file of a directory (hidden ones too) with its bytes.
inline QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    const QDir d(dir);
    for (const QString &name : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, fileBytes(d.filePath(name)));
    return files;
}
