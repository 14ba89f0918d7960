// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "instance/folderlock.h"
#include "instance/linkname.h"
#include "instance/request.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QTimer;

// The one VekFinder of a folder, over a local socket only this user can
// reach (a Unix socket in the user's runtime folder, a named pipe on
// Windows): the first start holds the folder's lock (FolderLock) and listens
// on its socket, and answers the requests of later starts; a later start
// hands its request over and ends. The system drops the lock of a process
// that ends, however it ends, so a crashed VekFinder never blocks the next,
// and the socket file it left is replaced by the next holder.
class InstanceLink : public QObject
{
    Q_OBJECT

public:
    explicit InstanceLink(const QString &folder, QObject *parent = nullptr);
    ~InstanceLink() override;

    enum class Claim {
        Owned,   // this process is the folder's VekFinder
        Taken,   // another process is
        NoLink,  // no socket can be had: this one runs on its own
    };
    Claim claim();

    struct Answer {
        enum Kind {
            Accepted,  // the running VekFinder carries it out
            Refused,   // it cannot now; why says so
            Gone,      // it ended meanwhile: claim again
            Silent,    // it does not answer
        } kind;
        QString why;
    };
    // Asks the folder's running VekFinder, waiting at most askTimeoutMillis;
    // platformData carries what lets it come forward on the desktop
    // ("activation-token", "desktop-startup-id"). Blocks: for a later start,
    // which has no window to keep alive.
    Answer ask(Request request, const QVariantMap &platformData);

    // Decides on a request at once: empty when it is taken, else why not.
    using Handler = std::function<QString(Request, const QVariantMap &)>;
    // Requests that came before the handler are answered once it is set, in
    // the order they came.
    void setHandler(Handler handler);
    // How many requests wait for the handler.
    int waitingRequests() const { return int(waiting.size()); }

    // Gives the folder up: the window is going, and a start from now on runs
    // a window of its own instead of asking this one.
    void release();

    // How long a later start waits for the answer.
    static constexpr int askTimeoutMillis = 20000;
    // How long the first waits for a request on a new connection.
    static constexpr int readTimeoutMillis = 5000;

private:
    void connected();
    void welcome(QLocalSocket *peer);
    void read(QLocalSocket *peer, QTimer *patience);
    void answer(QLocalSocket *peer, Request request, const QVariantMap &platformData);

    LinkName name;
    FolderLock lock;
    QLocalServer *server = nullptr;
    bool accepting = false;
    Handler handler;
    struct Waiting {
        QPointer<QLocalSocket> peer;
        Request request;
        QVariantMap platformData;
    };
    std::vector<Waiting> waiting;
};
