// SPDX-License-Identifier: GPL-3.0-or-later
// The player's key: the stored choice is the one asked of the desktop, a
// new pick asks again, a key that cannot be had is said once (and again only
// for a new pick), and a press reaches the window. Where the desktop binds
// keys itself, the Shortcut window shows the command or line to bind, for the
// folder in use, and copies it.
#include "shortcut/keydialog.h"
#include "shortcut/shortcutcontrol.h"
#include "texts.h"
#include "workingfolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Holds what it was asked for; the test says whether the desktop agrees.
class FakeKey : public GlobalKey
{
public:
    QList<QKeySequence> asked;
    QString refuse;
    QKeySequence desktops;  // the key the desktop keeps instead of the one asked
    void bind(const QKeySequence &key) override
    {
        asked << key;
        if (!refuse.isEmpty())
            emit unavailable(refuse);
    }
    QKeySequence bound() const override
    {
        if (!desktops.isEmpty())
            return desktops;
        return refuse.isEmpty() && !asked.isEmpty() ? asked.last() : QKeySequence();
    }
    void press() { emit pressed(); }
};

struct Fixture {
    QWidget window;
    FakeKey *key = nullptr;
    std::unique_ptr<ShortcutControl> control;
    QStringList messages;
    int presses = 0;

    explicit Fixture(GlobalKeyWay way)
    {
        control = std::make_unique<ShortcutControl>(
            way,
            [this](GlobalKeyWay w) -> std::unique_ptr<GlobalKey> {
                if (w != GlobalKeyWay::X11 && w != GlobalKeyWay::Windows && w != GlobalKeyWay::Portal)
                    return nullptr;  // the desktop binds the key
                auto made = std::make_unique<FakeKey>();
                key = made.get();
                return made;
            },
            &window);
        QObject::connect(control.get(), &ShortcutControl::message, [this](const QString &m) { messages << m; });
        QObject::connect(control.get(), &ShortcutControl::pressed, [this] { ++presses; });
    }
};

#ifdef Q_OS_UNIX
// What the desktop's shell prints running command.
QString runInShell(const QString &command)
{
    QProcess sh;
    sh.start("sh", {"-c", command});
    sh.waitForFinished(10000);
    return QString::fromUtf8(sh.readAllStandardOutput());
}
#endif

}  // namespace

class TestShortcutControl : public QObject
{
    Q_OBJECT

private slots:
    void asksForTheChosenKey()
    {
        Fixture f(GlobalKeyWay::X11);
        const QKeySequence stored(QStringLiteral("Ctrl+Shift+F9"));
        f.control->setSetting(stored);
        f.control->start();
        QCOMPARE(f.key->asked, QList<QKeySequence>{stored});
        f.key->press();
        QCOMPARE(f.presses, 1);
        f.control->choose(QKeySequence(QStringLiteral("Alt+F7")));
        f.control->choose(QKeySequence(QStringLiteral("Alt+F7")));  // the same again asks nothing
        f.control->choose(QKeySequence());
        QCOMPARE(f.key->asked, (QList<QKeySequence>{stored, QKeySequence("Alt+F7"), QKeySequence()}));
        QCOMPARE(f.control->key(), QKeySequence());
        QVERIFY(f.messages.isEmpty());
    }

    void refusedKeySaidOnce()
    {
        Fixture f(GlobalKeyWay::X11);
        f.key->refuse = QStringLiteral("held by another");
        f.control->start();
        f.control->start();
        QTRY_COMPARE(f.messages, QStringList{"held by another"});
        QCOMPARE(f.control->trouble(), QStringLiteral("held by another"));
        // The Shortcut window shows it, and a new pick that fails says it again.
        f.control->openDialog();
        auto *dialog = f.window.findChild<KeyDialog *>();
        QVERIFY(dialog);
        auto *trouble = dialog->findChild<QLabel *>("troubleLabel");
        QCOMPARE(trouble->text(), QStringLiteral("held by another"));
        f.key->refuse = QStringLiteral("that one too");
        f.control->choose(QKeySequence(QStringLiteral("Ctrl+Alt+G")));
        QTRY_COMPARE(f.messages.size(), 2);
        QCOMPARE(trouble->text(), QStringLiteral("that one too"));
        f.key->refuse.clear();
        f.control->choose(QKeySequence(QStringLiteral("Ctrl+Alt+H")));
        QCOMPARE(f.control->trouble(), QString());
    }

