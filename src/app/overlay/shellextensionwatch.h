// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusServiceWatcher;

// Whether a shell extension is on the session bus now, and word when it
// comes or goes: the player turns it on or off, GNOME disables extensions
// while the screen is locked and enables them again after.
class ShellExtensionWatch : public QObject
{
    Q_OBJECT

public:
    ShellExtensionWatch(const QString &service, const QDBusConnection &bus = QDBusConnection::sessionBus(),
                        QObject *parent = nullptr);

    bool present() const { return here; }

signals:
    void presenceChanged(bool present);

private:
    void set(bool present);

    QDBusServiceWatcher *watcher;
    bool here = false;
};
