// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// "Could not write screen.png: Permission denied." -- what failed and why, as
// one sentence whatever punctuation the reason came with.
QString failedText(const QString &what, const QString &reason);
