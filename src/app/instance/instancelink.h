// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "instance/request.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

// The one VekFinder of a folder, on the session bus: the first start owns
// the folder's name and answers the requests of later starts; a later start
// hands its request over and ends. The bus drops the name of a process that
// ends, however it ends, so a crashed VekFinder never blocks the next.
class InstanceLink : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.vekfinder.VekFinder")

public:
    explicit InstanceLink(const QString &folder, QDBusConnection bus = QDBusConnection::sessionBus(),
                          QObject *parent = nullptr);
    ~InstanceLink() override;

    enum class Claim {
        Owned,  // this process is the folder's VekFinder
        Taken,  // another process is
        NoBus,  // there is no session bus: this one runs on its own
    };
    Claim claim();

    struct Answer {
        enum Kind {
            Accepted,  // the running VekFinder carries it out
            Refused,   // it cannot now; why says so
            Gone,      // it ended meanwhile: the name is free again
            Silent,    // it does not answer
        } kind;
        QString why;
    };
    // Asks the folder's running VekFinder; platformData carries what lets it
    // come forward on the desktop ("activation-token", "desktop-startup-id").
    Answer ask(Request request, const QVariantMap &platformData) const;

    // Decides on a request at once: empty when it is taken, else why not.
    using Handler = std::function<QString(Request, const QVariantMap &)>;
    // Requests that came before the handler are answered once it is set.
    void setHandler(Handler handler);

    // Gives the folder up: the window is going, and a start from now on runs
    // a window of its own instead of asking this one.
    void release();

    // How long a later start waits for the answer.
    static constexpr int askTimeoutMillis = 20000;

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData, const QDBusMessage &call);
    Q_SCRIPTABLE void TakeScreen(const QVariantMap &platformData, const QDBusMessage &call);
    Q_SCRIPTABLE void Find(const QVariantMap &platformData, const QDBusMessage &call);

private:
    void received(Request request, const QVariantMap &platformData, const QDBusMessage &call);
    void answer(Request request, const QVariantMap &platformData, const QDBusMessage &call);

    QDBusConnection bus;
    QString name;
    bool registered = false;
    bool owned = false;
    Handler handler;
    struct Waiting {
        Request request;
        QVariantMap platformData;
        QDBusMessage call;
    };
    std::vector<Waiting> waiting;
};
