// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut/x11globalkey.h"

#include "shortcut/keytable.h"
#include "texts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

template<typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t *x11Connection()
{
#if QT_CONFIG(xcb)
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection();
#endif
    return nullptr;
}

// Keysyms of <X11/keysymdef.h>, which needs Xlib's headers: the keys that
// set the modifiers.
constexpr uint32_t xkAltL = 0xffe9, xkAltR = 0xffea;
constexpr uint32_t xkSuperL = 0xffeb, xkSuperR = 0xffec;
constexpr uint32_t xkNumLock = 0xff7f;

// The server's keyboard as the core protocol tells it: which keycodes give
// which keysyms, which keycodes set which modifier bit.
class KeyboardMap
{
public:
    explicit KeyboardMap(xcb_connection_t *c) : keys(nullptr, &std::free), modifierKeys(nullptr, &std::free)
    {
        const xcb_setup_t *setup = xcb_get_setup(c);
        first = setup->min_keycode;
        keys.reset(xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, first, uint8_t(setup->max_keycode - first + 1)), nullptr));
        modifierKeys.reset(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    }

    // Every keycode that gives keysym, in any group or shift level.
    QList<uint8_t> keycodesOf(uint32_t keysym) const
    {
        QList<uint8_t> found;
        if (!keys || keys->keysyms_per_keycode == 0)
            return found;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(keys.get());
        const int count = xcb_get_keyboard_mapping_keysyms_length(keys.get());
        const int perKeycode = keys->keysyms_per_keycode;
        for (int i = 0; i < count; ++i) {
            const auto keycode = uint8_t(first + i / perKeycode);
            if (syms[i] == keysym && !found.contains(keycode))
                found.append(keycode);
        }
        return found;
    }

    // The modifier bit that one of keysyms sets; fallback when none does.
    uint16_t modifierOf(std::initializer_list<uint32_t> keysyms, uint16_t fallback) const
    {
        if (!modifierKeys)
            return fallback;
        QList<uint8_t> codes;
        for (uint32_t keysym : keysyms)
            codes += keycodesOf(keysym);
        const xcb_keycode_t *table = xcb_get_modifier_mapping_keycodes(modifierKeys.get());
        const int perModifier = modifierKeys->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = table[modifier * perModifier + i];
                if (code != 0 && codes.contains(code))
                    return uint16_t(1u << modifier);
            }
        }
        return fallback;
    }

private:
    uint8_t first = 0;
    Reply<xcb_get_keyboard_mapping_reply_t> keys;
    Reply<xcb_get_modifier_mapping_reply_t> modifierKeys;
};

// The bits of a key event's state that are modifiers; the rest are buttons
// and the XKB group.
constexpr uint16_t modifierBits = 0xff;

QList<uint16_t> lockVariants(uint16_t lockMasks)
{
    QList<uint16_t> variants;
    for (uint16_t locks :
         {uint16_t(0), uint16_t(XCB_MOD_MASK_LOCK), uint16_t(lockMasks & ~XCB_MOD_MASK_LOCK), lockMasks}) {
        if (!variants.contains(locks))
            variants.append(locks);
    }
    return variants;
}

}  // namespace

