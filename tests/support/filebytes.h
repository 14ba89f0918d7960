// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole-file reads and writes for tests that compare or plant exact bytes,
// config.cfg among them.
#include <QByteArray>
#include <QFile>
#include <QList>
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

// How this system ends a line of a text file (results.dat is one): the
// program writes it in text mode, so Windows ends each line in CR LF.
#ifdef Q_OS_WIN
inline constexpr char textLineEnd[] = "\r\n";
#else
inline constexpr char textLineEnd[] = "\n";
#endif

// Lines written with '\n' as a text file of this system holds them.
inline QByteArray textLines(QByteArray lines)
{
    return lines.replace('\n', textLineEnd);
}

// A program's text output (its messages, a console's lines) with '\n' line
// ends, whatever this system ends them with; where the line end itself is
// checked, the test compares with textLines() instead.
inline QByteArray withNewlines(QByteArray text)
{
    return text.replace(textLineEnd, "\n");
}

// A text file's lines, cut at this system's line end (the piece after the
// last one is kept, so a whole file ends in an empty piece); a line that
// ends another way stays inside its neighbour and fails its test.
inline QList<QByteArray> textFileLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    const qsizetype endLength = qsizetype(sizeof textLineEnd - 1);
    qsizetype from = 0;
    for (qsizetype at; (at = bytes.indexOf(textLineEnd, from)) >= 0; from = at + endLength)
        lines << bytes.mid(from, at - from);
    lines << bytes.mid(from);
    return lines;
}

// Puts config.cfg into the working directory, as a user would have it.
inline bool writeConfig(const QByteArray &text)
{
    return putBytes(QStringLiteral("config.cfg"), text);
}
