// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "instance/request.h"
#include "shortcut/shortcutcontrol.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// Carries out the requests that reach the window from outside it (a later
// start, and the player's key, which it holds) through the same steps its
// buttons take. Each is decided at once, so the one who asked has an answer
// before the work starts, and then runs from the event loop. One at a time:
// a request while another one or a Take Screen runs is turned down, and so is
// one while a message or a dialog waits for the player, who then gets the
// window in front.
class RequestRunner : public QObject
{
    Q_OBJECT

public:
    struct Steps {
        std::function<bool()> busy;                            // a Take Screen or a search is under way
        std::function<QString()> whyNoFind;                    // Find Objects cannot run on the chosen tab
        std::function<bool(bool comeBackFull)> take;           // Take Screen; true when a picture came
        std::function<void()> find;                            // Find Objects
        std::function<bool()> findsGoOnDesktop;                // "Show on desktop" is ticked and works
        std::function<void()> showOnDesktop;                   // the finds over the desktop, the window small
        std::function<void(const QVariantMap &)> comeForward;  // raise and activate the window
        std::function<void(const QString &)> showMessage;      // the window's message box
    };

    // The key comes the session's way (keyWay, made by makeKey); window is
    // the one it belongs to, and this object's parent.
    explicit RequestRunner(Steps steps, GlobalKeyWay keyWay = GlobalKeyWay::None, ShortcutControl::Maker makeKey = {},
                           QWidget *window = nullptr);

    // Empty when the request is taken, else why not, for the one who asked.
    QString request(Request what, const QVariantMap &platformData = {});
    bool isRunning() const { return running; }

    // The player's key: a press asks for a find, and a key that cannot be
    // had is said in the window's message box.
    ShortcutControl &shortcut() { return shortcutControl; }

private:
    void run(Request what, const QVariantMap &platformData);

    Steps steps;
    bool running = false;
    ShortcutControl shortcutControl;
};
