/*
 * Starts from the built-in footprints and appends the usable entries of an optional file, so the
 * built-ins keep their indices with or without one.
 */
#include "footprinttable.h"

#include "footprintedit.h"

#include <optional>
#include <utility>

FootprintTable loadFootprintTable(const std::optional<QString> &path, MissingFootprintFile missing)
{
    FootprintTable table;
    table.footprints = builtinFootprints();
    // Counted before file entries are appended, so indices below it are built-ins.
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
