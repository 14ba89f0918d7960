// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// The claim on a folder: a lock the system holds for the process while its
// file stays open, and drops when the process ends, however it ends, so a
// crashed VekFinder never blocks the next. Only one holder at a time, also
// between two FolderLocks of one process. The lock file itself stays: taking
// the lock, never making the file, is what decides.
class FolderLock
{
public:
    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    enum class Take {
        Taken,   // this one holds it now (or held it already)
        Busy,    // another holder has it
        Failed,  // the file cannot be opened
    };
    // Never waits.
    Take take(const QString &path);
    bool held() const { return native != -1; }
    void release();

private:
    qintptr native = -1;  // the file descriptor, or the Windows handle
};
