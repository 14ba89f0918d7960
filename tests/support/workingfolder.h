#pragma once

// The window keeps its files in the working directory: each test gets a fresh
// empty one, and the previous one is back afterwards.
#include <QDir>
#include <QTemporaryDir>

class WorkingFolder
{
public:
    WorkingFolder() : previous(QDir::currentPath()) { entered = dir.isValid() && QDir::setCurrent(dir.path()); }
    ~WorkingFolder() { QDir::setCurrent(previous); }
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    // False when the folder could not be made or entered; check it with QVERIFY.
    bool isValid() const { return entered; }
    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }

private:
    QString previous;
    QTemporaryDir dir;
    bool entered = false;
};
