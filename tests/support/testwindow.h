#pragma once

// The window under test, built from an argument list as main builds it.
#include "vekfinder.h"

// argv stays valid for the window's lifetime; debug adds -d (debug mode).
struct TestWindow {
    explicit TestWindow(bool debug = false)
        : argc(debug ? 2 : 1)
    {
    }
    char name[10] = "vekfinder";
    char d[3] = "-d";
    char *argv[3] = { name, d, nullptr };
    int argc;
    VekFinder w { argc, argv };
};
