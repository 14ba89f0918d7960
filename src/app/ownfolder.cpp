// SPDX-License-Identifier: GPL-3.0-or-later
#include "ownfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Decides whether this start works in a folder of its own and, if so, makes it the current
// directory. enterOwnFolderIfAsked() strips the option first, lets keepsOwnFolder() decide, then
// makes and enters the path from ownFolderIn().
QString ownFolderIn(FolderRule rule, const QString &dataLocation)
{
    return dataLocation + (rule == FolderRule::Windows ? QStringLiteral("/VekFinder") : QStringLiteral("/vekfinder"));
}

bool keepsOwnFolder(FolderRule rule, bool asked, const QString &programFolder)
{
    // An empty program folder is ruled out first, or the marker would be looked for in the root
    // folder.
    return asked
           || (rule == FolderRule::Windows && !programFolder.isEmpty()
               && QFileInfo::exists(programFolder + QLatin1Char('/') + QLatin1String(installedMarker)));
}

bool enterOwnFolderIfAsked(int &argc, char **argv)
{
    bool asked = false;
    // Compacts in place, as kept never passes i: {program, --own-folder, -d} becomes {program, -d}
    // with argc 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--own-folder") == 0)
            asked = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;

    // Only Windows looks at the program's folder (and needs the application
    // object for it).
    const QString programFolder =
        systemFolderRule == FolderRule::Windows ? QCoreApplication::applicationDirPath() : QString();
    // True here means there was nothing to do, not that a folder was entered.
    if (!keepsOwnFolder(systemFolderRule, asked, programFolder))
        return true;
    const QString folder =
        ownFolderIn(systemFolderRule, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // mkpath() also succeeds when the folder already exists.
    if (QDir().mkpath(folder) && QDir::setCurrent(folder))
        return true;
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    std::fprintf(
        stderr, "vekfinder: %s\n",
        qUtf8Printable(QCoreApplication::translate("main", "cannot make or enter its folder %1: %2").arg(folder, why)));
    return false;
}