X11GlobalKey::X11GlobalKey()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
    // Qt's connection uses XKB, so a change of the keyboard may come as an
    // XKB event as well as, or instead of, the core protocol's MappingNotify.
    if (xcb_connection_t *c = x11Connection()) {
        static const char name[] = "XKEYBOARD";
        Reply<xcb_query_extension_reply_t> xkb(
            xcb_query_extension_reply(c, xcb_query_extension(c, uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        if (xkb && xkb->present)
            xkbFirstEvent = xkb->first_event;
    }
}

X11GlobalKey::~X11GlobalKey()
{
    release();
}

void X11GlobalKey::bind(const QKeySequence &key)
{
    release();
    wanted = key;
    toldUnavailable = false;
    if (key.isEmpty())
        return;
    Grab grab;
    QString why = plan(grab);
    if (why.isEmpty())
        why = take(grab);
    if (!why.isEmpty()) {
        toldUnavailable = true;
        emit unavailable(why);
    }
}

QKeySequence X11GlobalKey::bound() const
{
    return grabbed ? wanted : QKeySequence();
}

bool X11GlobalKey::Grab::operator==(const Grab &other) const
{
    return roots == other.roots && keycodes == other.keycodes && modifiers == other.modifiers
           && lockMasks == other.lockMasks;
}

QString X11GlobalKey::plan(Grab &grab) const
{
    const QString name = wanted.toString(QKeySequence::NativeText);
    xcb_connection_t *c = x11Connection();
    if (!c)
        return Texts::keyNeedsX11(name);
    if (!isOneKeyWithModifiers(wanted))
        return Texts::keyNotSupported(name);
    const QKeyCombination combination = wanted[0];
    const Qt::KeyboardModifiers qtModifiers = combination.keyboardModifiers();
    const uint32_t keysym = keysymOf(combination);
    if (keysym == 0)
        return Texts::keyNotSupported(name);

    const KeyboardMap keyboard(c);
    grab.keycodes = keyboard.keycodesOf(keysym);
    if (grab.keycodes.isEmpty())
        return Texts::keyNotOnKeyboard(name);
    std::sort(grab.keycodes.begin(), grab.keycodes.end());
    // Qt's Meta is the X keyboard's Super. Where the keyboard does not say,
    // the bits nearly every keyboard uses.
    grab.modifiers = 0;
    if (qtModifiers.testFlag(Qt::ShiftModifier))
        grab.modifiers |= XCB_MOD_MASK_SHIFT;
    if (qtModifiers.testFlag(Qt::ControlModifier))
        grab.modifiers |= XCB_MOD_MASK_CONTROL;
    if (qtModifiers.testFlag(Qt::AltModifier))
        grab.modifiers |= keyboard.modifierOf({xkAltL, xkAltR}, XCB_MOD_MASK_1);
    if (qtModifiers.testFlag(Qt::MetaModifier))
        grab.modifiers |= keyboard.modifierOf({xkSuperL, xkSuperR}, XCB_MOD_MASK_4);
    grab.lockMasks = XCB_MOD_MASK_LOCK | keyboard.modifierOf({xkNumLock}, XCB_MOD_MASK_2);
    grab.roots.clear();
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        grab.roots.append(it.data->root);
    return {};
}

QString X11GlobalKey::take(const Grab &grab)
{
    xcb_connection_t *c = x11Connection();
    // Not owner_events: the press goes to the root even when one of this
    // program's own windows has the keyboard, so it is seen in one place.
    QList<xcb_void_cookie_t> cookies;
    for (uint32_t root : grab.roots) {
        for (uint8_t code : grab.keycodes) {
            for (uint16_t locks : lockVariants(grab.lockMasks)) {
                cookies.append(xcb_grab_key_checked(c, 0, root, uint16_t(grab.modifiers | locks), code,
                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            }
        }
    }
    held = grab;
    grabbed = true;
    down = false;
    releaseTime = 0;

    bool taken = false;
    int refusal = 0;
    for (const xcb_void_cookie_t &cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
            if (error->error_code == XCB_ACCESS)
                taken = true;
            else
                refusal = error->error_code;
            std::free(error);
        }
    }
    if (!taken && refusal == 0)
        return {};
    // Some of the grabs may have been had: let them go too, or the key
    // would work with some of the locks only.
    release();
    const QString name = wanted.toString(QKeySequence::NativeText);
    return taken ? Texts::keyTaken(name) : Texts::keyRefused(name, refusal);
}

void X11GlobalKey::release()
{
    if (!grabbed)
        return;
    grabbed = false;
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    // The server lets go of this client's own grabs only: another client's
    // grab of the same key stays.
    for (uint32_t root : held.roots) {
        for (uint8_t code : held.keycodes) {
            for (uint16_t locks : lockVariants(held.lockMasks))
                xcb_ungrab_key(c, code, root, uint16_t(held.modifiers | locks));
        }
    }
    // Done by the server before this returns, not at the next turn of the
    // event loop: another program may want the key at once, or this one may
    // be about to end.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void X11GlobalKey::keyboardChanged()
{
    if (!grabbed)
        return;
    // The server tells of many changes that leave the key where it was
    // (XKB reports a switch between keyboards as a new one): grabbing anew
    // then would leave a gap in which a press goes past the program.
    Grab grab;
    QString why = plan(grab);
    if (why.isEmpty() && grab == held)
        return;
    release();
    if (why.isEmpty())
        why = take(grab);
    if (!why.isEmpty() && !toldUnavailable) {
        toldUnavailable = true;
        emit unavailable(why);
    }
}

bool X11GlobalKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(result);
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
        if (!grabbed || key->event != key->root || !held.roots.contains(key->root)
            || !held.keycodes.contains(key->detail))
            return false;
        if (type == XCB_KEY_RELEASE) {
            down = false;
            releaseTime = key->time;
            return false;
        }
        if ((key->state & modifierBits & ~held.lockMasks) != held.modifiers)
            return false;
        const bool repeat = down || key->time == releaseTime;
        down = true;
        if (!repeat)
            emit pressed();
    } else if (type == XCB_MAPPING_NOTIFY) {
        const auto *change = reinterpret_cast<const xcb_mapping_notify_event_t *>(event);
        if (change->request != XCB_MAPPING_POINTER)
            keyboardChanged();
    } else if (xkbFirstEvent != 0 && type == xkbFirstEvent) {
        // The second byte of an XKB event tells which: 0 a new keyboard, 1 a
        // changed keymap; the others (state, indicators...) leave the keys.
        const uint8_t xkbType = reinterpret_cast<const uint8_t *>(event)[1];
        if (xkbType == 0 || xkbType == 1)
            keyboardChanged();
    }
    return false;
}
