// SPDX-License-Identifier: GPL-3.0-or-later
#include "footprintedit.h"

#include "finders/footprintfile.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <optional>

QString beyondReadLimit(const QByteArray &text)
{
    if (text.size() <= footprintMaxFileBytes)
        return QString();
    // Past the limit reading always stops at a fault, the last one listed.
    return footprintFaultText(readFootprintFile(text).errors.back());
}

namespace {

QString writeText(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    // commit must come last: it replaces the target, and returning before it discards the
    // temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return file.errorString();
    return QString();
}

}  // namespace

QString appendFootprintEntry(const QString &path, const QByteArray &entry)
{
    QString error;
    const std::optional<QByteArray> old = readFootprintText(path, error);
    if (!old)
        return error;
    if (const QString beyond = beyondReadLimit(*old); !beyond.isEmpty())
        return beyond;
    QByteArray text = *old;
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    if (!text.isEmpty())
        text += '\n';
    const int firstNewLine = int(text.count('\n')) + 1;
    text += entry;
    // Faults in lines that were there before are the player's to mend; the new
    // lines must read without one.
    const FootprintFileResult after = readFootprintFile(text);
    for (const FootprintFileError &e : after.errors)
        if (e.line >= firstNewLine)
            return e.reason;
    // A file at the reader's limits would keep the new entry, and never read it.
    if (after.footprints.size() != readFootprintFile(*old).footprints.size() + 1)
        return QCoreApplication::translate(
                   "FootprintFile",
                   "it is full: a new item would lie beyond what is read of it (%1 items or %2 KiB). "
                   "Remove items you no longer need first")
            .arg(footprintMaxEntries)
            .arg(footprintMaxFileBytes / 1024);
    return writeText(path, text);
}

QString removeFootprintEntry(const QString &path, const std::string &name)
{
    QString error;
    const std::optional<QByteArray> old = readFootprintText(path, error);
    if (!old)
        return error;
    if (const QString beyond = beyondReadLimit(*old); !beyond.isEmpty())
        return beyond;
    const std::optional<QByteArray> text = withoutFootprintEntry(*old, name);
    if (!text)
        return QCoreApplication::translate("FootprintFile", "there is no item named '%1' in it")
            .arg(QString::fromStdString(name));
    return writeText(path, *text);
}
