// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as main sees it: QApplication takes its own options out
// first, then only an exact first argument "-d" turns the debug mode on; and
// a start that fails says why.
#include "filebytes.h"
#include "instance/launchoptions.h"
#include "ownfolder.h"
#include "texts.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>

Q_DECLARE_METATYPE(FolderRule)

namespace {
const char childFlag[] = "--as-vekfinder";

// Started as a child with childFlag: builds the application and the window
// exactly like main does from the remaining arguments and prints the mode.
int runAsVekFinder(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        argv[i] = argv[i + 1];
    --argc;
    argv[argc] = nullptr;
    takeLaunchOptions(argc, argv);
    if (!enterOwnFolderIfAsked(argc, argv))
        return 1;
    QApplication app(argc, argv);
    VekFinder window(argc, argv);
    std::printf("debug=%d\n", VekFinderTestAccess::debugMode(window) ? 1 : 0);
    std::printf("folder=%s\n", qPrintable(QDir::currentPath()));
    return 0;
}
}  // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void debugSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("debug");
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("-d") << QStringList({"-d"}) << true;
        QTest::newRow("-d then more") << QStringList({"-d", "x"}) << true;
        QTest::newRow("-d second") << QStringList({"x", "-d"}) << false;
        QTest::newRow("-D") << QStringList({"-D"}) << false;
        QTest::newRow("-dd") << QStringList({"-dd"}) << false;
        QTest::newRow("--d") << QStringList({"--d"}) << false;
        QTest::newRow("-style taken out first") << QStringList({"-style", "fusion", "-d"}) << true;
        QTest::newRow("-style=value taken out") << QStringList({"-style=fusion", "-d"}) << true;
        QTest::newRow("a request before -d") << QStringList({"--find", "-d"}) << true;
    }

    void debugSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, debug);
        WorkingFolder folder;  // the child's too
        QVERIFY(folder.isValid());
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), QStringList(childFlag) + arguments);
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(withNewlines(child.readAllStandardOutput())).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("debug=%1").arg(debug ? 1 : 0));
    }

    // --own-folder makes and enters the program's data folder before the
    // window reads its settings, wherever the option stands; "-d" still
    // counts as the first argument. On Linux, where XDG_DATA_HOME and HOME
    // name it; Windows's is the user's own known folder, which no variable
    // moves (filesFolder holds its rule).
#ifdef Q_OS_UNIX
    void ownFolder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("dataHome");  // below the scratch folder; empty: not set
        QTest::addColumn<QString>("folder");    // below the scratch folder; empty: where it started
        QTest::addColumn<bool>("debug");
        QTest::newRow("not asked") << QStringList() << "data"
                                   << "" << false;
        QTest::newRow("asked") << QStringList{"--own-folder"} << "data"
                               << "data/vekfinder" << false;
        QTest::newRow("no XDG_DATA_HOME") << QStringList{"--own-folder"} << ""
                                          << "home/.local/share/vekfinder" << false;
        QTest::newRow("then -d") << QStringList{"--own-folder", "-d"} << "a/b"
                                 << "a/b/vekfinder" << true;
        QTest::newRow("after -d") << QStringList{"-d", "--own-folder"} << "data"
                                  << "data/vekfinder" << true;
    }

    void ownFolder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, dataHome);
        QFETCH(QString, folder);
        QFETCH(bool, debug);
        WorkingFolder started;
        QVERIFY(started.isValid());
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // Made when missing.
        const QString expected = folder.isEmpty() ? QDir::currentPath() : scratch.filePath(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), scratch.filePath(QStringLiteral("home")));
        if (dataHome.isEmpty())
            env.remove(QStringLiteral("XDG_DATA_HOME"));
        else
            env.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(dataHome));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList(childFlag) + arguments);
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(out, QStringLiteral("debug=%1\nfolder=%2\n").arg(debug ? 1 : 0).arg(expected));
        // The window's settings, written as it closes, land there too.
        QVERIFY(QFile::exists(expected + QStringLiteral("/config.cfg")));
        QCOMPARE(QFile::exists(QStringLiteral("config.cfg")), folder.isEmpty());
    }
