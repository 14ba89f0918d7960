#include "vekfinder.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt aborts with a long report and a core dump; the user
// gets one line instead.
bool hasDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const auto set = [](const char *name) {
        const char *v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

void noDisplay()
{
    const char *display = std::getenv("DISPLAY");
    std::fprintf(stderr, "vekfinder: cannot open the display%s%s; start it from a desktop session.\n",
                 display && *display ? " " : "", display && *display ? display : "");
    std::fflush(stderr);
}

// While the application object connects to the display, Qt's messages are held
// back: a fatal one (no display could be opened) becomes the one line above,
// the others are passed on once the connection stands.
QtMessageHandler previousHandler = nullptr;
QList<std::pair<QtMsgType, QString>> heldMessages;

void holdMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtFatalMsg) {
        noDisplay();
        std::_Exit(1);
    }
    heldMessages.append({type, text});
}

}  // namespace

int main(int argc, char *argv[])
{
    if (!hasDisplay()) {
        noDisplay();
        return 1;
    }
    previousHandler = qInstallMessageHandler(holdMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    for (const auto &[type, text] : std::as_const(heldMessages))
        qt_message_output(type, QMessageLogContext(), text);
    heldMessages.clear();

    VekFinder window(argc, argv);
    window.show();
    return app.exec();
}
