// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/findentry.h"

QString positionText(QPoint pos)
{
    return QStringLiteral("%1, %2").arg(pos.x()).arg(pos.y());
}

QString FindEntry::description() const
{
    return QStringLiteral("%1 at %2").arg(name, positionText(pos));
}

std::vector<FindEntry> findEntries(const std::vector<Find> &finds)
{
    std::vector<FindEntry> entries;
    entries.reserve(finds.size());
    for (const Find &f : finds)
        entries.push_back({QPoint(f.x, f.y), f.item ? QString::fromUtf8(f.item) : QStringLiteral("Building site"),
                           f.markColor, f.markStyle});
    return entries;
}
