// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultswriter.h"

#include <QFile>

#include <cerrno>

void ResultsWriter::note(bool failed)
{
    // A failure that leaves errno at 0 is stored as EIO, since 0 stands for no error.
    if (failed && firstError == 0)
        firstError = errno ? errno : EIO;
}

bool ResultsWriter::open(const QString &path)
{
    close();
    firstError = 0;
    errno = 0;
    // Text mode: on Windows the C library ends each line with CR LF, as the
    // player's editor there expects; elsewhere text and binary are one.
    out = std::fopen(QFile::encodeName(path).constData(), "w");
    owned = out != nullptr;
    note(!out);
    return out != nullptr;
}

void ResultsWriter::attach(FILE *stream)
{
    close();
    firstError = 0;
    out = stream;
    owned = false;
}

void ResultsWriter::write(const Find &find)
{
    if (!out)
        return;
    const int written = find.item ? std::fprintf(out, "Possible %s found at %i %i\n", find.item, find.x, find.y)
                                  : std::fprintf(out, "Found something near %i %i\n", find.x, find.y);
    note(written < 0);
}

bool ResultsWriter::close()
{
    if (out) {
        errno = 0;
        // Buffered lines may first fail here, so the flush is checked for borrowed streams too.
        note(std::fflush(out) != 0);
        if (owned)
            note(std::fclose(out) != 0);
        out = nullptr;
        owned = false;
    }
    return firstError == 0;
}
