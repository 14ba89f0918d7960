// SPDX-License-Identifier: GPL-3.0-or-later
// One VekFinder per folder on a private session bus (the test runs under
// dbus-run-session): the first claim of a folder owns it and a later one
// finds it taken, the same folder by another road included; a request gets
// to the owner with its platform data and comes back taken or turned down
// with the reason; requests before the owner is ready wait for it and reach
// it in order; and an owner that left frees its folder.
#include "instance/folderbusname.h"
#include "instance/instancelink.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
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

// An object beside the owner's, on the owner's connection: its answer tells
// the test that the calls sent before it have been delivered.
class Marker : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.vekfinder.TestMarker")

public slots:
    Q_SCRIPTABLE void Mark() {}
};
const QString markerPath = QStringLiteral("/io/github/vekfinder/TestMarker");
const QString markerInterface = QStringLiteral("io.github.vekfinder.TestMarker");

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

    // The window is still being made when requests come: each waits, neither
    // refused nor lost, and once the window can decide they are handed to it
    // in the order they came, each answered as it decides.
    void requestBeforeTheWindow()
    {
        QTemporaryDir folder;
        const QString ownerName = QStringLiteral("early-owner");
        InstanceLink owner(folder.path(), connection(ownerName));
        QCOMPARE(owner.claim(), InstanceLink::Claim::Owned);
        Marker marker;
        QVERIFY(connection(ownerName).registerObject(markerPath, &marker, QDBusConnection::ExportScriptableSlots));

        // One sender's calls reach the owner in the order they were sent, so
        // the marker's answer means the requests before it have arrived.
        QDBusConnection later = connection(QStringLiteral("early-later"));
        const QString to = busNameOfFolder(folder.path());
        const QList<Request> sent{Request::Find, Request::TakeScreen, Request::Show};
        QList<QDBusPendingCall> calls;
        for (int i = 0; i < sent.size(); ++i) {
            QDBusMessage call =
                QDBusMessage::createMethodCall(to, requestPath, requestInterface, methodOfRequest(sent[i]));
            call << QVariantMap{{"activation-token", QString("token-%1").arg(i)}};
            calls << later.asyncCall(call);
        }
        QDBusPendingCallWatcher arrived(
            later.asyncCall(QDBusMessage::createMethodCall(to, markerPath, markerInterface, "Mark")));
        QSignalSpy marked(&arrived, &QDBusPendingCallWatcher::finished);
        QVERIFY(marked.wait());
        QVERIFY2(!arrived.isError(), qPrintable(arrived.error().message()));
        // The owner answers its calls in order too: an answer to a request
        // would have come before the marker's.
        for (const QDBusPendingCall &call : calls)
            QVERIFY(!call.isFinished());

        QList<QPair<Request, QString>> seen;
        owner.setHandler([&](Request r, const QVariantMap &data) {
            seen << qMakePair(r, data.value("activation-token").toString());
            return r == Request::TakeScreen ? QStringLiteral("busy, sorry") : QString();
        });
        const QList<QPair<Request, QString>> expected{
            {Request::Find, "token-0"}, {Request::TakeScreen, "token-1"}, {Request::Show, "token-2"}};
        QCOMPARE(seen, expected);
        for (QDBusPendingCall &call : calls) {
            QDBusPendingCallWatcher answered(call);
            QSignalSpy done(&answered, &QDBusPendingCallWatcher::finished);
            QVERIFY(answered.isFinished() || done.wait());
        }
        QVERIFY(!calls[0].isError());
        QCOMPARE(calls[1].error().name(), refusedError);
        QCOMPARE(calls[1].error().message(), QStringLiteral("busy, sorry"));
        QVERIFY(!calls[2].isError());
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
