// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the VekFinder of a folder is found: a name made from the folder's
// path (and the user's home, as Windows' pipes are seen by every user), so
// that two folders stay two players and one folder has one VekFinder; its
// socket and lock live in a folder only this user can enter.
struct LinkName {
    QString socket;  // for QLocalServer::listen and QLocalSocket::connectToServer
    QString lock;    // the lock file of FolderLock
};

// Empty when this user has no folder of their own for it.
LinkName linkNameOfFolder(const QString &folder);
