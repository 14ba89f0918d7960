// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "instance/request.h"

#include <QString>

// The program's own options besides -d and --own-folder: what this start
// asks for, and --help.
struct LaunchOptions {
    Request request = Request::Show;
    bool asked = false;  // --take-screen or --find was given
    bool help = false;
    QString error;  // two requests at once
};

// Takes --take-screen, --find and --help (-h) out of the command line,
// leaving the rest in order for Qt and the window.
LaunchOptions takeLaunchOptions(int &argc, char **argv);
