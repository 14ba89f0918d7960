// SPDX-License-Identifier: GPL-3.0-or-later
#include "vekfinder.h"
#include "instance/instancelink.h"
#include "instance/launchoptions.h"
#include "l10n/translations.h"
#include "ownfolder.h"
#include "texts.h"
#include "x11display.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool isSet(const char *name)
{
    const char *v = std::getenv(name);
    return v && *v;
}

// Without a display Qt aborts with a long report and a core dump; the user
// gets one line instead.
bool hasDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

void noDisplay()
{
    const QString display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    const QString text =
        display.isEmpty()
            ? QCoreApplication::translate("main", "cannot open the display; start it from a desktop session.")
            : QCoreApplication::translate("main", "cannot open the display %1; start it from a desktop session.")
                  .arg(display);
    std::fprintf(stderr, "vekfinder: %s\n", qUtf8Printable(text));
    std::fflush(stderr);
}

// The platform asked for with -platform or QT_QPA_PLATFORM; empty for Qt's
// default.
QByteArray platformAskedFor(int argc, char **argv)
{
    QByteArray name = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            name = argv[i + 1];
    return name;
}

// Whether a failed start is the X display's fault: only then does the one
// line above say more than Qt's own messages. A named platform other than X11,
// or a display that opens, leaves the reason to what Qt said.
bool xDisplayUnreachable(const QByteArray &platform)
{
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return false;
    return !x11DisplayOpens();
}

// While the application object connects to the display, Qt's messages are held
// back: passed on once the connection stands, or, when it fails, printed
// before the fatal one (or the one line above when the display is to blame).
QtMessageHandler previousHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QString text;
    QString withCategory;  // as Qt would have printed it
};
QList<HeldMessage> heldMessages;
QByteArray platform;

void holdMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages.append({type, text, qFormatLogMessage(type, context, text)});
        return;
    }
    if (xDisplayUnreachable(platform)) {
        noDisplay();
    } else {
        for (const auto &held : std::as_const(heldMessages))
            std::fprintf(stderr, "%s\n", qUtf8Printable(held.withCategory));
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
        std::fflush(stderr);
    }
    std::_Exit(1);
}

// What lets the running VekFinder come forward on this desktop, as the
// launcher handed it to this start (read before Qt takes it for itself).
QVariantMap platformData()
{
    QVariantMap data;
    for (const auto &[key, variable] :
         {std::pair{"activation-token", "XDG_ACTIVATION_TOKEN"}, std::pair{"desktop-startup-id", "DESKTOP_STARTUP_ID"}})
        if (isSet(variable))
            data.insert(QString::fromLatin1(key), QString::fromLocal8Bit(qgetenv(variable)));
    return data;
}

void printLine(const QString &text)
{
    std::fprintf(stderr, "vekfinder: %s\n", qUtf8Printable(text));
    std::fflush(stderr);
}

// Hands the request to the folder's running VekFinder. Returns the exit
// status when it did (or could not), or -1 when this start is to run the
// window itself.
int handOver(InstanceLink &link, const LaunchOptions &options, const QVariantMap &platform)
{
    // The one running may end between the claim and the question: then the
    // folder is free again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        switch (link.claim()) {
        case InstanceLink::Claim::Owned:
            return -1;
        case InstanceLink::Claim::NoLink:
            if (options.asked)
                printLine(Texts::noFolderLink());
            return -1;
        case InstanceLink::Claim::Taken:
            break;
        }
        const InstanceLink::Answer answer = link.ask(options.request, platform);
        switch (answer.kind) {
        case InstanceLink::Answer::Accepted:
            return 0;
        case InstanceLink::Answer::Refused:
            printLine(answer.why);
            return 1;
        case InstanceLink::Answer::Silent:
            printLine(Texts::requestNotAnswered());
            return 1;
        case InstanceLink::Answer::Gone:
            break;
        }
    }
    printLine(Texts::requestNotAnswered());
    return 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    LaunchOptions options;
    QVariantMap launcher;
    {
        // What a start says before the window's application exists (or
        // without one), in the player's language too.
        QCoreApplication beforeTheWindow(argc, argv);
        loadTranslations();
        options = takeLaunchOptions(argc, argv);
        if (options.help) {
            std::fputs(qUtf8Printable(Texts::usage()), stdout);
            return 0;
        }
        if (!options.error.isEmpty()) {
            printLine(options.error);
            return 2;
        }
        launcher = platformData();
        // Before anything is read: the settings and images live in that folder.
        if (!enterOwnFolderIfAsked(argc, argv))
            return 1;
        if (!hasDisplay()) {
            noDisplay();
            return 1;
        }
    }
    platform = platformAskedFor(argc, argv);
    previousHandler = qInstallMessageHandler(holdMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &held : std::as_const(heldMessages))
        qt_message_output(held.type, QMessageLogContext(), held.text);
    heldMessages.clear();
    loadTranslations();

    InstanceLink link(QDir::currentPath());
    const int handedOver = handOver(link, options, launcher);
    if (handedOver >= 0)
        return handedOver;

    VekFinder window(argc, argv);
    window.show();
    link.setHandler([&window](Request request, const QVariantMap &data) { return window.request(request, data); });
    if (options.asked)
        QTimer::singleShot(0, &window, [&window, &options] { window.request(options.request); });
    const int status = app.exec();
    // Before the window goes: nothing can ask it for anything from now on.
    link.release();
    return status;
}
