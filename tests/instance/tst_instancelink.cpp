// SPDX-License-Identifier: GPL-3.0-or-later
// One VekFinder per folder over its local socket, in a runtime folder of the
// test's own: the first claim of a folder owns it and a later one finds it
// taken, the same folder by another road included; a request gets to the
// owner with its platform data and comes back taken or turned down with the
// reason; requests before the owner is ready wait for it and reach it in
// order; junk, a huge line or a silent peer is cut off without holding the
// owner up; an owner that left, or was killed and left its socket file
// behind, frees its folder; of starts racing for one folder exactly one owns
// it and the others hand over; and another user cannot get in.
#include "instance/instancelink.h"
#include "instance/linkname.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFuture>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <optional>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

InstanceLink::Answer askFromThread(InstanceLink &link, Request request, const QVariantMap &data)
{
    // The owner answers from this thread's event loop: the blocking
    // question goes from another thread.
    QFuture<InstanceLink::Answer> answer = QtConcurrent::run([&] { return link.ask(request, data); });
    while (!answer.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return answer.result();
}

// The child modes of this program, for what needs processes of its own.
const char holdFlag[] = "--hold";    // FOLDER: owns it and answers, until killed
const char raceFlag[] = "--race";    // FOLDER GO: claims once GO exists
const char knockFlag[] = "--knock";  // SOCKET: connects straight to it

int hold(const QString &folder)
{
    InstanceLink link(folder);
    if (link.claim() != InstanceLink::Claim::Owned)
        return 3;
    link.setHandler([](Request, const QVariantMap &) { return QStringLiteral("held elsewhere"); });
    std::puts("owned");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Prints "asked KIND", or "owned SEEN" once GO.done exists (the test makes it
// when the others have ended: on Windows the owner's end of a pipe may not go
// before the asker has read the answer).
int race(const QString &folder, const QString &go)
{
    while (!QFile::exists(go))
        QThread::usleep(200);
    InstanceLink link(folder);
    switch (link.claim()) {
    case InstanceLink::Claim::Owned: {
        int seen = 0;
        link.setHandler([&](Request, const QVariantMap &) {
            ++seen;
            return QString();
        });
        QTimer done;
        QObject::connect(&done, &QTimer::timeout, [&go] {
            if (QFile::exists(go + ".done"))
                QCoreApplication::quit();
        });
        done.start(20);
        // Not forever, should the test be gone.
        QTimer::singleShot(60000, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        std::printf("owned %d\n", seen);
        return 0;
    }
    case InstanceLink::Claim::Taken:
        std::printf("asked %d\n", int(link.ask(Request::Show, {}).kind));
        return 0;
    case InstanceLink::Claim::NoLink:
        break;
    }
    std::puts("no link");
    return 0;
}

int knock(const QString &socketName)
{
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(5000)) {
        std::puts("shut out");
        return 0;
    }
    socket.write("{\"request\":\"show\",\"platform\":{}}\n");
    socket.waitForReadyRead(5000);
    std::printf("in: %s\n", socket.readAll().constData());
    return 0;
}

QProcess *startChild(const QStringList &arguments, QObject *parent)
{
    auto *child = new QProcess(parent);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(), arguments);
    return child;
}

// A peer of the test's own, straight on the socket.
struct RawPeer {
    QLocalSocket socket;
    explicit RawPeer(const QString &folder) { socket.connectToServer(linkNameOfFolder(folder).socket); }
};

}  // namespace

class TestInstanceLink : public QObject
{
    Q_OBJECT

    QTemporaryDir runtime;  // the user's runtime folder, for this test alone

private slots:
    void initTestCase()
    {
        QVERIFY(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }

    void oneOwnerPerFolder()
    {
        QTemporaryDir a, b;
        QVERIFY(QDir(a.path()).mkdir("sub"));
        InstanceLink first(a.path());
        InstanceLink again(a.path());
        InstanceLink byDots(a.path() + "/sub/../.");
        InstanceLink other(b.path());
        QCOMPARE(first.claim(), InstanceLink::Claim::Owned);
        QCOMPARE(again.claim(), InstanceLink::Claim::Taken);
        QCOMPARE(byDots.claim(), InstanceLink::Claim::Taken);
#ifndef Q_OS_WIN
        QVERIFY(QFile::link(a.path(), b.path() + "/to-a"));
        InstanceLink byLink(b.path() + "/to-a");
        QCOMPARE(byLink.claim(), InstanceLink::Claim::Taken);
#endif
        QCOMPARE(other.claim(), InstanceLink::Claim::Owned);
        QVERIFY(linkNameOfFolder(a.path()).socket != linkNameOfFolder(b.path()).socket);
#ifdef Q_OS_WIN
        QVERIFY(linkNameOfFolder(a.path()).socket.startsWith("vekfinder-"));
#else
        QVERIFY(linkNameOfFolder(a.path()).socket.startsWith(runtime.path() + "/vekfinder-"));
#endif
    }

    void requests_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("show") << int(Request::Show) << QString();
        QTest::newRow("take screen") << int(Request::TakeScreen) << QString();
        QTest::newRow("find") << int(Request::Find) << QString();
        QTest::newRow("find turned down") << int(Request::Find) << QString("busy, sorry\nreally");
    }

    void requests()
    {
        QFETCH(int, request);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        InstanceLink owner(folder.path());
        InstanceLink later(folder.path());
        QCOMPARE(owner.claim(), InstanceLink::Claim::Owned);
        QCOMPARE(later.claim(), InstanceLink::Claim::Taken);
        QList<Request> seen;
        QVariantMap seenData;
        owner.setHandler([&](Request r, const QVariantMap &data) {
            seen << r;
            seenData = data;
            return refusal;
        });
        const QVariantMap data{{"activation-token", "token-1"}, {"desktop-startup-id", "vek\"\n\\ü"}};
        const InstanceLink::Answer answer = askFromThread(later, Request(request), data);
        QCOMPARE(seen, QList<Request>{Request(request)});
        QCOMPARE(seenData, data);
        QCOMPARE(answer.kind, refusal.isEmpty() ? InstanceLink::Answer::Accepted : InstanceLink::Answer::Refused);
        QCOMPARE(answer.why, refusal);
    }

    // The window is still being made when requests come: each waits, neither
    // refused nor lost, and once the window can decide they are handed to it
    // in the order they came, each answered as it decides. One whose asker
    // gave up meanwhile is dropped: that start said nothing was asked.
    void requestBeforeTheWindow()
    {
        QTemporaryDir folder;
        InstanceLink owner(folder.path());
        QCOMPARE(owner.claim(), InstanceLink::Claim::Owned);
        const QList<Request> sent{Request::Find, Request::TakeScreen, Request::Show};
        // A thread for each asker, which waits in ask(): the global pool has
        // only as many as the machine has cores, two on a small one.
        QThreadPool askerThreads;
        askerThreads.setMaxThreadCount(int(sent.size()));
        std::vector<std::unique_ptr<InstanceLink>> askers;
        QList<QFuture<InstanceLink::Answer>> answers;
        for (int i = 0; i < sent.size(); ++i) {
            askers.push_back(std::make_unique<InstanceLink>(folder.path()));
            InstanceLink *asker = askers.back().get();
            const QVariantMap data{{"activation-token", QString("token-%1").arg(i)}};
            answers << QtConcurrent::run(&askerThreads, [asker, r = sent[i], data] { return asker->ask(r, data); });
            QTRY_COMPARE(owner.waitingRequests(), i + 1);
        }
        RawPeer gaveUp(folder.path());
        QVERIFY(gaveUp.socket.waitForConnected(5000));
        gaveUp.socket.write("{\"request\":\"find\",\"platform\":{\"activation-token\":\"gave up\"}}\n");
        QTRY_COMPARE(owner.waitingRequests(), 4);
        gaveUp.socket.abort();
        QTRY_COMPARE(owner.waitingRequests(), 3);
        for (const auto &answer : answers)
            QVERIFY(!answer.isFinished());

        QList<QPair<Request, QString>> seen;
        owner.setHandler([&](Request r, const QVariantMap &data) {
            seen << qMakePair(r, data.value("activation-token").toString());
            return r == Request::TakeScreen ? QStringLiteral("busy, sorry") : QString();
        });
        const QList<QPair<Request, QString>> expected{
            {Request::Find, "token-0"}, {Request::TakeScreen, "token-1"}, {Request::Show, "token-2"}};
        QCOMPARE(seen, expected);
        QCOMPARE(owner.waitingRequests(), 0);
        for (const auto &answer : answers)
            QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answers[0].result().kind, InstanceLink::Answer::Accepted);
        QCOMPARE(answers[1].result().kind, InstanceLink::Answer::Refused);
        QCOMPARE(answers[1].result().why, QStringLiteral("busy, sorry"));
        QCOMPARE(answers[2].result().kind, InstanceLink::Answer::Accepted);
    }

    // The window carries a request out with its event loop held up, as Take
    // Screen does: the requests that came meanwhile are decided together once
    // it is done, so one is taken and the others turned down as busy, rather
    // than each waiting its turn for a Take Screen of its own.
    void requestsWhileHeldUp()
    {
        QTemporaryDir folder;
        InstanceLink owner(folder.path());
        QCOMPARE(owner.claim(), InstanceLink::Claim::Owned);
        const QByteArray request = "{\"request\":\"take-screen\",\"platform\":{}}\n";
        std::vector<std::unique_ptr<RawPeer>> meanwhile;
        bool running = false;
        int taken = 0;
        owner.setHandler([&](Request, const QVariantMap &) {
            if (running)
                return QStringLiteral("busy");
            running = true;
            ++taken;
            QTimer::singleShot(0, this, [&] {
                // Five starts come while the first one's loop sleeps.
                const bool firstRun = meanwhile.empty();
                for (int i = 0; firstRun && i < 5; ++i) {
                    auto peer = std::make_unique<RawPeer>(folder.path());
                    QVERIFY(peer->socket.waitForConnected(5000));
                    peer->socket.write(request);
                    peer->socket.flush();
                    meanwhile.push_back(std::move(peer));
                }
                QThread::msleep(200);
                running = false;
            });
            return QString();
        });
        RawPeer first(folder.path());
        QVERIFY(first.socket.waitForConnected(5000));
        first.socket.write(request);
        QTRY_COMPARE(meanwhile.size(), size_t(5));
        QStringList answers;
        for (const auto &peer : meanwhile) {
            QTRY_VERIFY(peer->socket.canReadLine());
            answers << QString::fromUtf8(peer->socket.readLine()).trimmed();
        }
        answers.sort();
        QCOMPARE(answers, QStringList({"{\"refused\":\"busy\"}", "{\"refused\":\"busy\"}", "{\"refused\":\"busy\"}",
                                       "{\"refused\":\"busy\"}", "{\"taken\":true}"}));
        QTRY_VERIFY(!running);
        QCOMPARE(taken, 2);
    }

    // What is not one request line within bounds is cut off unanswered, and
    // the owner goes on answering: while a peer says nothing, or half a line,
    // it answers others, and it hangs up on that peer after a while.
    void junkCutOff_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("waits");  // the owner waits for the rest first
        QTest::newRow("not JSON") << QByteArray("find please\n") << false;
        QTest::newRow("zeroes") << QByteArray(64, '\0') + '\n' << false;
        QTest::newRow("a list") << QByteArray("[\"find\"]\n") << false;
        QTest::newRow("no request") << QByteArray("{\"platform\":{}}\n") << false;
        QTest::newRow("no platform") << QByteArray("{\"request\":\"find\"}\n") << false;
        QTest::newRow("unknown request") << QByteArray("{\"request\":\"dance\",\"platform\":{}}\n") << false;
        QTest::newRow("number in platform")
            << QByteArray("{\"request\":\"find\",\"platform\":{\"activation-token\":7}}\n") << false;
        QTest::newRow("more keys") << QByteArray("{\"request\":\"find\",\"platform\":{},\"and\":1}\n") << false;
        QTest::newRow("huge line") << QByteArray("{\"request\":\"find\",\"platform\":{\"x\":\"")
                                          + QByteArray(64 * 1024, 'x') + "\"}}\n"
                                   << false;
        QTest::newRow("endless line") << QByteArray(1024 * 1024, '{') << false;
        QTest::newRow("nothing") << QByteArray() << true;
        QTest::newRow("half a line") << QByteArray("{\"request\":\"fi") << true;
    }

    void junkCutOff()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, waits);
        QTemporaryDir folder;
        InstanceLink owner(folder.path());
        QCOMPARE(owner.claim(), InstanceLink::Claim::Owned);
        int seen = 0;
        owner.setHandler([&](Request, const QVariantMap &) {
            ++seen;
            return QString();
        });
        RawPeer junk(folder.path());
        QVERIFY(junk.socket.waitForConnected(5000));
        junk.socket.write(sent);
        QElapsedTimer time;
        time.start();
        if (waits) {
            InstanceLink later(folder.path());
            QCOMPARE(askFromThread(later, Request::Show, {}).kind, InstanceLink::Answer::Accepted);
            QCOMPARE(junk.socket.state(), QLocalSocket::ConnectedState);
        }
        QTRY_COMPARE_WITH_TIMEOUT(junk.socket.state(), QLocalSocket::UnconnectedState,
                                  InstanceLink::readTimeoutMillis + 10000);
        if (waits)
            QVERIFY(time.elapsed() >= InstanceLink::readTimeoutMillis - 500);
        QCOMPARE(junk.socket.readAll(), QByteArray());
        InstanceLink after(folder.path());
        QCOMPARE(askFromThread(after, Request::Find, {}).kind, InstanceLink::Answer::Accepted);
        QCOMPARE(seen, waits ? 2 : 1);
    }

    // An owner that is gone, however it went, leaves the folder free.
    void ownerGone()
    {
        QTemporaryDir folder;
        auto owner = std::make_unique<InstanceLink>(folder.path());
        InstanceLink later(folder.path());
        QCOMPARE(owner->claim(), InstanceLink::Claim::Owned);
        QCOMPARE(later.claim(), InstanceLink::Claim::Taken);
        owner.reset();
        QCOMPARE(askFromThread(later, Request::Show, {}).kind, InstanceLink::Answer::Gone);
        QCOMPARE(later.claim(), InstanceLink::Claim::Owned);
    }

    // A window on its way out gives its folder up at once, and a request
    // that waited for it learns so.
    void ownerReleases()
    {
        QTemporaryDir folder;
        InstanceLink owner(folder.path());
        InstanceLink waiting(folder.path());
        InstanceLink next(folder.path());
        QCOMPARE(owner.claim(), InstanceLink::Claim::Owned);
        QFuture<InstanceLink::Answer> answer = QtConcurrent::run([&] { return waiting.ask(Request::Find, {}); });
        QTRY_COMPARE(owner.waitingRequests(), 1);
        owner.release();
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.result().kind, InstanceLink::Answer::Gone);
        QCOMPARE(waiting.claim(), InstanceLink::Claim::Owned);
        QCOMPARE(next.claim(), InstanceLink::Claim::Taken);
    }

    // kill -9: the socket file stays, and still the next start owns the
    // folder and answers the one after it.
    void killedOwner()
    {
        QTemporaryDir folder;
        QProcess *first = startChild({holdFlag, folder.path()}, this);
        QVERIFY(first->waitForReadyRead(20000));
        QCOMPARE(first->readLine().trimmed(), QByteArray("owned"));
        InstanceLink next(folder.path());
        QCOMPARE(next.claim(), InstanceLink::Claim::Taken);
        const InstanceLink::Answer answer = next.ask(Request::Show, {});
        QCOMPARE(answer.kind, InstanceLink::Answer::Refused);
        QCOMPARE(answer.why, QStringLiteral("held elsewhere"));
        first->kill();
        QVERIFY(first->waitForFinished(20000));
#ifndef Q_OS_WIN
        QVERIFY2(QFile::exists(linkNameOfFolder(folder.path()).socket), "the killed one left no socket file");
#endif
        QCOMPARE(next.claim(), InstanceLink::Claim::Owned);
        next.setHandler([](Request, const QVariantMap &) { return QString(); });
        InstanceLink after(folder.path());
        QCOMPARE(after.claim(), InstanceLink::Claim::Taken);
        QCOMPARE(askFromThread(after, Request::Find, {}).kind, InstanceLink::Answer::Accepted);
    }

    // Starts let go at the same moment: one owns the folder, each other one
    // hands its request to it.
    void racingStarts()
    {
        const int starts = 8;
        for (int round = 0; round < 5; ++round) {
            QTemporaryDir folder;
            const QString go = folder.path() + "/go";
            QList<QProcess *> children;
            for (int i = 0; i < starts; ++i)
                children << startChild({raceFlag, folder.path(), go}, this);
            for (QProcess *child : children)
                QVERIFY(child->waitForStarted(20000));
            QFile(go).open(QIODevice::WriteOnly);
            const auto ended = [&children] {
                return std::count_if(children.begin(), children.end(),
                                     [](QProcess *child) { return child->state() == QProcess::NotRunning; });
            };
            QTRY_COMPARE_WITH_TIMEOUT(ended(), starts - 1, 40000);
            QFile(go + ".done").open(QIODevice::WriteOnly);
            QStringList said;
            for (QProcess *child : children) {
                QVERIFY(child->state() == QProcess::NotRunning || child->waitForFinished(40000));
                QCOMPARE(child->exitCode(), 0);
                said << QString::fromLatin1(child->readAll()).trimmed();
                delete child;
            }
            said.sort();
            QStringList expected(starts - 1, QString("asked %1").arg(int(InstanceLink::Answer::Accepted)));
            expected << QString("owned %1").arg(starts - 1);
            QCOMPARE(said, expected);
        }
    }

    void otherUserShutOut()
    {
#ifdef Q_OS_WIN
        QSKIP("runs a peer as another Unix user");
#else
        if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("needs root and setpriv to run a peer as another user");
        QTemporaryDir folder;
        InstanceLink owner(folder.path());
        QCOMPARE(owner.claim(), InstanceLink::Claim::Owned);
        int seen = 0;
        owner.setHandler([&](Request, const QVariantMap &) {
            ++seen;
            return QString();
        });
        QProcess nobody;
        nobody.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", folder.path());
        nobody.setProcessEnvironment(environment);
        nobody.start("setpriv",
                     {"--reuid=65534", "--regid=65534", "--clear-groups", QCoreApplication::applicationFilePath(),
                      knockFlag, linkNameOfFolder(folder.path()).socket});
        QVERIFY(nobody.waitForStarted(20000));
        while (nobody.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCOMPARE(nobody.readAll(), QByteArray("shut out\n"));
        QCOMPARE(seen, 0);
#endif
    }

    // Neither the runtime folder nor one Qt would make in the temporary
    // folder instead: this start runs on its own.
    void noRuntimeFolder()
    {
#ifdef Q_OS_WIN
        QSKIP("the runtime folder is Unix's");
#else
        QTemporaryDir folder;
        const std::optional<QByteArray> tmp =
            qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
        qputenv("XDG_RUNTIME_DIR", "/dev/null/runtime");
        qputenv("TMPDIR", "/dev/null");
        InstanceLink link(folder.path());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        tmp ? qputenv("TMPDIR", *tmp) : qunsetenv("TMPDIR");
        QCOMPARE(link.claim(), InstanceLink::Claim::NoLink);
#endif
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String(holdFlag))
        return hold(arguments[2]);
    if (arguments.size() == 4 && arguments[1] == QLatin1String(raceFlag))
        return race(arguments[2], arguments[3]);
    if (arguments.size() == 3 && arguments[1] == QLatin1String(knockFlag))
        return knock(arguments[2]);
    TestInstanceLink test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instancelink.moc"
