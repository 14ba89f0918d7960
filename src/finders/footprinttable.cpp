// SPDX-License-Identifier: GPL-3.0-or-later
#include "footprinttable.h"

#include <QFile>

#include <optional>
#include <utility>

// Reads a footprint file with a size limit and joins its entries to the built-in ones. An absent
// file that need not exist gives empty text, which still goes through the parser; a failed read
// gives nothing and leaves the built-ins alone.
std::optional<QByteArray> readFootprintText(const QString &path, QString &error, bool mustExist)
{
    QFile file(path);
    if (!mustExist && !file.exists())
        return QByteArray();
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.read(footprintMaxFileBytes + 1);
    // Covers a failed open as well as a failed read.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return text;
}

FootprintTable loadFootprintTable(const std::optional<QString> &path, MissingFootprintFile missing)
{
    FootprintTable table;
    table.footprints = builtinFootprints();
    // Counted before the file's entries are appended: indices below it are built-in.
    table.builtinCount = int(table.footprints.size());
    if (!path)
        return table;
    const std::optional<QByteArray> text =
        readFootprintText(*path, table.unreadable, missing == MissingFootprintFile::Unreadable);
    if (!text)
        return table;
    FootprintFileResult read = readFootprintFile(*text, table.footprints);
    for (Footprint &f : read.footprints)
        table.footprints.push_back(std::move(f));
    table.errors = std::move(read.errors);
    return table;
}
