// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/comeforward.h"
#include "instance/x11activate.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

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
