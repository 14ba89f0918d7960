// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The languages of the player's desktop, first choice first, as Qt reads
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG; empty where the messages locale is
// C or POSIX, where gettext programs ignore LANGUAGE and speak English (Qt
// alone would still take LANGUAGE).
QStringList playerLanguages();

// The folder of the program's .qm files: share/vekfinder/translations beside
// the program's bin folder, installed as in the build tree.
QString translationsFolder();

// Installs the program's own translation for the first of playerLanguages()
// that has one, and Qt's own for that same language, so a dialog never mixes
// two. Without one the program speaks English, with English plurals. Returns
// the language taken ("de"), or an empty string for English.
QString loadTranslations(const QString &folder = translationsFolder());
