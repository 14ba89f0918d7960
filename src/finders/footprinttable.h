// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "footprintfile.h"
#include "footprints.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The table a Pixel-Finder run searches with: the built-in footprints, then
// the usable entries of a footprint file.
struct FootprintTable {
    std::vector<Footprint> footprints;
    int builtinCount = 0;
    std::vector<FootprintFileError> errors;  // the file's faulty lines, whose entries are left out
    QString unreadable;                      // why the file could not be read at all; then only the built-ins
};

// What a footprint file that is not there means: the window runs without
// one, while a file named on the command line must be there.
enum class MissingFootprintFile { NoEntries, Unreadable };

// The file's first footprintMaxFileBytes and one byte more, which tells the
// reader that there is more it leaves unread: a file of any size costs no
// more memory than that. Empty when there is no file (unless `mustExist`);
// nothing when it cannot be read, with the reason in `error`.
std::optional<QByteArray> readFootprintText(const QString &path, QString &error, bool mustExist = false);

// Reads the file at `path` once through readFootprintText; without a path,
// the built-ins alone.
FootprintTable loadFootprintTable(const std::optional<QString> &path, MissingFootprintFile missing);
