// SPDX-License-Identifier: GPL-3.0-or-later
#include "footprintwatch.h"

#include <QDateTime>
#include <QFileInfo>

// Reloads the table only when existence, size or modification time differ from the last look; a
// first look at an absent file also returns nothing.
std::optional<FootprintTable> FootprintWatch::refresh()
{
    const QFileInfo info(path);
    const bool nowExists = info.exists();
    const qint64 nowSize = nowExists ? info.size() : -1;
    const qint64 nowTime = nowExists ? info.lastModified().toMSecsSinceEpoch() : -1;
    if (nowExists == exists && nowSize == size && nowTime == time)
        return std::nullopt;
    // Stored before loading, so an unreadable file is reported once.
    exists = nowExists;
    size = nowSize;
    time = nowTime;
    return loadFootprintTable(path, MissingFootprintFile::NoEntries);
}
