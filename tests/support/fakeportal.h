// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The desktop's portal (org.freedesktop.portal.Desktop) played on the test's
// private session bus, as far as its Request objects go: a call that carries
// a handle_token gets the Request's path (made from the caller's unique name
// and the token) as its reply, and the Request's Response signal a moment
// later. The test's own object brings the interface's methods and hands each
// call to request(). Around that, what a program meets on a real desktop:
// another program on the bus that answers each Request first (before the
// call's reply and again after it), a portal that answers before its reply,
// one that answers twice, calls that fail, a portal started again, whose
// successor answers the Requests of the one before, and one that the bus
// starts for the call (on the bus of tests/support/portal-session-bus.conf).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <optional>
#include <utility>

// A Response's code and results.
struct PortalAnswer {
    uint code = 0;
    QVariantMap results;
};

class FakePortal : public QObject
{
    Q_OBJECT

public:
    static inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

    // The portal's own connection and that of another program on the bus.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
    QDBusConnection forger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("forger"));

    // How it answers; reset() brings back these.
    int answerDelayMillis = 100;
    std::optional<PortalAnswer> forged;  // what the other program answers
    bool repeatsAnswers = false;         // each Response comes twice
    // A call's reply waits for reset(): the Response comes first, and a
    // program learns nothing from the reply.
    bool holdsReplies = false;
    QString errorName;  // the calls fail with this D-Bus error

    FakePortal()
    {
        // What the bus runs to start the portal says so.
        bus.connect(QString(), QStringLiteral("/"), QStringLiteral("org.vekfinder.test.FakePortal"),
                    QStringLiteral("Started"), this, SLOT(onStarted()));
    }
    ~FakePortal() override { reset(); }

    bool isConnected() const { return bus.isConnected() && forger.isConnected() && successor.isConnected(); }

    // Serves the methods of interfaces under the portal's name.
    bool serve(QObject *interfaces)
    {
        return bus.registerObject(path, interfaces, QDBusConnection::ExportAllSlots) && bus.registerService(service);
    }

    // The portal is not running until a call makes the bus start it.
    bool stop() { return bus.unregisterService(service); }

    void reset()
    {
        answerDelayMillis = 100;
        forged.reset();
        repeatsAnswers = false;
        holdsReplies = false;
        errorName.clear();
        for (const QDBusMessage &reply : std::exchange(held, {}))
            bus.send(reply);
        if (restarted) {
            successor.unregisterService(service);
            restarted = false;
        }
        requests.clear();
        bus.registerService(service);
    }

    // The caller as the portal's paths name it: ":1.42" -> "1_42".
    static QString callerInPath(const QString &uniqueName)
    {
        QString caller = uniqueName.mid(1);
        return caller.replace(QLatin1Char('.'), QLatin1Char('_'));
    }

    // Takes call as a Request under token: fails it with errorName, or gives
    // the Request's path and then answer (never, without one). What the
    // method returns.
    QDBusObjectPath request(const QDBusMessage &call, const QString &token, const std::optional<PortalAnswer> &answer)
    {
        if (!errorName.isEmpty()) {
            call.setDelayedReply(true);
            bus.send(call.createErrorReply(errorName, QStringLiteral("The portal said no")));
            return {};
        }
        const QString request = QStringLiteral("%1/request/%2/%3").arg(path, callerInPath(call.service()), token);
        requests << request;
        if (forged) {
            respond(forger, request, *forged);
            QTimer::singleShot(answerDelayMillis / 2, this,
                               [this, request, f = *forged] { respond(forger, request, f); });
        }
        if (answer) {
            QTimer::singleShot(answerDelayMillis, this, [this, request, a = *answer] {
                respond(bus, request, a);
                if (repeatsAnswers)
                    respond(bus, request, a);
            });
        }
        if (holdsReplies) {
            call.setDelayedReply(true);
            held << call.createReply(QVariant::fromValue(QDBusObjectPath(request)));
        }
        return QDBusObjectPath(request);
    }

    // The portal is started again: its name passes to another connection,
    // which answers every Request made so far.
    void restart(const PortalAnswer &answer)
    {
        bus.unregisterService(service);
        successor.registerService(service);
        restarted = true;
        for (const QString &request : std::as_const(requests))
            respond(successor, request, answer);
    }

    // The portal answers every Request made so far.
    void answerEach(const PortalAnswer &answer)
    {
        for (const QString &request : std::as_const(requests))
            respond(bus, request, answer);
    }

    // Whatever the portal, its successor and the other program have sent so
    // far has reached caller: each sender's messages come in order, and the
    // answers to these calls come after them. False where the portal's
    // connection did not answer.
    bool settle(const QDBusConnection &caller)
    {
        const QDBusMessage busId = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
        forger.call(busId);
        successor.call(busId);
        const QDBusMessage ping = caller.call(
            QDBusMessage::createMethodCall(bus.baseService(), QStringLiteral("/"),
                                           QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return ping.type() == QDBusMessage::ReplyMessage;
    }

private slots:
    void onStarted() { bus.registerService(service); }

private:
    QDBusConnection successor =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("restarted-portal"));
    QList<QDBusMessage> held;  // replies not sent yet
    QStringList requests;      // the Requests' paths since reset()
    bool restarted = false;

    static void respond(const QDBusConnection &from, const QString &request, const PortalAnswer &answer)
    {
        QDBusMessage response = QDBusMessage::createSignal(request, requestInterface, QStringLiteral("Response"));
        response << answer.code << answer.results;
        from.send(response);
    }
};
