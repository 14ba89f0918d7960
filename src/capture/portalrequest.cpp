// SPDX-License-Identifier: GPL-3.0-or-later
#include "portalrequest.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>

#include <atomic>
#include <utility>

namespace {

// Sends one method call to the portal and lets at most one outcome out. Response signals enter
// through onResponse(), which holds them in waiting until portalIs() has stored the owner's unique
// name; judge() then drops those of other senders and emits answered(). An error reply to the call
// emits failed() instead. Answer, error, close() and destructor all end in finish(), whose done
// flag turns later signals and replies into no-ops.
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString responseSignal = QStringLiteral("Response");

// A handle_token no other request of this program uses.
QString nextToken()
{
    static std::atomic<int> requests{0};
    // The process id keeps programs apart, the counter the requests within one: process 4711
    // starts with vekfinder4711_1. Letters, digits and underscores are all that an object path
    // element may hold.
    return QStringLiteral("vekfinder%1_%2").arg(QCoreApplication::applicationPid()).arg(++requests);
}

}  // namespace

PortalRequest::PortalRequest(const QDBusConnection &bus, QObject *parent) : QObject(parent), bus(bus)
{
}

PortalRequest::~PortalRequest()
{
    // Sends no Close: an owner that wants the portal's dialog gone calls close() first.
    finish();
}

void PortalRequest::call(const QString &interface, const QString &method, QList<QVariant> arguments, int timeoutMillis)
{
    const QString token = nextToken();
    path = pathFor(bus, QStringLiteral("request"), token);
    // The empty service name lets signals from any sender through, so judge() has to compare the
    // sender itself.
    bus.connect(QString(), path, requestInterface, responseSignal, this,
                SLOT(onResponse(uint, QVariantMap, QDBusMessage)));

    // Watched before the owner is asked, so that no change of owner falls
    // between the two.
    starting = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(starting, &QDBusServiceWatcher::serviceOwnerChanged, this, &PortalRequest::onOwnerChanged);
    if (const QDBusConnectionInterface *daemon = bus.interface()) {
        // A name without an owner gives an error reply here; portal then stays empty until
        // onOwnerChanged() fills it.
        const QDBusReply<QString> owner = daemon->serviceOwner(service);
        if (owner.isValid() && !owner.value().isEmpty())
            portalIs(owner.value());
    }

    // The caller's other options are kept; an empty list gets a map holding just the token.
    QVariantMap options = arguments.isEmpty() ? QVariantMap() : arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    QDBusMessage message = QDBusMessage::createMethodCall(service, objectPath, interface, method);
    message.setArguments(arguments);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMillis), this);
    // The reply tells only whether the call was taken: which portal took it
    // is the name's owner, above.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        // A reply without error leaves the request open, still waiting for its Response.
        if (done || !w->isError())
            return;
        const QDBusError error = w->error();
        finish();
        emit failed(error);
    });
}

void PortalRequest::close()
{
    if (path.isEmpty() || done)
        return;
    bus.call(QDBusMessage::createMethodCall(service, path, requestInterface, QStringLiteral("Close")), QDBus::NoBlock);
    // Emits neither signal.
    finish();
}

QString PortalRequest::pathFor(const QDBusConnection &bus, const QString &kind, const QString &token)
{
    QString caller = bus.baseService().mid(1);  // ":1.42" -> "1_42"
    caller.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/%2/%3/%4").arg(objectPath, kind, caller, token);
}

bool PortalRequest::noPortal(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    default:
        return false;
    }
}

void PortalRequest::onResponse(uint, const QVariantMap &, const QDBusMessage &message)
{
    if (done)
        return;
    if (portal.isEmpty())
        waiting.append(message);
    else
        judge(message);
}

void PortalRequest::onOwnerChanged(const QString &, const QString &, const QString &newOwner)
{
    // An empty newOwner means that the name was given up, which names no portal.
    if (portal.isEmpty() && !newOwner.isEmpty())
        portalIs(newOwner);
}

void PortalRequest::portalIs(const QString &uniqueName)
{
    portal = uniqueName;
    starting->disconnect(this);
    // The list is moved out first, because judge() may call finish(), which clears waiting during
    // the loop.
    for (const QDBusMessage &answer : std::exchange(waiting, {})) {
        if (done)
            break;
        judge(answer);
    }
}

void PortalRequest::judge(const QDBusMessage &answer)
{
    if (answer.service() != portal)
        return;
    const QList<QVariant> a = answer.arguments();
    // done is set before the signal goes out, so a slot that calls close() sends nothing more.
    finish();
    // A nested map arrives from the bus still packed as a QDBusArgument, which qdbus_cast unpacks.
    emit answered(a.value(0).toUInt(), qdbus_cast<QVariantMap>(a.value(1)));
}

void PortalRequest::finish()
{
    if (done)
        return;
    done = true;
    if (starting)
        starting->disconnect(this);
    waiting.clear();
    if (!path.isEmpty())
        bus.disconnect(QString(), path, requestInterface, responseSignal, this,
                       SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
}
