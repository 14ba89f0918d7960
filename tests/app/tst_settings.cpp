// SPDX-License-Identifier: GPL-3.0-or-later
// config.cfg: what is read at start, what is written at exit, and what survives.
#include "windowaccess.h"
#include "workingfolder.h"

#include <QFile>
#include <QWindow>
#include <QtTest>

#include <optional>

class TestSettings : public QObject
{
    Q_OBJECT

private:
    std::optional<WorkingFolder> folder;

    static std::unique_ptr<VekFinder> makeWindow() { return newWindow(); }

    // A missing key gives an invalid value, which toInt() turns into 0, so an expected 0 would not
    // tell a stored zero from no entry.
    static QVariant stored(const QString &key)
    {
        QSettings s(QStringLiteral("config.cfg"), QSettings::IniFormat);
        return s.value(QStringLiteral("USER-SETTINGS/") + key);
    }

private slots:
    // A failure here makes Qt Test skip the test function, so none runs without its folder.
    void init() { QVERIFY(folder.emplace().isValid()); }
    // Windows are locals of the tests, so even after a failed check they have written their file
    // before the folder goes.
    void cleanup() { folder.reset(); }

    void defaultsWithoutFile()
    {
        auto w = makeWindow();
        QCOMPARE(VekFinderTestAccess::savedPos(*w), QPoint(20, 100));
        QCOMPARE(VekFinderTestAccess::savedSize(*w), QSize(660, 560));
        QCOMPARE(VekFinderTestAccess::onTopSetting(*w), false);
        QVERIFY(!QFile::exists(QStringLiteral("config.cfg")));  // nothing is written before exit
        w.reset();

        QFile f(QStringLiteral("config.cfg"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst(), QStringLiteral("[USER-SETTINGS]"));
        // The order of the keys does not matter, but the whole list is compared, so an extra or
        // missing key fails.
        lines.sort();
        QCOMPARE(lines, QStringList({"height=560", "ontop=false", "pos_x=20", "pos_y=100", "width=660"}));
    }

    // The player's key, in Qt's portable names; an empty one is no key, and
    // stays so. The default is not written for a player who never changed it.
    void findKey_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("written");
        QTest::newRow("absent") << "" << ShortcutControl::defaultKey << QString();
        QTest::newRow("changed") << "findkey=Alt+F9" << QKeySequence(Qt::ALT | Qt::Key_F9) << "Alt+F9";
        QTest::newRow("none") << "findkey=" << QKeySequence() << "";
    }

    void findKey()
    {
        QFETCH(QString, line);
        QFETCH(QKeySequence, key);
        QFETCH(QString, written);
        QVERIFY(writeConfig("[USER-SETTINGS]\n" + line.toUtf8() + "\n"));
        auto w = makeWindow();
        QCOMPARE(VekFinderTestAccess::shortcut(*w).key(), key);
        w.reset();
        QCOMPARE(stored("findkey").isValid(), !line.isEmpty());
        if (!line.isEmpty())
            QCOMPARE(stored("findkey").toString(), written);
    }

    // A window manager slowed down by a busy machine (or by Take Screens in a
    // row) may report the compact size once more after the window went full.
    // That is no size the player gave the full window: it is not kept.
    void lateReportOfTheCompactSizeIsNotKept()
    {
        QVERIFY(writeConfig("[USER-SETTINGS]\nwidth=1040\nheight=480\n"));
        auto w = makeWindow();
        VekFinderTestAccess::setCompactMode(*w, false);
        // As wide as the screen lets it be.
        QTRY_COMPARE(w->height(), 480);
        const QSize opened = w->size();
        QCOMPARE(VekFinderTestAccess::savedSize(*w), opened);
        // As the platform reports it: past the widget's minimum.
        w->windowHandle()->resize(VekFinder::compactSize);
        QTRY_COMPARE(w->size(), VekFinder::compactSize);
        QCOMPARE(VekFinderTestAccess::savedSize(*w), opened);
        w->windowHandle()->resize(opened + QSize(0, 20));  // a size the player gives it
        QTRY_COMPARE(VekFinderTestAccess::savedSize(*w), opened + QSize(0, 20));
    }

    // The file is written from the members, first thing in the destructor.
    void writtenAtDestructionBeforeWidgetsGo()
    {
        auto w = makeWindow();
        VekFinderTestAccess::savedPos(*w) = QPoint(300, 200);
        VekFinderTestAccess::savedSize(*w) = QSize(700, 500);
        w->move(10, 10);  // where the window stands is not what is saved
        QString seenWhenWidgetWent;
        // The button is destroyed as part of the window, so this reads the file at that moment; a
        // later write would leave the string without the new position.
        connect(VekFinderTestAccess::ui(*w)->takeButton, &QObject::destroyed, this, [&] {
            QFile f(QStringLiteral("config.cfg"));
            if (f.open(QIODevice::ReadOnly))
                seenWhenWidgetWent = QString::fromUtf8(f.readAll());
        });
        // The lambda fills a local declared after w, so the window has to go here, before the
        // function is left.
        w.reset();
        QVERIFY2(seenWhenWidgetWent.contains(QStringLiteral("pos_x=300")), qPrintable(seenWhenWidgetWent));
        QCOMPARE(stored("pos_x").toInt(), 300);
        QCOMPARE(stored("pos_y").toInt(), 200);
        QCOMPARE(stored("width").toInt(), 700);
        QCOMPARE(stored("height").toInt(), 500);
    }

