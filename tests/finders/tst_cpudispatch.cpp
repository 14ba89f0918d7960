// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of the finders' vector level: VEK_CPU forces a level the CPU
// has, and no choice ever names a level the CPU lacks.
#include "finders/cpudispatch.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Tests how levels are listed, named and replaced by a lower one, and which level VEK_CPU leads
// to. The environment test starts this same program again with the flag below and a changed
// environment; main sees the flag, prints the level in use and returns before any test runs. The
// parent then compares that output with the expected name.
const char childFlag[] = "--print-level";

// Needs a list that is not empty and rises, which levels() checks.
CpuLevel best()
{
    return cpuLevels().back();
}

}  // namespace

class TestCpuDispatch : public QObject
{
    Q_OBJECT

private slots:
    void levels()
    {
        const std::vector<CpuLevel> levels = cpuLevels();
        QVERIFY(!levels.empty());
        QCOMPARE(int(levels.front()), int(CpuLevel::Plain));
        // Strictly rising also rules out duplicates and puts the highest level last.
        for (size_t i = 1; i < levels.size(); ++i)
            QVERIFY(levels[i - 1] < levels[i]);
        for (CpuLevel level : {CpuLevel::Plain, CpuLevel::Sse2, CpuLevel::Avx2})
            QCOMPARE(std::count(levels.begin(), levels.end(), level), cpuHas(level) ? 1 : 0);
    }

    void names_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("level");  // -1: no level
        QTest::newRow("plain") << QByteArray("plain") << int(CpuLevel::Plain);
        QTest::newRow("sse2") << QByteArray("sse2") << int(CpuLevel::Sse2);
        QTest::newRow("avx2") << QByteArray("avx2") << int(CpuLevel::Avx2);
        QTest::newRow("upper case") << QByteArray("AVX2") << -1;
        QTest::newRow("empty") << QByteArray("") << -1;
        QTest::newRow("longer") << QByteArray("sse2 ") << -1;
    }

    void names()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, level);
        // Differs from what the plain and sse2 rows expect, so those pass only if the call writes
        // got.
        CpuLevel got = CpuLevel::Avx2;
        QCOMPARE(cpuLevelNamed(name.constData(), &got), level >= 0);
        if (level >= 0) {
            QCOMPARE(int(got), level);
            QCOMPARE(QByteArray(cpuLevelName(got)), name);
        }
        // getenv returns null for an unset variable, so null must name no level.
        QVERIFY(!cpuLevelNamed(nullptr, &got));
    }

    // A level asked for runs when the CPU has it, otherwise the best one below.
    void usable()
    {
        for (CpuLevel wanted : {CpuLevel::Plain, CpuLevel::Sse2, CpuLevel::Avx2}) {
            const CpuLevel got = cpuUsable(wanted);
            QVERIFY(cpuHas(got));
            QVERIFY(got <= wanted);
            if (cpuHas(wanted))
                QCOMPARE(int(got), int(wanted));
            // If wanted is Avx2 and the CPU stops at Sse2, Plain would fail here, since Sse2 lies
            // between.
            for (CpuLevel between : cpuLevels())
                QVERIFY(!(got < between && between <= wanted));
        }
    }

    // VEK_CPU as the program reads it, in a child process of its own.
    void environment_data()
    {
        QTest::addColumn<QByteArray>("value");  // null: unset
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("unset") << QByteArray() << QByteArray(cpuLevelName(best()));
        QTest::newRow("not a level") << QByteArray("fast") << QByteArray(cpuLevelName(best()));
        for (CpuLevel level : {CpuLevel::Plain, CpuLevel::Sse2, CpuLevel::Avx2}) {
            const char *name = cpuLevelName(level);
            // A level the CPU lacks expects the best one, just as an unknown name does.
            QTest::addRow("%s", name) << QByteArray(name) << QByteArray(cpuLevelName(cpuHas(level) ? level : best()));
        }
    }

    void environment()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed first, so that a level forced on the whole run does not reach the child of the
        // unset row.
        env.remove(QStringLiteral("VEK_CPU"));
        if (!value.isNull())
            env.insert(QStringLiteral("VEK_CPU"), QString::fromLatin1(value));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childFlag)});
        // The time limit makes a child that hangs fail the test instead of blocking it.
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), expected);
    }
};

int main(int argc, char **argv)
{
    // Comes before qExec, so the child's output holds nothing but the level and the child starts
    // no children of its own.
    if (argc > 1 && std::strcmp(argv[1], childFlag) == 0) {
        std::printf("%s\n", cpuLevelName(cpuLevel()));
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestCpuDispatch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cpudispatch.moc"
