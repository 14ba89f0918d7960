// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window under test, built from an argument list as main builds it.
#include "vekfinder.h"
#include "filebytes.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <vector>

// A window built the way main builds it, from the arguments after the
// program's name; the window reads them only while it is built.
inline std::unique_ptr<VekFinder> newWindow(QList<QByteArray> arguments = {})
{
    arguments.prepend("vekfinder");
    std::vector<char *> argv;
    for (QByteArray &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return std::make_unique<VekFinder>(int(arguments.size()), argv.data());
}

// A window held for a test's whole run; debug adds -d (debug mode).
struct TestWindow {
    explicit TestWindow(bool debug = false) : owner(newWindow(debug ? QList<QByteArray>{"-d"} : QList<QByteArray>{})) {}
    std::unique_ptr<VekFinder> owner;
    VekFinder &w = *owner;
};
