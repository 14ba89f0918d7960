// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shortcut/globalkey.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QKeySequence>
#include <QList>
#include <QString>

// The key through the desktop's GlobalShortcuts portal (on the session bus),
// the way KDE Plasma's Wayland session hands a program a key. Every answer
// comes later, as a signal, while the event loop runs.
//
// One portal session holds one key: the portal lets a session bind its
// shortcuts once, so another key gets a session of its own, the old one
// closed first. Plasma 5.27's portal binds the shortcuts that CreateSession
// brings, and keeps the key it bound under the session's name: the key the
// player last set in Plasma's settings wins over the one asked for, and
// bound() tells which it is.
class PortalGlobalKey : public GlobalKey
{
    Q_OBJECT

public:
    // The shortcut's id in the session.
    static inline const QString shortcutId = QStringLiteral("find");
    // The session's name. Where the portal knows no application id, Plasma
    // files the key under it: the same name every run finds the key the
    // desktop kept, where a new name would find it held by the last run.
    static inline const QString sessionToken = QStringLiteral("vekfinder");

    explicit PortalGlobalKey(const QDBusConnection &bus = QDBusConnection::sessionBus());
    ~PortalGlobalKey() override;
    PortalGlobalKey(const PortalGlobalKey &) = delete;
    PortalGlobalKey &operator=(const PortalGlobalKey &) = delete;

    void bind(const QKeySequence &key) override;
    QKeySequence bound() const override;

private slots:
    void onActivated(const QDBusMessage &message);
    void onShortcutsChanged(const QDBusMessage &message);

private:
    enum class Step { Idle, Creating, Binding, Closing };

    // The next call toward the key last asked for, when no call is under way.
    void advance();
    void createSession();
    void bindShortcuts();
    void closeSession();
    // Calls method as a portal Request, whose answer comes to responded().
    void request(const QString &method, const QList<QVariant> &arguments);
    void responded(uint code, const QVariantMap &results);
    void bindDone(const QVariantMap &results);
    void fail(const QString &why);
    void tell(const QString &why);

    QDBusConnection bus;
    QKeySequence wanted;  // the last bind()
    QKeySequence asked;   // the key of the session being made or held
    QString session;      // the session's handle, once the portal made it
    QKeySequence held;
    Step step = Step::Idle;
    bool failed = false;  // the portal refused asked
    bool told = false;    // unavailable() once per bind
};

// key as the XDG shortcuts notation writes a trigger ("CTRL+ALT+f", xkb's
// key names); empty where it has no such name.
QString portalTrigger(const QKeySequence &key);
// The first key in a portal's trigger description ("Ctrl+Alt+F, Meta+F");
// empty where none reads as a key.
QKeySequence keyOfTriggerDescription(const QString &description);
