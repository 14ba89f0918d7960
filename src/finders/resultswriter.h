// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "findrun.h"

#include <QString>
#include <cstdio>

// The result lines of one find run, one per find, written through a C stream
// (results.dat, or the standard output vekfind attaches), whose errno says
// why a write failed. Keeps the first error (an errno value) of opening,
// writing and closing, so a caller reports the one that explains the rest.
class ResultsWriter
{
public:
    ResultsWriter() = default;
    ResultsWriter(const ResultsWriter &) = delete;
    ResultsWriter &operator=(const ResultsWriter &) = delete;
    ~ResultsWriter() { close(); }

    // Creates or empties the file; false (and error() set) when it cannot.
    bool open(const QString &path);
    // Writes to a stream the writer does not own, such as stdout; close() only flushes it.
    void attach(FILE *stream);

    bool isOpen() const { return out != nullptr; }
    // Does nothing while no file is open.
    void write(const Find &find);
    // Flushes and, if owned, closes the stream; true unless an error was seen.
    bool close();

    int error() const { return firstError; }

private:
    void note(bool failed);

    FILE *out = nullptr;
    bool owned = false;
    int firstError = 0;
};