    // A missing key takes its default, while one that is present but no number counts as 0. A
    // position is dropped only when nothing would show: 660 x 560 at -60,-30 still reaches
    // 600,530, but at -5000 it ends at -4340. Both coordinates then fall back together.
    void values_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("size");
        QTest::newRow("stored values") << QByteArray("[USER-SETTINGS]\npos_x=40\npos_y=50\nwidth=800\nheight=600\n")
                                       << QPoint(40, 50) << QSize(800, 600);
        QTest::newRow("word for pos_x reads as 0")
            << QByteArray("[USER-SETTINGS]\npos_x=left\npos_y=50\n") << QPoint(0, 50) << QSize(660, 560);
        QTest::newRow("empty width reads as 0")
            << QByteArray("[USER-SETTINGS]\nwidth=\nheight=300\n") << QPoint(20, 100) << QSize(0, 300);
        QTest::newRow("other group only") << QByteArray("[OTHER]\npos_x=400\n") << QPoint(20, 100) << QSize(660, 560);
        QTest::newRow("partly off screen is kept")
            << QByteArray("[USER-SETTINGS]\npos_x=-60\npos_y=-30\n") << QPoint(-60, -30) << QSize(660, 560);
        QTest::newRow("wholly off screen falls back")
            << QByteArray("[USER-SETTINGS]\npos_x=-5000\npos_y=100\n") << QPoint(20, 100) << QSize(660, 560);
        QTest::newRow("far right falls back")
            << QByteArray("[USER-SETTINGS]\npos_x=30000\npos_y=30000\n") << QPoint(20, 100) << QSize(660, 560);
    }

    // The position is checked as applied to the window too, the size only as remembered.
    void values()
    {
        QFETCH(QByteArray, config);
        QFETCH(QPoint, pos);
        QFETCH(QSize, size);
        QVERIFY(writeConfig(config));
        auto w = makeWindow();
        QCOMPARE(VekFinderTestAccess::savedPos(*w), pos);
        QCOMPARE(VekFinderTestAccess::savedSize(*w), size);
        QCOMPARE(w->pos(), pos);
    }

    // These are QVariant's rules for text as a bool: empty, "0" and "false" in any case are false,
    // anything else is true, so "2" and "yes" count.
    void ontopTruthTable_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("onTop");
        const std::pair<const char *, bool> cases[] = {
            {"true", true},   {"TRUE", true},   {"1", true},      {"yes", true}, {"2", true},
            {"false", false}, {"FALSE", false}, {"False", false}, {"0", false},  {"", false}};
        for (const auto &[value, onTop] : cases)
            QTest::newRow(*value ? value : "(empty)") << QByteArray(value) << onTop;
    }

    void ontopTruthTable()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, onTop);
        QVERIFY(writeConfig("[USER-SETTINGS]\nontop=" + value + "\n"));
        auto w = makeWindow();
        QCOMPARE(VekFinderTestAccess::onTopSetting(*w), onTop);
        QCOMPARE(VekFinderTestAccess::ui(*w)->ontopcheckbox->isChecked(), onTop);
        QVERIFY(!VekFinderTestAccess::onTopActive(*w));  // the compact start never stays on top
        w.reset();
        // Compared as text, since the value is written back in one form: "yes" comes out as
        // "true", "0" as "false".
        QCOMPARE(stored("ontop").toString(), onTop ? QStringLiteral("true") : QStringLiteral("false"));
    }

    // The key "extra" sits in the window's own group, so emptying that group before writing would
    // lose it.
    void otherGroupsAndKeysSurvive()
    {
        QVERIFY(writeConfig("[OTHER]\nanswer=42\nname=some text\n\n[USER-SETTINGS]\npos_x=33\nextra=keep me\n"));
        makeWindow().reset();
        QSettings s(QStringLiteral("config.cfg"), QSettings::IniFormat);
        QCOMPARE(s.value("OTHER/answer").toInt(), 42);
        QCOMPARE(s.value("OTHER/name").toString(), QStringLiteral("some text"));
        QCOMPARE(s.value("USER-SETTINGS/extra").toString(), QStringLiteral("keep me"));
        QCOMPARE(s.value("USER-SETTINGS/pos_x").toInt(), 33);
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
