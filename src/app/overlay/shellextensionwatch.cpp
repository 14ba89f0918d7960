// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/shellextensionwatch.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

// Keeps one flag in step with whether a bus name has an owner: asked once at construction, then
// updated through set() by the watcher.
ShellExtensionWatch::ShellExtensionWatch(const QString &service, const QDBusConnection &bus, QObject *parent)
    : QObject(parent), watcher(new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this))
{
    // Watched before asked, so that no change falls between the two.
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &owner) { set(!owner.isEmpty()); });
    // Without a bus connection there is no interface, and the flag stays false.
    if (QDBusConnectionInterface *daemon = bus.interface())
        here = daemon->isServiceRegistered(service).value();
}

void ShellExtensionWatch::set(bool present)
{
    // A name passing straight from one owner to another stays present: no signal.
    if (present == here)
        return;
    here = present;
    emit presenceChanged(present);
}
