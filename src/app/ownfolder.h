// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program keeps its files (config.cfg, the pictures, results.dat,
// footprints.txt): in the folder it was started in, or in a folder of its
// own in the user's data folder, as a start from the desktop's menu wants.
enum class FolderRule {
    // Linux: its own folder only when "--own-folder" asks for it, as the
    // menu entry does; run from a clone or a folder of the player's, there.
    Linux,
    // Windows: its own folder also when the installer put the program where
    // it is (installedMarker beside vekfinder.exe). A Start-menu shortcut or
    // a double click starts it in the program's folder, which the
    // uninstaller removes; the portable zip has no marker and keeps the
    // files in the folder it runs in.
    Windows,
};

#ifdef Q_OS_WIN
constexpr FolderRule systemFolderRule = FolderRule::Windows;
#else
constexpr FolderRule systemFolderRule = FolderRule::Linux;
#endif

// The file the Windows installer writes beside the program. A marker rather
// than the folder's path: the player may install elsewhere, and a zip
// unpacked into a folder of the same name is still portable.
inline constexpr char installedMarker[] = "installed.txt";

// The folder of its own, made from QStandardPaths' GenericDataLocation:
// ~/.local/share/vekfinder, %LOCALAPPDATA%\VekFinder.
QString ownFolderIn(FolderRule rule, const QString &dataLocation);

// Whether a start keeps its files in the folder of its own by `rule`, given
// whether "--own-folder" was given and the folder the program file is in.
bool keepsOwnFolder(FolderRule rule, bool asked, const QString &programFolder);

// "--own-folder": takes the option out of the arguments wherever it stands,
// so that "-d", which the window looks for as the first argument, is found
// beside it. Then, where keepsOwnFolder() by this system's rule, makes the
// folder of its own if missing and enters it. False, after saying why on
// standard error, when that fails.
bool enterOwnFolderIfAsked(int &argc, char **argv);
