// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window as an earlier Take Screen left it, for the captures that get no
// picture: those must leave the screen image and its grid as they were.
#include "capturetestkit.h"

#include <QElapsedTimer>
#include <QtTest>

// A window in a fresh working folder, holding a known screen image and its
// colour grid, whose message boxes are caught and closed.
struct WindowWithScreen {
    explicit WindowWithScreen(quint32 seed) : before(noiseImage(QSize(30, 20), seed)) { holdScreen(); }
    // The window on the session given, reading the desktop the way makeCapture makes.
    WindowWithScreen(quint32 seed, const Session &session, const CaptureMaker &makeCapture = makeScreenCapture)
        : window(session, makeCapture), before(noiseImage(QSize(30, 20), seed))
    {
        holdScreen();
    }

    // Clicks Take Screen; the milliseconds until the click returned.
    qint64 takeScreen()
    {
        QElapsedTimer elapsed;
        elapsed.start();
        VekFinderTestAccess::ui(w)->takeButton->click();
        return elapsed.elapsed();
    }

    // The window is back in the full mode with the screen image and grid it had.
    void verifyUnchanged()
    {
        QVERIFY(!VekFinderTestAccess::compactMode(w));
        QCOMPARE(VekFinderTestAccess::screenPixmap(w).toImage(), before);
        QCOMPARE(VekFinderTestAccess::colorGrid(w), grid);
    }

    void holdScreen()
    {
        VekFinderTestAccess::setScreen(w, before);
        grid = VekFinderTestAccess::colorGrid(w);
    }

    WorkingFolder folder;
    MessageCatcher messages;
    TestWindow window;
    VekFinder &w = window.w;
    const QImage before;
    const ColorGrid *grid = nullptr;
};
