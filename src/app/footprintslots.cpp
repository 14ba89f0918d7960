#include "vekfinder.h"
#include "ui_vekfinder.h"

#include "finders/footprintedit.h"
#include "finders/footprintfile.h"
#include "texts.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

void VekFinder::initFootprints()
{
    margin = footprintMargin;
    footprints = builtinFootprints();
    footprintCount = int(footprints.size());
    // At start the window is not up yet: the message waits for it.
    const QString message = refreshFootprints();
    if (!message.isEmpty())
        QTimer::singleShot(0, this, [this, message] { showMessage(message); });
}

// Reads footprints.txt again when it was made, changed or removed since the
// last read; the file is only ever read here. Returns the one message that
// says its faults, empty when there are none or it was not read again.
QString VekFinder::refreshFootprints()
{
    const QFileInfo info(Texts::footprintFile);
    const bool exists = info.exists();
    const qint64 size = exists ? info.size() : -1;
    const qint64 time = exists ? info.lastModified().toMSecsSinceEpoch() : -1;
    if (exists == footprintFileExists && size == footprintFileSize && time == footprintFileTime)
        return QString();
    footprintFileExists = exists;
    footprintFileSize = size;
    footprintFileTime = time;

    std::vector<Footprint> table = builtinFootprints();
    const int builtinCount = int(table.size());
    QString message;
    if (exists) {
        QString error;
        const std::optional<QByteArray> text = readFootprintText(Texts::footprintFile, error);
        if (!text) {
            message = Texts::unreadableFootprints(error);
        } else {
            FootprintFileResult read = readFootprintFile(*text, table);
            for (Footprint &f : read.footprints)
                table.push_back(std::move(f));
            QStringList faults;
            for (const FootprintFileError &e : read.errors)
                faults << QStringLiteral("line %1: %2").arg(e.line).arg(e.reason);
            if (!faults.isEmpty())
                message = Texts::badFootprints(faults);
        }
    }
    footprints = std::move(table);
    footprintCount = int(footprints.size());
    ui->pixel_label->setText(Texts::pixelNote(footprintCount - builtinCount));
    return message;
}
