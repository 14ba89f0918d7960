// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "footprinttable.h"

#include <QByteArray>
#include <QString>

#include <string>

// Changes to the footprint file made from the window. Each reads the file as
// it is now, as a search reads it (readFootprintText), changes only its own
// lines, and writes the whole text beside the file before putting it in its
// place: a failure leaves the file as it was, and so does a file larger than
// a search reads. Each returns the reason it failed, empty when the file was
// written.

// Why a change leaves `text` (as readFootprintText gives it) alone: the
// search's own message for the line where it stops reading a text larger
// than it reads; empty when the text fits.
QString beyondReadLimit(const QByteArray &text);

// Adds `entry` (one entry in the file's format) at the end of the file, made
// if there is none. Refused when the file's own reading of the new text would
// not take the entry whole, as with a name already in the file.
QString appendFootprintEntry(const QString &path, const QByteArray &entry);

// Takes the entry named `name` out of the file, with the comments right above it.
QString removeFootprintEntry(const QString &path, const std::string &name);
