// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A cap on the size of the files the test writes, for writes that must fail.
// Windows caps no process's file sizes: there the rows that fill the disk are
// left out (VEK_HAVE_FILE_SIZE_LIMIT is not defined).
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>

#define VEK_HAVE_FILE_SIZE_LIMIT

// Writes beyond limit bytes fail (EFBIG) while this lives, even as root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit capped = old;
        capped.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }

private:
    rlimit old{};
};
#endif
