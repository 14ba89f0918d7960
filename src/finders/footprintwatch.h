// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "footprinttable.h"

#include <QString>
#include <optional>
#include <utility>

// The footprint file a window searches with. It is read again only when it
// was made, changed or removed since the last look, so the faults of one
// version of the file are told once, not at every find.
class FootprintWatch
{
public:
    FootprintWatch() = default;
    explicit FootprintWatch(QString path) : path(std::move(path)) {}

    // The table anew when the file differs from the last look, nothing when
    // it is as it was. Before the first look the file counts as absent.
    std::optional<FootprintTable> refresh();

private:
    QString path;
    // The file as it was at the last look: size and time are -1 while absent.
    bool exists = false;
    qint64 size = -1;
    qint64 time = -1;  // last modification, in ms since the epoch
};
