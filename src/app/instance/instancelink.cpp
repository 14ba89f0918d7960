// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/instancelink.h"

#include "instance/comeforward.h"
#include "instance/linkmessage.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

InstanceLink::InstanceLink(const QString &folder, QObject *parent) : QObject(parent), name(linkNameOfFolder(folder))
{
}

InstanceLink::~InstanceLink()
{
    release();
}

void InstanceLink::release()
{
    // The socket goes before the lock: whoever holds the lock next finds no
    // socket of this one's.
    if (server) {
        server->close();
        delete server;
        server = nullptr;
    }
    for (const Waiting &w : waiting)
        if (w.peer)
            w.peer->abort();
    waiting.clear();
    lock.release();
    handler = nullptr;
}

InstanceLink::Claim InstanceLink::claim()
{
    if (server)
        return Claim::Owned;
    if (name.socket.isEmpty())
        return Claim::NoLink;
    switch (lock.take(name.lock)) {
    case FolderLock::Take::Busy:
        return Claim::Taken;
    case FolderLock::Take::Failed:
        return Claim::NoLink;
    case FolderLock::Take::Taken:
        break;
    }
    // What a crashed holder left is nobody's now.
    QLocalServer::removeServer(name.socket);
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A hundred starts at once wait in line rather than being turned away.
    server->setListenBacklogSize(128);
    if (!server->listen(name.socket)) {
        delete server;
        server = nullptr;
        lock.release();
        return Claim::NoLink;
    }
    connect(server, &QLocalServer::newConnection, this, &InstanceLink::connected);
    return Claim::Owned;
}

InstanceLink::Answer InstanceLink::ask(Request request, const QVariantMap &platformData)
{
    const QDeadlineTimer deadline(askTimeoutMillis);
    const auto left = [&deadline](qint64 most) { return int(std::clamp<qint64>(deadline.remainingTime(), 1, most)); };
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(name.socket);
        if (socket.waitForConnected(left(1000)))
            break;
        socket.abort();
        // No one listens: the holder is still starting, or it is gone, and
        // then this one holds the folder now.
        if (lock.take(name.lock) != FolderLock::Take::Busy)
            return {Answer::Gone, {}};
        if (deadline.hasExpired())
            return {Answer::Silent, {}};
        QThread::msleep(20);
    }
    allowToComeForward(socket);
    socket.write(requestLine({request, platformData}));
    socket.waitForBytesWritten(left(askTimeoutMillis));
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() >= maxLinkLine || deadline.hasExpired())
            return {Answer::Silent, {}};
        // Hung up without an answer: it ended, or gave the folder up.
        if (socket.state() != QLocalSocket::ConnectedState)
            return {Answer::Gone, {}};
        socket.waitForReadyRead(left(askTimeoutMillis));
    }
    const std::optional<LinkAnswer> answer = readAnswerLine(socket.readLine(maxLinkLine + 1));
    if (!answer)
        return {Answer::Silent, {}};
    return answer->taken ? Answer{Answer::Accepted, {}} : Answer{Answer::Refused, answer->why};
}

void InstanceLink::setHandler(Handler h)
{
    handler = std::move(h);
    std::vector<Waiting> early;
    early.swap(waiting);
    for (const Waiting &w : early)
        if (w.peer && w.peer->state() == QLocalSocket::ConnectedState)
            answer(w.peer, w.request, w.platformData);
}

void InstanceLink::connected()
{
    // The server takes one connection each time the event loop comes round,
    // and a Take Screen holds the loop up: every start that came meanwhile is
    // taken in now, so their requests are decided together, as they came.
    if (accepting)
        return;  // from waitForNewConnection below
    accepting = true;
    do {
        while (QLocalSocket *peer = server->nextPendingConnection())
            welcome(peer);
    } while (server->waitForNewConnection(0));
    accepting = false;
}

void InstanceLink::welcome(QLocalSocket *peer)
{
    // A peer gets its one line in, within a bound of bytes and of time,
    // or is cut off: junk or a peer that says nothing never holds the
    // window up.
    peer->setReadBufferSize(maxLinkLine);
    auto *patience = new QTimer(peer);
    patience->setSingleShot(true);
    connect(patience, &QTimer::timeout, peer, &QLocalSocket::abort);
    patience->start(readTimeoutMillis);
    connect(peer, &QLocalSocket::readyRead, this, [this, peer, patience] { read(peer, patience); });
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    // Under wine a line that came with the connection could go unannounced:
    // what is in already is read now (later bytes come with readyRead).
    read(peer, patience);
}

void InstanceLink::read(QLocalSocket *peer, QTimer *patience)
{
    if (!peer->canReadLine()) {
        if (peer->bytesAvailable() >= maxLinkLine)
            peer->abort();
        return;
    }
    const std::optional<LinkRequest> request = readRequestLine(peer->readLine(maxLinkLine + 1));
    if (!request) {
        peer->abort();
        return;
    }
    // One request a connection: what follows it is not read.
    disconnect(peer, &QLocalSocket::readyRead, this, nullptr);
    delete patience;
    if (!handler) {
        waiting.push_back({peer, request->request, request->platformData});
        // An asker that gave up said nothing was asked: its request goes.
        connect(peer, &QLocalSocket::disconnected, this, [this, peer] {
            waiting.erase(
                std::remove_if(waiting.begin(), waiting.end(), [peer](const Waiting &w) { return w.peer == peer; }),
                waiting.end());
        });
        return;
    }
    answer(peer, request->request, request->platformData);
}

void InstanceLink::answer(QLocalSocket *peer, Request request, const QVariantMap &platformData)
{
    const QString why = handler(request, platformData);
    peer->write(answerLine(why));
    peer->flush();
    // The asker hangs up once it has read the answer. Hanging up first would
    // lose it on Windows, where closing the server's end of a pipe throws
    // away what the other end has not read yet.
    QTimer::singleShot(readTimeoutMillis, peer, &QLocalSocket::abort);
}
