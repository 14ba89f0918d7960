// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The bus name of the VekFinder that keeps its files in folder: the
// program's application id with a suffix made from the folder's path, so
// that two folders stay two players and one folder has one VekFinder.
QString busNameOfFolder(const QString &folder);

inline const QString applicationId = QStringLiteral("io.github.vekfinder.VekFinder");
inline const QString requestPath = QStringLiteral("/io/github/vekfinder/VekFinder");
inline const QString requestInterface = applicationId;
inline const QString refusedError = QStringLiteral("io.github.vekfinder.VekFinder.Error.Refused");