    // KDE Plasma keeps the key the player set in its own settings: that is
    // the key, without a word about it.
    void desktopKeepsItsKey()
    {
        Fixture f(GlobalKeyWay::Portal);
        f.key->desktops = QKeySequence(QStringLiteral("Meta+G"));
        f.key->refuse = QStringLiteral("the desktop keeps Meta+G");
        f.control->start();
        QCoreApplication::processEvents();  // delivers the desktop's queued answer, which says nothing
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.control->key(), QKeySequence(QStringLiteral("Meta+G")));
        QCOMPARE(f.control->trouble(), QString());
    }

    // Ctrl+Alt+F1 to F12 switch the console: not taken, and said where the
    // player picks it; stored from an earlier version, said once at start.
    void consoleKeys()
    {
        Fixture f(GlobalKeyWay::X11);
        f.control->start();
        f.control->openDialog();
        auto *trouble = f.window.findChild<KeyDialog *>()->findChild<QLabel *>("troubleLabel");
        f.control->choose(QKeySequence(QStringLiteral("Ctrl+Alt+F3")));
        QCOMPARE(f.key->asked, QList<QKeySequence>{ShortcutControl::defaultKey});
        QCOMPARE(f.control->key(), ShortcutControl::defaultKey);
        QVERIFY(trouble->text().startsWith(QKeySequence("Ctrl+Alt+F3").toString(QKeySequence::NativeText)));
        f.control->choose(QKeySequence(QStringLiteral("Ctrl+Alt+Shift+F3")));  // reaches programs
        QCOMPARE(f.key->asked.last(), QKeySequence(QStringLiteral("Ctrl+Alt+Shift+F3")));
        QVERIFY(f.messages.isEmpty());

        Fixture stored(GlobalKeyWay::X11);
        stored.control->setSetting(QKeySequence(QStringLiteral("Ctrl+Alt+F12")));
        stored.control->start();
        QVERIFY(stored.key->asked.isEmpty());
        QTRY_COMPARE(stored.messages.size(), 1);
    }

    // Where the program takes the key itself, the dialog says so and shows no
    // command; the edit takes one key combination and asks for it at once.
    void dialogPicksOneKey_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("X11") << int(GlobalKeyWay::X11);
        QTest::newRow("Windows") << int(GlobalKeyWay::Windows);
        QTest::newRow("portal") << int(GlobalKeyWay::Portal);
    }

    void dialogPicksOneKey()
    {
        QFETCH(int, way);
        Fixture f{GlobalKeyWay(way)};
        f.control->start();
        f.control->openDialog();
        auto *dialog = f.window.findChild<KeyDialog *>();
        QCOMPARE(dialog->findChild<QLabel *>("aboutLabel")->text(), Texts::keyAboutGrab());
        QVERIFY(!dialog->findChild<QLineEdit *>("commandLine"));
        auto *edit = dialog->findChild<QKeySequenceEdit *>("keyEdit");
        QCOMPARE(edit->keySequence(), ShortcutControl::defaultKey);
        edit->setKeySequence(QKeySequence(QStringLiteral("Ctrl+F8, Ctrl+F9")));
        emit edit->editingFinished();
        QCOMPARE(f.control->key(), QKeySequence(QStringLiteral("Ctrl+F8")));
        QCOMPARE(f.key->asked.last(), QKeySequence(QStringLiteral("Ctrl+F8")));
    }

    void bindLines_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("GNOME") << int(GlobalKeyWay::GnomeCommand) << "Ctrl+Alt+F"
                               << "sh -c ";
        QTest::newRow("sway") << int(GlobalKeyWay::SwayCommand) << "Ctrl+Alt+F"
                              << "bindsym Ctrl+Alt+f exec sh -c ";
        QTest::newRow("sway, Meta and a named key") << int(GlobalKeyWay::SwayCommand) << "Meta+Shift+PgUp"
                                                    << "bindsym Shift+Super+Prior exec sh -c ";
        QTest::newRow("sway, F-key") << int(GlobalKeyWay::SwayCommand) << "Alt+F5"
                                     << "bindsym Alt+F5 exec sh -c ";
    }

    void bindLines()
    {
        QFETCH(int, way);
        QFETCH(QString, key);
        QFETCH(QString, prefix);
        Fixture f{GlobalKeyWay(way)};
        f.control->setSetting(QKeySequence(key));
        f.control->openDialog();
        auto *line = f.window.findChild<QLineEdit *>("commandLine");
        QVERIFY(line);
        QCOMPARE(line->text(), f.control->bindLine());
        QVERIFY2(line->text().startsWith(prefix), qPrintable(line->text()));
        QVERIFY(line->text().endsWith(f.control->command()));
        f.window.findChild<QPushButton *>("copyButton")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), line->text());
    }

    // The command, run by a shell as the desktop runs it, starts the program
    // in the player's folder (here one with a quote and a space in its name)
    // with --find, so that it asks that folder's VekFinder.
    // The command a Linux desktop binds to the key: a shell line, and the
    // folder of XDG_DATA_HOME. On Windows the program takes the key itself.
#ifdef Q_OS_UNIX
    void commandReachesTheFolder()
    {
        QTemporaryDir scratch;
        const QString folder = scratch.filePath("it's my \"map\" $HOME");
        QVERIFY(QDir().mkpath(folder));
        // Stands in for the program: says where it runs and with what.
        const QString program = scratch.filePath("vek finder's");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\npwd\necho \"$@\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        QCOMPARE(runInShell(findCommand(shellQuoted(program), folder, false)), folder + "\n--find\n");
        QCOMPARE(findCommand("vekfinder", folder, true), QStringLiteral("vekfinder --own-folder --find"));
    }

    void ownFolderIsSeen()
    {
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        QVERIFY(QDir().mkpath(data.filePath("vekfinder")));
        WorkingFolder keep;
        QVERIFY(QDir::setCurrent(data.filePath("vekfinder")));
        Fixture f(GlobalKeyWay::GnomeCommand);
        QVERIFY2(f.control->command().endsWith(" --own-folder --find"), qPrintable(f.control->command()));
    }
#endif
};

QTEST_MAIN(TestShortcutControl)
#include "tst_shortcutcontrol.moc"
