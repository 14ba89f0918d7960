// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut/windowsglobalkey.h"

#include "shortcut/keytable.h"
#include "texts.h"

#include <QCoreApplication>

#include <windows.h>

namespace {

// The hot key's number among this thread's: one key at a time.
constexpr int hotKeyId = 1;

}  // namespace

WindowsGlobalKey::WindowsGlobalKey()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsGlobalKey::~WindowsGlobalKey()
{
    release();
}

void WindowsGlobalKey::bind(const QKeySequence &key)
{
    release();
    wanted = key;
    if (key.isEmpty())
        return;
    const QString why = take();
    if (!why.isEmpty())
        emit unavailable(why);
}

QKeySequence WindowsGlobalKey::bound() const
{
    return registered ? wanted : QKeySequence();
}

QString WindowsGlobalKey::take()
{
    const QString name = wanted.toString(QKeySequence::NativeText);
    if (!isOneKeyWithModifiers(wanted))
        return Texts::keyNotSupported(name);
    const QKeyCombination combination = wanted[0];
    const Qt::KeyboardModifiers qtModifiers = combination.keyboardModifiers();

    UINT virtualKey = windowsKeyOf(combination);
    const int key = combination.key();
    if (virtualKey == 0 && key >= 0x20 && key <= 0xffff) {
        // The punctuation and the letters beyond ASCII: where the keyboard's
        // layout has them. The low byte is the key, the high one the shift
        // state the layout needs for the character, which the player's
        // modifiers already say.
        const SHORT scan = VkKeyScanW(QChar(key).toLower().unicode());
        if (scan == -1)
            return Texts::keyNotOnKeyboard(name);
        virtualKey = UINT(scan & 0xff);
    }
    if (virtualKey == 0)
        return Texts::keyNotSupported(name);

    UINT modifiers = MOD_NOREPEAT;
    if (qtModifiers.testFlag(Qt::ControlModifier))
        modifiers |= MOD_CONTROL;
    if (qtModifiers.testFlag(Qt::AltModifier))
        modifiers |= MOD_ALT;
    if (qtModifiers.testFlag(Qt::ShiftModifier))
        modifiers |= MOD_SHIFT;
    if (qtModifiers.testFlag(Qt::MetaModifier))
        modifiers |= MOD_WIN;
    if (RegisterHotKey(nullptr, hotKeyId, modifiers, virtualKey)) {
        registered = true;
        return {};
    }
    const DWORD error = GetLastError();
    return error == ERROR_HOTKEY_ALREADY_REGISTERED ? Texts::keyTaken(name)
                                                    : Texts::keyRefusedByWindows(name, int(error));
}

void WindowsGlobalKey::release()
{
    if (!registered)
        return;
    registered = false;
    UnregisterHotKey(nullptr, hotKeyId);
}

// A hot key of the thread comes as a message to no window, which Qt's event
// dispatcher hands its filters as "windows_dispatcher_MSG".
bool WindowsGlobalKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "windows_dispatcher_MSG" && eventType != "windows_generic_MSG")
        return false;
    const MSG *msg = static_cast<const MSG *>(message);
    if (!registered || msg->message != WM_HOTKEY || msg->wParam != WPARAM(hotKeyId))
        return false;
    emit pressed();
    return true;
}
