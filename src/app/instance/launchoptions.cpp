// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/launchoptions.h"

#include "texts.h"

#include <cstring>

// Goes through the arguments once, noting its own options and sliding the others down over the
// gaps, so argc and argv are changed in place. With several requests the last one stays in the
// result.
LaunchOptions takeLaunchOptions(int &argc, char **argv)
{
    LaunchOptions options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        Request request = Request::Show;
        if (std::strcmp(a, "--take-screen") == 0) {
            request = Request::TakeScreen;
        } else if (std::strcmp(a, "--find") == 0) {
            request = Request::Find;
        } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            options.help = true;
            continue;
        } else {
            argv[kept++] = argv[i];
            continue;
        }
        // The same request twice is no error: --find --find passes, --find --take-screen sets
        // error.
        if (options.asked && options.request != request)
            options.error = Texts::twoRequests();
        options.request = request;
        options.asked = true;
    }
    argc = kept;
    argv[argc] = nullptr;
    return options;
}
