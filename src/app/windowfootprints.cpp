// SPDX-License-Identifier: GPL-3.0-or-later
#include "vekfinder.h"
#include "ui_vekfinder.h"

#include "texts.h"

#include <QTimer>

#include <algorithm>

void VekFinder::initFootprints()
{
    margin = footprintMargin;
    footprints = builtinFootprints();
    footprintCount = int(footprints.size());
    footprintWatch = FootprintWatch(Texts::footprintFile);
    // At start the window is not up yet: the message waits for it.
    const QString message = refreshFootprints();
    if (!message.isEmpty())
        QTimer::singleShot(0, this, [this, message] { showMessage(message); });
}

// Takes footprints.txt in again when it was made, changed or removed since
// the last look. Returns the one message that says its faults, empty when
// there are none or it was not read again.
QString VekFinder::refreshFootprints()
{
    std::optional<FootprintTable> table = footprintWatch.refresh();
    if (!table)
        return QString();
    footprints = std::move(table->footprints);
    footprintCount = int(footprints.size());
    ui->pixel_label->setText(Texts::pixelNote(footprintCount - table->builtinCount));
    if (!table->unreadable.isEmpty())
        return Texts::unreadableFootprints(table->unreadable);
    // The first few faults, then how many more: a file of garbage has
    // thousands, and the box must fit on the screen.
    QStringList faults;
    const int listed = std::min(int(table->errors.size()), footprintListedInMessage);
    for (int i = 0; i < listed; ++i)
        faults << footprintFaultText(table->errors[size_t(i)]);
    if (const int more = int(table->errors.size()) - listed; more > 0)
        faults << Texts::moreBadFootprints(more);
    return faults.isEmpty() ? QString() : Texts::badFootprints(faults);
}

// footprints.txt read again where it changed; its faults are said at once.
void VekFinder::updateFootprints()
{
    const QString faults = refreshFootprints();
    if (!faults.isEmpty())
        showMessage(faults);
}
