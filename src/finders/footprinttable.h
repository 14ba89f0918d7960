// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "footprintfile.h"
#include "footprints.h"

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

// Reads the file at `path` once, no more of it than footprintMaxFileBytes and
// the byte that tells there is more; without a path, the built-ins alone.
FootprintTable loadFootprintTable(const std::optional<QString> &path, MissingFootprintFile missing);
