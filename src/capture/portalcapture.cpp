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

// Receives the Request's Response signal.
class ResponseCatcher : public QObject
{
    Q_OBJECT

public:
    explicit ResponseCatcher(QEventLoop &loop) : loop(loop) {}
    bool answered = false;
    uint response = 2;
    QVariantMap results;

public slots:
    void onResponse(uint code, const QVariantMap &values)
    {
        answered = true;
        response = code;
        results = values;
        loop.exit(loopDone);
    }

private:
    QEventLoop &loop;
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
    // Any sender: the portal may be started by this very call, and the path
    // already names this connection and request.
    bus.connect(QString(), request, requestInterface, QStringLiteral("Response"), &catcher,
                SLOT(onResponse(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), false}};
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, answerMillis));
    QDBusError callError;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
        if (watcher.isError()) {
            callError = watcher.error();
            loop.exit(loopDone);
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { loop.exit(loopDone); });
    deadline.start(answerMillis);
    const bool finished = loop.exec() == loopDone;
    bus.disconnect(QString(), request, requestInterface, QStringLiteral("Response"), &catcher,
                   SLOT(onResponse(uint, QVariantMap)));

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
    QFile::remove(file);  // the portal leaves every shot behind
    if (!error.isEmpty())
        return {QPixmap(),
                portalFailure(QStringLiteral("the screenshot portal's picture could not be read (%1)").arg(error),
                              QStringLiteral("Check that the screenshot portal for your desktop works"))};
    image = image.convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    return {QPixmap::fromImage(std::move(image)), QString()};
}

#include "portalcapture.moc"
