// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// Changes to the footprint file made from the window. Each reads the file as
// it is now, changes only its own lines, and writes the whole text beside the
// file before putting it in its place: a failure leaves the file as it was.
// Each returns the reason it failed, empty when the file was written.

// The file's text, empty when there is no file (unless `mustExist`); nothing
// when it cannot be read, with the reason in `error`.
std::optional<QByteArray> readFootprintText(const QString &path, QString &error, bool mustExist = false);

// Adds `entry` (one entry in the file's format) at the end of the file, made
// if there is none. Refused when the file's own reading of the new text would
// not take the entry whole, as with a name already in the file.
QString appendFootprintEntry(const QString &path, const QByteArray &entry);

// Takes the entry named `name` out of the file, with the comments right above it.
QString removeFootprintEntry(const QString &path, const std::string &name);
