// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window under test, built from an argument list as main builds it.
#include "vekfinder.h"
#include "filebytes.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

// The session the window would probe, of the kind given: a test on the
// offscreen platform plays a Wayland session with it.
inline Session sessionOfKind(SessionKind kind)
{
    return probeSession(kind, layerShellOffered);
}

// A window built the way main builds it, from the arguments after the
// program's name; the window reads them only while it is built. Without a
// session it probes its own.
inline std::unique_ptr<VekFinder> newWindow(QList<QByteArray> arguments = {},
                                            const std::optional<Session> &session = {},
                                            const CaptureMaker &makeCapture = makeScreenCapture)
{
    arguments.prepend("vekfinder");
    std::vector<char *> argv;
    for (QByteArray &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (session)
        return std::make_unique<VekFinder>(int(arguments.size()), argv.data(), *session, makeCapture);
    return std::make_unique<VekFinder>(int(arguments.size()), argv.data());
}

// A window on the session given, reading the desktop the way makeCapture makes.
inline std::unique_ptr<VekFinder> newWindowOn(const Session &session,
                                              const CaptureMaker &makeCapture = makeScreenCapture)
{
    return newWindow({}, session, makeCapture);
}

// A window held for a test's whole run; debug adds -d (debug mode).
struct TestWindow {
    explicit TestWindow(bool debug = false) : owner(newWindow(debug ? QList<QByteArray>{"-d"} : QList<QByteArray>{})) {}
    explicit TestWindow(const Session &session, const CaptureMaker &makeCapture = makeScreenCapture)
        : owner(newWindowOn(session, makeCapture))
    {
    }
    std::unique_ptr<VekFinder> owner;
    VekFinder &w = *owner;
};
