// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyCombination>
#include <QString>

// The key of combination (its modifiers left out) as xkb names its keysym:
// "f", "F5", "Prior", "KP_7", "comma", "U00E4"; empty for a key xkb has no
// name for here. Desktops that bind keys by name take these.
QString xkbKeyName(QKeyCombination combination);
