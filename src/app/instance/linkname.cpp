// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/linkname.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

LinkName linkNameOfFolder(const QString &folder)
{
    // The same folder by another road (a symbolic link, "..") is the same
    // player's folder.
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QDir(folder).absolutePath());
    const QByteArray hash =
        QCryptographicHash::hash((QDir::homePath() + QLatin1Char('\n') + path).toUtf8(), QCryptographicHash::Sha256);
    const QString name = QStringLiteral("vekfinder-") + QString::fromLatin1(hash.left(8).toHex());
#ifdef Q_OS_WIN
    // A named pipe, which QLocalServer makes for this user only; the lock in
    // the user's own temporary folder.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (own.isEmpty())
        return {};
    return {name, own + QLatin1Char('/') + name + QStringLiteral(".lock")};
#else
    // XDG_RUNTIME_DIR, which Qt takes only when this user alone may enter it
    // (or a folder of that kind it makes in /tmp).
    const QString own = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (own.isEmpty())
        return {};
    return {own + QLatin1Char('/') + name, own + QLatin1Char('/') + name + QStringLiteral(".lock")};
#endif
}
