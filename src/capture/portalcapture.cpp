#include "portalcapture.h"
#include "failuretext.h"
#include "imagefiles.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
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

QString portalFailure(const QString &what, const QString &todo)
{
    return failedText(QStringLiteral("The desktop could not be captured"),
                      QStringLiteral("%1. %2, or log into an X11 session").arg(what, todo));
}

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

// The Request object the portal will make for this token: known before the
// call, so the answer cannot come before the subscription.
QString requestPath(const QDBusConnection &bus, const QString &token)
{
    QString sender = bus.baseService().mid(1);  // ":1.42" -> "1_42"
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

QString callFailure(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return portalFailure(QStringLiteral("this Wayland session has no screenshot portal"),
                             QStringLiteral("Install the screenshot portal for your desktop (xdg-desktop-portal with "
                                            "xdg-desktop-portal-gnome, -kde or -wlr)"));
    case QDBusError::AccessDenied:
        return portalFailure(QStringLiteral("the desktop did not allow this program to take a screenshot"),
                             QStringLiteral("Allow screenshots for it"));
    default:
        return portalFailure(QStringLiteral("the screenshot portal failed (%1)").arg(error.message()),
                             QStringLiteral("Check that the screenshot portal for your desktop works"));
    }
}

}  // namespace

CaptureResult PortalCapture::take(const CaptureTiming &timing)
{
    if (!waitToSettle(timing))
        return {};  // the program is quitting

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return {QPixmap(), portalFailure(QStringLiteral("there is no session bus to reach the screenshot portal"),
                                         QStringLiteral("Start the program from within the desktop session"))};

    const QString token = QStringLiteral("vekfinder%1_%2").arg(QCoreApplication::applicationPid()).arg(++requests);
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
    QDBusError callError;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
        if (watcher.isError()) {
            callError = watcher.error();
            loop.exit(loopDone);
        } else {
            catcher.portalIs(watcher.reply().service());
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { loop.exit(loopDone); });
    deadline.start(answerMillis);
    const bool finished = loop.exec() == loopDone;
    bus.disconnect(QString(), request, requestInterface, QStringLiteral("Response"), &catcher,
                   SLOT(onResponse(uint, QVariantMap, QDBusMessage)));

    if (!catcher.answered && !callError.isValid()) {
        // Takes a pending permission dialog off the screen.
        bus.call(QDBusMessage::createMethodCall(portalService, request, requestInterface, QStringLiteral("Close")),
                 QDBus::NoBlock);
        if (!finished)
            return {};
        return {QPixmap(),
                portalFailure(
                    QStringLiteral("the screenshot portal gave no answer within %1 seconds").arg(answerMillis / 1000.0),
                    QStringLiteral("Answer the desktop's screenshot question if it asks one, "
                                   "check that the screenshot portal for your desktop runs"))};
    }
    if (callError.isValid())
        return {QPixmap(), callFailure(callError)};
    if (catcher.response != 0)
        return {QPixmap(), portalFailure(QStringLiteral("the desktop did not allow this program to take a screenshot"),
                                         QStringLiteral("Allow screenshots for it (GNOME asks once, and remembers a "
                                                        "refusal: the README says how to undo it)"))};

    const QUrl uri(catcher.results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile())
        return {QPixmap(), portalFailure(QStringLiteral("the screenshot portal gave no picture file"),
                                         QStringLiteral("Check that the screenshot portal for your desktop works"))};
    const QString file = uri.toLocalFile();
    QImage image;
    const QString error = readImageFile(file, &image);
    if (!error.isEmpty())
        return {QPixmap(),
                portalFailure(QStringLiteral("the screenshot portal's picture could not be read (%1)").arg(error),
                              QStringLiteral("Check that the screenshot portal for your desktop works"))};
    QFile::remove(file);  // the portal leaves every shot behind
    image = image.convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    return {QPixmap::fromImage(std::move(image)), QString()};
}

#include "portalcapture.moc"
