#pragma once

#include "vekfinder.h"
#include "ui_vekfinder.h"

#include <QFile>

// Reaches the window's private state for the tests of this folder.
struct VekFinderTestAccess {
    static Ui::VekFinder *ui(VekFinder &w) { return w.ui; }
    static bool debugMode(const VekFinder &w) { return w.debugMode; }
    static bool compactMode(const VekFinder &w) { return w.compactMode; }
    static bool onTopActive(const VekFinder &w) { return w.onTopActive; }
    static bool onTopSetting(const VekFinder &w) { return w.onTopSetting; }
    static QPoint savedPos(const VekFinder &w) { return w.savedPos; }
    static QSize savedSize(const VekFinder &w) { return w.savedSize; }
    static void setSavedPos(VekFinder &w, QPoint p) { w.savedPos = p; }
    static void setSavedSize(VekFinder &w, QSize s) { w.savedSize = s; }
    static void setScreenPixmap(VekFinder &w, const QPixmap &p) { w.screenPixmap = p; }
    static void setCompactMode(VekFinder &w, bool compact) { w.setCompactMode(compact, w.debugMode); }
    static void applyOnTop(VekFinder &w, int state) { w.applyOnTop(state); }
    static int footprintCount(const VekFinder &w) { return w.footprintCount; }
    static int margin(const VekFinder &w) { return w.margin; }
};

// Puts config.cfg into the working directory, as a user would have it.
inline bool writeConfig(const QByteArray &text)
{
    QFile f(QStringLiteral("config.cfg"));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// A window built the way main builds it, from a plain argument list.
class Args
{
public:
    explicit Args(QList<QByteArray> list) : storage(std::move(list))
    {
        storage.prepend("vekfinder");
        for (QByteArray &a : storage)
            pointers.push_back(a.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return int(storage.size()); }
    char **argv() { return pointers.data(); }

private:
    QList<QByteArray> storage;
    std::vector<char *> pointers;
};
