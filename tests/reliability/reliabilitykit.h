#pragma once

// Helpers of the reliability tests: private access to the window, a window
// built as main builds it, message boxes closed by the test, and snapshots of
// the files of a working directory.
#include "ui_vekfinder.h"
#include "vekfinder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QTimer>

#include <utility>

#include <vector>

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

// A window built the way main builds it; argv stays valid for its lifetime.
struct TestWindow {
    explicit TestWindow(bool debug = false)
        : argc(debug ? 2 : 1)
    {
    }
    char name[10] = "vekfinder";
    char d[3] = "-d";
    char *argv[3] = { name, d, nullptr };
    int argc;
    VekFinder w { argc, argv };
};

// Closes every message box that goes modal and keeps its texts.
class MessageCatcher : public QObject
{
public:
    MessageCatcher()
    {
        connect(&poll, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text() + (box->informativeText().isEmpty() ? QString() : "\n" + box->informativeText());
                box->done(0);
            }
        });
        poll.start(5);
    }
    QStringList take() { return std::exchange(texts, {}); }

private:
    QStringList texts;
    QTimer poll;
};

inline QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool putBytes(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every file of a directory (hidden ones too) with its bytes.
inline QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    const QDir d(dir);
    for (const QString &name : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, fileBytes(d.filePath(name)));
    return files;
}
