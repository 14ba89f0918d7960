// SPDX-License-Identifier: GPL-3.0-or-later
// One VekFinder per folder on a private session bus (the test runs under
// dbus-run-session): the first claim of a folder owns it and a later one
// finds it taken, the same folder by another road included; a request gets
// to the owner with its platform data and comes back taken or turned down
// with the reason; a request before the owner is ready waits for it; and an
// owner that left frees its folder.
#include "instance/folderbusname.h"
#include "instance/instancelink.h"

#include <QDBusConnection>
#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

namespace {

QDBusConnection connection(const QString &name)
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

InstanceLink::Answer askFromThread(const InstanceLink &link, Request request, const QVariantMap &data)
{
    // The owner answers from this thread's event loop: the blocking
    // question goes from another thread.
    QFuture<InstanceLink::Answer> answer = QtConcurrent::run([&] { return link.ask(request, data); });
    while (!answer.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return answer.result();
}

}  // namespace

class TestInstanceLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus"); }

    void oneOwnerPerFolder()
    {
        QTemporaryDir a, b;
        QVERIFY(QFile::link(a.path(), b.path() + "/to-a"));
        InstanceLink first(a.path(), connection("first"));
        InstanceLink again(a.path(), connection("again"));
        InstanceLink byLink(b.path() + "/to-a/.", connection("by-link"));
        InstanceLink other(b.path(), connection("other"));
        QCOMPARE(first.claim(), InstanceLink::Claim::Owned);
        QCOMPARE(again.claim(), InstanceLink::Claim::Taken);
        QCOMPARE(byLink.claim(), InstanceLink::Claim::Taken);
        QCOMPARE(other.claim(), InstanceLink::Claim::Owned);
        QVERIFY(busNameOfFolder(a.path()) != busNameOfFolder(b.path()));
        QVERIFY(busNameOfFolder(a.path()).startsWith("io.github.vekfinder.VekFinder."));
    }

    void requests_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("show") << int(Request::Show) << QString();
        QTest::newRow("take screen") << int(Request::TakeScreen) << QString();
        QTest::newRow("find") << int(Request::Find) << QString();
        QTest::newRow("find turned down") << int(Request::Find) << QString("busy, sorry");
    }

    void requests()
    {
        QFETCH(int, request);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        InstanceLink owner(folder.path(), connection("owner"));
        InstanceLink later(folder.path(), connection("later"));
        QCOMPARE(owner.claim(), InstanceLink::Claim::Owned);
        QCOMPARE(later.claim(), InstanceLink::Claim::Taken);
        QList<Request> seen;
        QVariantMap seenData;
        owner.setHandler([&](Request r, const QVariantMap &data) {
            seen << r;
            seenData = data;
            return refusal;
        });
        const QVariantMap data{{"activation-token", "token-1"}};
        const InstanceLink::Answer answer = askFromThread(later, Request(request), data);
        QCOMPARE(seen, QList<Request>{Request(request)});
        QCOMPARE(seenData, data);
        QCOMPARE(answer.kind, refusal.isEmpty() ? InstanceLink::Answer::Accepted : InstanceLink::Answer::Refused);
        QCOMPARE(answer.why, refusal);
    }

    // The window is still being made when the request comes: it is answered
    // once the window can decide, not refused and not lost.
    void requestBeforeTheWindow()
    {
        QTemporaryDir folder;
        InstanceLink owner(folder.path(), connection("early-owner"));
        InstanceLink later(folder.path(), connection("early-later"));
        QCOMPARE(owner.claim(), InstanceLink::Claim::Owned);
        QFuture<InstanceLink::Answer> answer = QtConcurrent::run([&] { return later.ask(Request::TakeScreen, {}); });
        QTest::qWait(300);  // the request has arrived, and must wait
        QVERIFY(!answer.isFinished());
        int handled = 0;
        owner.setHandler([&](Request, const QVariantMap &) {
            ++handled;
            return QString();
        });
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.result().kind, InstanceLink::Answer::Accepted);
        QCOMPARE(handled, 1);
    }

    // An owner that is gone, however it went, leaves the folder free.
    void ownerGone()
    {
        QTemporaryDir folder;
        auto owner = std::make_unique<InstanceLink>(folder.path(), connection("gone-owner"));
        InstanceLink later(folder.path(), connection("gone-later"));
        QCOMPARE(owner->claim(), InstanceLink::Claim::Owned);
        QCOMPARE(later.claim(), InstanceLink::Claim::Taken);
        owner.reset();
        QDBusConnection::disconnectFromBus("gone-owner");
        QTRY_COMPARE(askFromThread(later, Request::Show, {}).kind, InstanceLink::Answer::Gone);
        QCOMPARE(later.claim(), InstanceLink::Claim::Owned);
    }

    // A window on its way out gives its folder up at once.
    void ownerReleases()
    {
        QTemporaryDir folder;
        InstanceLink owner(folder.path(), connection("ending-owner"));
        InstanceLink next(folder.path(), connection("ending-next"));
        QCOMPARE(owner.claim(), InstanceLink::Claim::Owned);
        owner.setHandler([](Request, const QVariantMap &) { return QString(); });
        owner.release();
        QCOMPARE(askFromThread(next, Request::Show, {}).kind, InstanceLink::Answer::Gone);
        QCOMPARE(next.claim(), InstanceLink::Claim::Owned);
    }

    void noBus()
    {
        QTemporaryDir folder;
        InstanceLink link(folder.path(), QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"));
        QCOMPARE(link.claim(), InstanceLink::Claim::NoBus);
    }
};

QTEST_MAIN(TestInstanceLink)
#include "tst_instancelink.moc"
