// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "footprints.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

// The footprint file: plain text a player edits to add items. One keyword per
// line, '#' starts a comment line, blank lines are ignored:
//
//   item NAME                                  starts an entry; NAME is the rest of the line
//   hits N                                     matching samples needed
//   mark #rrggbb STYLE                         solid, dash, dot, dashdot or dashdotdot
//   sample DX DY RMIN RMAX GMIN GMAX BMIN BMAX [veto]
//
// An entry runs until the next item line or the end of the text.

// Limits of a file, far beyond what a player writes or the learner makes (at
// most 16 samples and a veto), so that a runaway or hostile file costs a
// search and its message little: 128 samples give each of the 49 places a
// sample can look at a counting sample and a veto, with room to spare; 256
// items are twenty times the built-in table; 1 MiB is six times a file of 256
// learned items with their comments.
constexpr int footprintMaxSamples = 128;  // sample lines of one entry
constexpr int footprintMaxEntries = 256;  // usable entries of one file
constexpr qsizetype footprintMaxFileBytes = qsizetype(1) << 20;
// Faults after which the rest is left unread: a file with so many is no
// footprint file, and each one kept costs memory.
constexpr int footprintMaxFaults = 1000;

// How many faulty lines, or items found too often, a message lists before it
// only counts the rest: enough to mend a file one by one, few enough for a
// message box on any screen.
constexpr int footprintListedInMessage = 10;

// What is wrong with a line; the reason says it in words.
enum class FootprintFault {
    UnknownKeyword,
    OutsideEntry,  // a field line before the first item line
    EmptyName,
    DuplicateName,
    RepeatedField,
    MissingField,
    BadNumber,  // not an integer, or too few or too many of them
    OutOfRange,
    BeyondMargin,
    EmptyBox,
    BadColor,
    BadStyle,
    TooManySamples,
    TooManyEntries,  // the entry over footprintMaxEntries; nothing after it is read
    TooLarge,        // the first line past footprintMaxFileBytes; nothing from it on is read
    TooManyFaults,   // the line after footprintMaxFaults faults; nothing from it on is read
};

struct FootprintFileError {
    int line;  // from 1
    FootprintFault fault;
    QString reason;
};

struct FootprintFileResult {
    std::vector<Footprint> footprints;       // the usable entries, in file order
    std::vector<FootprintFileError> errors;  // in line order
};

// Reads every entry of `text` up to the limits above. An entry with any fault
// is left out and each of its faults is listed; the other entries still come
// back. A name that is already in `existing` or earlier in the file counts as
// a fault. Of a text longer than footprintMaxFileBytes only the whole lines
// within it are read; reading also stops after the entry over
// footprintMaxEntries and after footprintMaxFaults faults. An entry cut short
// where reading stops is left out.
FootprintFileResult readFootprintFile(const QByteArray &text,
                                      const std::vector<Footprint> &existing = builtinFootprints());

// A fault as a message lists it: "line N: reason".
QString footprintFaultText(const FootprintFileError &error);

// Text of the file as a message quotes it: at most 40 characters, control
// characters shown as U+FFFD, so that a line of garbage cannot stretch a
// message box.
QString quotedForMessage(const QByteArray &text);

// One entry in the file's format, ending in a newline; reading it gives `f`
// back. A pen style the format has no word for is written as solid.
QByteArray footprintEntryText(const Footprint &f);

// `text` without the first entry named `name`: its item line, every line up
// to the next entry, and the comment lines right above it, which tell of it.
// Every other byte stays as it was. Nothing when no entry has that name.
std::optional<QByteArray> withoutFootprintEntry(const QByteArray &text, const std::string &name);
