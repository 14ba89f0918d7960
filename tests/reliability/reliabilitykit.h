// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers of the reliability tests: private access to the window, a window
// built as main builds it, message boxes closed by the test, whole-file bytes
// and snapshots of the files of a working directory.
#include "filebytes.h"
#include "messageboxes.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include <QDir>
#include <QMap>

#include <utility>

// Every file of a directory (hidden ones too) with its bytes.
inline QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    const QDir d(dir);
    for (const QString &name : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, fileBytes(d.filePath(name)));
    return files;
}
