// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/comeforward.h"
#include "instance/x11activate.h"

#include <QApplication>
#include <QLocalSocket>
#include <QWidget>

#ifdef Q_OS_WIN
// GetNamedPipeServerProcessId is Vista's; Qt 6 needs Windows 10 anyway.
#if !defined(_WIN32_WINNT) || _WIN32_WINNT < 0x0A00
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#include <windows.h>
#endif

ForwardWay forwardWayOf(const Session &session)
{
    switch (session.kind) {
    case SessionKind::X11:
        return builtWithX11 ? ForwardWay::X11 : ForwardWay::Plain;
    case SessionKind::Wayland:
        if (session.xwayland)
            return builtWithX11 ? ForwardWay::X11 : ForwardWay::Plain;
        return ForwardWay::Wayland;
    case SessionKind::Windows:
    case SessionKind::Offscreen:
    case SessionKind::Other:
        break;
    }
    return ForwardWay::Plain;
}

void comeForward(QWidget *window, ForwardWay way, const QVariantMap &platformData)
{
    QWidget *target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window;
    if (way == ForwardWay::Wayland) {
        // Qt's Wayland window hands the compositor this token with its next
        // activation request (and asks for one of its own without it).
        const QByteArray token = platformData.value(QStringLiteral("activation-token")).toString().toUtf8();
        if (!token.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", token);
    }
    if (target->isMinimized())
        target->showNormal();
    target->show();
    target->raise();
    target->activateWindow();
    if (way == ForwardWay::X11)
        activateOnX11(target);
}

void allowToComeForward(const QLocalSocket &toFirst)
{
#ifdef Q_OS_WIN
    // The socket is a named pipe; its server is the first start.
    ULONG first = 0;
    if (GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(toFirst.socketDescriptor()), &first))
        AllowSetForegroundWindow(first);
#else
    Q_UNUSED(toFirst);
#endif
}
