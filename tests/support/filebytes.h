// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole-file reads and writes for tests that compare or plant exact bytes,
// config.cfg among them.
#include <QByteArray>
#include <QFile>
#include <QString>

// The file's bytes, or an empty array if it cannot be read.
inline QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's contents with bytes; false unless all were written.
inline bool putBytes(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Puts config.cfg into the working directory, as a user would have it.
inline bool writeConfig(const QByteArray &text)
{
    return putBytes(QStringLiteral("config.cfg"), text);
}
