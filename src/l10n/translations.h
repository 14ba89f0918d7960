// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Where the player's language comes from.
enum class LanguageRule {
    // Linux and the other Unix systems: LANGUAGE, LC_ALL, LC_MESSAGES and LANG
    // as Qt reads them, except where the messages locale is C or POSIX (or no
    // variable is set), where gettext programs ignore LANGUAGE and speak
    // English (Qt alone would still take LANGUAGE).
    LocaleVariables,
    // Windows: its display language, which sets none of those variables.
    DisplayLanguage,
};

#ifdef Q_OS_WIN
constexpr LanguageRule systemLanguageRule = LanguageRule::DisplayLanguage;
#else
constexpr LanguageRule systemLanguageRule = LanguageRule::LocaleVariables;
#endif

// The languages of the player, first choice first, by `rule`, from Qt's
// uiLanguages() of the system locale and the environment.
QStringList playerLanguagesOf(LanguageRule rule, const QStringList &uiLanguages,
                              const QProcessEnvironment &environment);

// The languages of the player's desktop: playerLanguagesOf() this system's
// rule, locale and environment.
QStringList playerLanguages();

// The folder of the program's .qm files: share/vekfinder/translations beside
// the program's bin folder, installed as in the build tree; on Windows
// translations/ beside the .exe files, where the built-in qt.conf also points
// Qt for its own qtbase_*.qm.
QString translationsFolder();

// Installs the program's own translation for the first of playerLanguages()
// that has one, and Qt's own for that same language, so a dialog never mixes
// two. Without one the program speaks English, with English plurals. Returns
// the language taken ("de"), or an empty string for English.
QString loadTranslations(const QString &folder = translationsFolder());
