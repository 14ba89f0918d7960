// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window keeps its files in the working directory: each test gets a fresh
// empty one, and the previous one is back afterwards. Child processes start
// in it too.
//
// One per test function: a std::optional<WorkingFolder>, emplace()d in init()
// (which leaves the last folder before it enters the new one) and reset() in
// cleanup(), after the windows that write into it have gone.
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
