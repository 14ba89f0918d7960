// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// Image files of the working directory. Both return an empty string on success
// and otherwise the reason for the failure, in words fit for the user.

// Writes atomically in the format that the file name's suffix names, at quality
// 100: the file is replaced only once the whole image is written, so a failed
// write leaves the previous file intact.
QString writeImageFile(const QString &fileName, const QImage &image);

// Reads with format detection and Qt's allocation limit. On failure *image is
// left unchanged.
QString readImageFile(const QString &fileName, QImage *image);
