// SPDX-License-Identifier: GPL-3.0-or-later
#include "ownfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool enterOwnFolderIfAsked(int &argc, char **argv)
{
    bool asked = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--own-folder") == 0)
            asked = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (!asked)
        return true;

    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vekfinder");
    if (QDir().mkpath(folder) && QDir::setCurrent(folder))
        return true;
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    std::fprintf(
        stderr, "vekfinder: %s\n",
        qUtf8Printable(QCoreApplication::translate("main", "cannot make or enter its folder %1: %2").arg(folder, why)));
    return false;
}
