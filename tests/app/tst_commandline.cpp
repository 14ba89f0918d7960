// The "-d" switch as main sees it: QApplication takes its own options out
// first, then only an exact first argument "-d" turns the debug mode on.
#include "windowaccess.h"
#include "workingfolder.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <cstring>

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
    QApplication app(argc, argv);
    VekFinder window(argc, argv);
    std::printf("debug=%d\n", VekFinderTestAccess::debugMode(window) ? 1 : 0);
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
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(),
                 QStringLiteral("debug=%1").arg(debug ? 1 : 0));
    }

    // Started without a usable display, the program says so in one line and fails.
    void noDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("DISPLAY not set") << QString();
        QTest::newRow("DISPLAY unreachable") << QStringLiteral(":987");
    }

    void noDisplay()
    {
        QFETCH(QString, display);
        WorkingFolder folder;  // the program's too
        QVERIFY(folder.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VEKFINDER_PATH), {});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort, no core dump
        QCOMPARE(program.exitCode(), 1);
        const QStringList lines =
            QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("vekfinder: cannot open the display")), qPrintable(lines[0]));
        QVERIFY(lines[0].contains(display));
        QVERIFY(!QFile::exists(QStringLiteral("config.cfg")));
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
