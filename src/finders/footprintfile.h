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

// Reads every entry of `text`. An entry with any fault is left out and each of
// its faults is listed; the other entries still come back. A name that is
// already in `existing` or earlier in the file counts as a fault.
FootprintFileResult readFootprintFile(const QByteArray &text,
                                      const std::vector<Footprint> &existing = builtinFootprints());

// One entry in the file's format, ending in a newline; reading it gives `f`
// back. A pen style the format has no word for is written as solid.
QByteArray footprintEntryText(const Footprint &f);

// `text` without the first entry named `name`: its item line, every line up
// to the next entry, and the comment lines right above it, which tell of it.
// Every other byte stays as it was. Nothing when no entry has that name.
std::optional<QByteArray> withoutFootprintEntry(const QByteArray &text, const std::string &name);
