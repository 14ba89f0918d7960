// SPDX-License-Identifier: GPL-3.0-or-later
#include "failuretext.h"

// Strips the reason's outer whitespace and trailing full stops, then joins both parts.
QString failedText(const QString &what, const QString &reason)
{
    QString r = reason.trimmed();
    while (r.endsWith(QLatin1Char('.')))
        r.chop(1);
    return QStringLiteral("%1: %2.").arg(what, r);
}
