// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/requestrunner.h"

#include "texts.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

RequestRunner::RequestRunner(Steps steps, GlobalKeyWay keyWay, ShortcutControl::Maker makeKey, QWidget *window)
    : QObject(window), steps(std::move(steps)), shortcutControl(keyWay, std::move(makeKey), window)
{
    connect(&shortcutControl, &ShortcutControl::pressed, this, [this] { request(Request::Find); });
    connect(&shortcutControl, &ShortcutControl::message, this,
            [this](const QString &text) { this->steps.showMessage(text); });
}

QString RequestRunner::request(Request what, const QVariantMap &platformData)
{
    if (running || steps.busy())
        return Texts::requestWhileTaking();
    if (QApplication::activeModalWidget()) {
        // Most likely hidden behind the game: the player must see it first.
        steps.comeForward(platformData);
        return Texts::requestWhileDialog();
    }
    if (what == Request::Find) {
        const QString why = steps.whyNoFind();
        if (!why.isEmpty()) {
            // As the button says it, once the answer is out.
            QTimer::singleShot(0, this, [this, why, platformData] {
                steps.comeForward(platformData);
                steps.showMessage(why);
            });
            return why;
        }
    }
    running = true;
    QTimer::singleShot(0, this, [this, what, platformData] {
        run(what, platformData);
        running = false;
    });
    return {};
}

void RequestRunner::run(Request what, const QVariantMap &platformData)
{
    switch (what) {
    case Request::Show:
        steps.comeForward(platformData);
        return;
    case Request::TakeScreen:
        if (steps.take(true))
            steps.comeForward(platformData);
        return;
    case Request::Find: {
        // The choice is read before the capture: the box cannot change while
        // the window is small.
        const bool onDesktop = steps.findsGoOnDesktop();
        if (!steps.take(!onDesktop))
            return;
        steps.find();
        if (onDesktop)
            steps.showOnDesktop();
        else
            steps.comeForward(platformData);
        return;
    }
    }
}
