#pragma once

// For the test runs that force a level of the finders' loops with VEK_CPU.
#include "finders/cpudispatch.h"

#include <QtTest>

#include <cstdlib>

// Call from initTestCase: fails when VEK_CPU names no level or the finders do
// not use it, skips every test when this CPU lacks it.
inline void checkForcedCpuLevel()
{
    const char *name = std::getenv("VEK_CPU");
    if (!name)
        return;
    CpuLevel forced = CpuLevel::Plain;
    QVERIFY2(cpuLevelNamed(name, &forced), name);
    if (!cpuHas(forced))
        QSKIP("this CPU cannot run the forced level");
    QCOMPARE(int(cpuLevel()), int(forced));
}