#endif

    // Where each system keeps the files: Linux in its own folder when asked,
    // Windows also when the installer's marker stands beside the program
    // (the portable zip has none). The marker's name is the installer's too.
    void filesFolder_data()
    {
        QTest::addColumn<FolderRule>("rule");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("marker");
        QTest::addColumn<QString>("folder");  // below the data location; empty: where it started
        const FolderRule linux = FolderRule::Linux;
        const FolderRule windows = FolderRule::Windows;
        QTest::newRow("Linux, from a folder") << linux << false << false << "";
        QTest::newRow("Linux, a marker means nothing") << linux << false << true << "";
        QTest::newRow("Linux, from the menu") << linux << true << false << "vekfinder";
        QTest::newRow("Windows, the portable zip") << windows << false << false << "";
        QTest::newRow("Windows, installed") << windows << false << true << "VekFinder";
        QTest::newRow("Windows, asked") << windows << true << false << "VekFinder";
        QTest::newRow("Windows, installed and asked") << windows << true << true << "VekFinder";
    }
    void filesFolder()
    {
        QFETCH(FolderRule, rule);
        QFETCH(bool, asked);
        QFETCH(bool, marker);
        QFETCH(QString, folder);
        QTemporaryDir program;
        QVERIFY(program.isValid());
        if (marker) {
            QFile file(program.filePath(QStringLiteral("installed.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString data = QStringLiteral("/home/player/.data");
        QCOMPARE(keepsOwnFolder(rule, asked, program.path()), !folder.isEmpty());
        if (!folder.isEmpty())
            QCOMPARE(ownFolderIn(rule, data), data + QLatin1Char('/') + folder);
    }

    // The requests and --help come out of the command line wherever they
    // stand, so "-d" in front of the rest still counts as the first argument.
    void launchOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("request");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QStringList>("rest");
        const int show = int(Request::Show), take = int(Request::TakeScreen), find = int(Request::Find);
        QTest::newRow("none") << QStringList{"-d"} << show << false << false << QStringList{"-d"};
        QTest::newRow("--find first") << QStringList{"--find", "-d", "--own-folder"} << find << false << false
                                      << QStringList{"-d", "--own-folder"};
        QTest::newRow("--take-screen last") << QStringList{"-style", "fusion", "--take-screen"} << take << false
                                            << false << QStringList{"-style", "fusion"};
        QTest::newRow("twice the same") << QStringList{"--find", "--find"} << find << false << false << QStringList{};
        QTest::newRow("both") << QStringList{"--find", "--take-screen"} << take << false << true << QStringList{};
        QTest::newRow("-h") << QStringList{"-d", "-h"} << show << true << false << QStringList{"-d"};
        QTest::newRow("no look-alikes") << QStringList{"--finds", "-find", "--help=x"} << show << false << false
                                        << QStringList{"--finds", "-find", "--help=x"};
    }

    void launchOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, request);
        QFETCH(bool, help);
        QFETCH(bool, error);
        QFETCH(QStringList, rest);
        std::vector<QByteArray> bytes{"vekfinder"};
        for (const QString &a : arguments)
            bytes.push_back(a.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        int argc = int(bytes.size());
        const LaunchOptions options = takeLaunchOptions(argc, argv.data());
        QCOMPARE(int(options.request), request);
        QCOMPARE(options.asked, request != int(Request::Show));
        QCOMPARE(options.help, help);
        QCOMPARE(!options.error.isEmpty(), error);
        QStringList left;
        for (int i = 1; i < argc; ++i)
            left << QString::fromUtf8(argv[size_t(i)]);
        QCOMPARE(left, rest);
        QCOMPARE(argv[size_t(argc)], nullptr);
    }

    // --help and a wrong request need no display and open no window.
    void helpAndMistakes()
    {
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(QStringLiteral(VEKFINDER_PATH), {QStringLiteral("--help")});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(withNewlines(run.readAllStandardOutput())), Texts::usage());
        run.start(QStringLiteral(VEKFINDER_PATH), {QStringLiteral("--find"), QStringLiteral("--take-screen")});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(withNewlines(run.readAllStandardError())),
                 "vekfinder: " + Texts::twoRequests() + "\n");
        QVERIFY(!QFile::exists(QStringLiteral("config.cfg")));
    }

    // A start that fails says why: the display when it cannot be opened, in
    // one line; otherwise what Qt said, not a display that works.
    void failedStart_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("noPlugins");
        QTest::addColumn<QString>("said");  // empty: the one line about the display
                                            // Windows always has its desktop, and its static Qt carries the
                                            // platform plugins inside the program: no display and no plugin
                                            // folder to miss.
#ifdef Q_OS_UNIX
        QTest::newRow("DISPLAY not set") << QString() << QString() << false << QString();
        // Only a build with X11 asks the X display why Qt could not start.
        if (builtWithX11)
            QTest::newRow("DISPLAY unreachable") << QStringLiteral(":987") << QString() << false << QString();
#endif
        QTest::newRow("unknown platform") << QStringLiteral(":987") << QStringLiteral("nosuchplatform") << false
                                          << QStringLiteral("\"nosuchplatform\"");
#ifdef Q_OS_UNIX
        QTest::newRow("no plugin folder")
            << QStringLiteral(":987") << QStringLiteral("offscreen") << true << QStringLiteral("\"offscreen\"");
#endif
    }

    void failedStart()
    {
        QFETCH(QString, display);
        QFETCH(QString, platform);
        QFETCH(bool, noPlugins);
        QFETCH(QString, said);
        WorkingFolder folder;  // the program's too
        QVERIFY(folder.isValid());
        QString program = QStringLiteral(VEKFINDER_PATH);
        QTemporaryDir installed;
        if (noPlugins) {
            // A copy whose qt.conf points Qt at a plugin folder that is not there.
            QVERIFY(installed.isValid());
            program = installed.filePath(QStringLiteral("vekfinder"));
            QVERIFY(QFile::copy(QStringLiteral(VEKFINDER_PATH), program));
            QFile conf(installed.filePath(QStringLiteral("qt.conf")));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write("[Paths]\nPlugins=" + installed.filePath(QStringLiteral("no-plugins")).toUtf8() + "\n");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_PLUGIN_PATH",
                                 "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_MESSAGE_PATTERN"})
            env.remove(QString::fromLatin1(name));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(program, {});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);  // no abort, no core dump
        QCOMPARE(run.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(run.readAllStandardError());
        const QStringList lines = err.split('\n', Qt::SkipEmptyParts);
        QVERIFY(!QFile::exists(QStringLiteral("config.cfg")));
        if (said.isEmpty()) {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines[0].startsWith(QStringLiteral("vekfinder: cannot open the display")), qPrintable(err));
            QVERIFY(lines[0].contains(display));
            return;
        }
        QVERIFY2(!err.contains(QStringLiteral("cannot open the display")), qPrintable(err));
        // Qt's warning that names the plugin, then its fatal message.
        QVERIFY2(err.contains(said), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("no Qt platform plugin could be initialized")), qPrintable(err));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], childFlag) == 0)
        return runAsVekFinder(argc, argv);
    QApplication app(argc, argv);
    TestCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandline.moc"
