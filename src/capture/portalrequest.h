// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class QDBusServiceWatcher;

// One call to the desktop's portal (org.freedesktop.portal.Desktop on the
// session bus) that answers through a Request object: the call's reply comes
// at once, the answer later as the Request's Response signal. Exactly one of
// answered() and failed() comes, while the event loop runs.
//
// The Request's path follows from the caller's unique name and the call's
// handle_token, so the Response is subscribed to before the call and cannot
// slip by. Anyone on the bus may send a signal on that path: only the answer
// of the portal that takes the call counts. That portal is the owner of the
// portal's name, asked of the bus just before the call, so that an answer
// that comes before the call's reply can be judged at once. Where the name has
// no owner yet, the call starts the portal, and the portal is the first owner
// the bus announces; an answer that comes sooner waits until then. Once known,
// the owner stays: a portal started again meanwhile never took this call.
class PortalRequest : public QObject
{
    Q_OBJECT

public:
    static inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/portal/desktop");
    // The Response's codes.
    static constexpr uint succeeded = 0;
    static constexpr uint cancelled = 1;  // by the player, or by the desktop

    explicit PortalRequest(const QDBusConnection &bus, QObject *parent = nullptr);
    ~PortalRequest() override;
    PortalRequest(const PortalRequest &) = delete;
    PortalRequest &operator=(const PortalRequest &) = delete;

    // Calls method of interface on the portal's object, once per request. The
    // last of arguments is the call's options, which get the handle_token.
    void call(const QString &interface, const QString &method, QList<QVariant> arguments, int timeoutMillis = -1);
    // Ends a request still unanswered, and with it any dialog the portal shows
    // for it.
    void close();

    // The path of the portal's object of kind ("request", "session") that
    // bus's caller asks for under token.
    static QString pathFor(const QDBusConnection &bus, const QString &kind, const QString &token);
    // Whether error means that no portal with the interface is there to ask.
    static bool noPortal(const QDBusError &error);

signals:
    void answered(uint code, const QVariantMap &results);
    void failed(const QDBusError &error);

private slots:
    void onResponse(uint code, const QVariantMap &results, const QDBusMessage &message);
    void onOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);

private:
    void portalIs(const QString &uniqueName);
    void judge(const QDBusMessage &answer);
    void finish();

    QDBusConnection bus;
    QString path;                             // the Request's, once called
    QString portal;                           // the unique name whose answer counts
    QDBusServiceWatcher *starting = nullptr;  // announces the owner while none is known
    QList<QDBusMessage> waiting;              // answers that came before the portal was known
    bool done = false;
};
