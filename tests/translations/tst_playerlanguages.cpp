// SPDX-License-Identifier: GPL-3.0-or-later
// Which languages the programs try their translations in: on Linux the
// locale variables decide, and a C or POSIX messages locale (or none set)
// speaks English whatever LANGUAGE says; on Windows the display language
// decides, which sets none of those variables.
#include "l10n/translations.h"

#include <QtTest>

Q_DECLARE_METATYPE(LanguageRule)

class TestPlayerLanguages : public QObject
{
    Q_OBJECT

private slots:
    void languages_data()
    {
        QTest::addColumn<LanguageRule>("rule");
        QTest::addColumn<QStringList>("variables");  // NAME=VALUE
        QTest::addColumn<bool>("spoken");            // the locale's languages, else none (English)
        const LanguageRule linux = LanguageRule::LocaleVariables;
        const LanguageRule windows = LanguageRule::DisplayLanguage;
        QTest::newRow("Linux, nothing set") << linux << QStringList{} << false;
        QTest::newRow("Linux, LANGUAGE alone") << linux << QStringList{"LANGUAGE=de"} << false;
        QTest::newRow("Linux, LANG") << linux << QStringList{"LANG=de_DE.UTF-8"} << true;
        QTest::newRow("Linux, LANG=C") << linux << QStringList{"LANGUAGE=de", "LANG=C"} << false;
        QTest::newRow("Linux, LANG=C.UTF-8") << linux << QStringList{"LANGUAGE=de", "LANG=C.UTF-8"} << true;
        QTest::newRow("Linux, LC_ALL=POSIX over LANG")
            << linux << QStringList{"LC_ALL=POSIX", "LANG=de_DE.UTF-8"} << false;
        QTest::newRow("Linux, LC_MESSAGES over LANG=C")
            << linux << QStringList{"LC_MESSAGES=de_DE.UTF-8", "LANG=C"} << true;
        QTest::newRow("Linux, an empty LC_ALL is unset") << linux << QStringList{"LC_ALL=", "LANG=C"} << false;
        QTest::newRow("Windows, nothing set") << windows << QStringList{} << true;
        QTest::newRow("Windows, LANG=C from a Unix shell") << windows << QStringList{"LANGUAGE=en", "LANG=C"} << true;
    }
    void languages()
    {
        QFETCH(LanguageRule, rule);
        QFETCH(QStringList, variables);
        QFETCH(bool, spoken);
        QProcessEnvironment environment;
        for (const QString &v : variables)
            environment.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        const QStringList ui{"de-DE", "de", "en-US"};
        QCOMPARE(playerLanguagesOf(rule, ui, environment), spoken ? ui : QStringList());
    }

    // This system's rule over its own environment: a C messages locale
    // speaks English on Linux, and means nothing on Windows.
    void thisSystem()
    {
        qputenv("LANGUAGE", "de");
        qputenv("LC_ALL", "C");
        const QStringList languages = playerLanguages();
#ifdef Q_OS_WIN
        QVERIFY(!languages.isEmpty());
        QCOMPARE(languages, QLocale::system().uiLanguages());
#else
        QCOMPARE(languages, QStringList());
#endif
    }
};

QTEST_APPLESS_MAIN(TestPlayerLanguages)
#include "tst_playerlanguages.moc"
