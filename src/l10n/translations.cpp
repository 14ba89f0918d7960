// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Picks the player's languages and installs the matching translators. loadTranslations() walks
// playerLanguages(), which hands the system's values to playerLanguagesOf(); a C or POSIX messages
// locale empties that list, so only the English file is tried. The application object must exist
// first, as it owns the translators and gives the folder's path.
bool messagesInC(const QProcessEnvironment &environment)
{
    // The first variable that is not empty decides: LC_ALL=de_DE.UTF-8 with LANG=C gives false.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = environment.value(QLatin1String(variable));
        if (!value.isEmpty())
            return value == QLatin1String("C") || value == QLatin1String("POSIX");
    }
    return true;
}

// Kept until the program ends: QCoreApplication holds only pointers.
QTranslator *newTranslator()
{
    return new QTranslator(QCoreApplication::instance());
}

}  // namespace

QStringList playerLanguagesOf(LanguageRule rule, const QStringList &uiLanguages, const QProcessEnvironment &environment)
{
    if (rule == LanguageRule::LocaleVariables && messagesInC(environment))
        return {};
    return uiLanguages;
}

QStringList playerLanguages()
{
    return playerLanguagesOf(systemLanguageRule, QLocale::system().uiLanguages(),
                             QProcessEnvironment::systemEnvironment());
}

QString translationsFolder()
{
#ifdef Q_OS_WIN
    // The zip, the installed program and build-windows/out/ keep them beside
    // the .exe files.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vekfinder/translations");
#endif
}

QString loadTranslations(const QString &folder)
{
    QTranslator *own = newTranslator();
    bool found = false;
    for (const QString &language : playerLanguages()) {
        // load() cuts the name back at each underscore until a file fits, so pt-BR tries
        // vekfinder_pt_BR, then vekfinder_pt. replace() edits in place, hence the copy.
        if (own->load(QStringLiteral("vekfinder_") + QString(language).replace(QLatin1Char('-'), QLatin1Char('_')),
                      folder)) {
            found = true;
            break;
        }
    }
    // The English file holds only the plural forms of the English texts.
    if (!found && !own->load(QStringLiteral("vekfinder_en"), folder)) {
        delete own;
        return {};
    }
    QCoreApplication::installTranslator(own);
    const QString language = own->language().section(QLatin1Char('_'), 0, 0);
    // Qt's built-in texts are English already, so no qtbase file is needed.
    if (language == QLatin1String("en"))
        return {};
    QTranslator *qt = newTranslator();
    if (qt->load(QLocale(own->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return language;
}
