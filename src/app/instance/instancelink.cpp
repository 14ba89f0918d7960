// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/instancelink.h"

#include "instance/folderbusname.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>

#include <unistd.h>

InstanceLink::InstanceLink(const QString &folder, QDBusConnection bus, QObject *parent)
    : QObject(parent), bus(bus), name(busNameOfFolder(folder))
{
}

InstanceLink::~InstanceLink()
{
    release();
}

void InstanceLink::release()
{
    if (owned)
        bus.unregisterService(name);
    if (registered)
        bus.unregisterObject(requestPath);
    owned = registered = false;
    handler = nullptr;
}

InstanceLink::Claim InstanceLink::claim()
{
    if (!bus.isConnected() || !bus.interface())
        return Claim::NoBus;
    // The object stands before the name: a request that finds the name finds
    // someone to answer it.
    if (!registered)
        registered = bus.registerObject(requestPath, this, QDBusConnection::ExportScriptableSlots);
    if (!registered)
        return Claim::NoBus;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return Claim::NoBus;
    owned = reply.value() == QDBusConnectionInterface::ServiceRegistered;
    return owned ? Claim::Owned : Claim::Taken;
}

InstanceLink::Answer InstanceLink::ask(Request request, const QVariantMap &platformData) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(name, requestPath, requestInterface, methodOfRequest(request));
    call << platformData;
    const QDBusMessage reply = bus.call(call, QDBus::Block, askTimeoutMillis);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {Answer::Accepted, {}};
    if (reply.errorName() == refusedError)
        return {Answer::Refused, reply.errorMessage()};
    const QDBusError::ErrorType error = QDBusError(reply).type();
    if (error == QDBusError::ServiceUnknown
        || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
        || error == QDBusError::Disconnected)
        return {Answer::Gone, {}};
    return {Answer::Silent, reply.errorMessage()};
}

void InstanceLink::setHandler(Handler h)
{
    handler = std::move(h);
    std::vector<Waiting> early;
    early.swap(waiting);
    for (const Waiting &w : early)
        answer(w.request, w.platformData, w.call);
}

void InstanceLink::Activate(const QVariantMap &platformData, const QDBusMessage &call)
{
    received(Request::Show, platformData, call);
}

void InstanceLink::TakeScreen(const QVariantMap &platformData, const QDBusMessage &call)
{
    received(Request::TakeScreen, platformData, call);
}

void InstanceLink::Find(const QVariantMap &platformData, const QDBusMessage &call)
{
    received(Request::Find, platformData, call);
}

void InstanceLink::received(Request request, const QVariantMap &platformData, const QDBusMessage &call)
{
    // The session bus lets only its own user in; a bus that lets others in
    // still gets nothing done for them.
    const QDBusReply<uint> caller = bus.interface()->serviceUid(call.service());
    if (!caller.isValid() || caller.value() != uint(::getuid())) {
        bus.send(call.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not this user's VekFinder")));
        call.setDelayedReply(true);
        return;
    }
    call.setDelayedReply(true);
    if (!handler) {
        waiting.push_back({request, platformData, call});
        return;
    }
    answer(request, platformData, call);
}

void InstanceLink::answer(Request request, const QVariantMap &platformData, const QDBusMessage &call)
{
    const QString why = handler(request, platformData);
    bus.send(why.isEmpty() ? call.createReply() : call.createErrorReply(refusedError, why));
}
