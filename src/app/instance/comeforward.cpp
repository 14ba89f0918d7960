// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/comeforward.h"
#include "instance/x11activate.h"

#include <QApplication>
#include <QGuiApplication>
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

void comeForward(QWidget *window, const QVariantMap &platformData)
{
    QWidget *target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window;
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // Qt's Wayland window hands the compositor this token with its next
        // activation request.
        const QByteArray token = platformData.value(QStringLiteral("activation-token")).toString().toUtf8();
        if (!token.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", token);
    }
    if (target->isMinimized())
        target->showNormal();
    target->show();
    target->raise();
    target->activateWindow();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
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
