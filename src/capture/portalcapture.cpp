// SPDX-License-Identifier: GPL-3.0-or-later
#include "portalcapture.h"
#include "capturetexts.h"
#include "imagefiles.h"
#include "portalrequest.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

constexpr int loopDone = 1;  // any other exit code comes from the application quitting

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

QString callFailure(const QDBusError &error, bool gnome)
{
    if (PortalRequest::noPortal(error))
        return CaptureTexts::noPortal();
    if (error.type() == QDBusError::AccessDenied)
        return CaptureTexts::refused(gnome);
    return CaptureTexts::portalFailed(error.message());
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

Asked askPortal(QDBusConnection &bus, int answerMillis)
{
    Asked asked;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    PortalRequest request(bus);
    QObject::connect(&request, &PortalRequest::answered, &loop, [&](uint code, const QVariantMap &results) {
        asked.answered = true;
        asked.response = code;
        asked.results = results;
        loop.exit(loopDone);
    });
    QObject::connect(&request, &PortalRequest::failed, &loop, [&](const QDBusError &error) {
        asked.callError = error;
        loop.exit(loopDone);
    });
    request.call(QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"),
                 {QString(), QVariantMap{{QStringLiteral("interactive"), false}}}, answerMillis);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { loop.exit(loopDone); });
    deadline.start(answerMillis);
    asked.finished = loop.exec() == loopDone;
    asked.millis = clock.elapsed();
    if (!asked.answered && !asked.callError.isValid())
        request.close();  // takes a pending permission dialog off the screen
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
        asked = askPortal(bus, answerMillis);
        ++tries;
    } while (asked.answered && asked.response == PortalRequest::cancelled && asked.millis < quickCancelMillis
             && tries < cancelTries);

    if (!asked.finished)
        return {};
    if (asked.callError.isValid())
        return {QPixmap(), callFailure(asked.callError, gnome)};
    if (!asked.answered)
        return {QPixmap(), CaptureTexts::noAnswer(answerMillis / 1000.0)};
    if (asked.response == PortalRequest::cancelled)
        return {QPixmap(), CaptureTexts::cancelled(tries, gnome)};
    // GNOME answers "other" when its player, now or before, said no.
    if (asked.response != PortalRequest::succeeded)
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
