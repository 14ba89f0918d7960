// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/folderbusname.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

QString busNameOfFolder(const QString &folder)
{
    // The same folder by another road (a symbolic link, "..") is the same
    // player's folder.
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QDir(folder).absolutePath());
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    // A name's element may not start with a digit.
    return applicationId + QStringLiteral(".f") + QString::fromLatin1(hash.left(8).toHex());
}
