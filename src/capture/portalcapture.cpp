// SPDX-License-Identifier: GPL-3.0-or-later
#include "portalcapture.h"
#include "capturetexts.h"
#include "imagefiles.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

constexpr int loopDone = 1;  // any other exit code comes from the application quitting

// Receives the Request's Response signal. Anyone on the bus may send a signal
// on the Request's path: only the answer of the portal that took the call
// counts, and which one that is shows only once the call's reply is in.
class ResponseCatcher : public QObject
{
    Q_OBJECT

public:
    explicit ResponseCatcher(QEventLoop &loop) : loop(loop) {}
    bool answered = false;
    uint response = 2;
    QVariantMap results;

    void portalIs(const QString &uniqueName)
    {
        portal = uniqueName;
        const QList<Answer> early = std::exchange(waiting, {});
        for (const Answer &a : early)
            take(a);
    }

public slots:
    void onResponse(uint code, const QVariantMap &values, const QDBusMessage &message)
    {
        take({message.service(), code, values});
    }

private:
    struct Answer {
        QString sender;
        uint code;
        QVariantMap values;
    };

    void take(const Answer &a)
    {
        if (answered)
            return;
        if (portal.isEmpty()) {
            waiting.append(a);
            return;
        }
        if (a.sender != portal)
            return;
        answered = true;
        response = a.code;
        results = a.values;
        loop.exit(loopDone);
    }

    QEventLoop &loop;
    QString portal;
    QList<Answer> waiting;  // come before the call's reply
};

// Runs the event loop until the window is out of the way: the compositor
// redraws the desktop under it only while the program answers its events.
bool waitToSettle(const CaptureTiming &timing)
{
    const auto settled = [&timing] {
        const qint64 t = timing.since->elapsed();
        return t >= timing.settleMillis && (t >= timing.waitMillis || !timing.windowReady || timing.windowReady());
    };
    if (settled())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (settled())
            loop.exit(loopDone);
    });
    poll.start(10);
    return loop.exec() == loopDone;
}

// Runs the event loop for a while; false when the program is quitting meanwhile.
bool pause(int millis)
{
    QEventLoop loop;
    QTimer::singleShot(millis, &loop, [&loop] { loop.exit(loopDone); });
    return loop.exec() == loopDone;
}

// The Request object the portal will make for this token: known before the
// call, so the answer cannot come before the subscription.
QString requestPath(const QDBusConnection &bus, const QString &token)
{
    QString sender = bus.baseService().mid(1);  // ":1.42" -> "1_42"
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

QString callFailure(const QDBusError &error, bool gnome)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return CaptureTexts::noPortal();
    case QDBusError::AccessDenied:
        return CaptureTexts::refused(gnome);
    default:
        return CaptureTexts::portalFailed(error.message());
    }
}

// One Screenshot request and how it ended.
struct Asked {
    bool finished = true;  // false: the program is quitting
    bool answered = false;
    uint response = 2;
    QVariantMap results;
    QDBusError callError;
    qint64 millis = 0;  // from the call to the answer
};

Asked askPortal(QDBusConnection &bus, const QString &token, int answerMillis)
{
    Asked asked;
    QElapsedTimer clock;
    clock.start();
    const QString request = requestPath(bus, token);
    QEventLoop loop;
    ResponseCatcher catcher(loop);
    // Any sender for now: the portal may be started by this very call, so its
    // unique name is known only from the reply.
    bus.connect(QString(), request, requestInterface, QStringLiteral("Response"), &catcher,
                SLOT(onResponse(uint, QVariantMap, QDBusMessage)));

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), false}};
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, answerMillis));
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
        if (watcher.isError()) {
            asked.callError = watcher.error();
            loop.exit(loopDone);
        } else {
            catcher.portalIs(watcher.reply().service());
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { loop.exit(loopDone); });
    deadline.start(answerMillis);
    asked.finished = loop.exec() == loopDone;
    asked.millis = clock.elapsed();
    bus.disconnect(QString(), request, requestInterface, QStringLiteral("Response"), &catcher,
                   SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    asked.answered = catcher.answered;
    asked.response = catcher.response;
    asked.results = catcher.results;
    if (!asked.answered && !asked.callError.isValid()) {
        // Takes a pending permission dialog off the screen.
        bus.call(QDBusMessage::createMethodCall(portalService, request, requestInterface, QStringLiteral("Close")),
                 QDBus::NoBlock);
    }
    return asked;
}

}  // namespace

CaptureResult PortalCapture::take(const CaptureTiming &timing)
{
    if (!waitToSettle(timing))
        return {};  // the program is quitting

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return {QPixmap(), CaptureTexts::noSessionBus()};

    // A "cancelled" that comes at once was no player's answer to a dialog:
    // the desktop broke the shot off (KDE's portal does so now and then when
    // the picture is large), and asking again works. Asked again at once, a
    // shot was broken off twice as often as a first one: the busy moment that
    // broke one off is not over yet.
    Asked asked;
    int tries = 0;
    do {
        if (tries > 0 && !pause(retryPauseMillis))
            return {};  // the program is quitting
        const QString token = QStringLiteral("vekfinder%1_%2").arg(QCoreApplication::applicationPid()).arg(++requests);
        asked = askPortal(bus, token, answerMillis);
        ++tries;
    } while (asked.answered && asked.response == cancelledResponse && asked.millis < quickCancelMillis
             && tries < cancelTries);

    if (!asked.finished)
        return {};
    if (asked.callError.isValid())
        return {QPixmap(), callFailure(asked.callError, gnome)};
    if (!asked.answered)
        return {QPixmap(), CaptureTexts::noAnswer(answerMillis / 1000.0)};
    if (asked.response == cancelledResponse)
        return {QPixmap(), CaptureTexts::cancelled(tries, gnome)};
    // GNOME answers "other" when its player, now or before, said no.
    if (asked.response != 0)
        return {QPixmap(), gnome ? CaptureTexts::refused(true) : CaptureTexts::portalFailed(QString())};

    const QUrl uri(asked.results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile())
        return {QPixmap(), CaptureTexts::noPictureFile()};
    const QString file = uri.toLocalFile();
    QImage image;
    const QString error = readImageFile(file, &image);
    if (!error.isEmpty())
        return {QPixmap(), CaptureTexts::unreadablePicture(error)};
    QFile::remove(file);  // the portal leaves every shot behind
    image = image.convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    return {QPixmap::fromImage(std::move(image)), QString()};
}

#include "portalcapture.moc"
