// SPDX-License-Identifier: GPL-3.0-or-later
// The key through KDE Plasma's own GlobalShortcuts portal, inside a headless
// KWin with its global shortcuts on (with-kwin.sh --global-shortcuts): the
// portal files the key with kglobalaccel (which KWin runs), a press through
// KWin's fake input comes back as pressed(), and a key the player sets in
// Plasma's settings (kglobalaccel's setForeignShortcut, as System Settings
// sets it) is bound() from then on, and in the next run too.
#include "shortcut/portalglobalkey.h"

#include "texts.h"

#include "fake-input-client-protocol.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QSignalSpy>
#include <QtTest>

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstring>
#include <memory>

namespace {

const QString kglobalaccel = QStringLiteral("org.kde.kglobalaccel");

QDBusMessage kglobalaccelCall(const QString &method, const QList<QVariant> &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kglobalaccel, "/kglobalaccel", "org.kde.KGlobalAccel", method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

// Where Plasma files the key: the portal names the component after the
// session when it knows no application id, as here: Plasma 5 (Debian 12) by
// the session's token, Plasma 6 (Debian 13) by "token_" and the token. Once
// the key is filed, kglobalaccel lists the component.
QString component()
{
    const QString plasma6 = QStringLiteral("token_") + PortalGlobalKey::sessionToken;
    const QDBusReply<QList<QDBusObjectPath>> reply = kglobalaccelCall("allComponents", {});
    if (reply.isValid() && reply.value().contains(QDBusObjectPath("/component/" + plasma6)))
        return plasma6;
    return PortalGlobalKey::sessionToken;
}

// kglobalaccel finds a shortcut by all four names, the friendly ones too.
QStringList actionId()
{
    return {component(), PortalGlobalKey::shortcutId, component(), Texts::portalKeyDescription()};
}

// The keys kglobalaccel holds for our shortcut.
QList<int> heldKeys()
{
    const QDBusReply<QList<int>> reply = kglobalaccelCall("shortcut", {actionId()});
    return reply.isValid() ? reply.value() : QList<int>{-1};
}

int keyCode(const QKeySequence &key)
{
    return key[0].toCombined();
}

// Keys pressed through KWin's fake input, which KWin grants here because the
// session runs it with its permission checks off.
class FakeKeyboard
{
public:
    FakeKeyboard() : display(wl_display_connect(nullptr))
    {
        if (!display)
            return;
        wl_registry *registry = wl_display_get_registry(display);
        static const wl_registry_listener listener = {
            [](void *data, wl_registry *r, uint32_t name, const char *interface, uint32_t version) {
                auto *self = static_cast<FakeKeyboard *>(data);
                if (!self->input && std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
                    self->input = static_cast<org_kde_kwin_fake_input *>(
                        wl_registry_bind(r, name, &org_kde_kwin_fake_input_interface, 4));
            },
            [](void *, wl_registry *, uint32_t) {},
        };
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip(display);
        wl_registry_destroy(registry);
        if (input) {
            org_kde_kwin_fake_input_authenticate(input, "tst_portalglobalkey_kwin", "presses the key");
            wl_display_roundtrip(display);
        }
    }
    ~FakeKeyboard()
    {
        if (input)
            org_kde_kwin_fake_input_destroy(input);
        if (display)
            wl_display_disconnect(display);
    }
    FakeKeyboard(const FakeKeyboard &) = delete;
    FakeKeyboard &operator=(const FakeKeyboard &) = delete;

    bool isValid() const { return input && wl_display_get_error(display) == 0; }

    // The keys down in order, then up in the reverse order.
    void press(const QList<uint32_t> &codes)
    {
        for (uint32_t code : codes)
            org_kde_kwin_fake_input_keyboard_key(input, code, WL_KEYBOARD_KEY_STATE_PRESSED);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            org_kde_kwin_fake_input_keyboard_key(input, *it, WL_KEYBOARD_KEY_STATE_RELEASED);
        wl_display_roundtrip(display);
    }

private:
    wl_display *display;
    org_kde_kwin_fake_input *input = nullptr;
};

}  // namespace

class TestPortalGlobalKeyKWin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariable("XDG_CURRENT_DESKTOP") == "KDE", "not in with-kwin.sh's session");
        // KWin takes kglobalaccel's name once its global shortcuts are up.
        QVERIFY2(
            QTest::qWaitFor([] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(kglobalaccel); },
                            20000),
            "no kglobalaccel: KWin runs without its global shortcuts (with-kwin.sh --global-shortcuts)");
    }

    // Plasma remembers the key it bound: each case starts with none.
    void cleanup()
    {
        kglobalaccelCall("unregister", {component(), PortalGlobalKey::shortcutId});
        QTRY_COMPARE_WITH_TIMEOUT(heldKeys(), QList<int>(), 10000);
    }

    void bindsAndPresses_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QList<uint32_t>>("codes");
        QTest::newRow("Ctrl+Alt+F") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F)
                                    << QList<uint32_t>{KEY_LEFTCTRL, KEY_LEFTALT, KEY_F};
        QTest::newRow("Ctrl+Alt+PgUp") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_PageUp)
                                       << QList<uint32_t>{KEY_LEFTCTRL, KEY_LEFTALT, KEY_PAGEUP};
        QTest::newRow("Ctrl+Alt+,") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Comma)
                                    << QList<uint32_t>{KEY_LEFTCTRL, KEY_LEFTALT, KEY_COMMA};
        QTest::newRow("Shift+Meta+F") << QKeySequence(Qt::SHIFT | Qt::META | Qt::Key_F)
                                      << QList<uint32_t>{KEY_LEFTSHIFT, KEY_LEFTMETA, KEY_F};
    }

    void bindsAndPresses()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QList<uint32_t>, codes);
        FakeKeyboard keyboard;
        QVERIFY2(keyboard.isValid(), "KWin gives no fake keyboard");
        PortalGlobalKey globalKey;
        QSignalSpy pressed(&globalKey, &GlobalKey::pressed);
        QSignalSpy unavailable(&globalKey, &GlobalKey::unavailable);

        globalKey.bind(key);

        QTRY_COMPARE_WITH_TIMEOUT(globalKey.bound(), key, 20000);
        QCOMPARE(heldKeys(), QList<int>{keyCode(key)});
        keyboard.press(codes);
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, 10000);
        QCOMPARE(unavailable.count(), 0);
    }

    // The player sets another key in Plasma's settings: it is the key from
    // then on, and Plasma keeps it when the next run asks for the old one.
    void thePlayersKeyInPlasmasSettings()
    {
        const QKeySequence asked(Qt::CTRL | Qt::ALT | Qt::Key_F);
        const QKeySequence set(Qt::CTRL | Qt::ALT | Qt::Key_G);
        FakeKeyboard keyboard;
        QVERIFY2(keyboard.isValid(), "KWin gives no fake keyboard");
        {
            PortalGlobalKey globalKey;
            QSignalSpy pressed(&globalKey, &GlobalKey::pressed);
            globalKey.bind(asked);
            QTRY_COMPARE_WITH_TIMEOUT(globalKey.bound(), asked, 20000);

            const QDBusMessage reply =
                kglobalaccelCall("setForeignShortcut", {actionId(), QVariant::fromValue(QList<int>{keyCode(set)})});
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            QTRY_COMPARE_WITH_TIMEOUT(globalKey.bound(), set, 10000);
            keyboard.press({KEY_LEFTCTRL, KEY_LEFTALT, KEY_G});
            QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, 10000);
        }
        // The session is over; Plasma keeps the key for the next one.
        QTRY_COMPARE_WITH_TIMEOUT(
            QDBusConnection::sessionBus()
                .call(QDBusMessage::createMethodCall(kglobalaccel, "/component/" + component(),
                                                     "org.kde.kglobalaccel.Component", "isActive"))
                .arguments()
                .value(0)
                .toBool(),
            false, 10000);
        PortalGlobalKey nextRun;
        QSignalSpy pressed(&nextRun, &GlobalKey::pressed);
        QSignalSpy unavailable(&nextRun, &GlobalKey::unavailable);
        nextRun.bind(asked);
        QTRY_COMPARE_WITH_TIMEOUT(unavailable.count(), 1, 20000);
        QCOMPARE(unavailable[0][0].toString(), Texts::portalKeyKept(set.toString(QKeySequence::NativeText),
                                                                    asked.toString(QKeySequence::NativeText)));
        QCOMPARE(nextRun.bound(), set);
        keyboard.press({KEY_LEFTCTRL, KEY_LEFTALT, KEY_G});
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, 10000);
    }
};

QTEST_MAIN(TestPortalGlobalKeyKWin)
#include "tst_portalglobalkey_kwin.moc"
