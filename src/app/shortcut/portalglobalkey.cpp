// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut/portalglobalkey.h"

#include "shortcut/keytable.h"
#include "texts.h"

#include "capture/portalrequest.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

#include <algorithm>

namespace {

const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// One entry of the portal's a(sa{sv}) lists of shortcuts.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

}  // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace {

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// The shortcuts as they came in a Response or a signal; nothing from a value
// of another type.
QList<PortalShortcut> shortcutsIn(const QVariant &value)
{
    QList<PortalShortcut> shortcuts;
    if (!value.canConvert<QDBusArgument>())
        return shortcuts;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(sa{sv})"))
        return shortcuts;
    argument >> shortcuts;
    return shortcuts;
}

// What the desktop says about our shortcut; described is false where the
// list holds no description of it.
QKeySequence describedKey(const QList<PortalShortcut> &shortcuts, bool *described)
{
    *described = false;
    for (const PortalShortcut &s : shortcuts) {
        if (s.id != PortalGlobalKey::shortcutId)
            continue;
        const QKeySequence key =
            keyOfTriggerDescription(s.properties.value(QStringLiteral("trigger_description")).toString());
        *described = !key.isEmpty();
        return key;
    }
    return {};
}

// Plasma binds a key of the keypad as the same key elsewhere, and says so.
bool sameKey(const QKeySequence &a, const QKeySequence &b)
{
    const auto plain = [](const QKeySequence &k) {
        return k.isEmpty() ? QKeyCombination()
                           : QKeyCombination(k[0].keyboardModifiers() & ~Qt::KeypadModifier, k[0].key());
    };
    return a.count() == b.count() && plain(a) == plain(b);
}

QString keyText(const QKeySequence &key)
{
    return key.toString(QKeySequence::NativeText);
}

QString callFailure(const QDBusError &error, const QKeySequence &key)
{
    if (PortalRequest::noPortal(error))
        return Texts::portalKeyNoPortal(keyText(key));
    return Texts::portalKeyFailed(keyText(key), error.message());
}

}  // namespace

PortalGlobalKey::PortalGlobalKey(const QDBusConnection &bus) : bus(bus)
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // By the portal's well-known name: the bus hands over only the signals of
    // the program that owns it, never another program's made-up ones.
    this->bus.connect(PortalRequest::service, PortalRequest::objectPath, shortcutsInterface,
                      QStringLiteral("Activated"), this, SLOT(onActivated(QDBusMessage)));
    this->bus.connect(PortalRequest::service, PortalRequest::objectPath, shortcutsInterface,
                      QStringLiteral("ShortcutsChanged"), this, SLOT(onShortcutsChanged(QDBusMessage)));
}

PortalGlobalKey::~PortalGlobalKey()
{
    // The desktop would end the session with our connection anyway; sooner
    // is better where the connection outlives this object.
    if (!session.isEmpty())
        bus.call(
            QDBusMessage::createMethodCall(PortalRequest::service, session, sessionInterface, QStringLiteral("Close")),
            QDBus::NoBlock);
}

void PortalGlobalKey::bind(const QKeySequence &key)
{
    wanted = key;
    failed = false;
    told = false;
    if (step == Step::Idle)
        advance();
}

QKeySequence PortalGlobalKey::bound() const
{
    return held;
}

void PortalGlobalKey::advance()
{
    if (!session.isEmpty()) {
        if (asked != wanted)
            closeSession();
        return;
    }
    held = {};
    if (wanted.isEmpty() || (failed && asked == wanted))
        return;
    failed = false;
    asked = wanted;
    if (!bus.isConnected()) {
        fail(Texts::portalKeyNoPortal(keyText(asked)));
        return;
    }
    createSession();
}

namespace {

QList<PortalShortcut> shortcutsFor(const QKeySequence &key)
{
    QVariantMap properties{{QStringLiteral("description"), Texts::portalKeyDescription()}};
    const QString trigger = portalTrigger(key);
    if (!trigger.isEmpty())
        properties.insert(QStringLiteral("preferred_trigger"), trigger);
    return {{PortalGlobalKey::shortcutId, properties}};
}

}  // namespace

void PortalGlobalKey::createSession()
{
    step = Step::Creating;
    // Plasma 5.27's portal binds the shortcuts given here and answers with
    // them; its BindShortcuts opens Plasma's settings instead of binding.
    const QVariantMap options{{QStringLiteral("session_handle_token"), sessionToken},
                              {QStringLiteral("shortcuts"), QVariant::fromValue(shortcutsFor(asked))}};
    request(QStringLiteral("CreateSession"), {options});
}

void PortalGlobalKey::bindShortcuts()
{
    step = Step::Binding;
    request(QStringLiteral("BindShortcuts"), {QVariant::fromValue(QDBusObjectPath(session)),
                                              QVariant::fromValue(shortcutsFor(asked)), QString(), QVariantMap()});
}

void PortalGlobalKey::closeSession()
{
    step = Step::Closing;
    auto *watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(QDBusMessage::createMethodCall(
                                        PortalRequest::service, session, sessionInterface, QStringLiteral("Close"))),
                                    this);
    // A new session takes the same name, which is free once the portal has
    // answered; an error means the session is gone already.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        session.clear();
        step = Step::Idle;
        advance();
    });
}

void PortalGlobalKey::request(const QString &method, const QList<QVariant> &arguments)
{
    auto *request = new PortalRequest(bus, this);
    connect(request, &PortalRequest::answered, this, [this, request](uint code, const QVariantMap &results) {
        request->deleteLater();
        responded(code, results);
    });
    connect(request, &PortalRequest::failed, this, [this, request](const QDBusError &error) {
        request->deleteLater();
        fail(callFailure(error, asked));
    });
    request->call(shortcutsInterface, method, arguments);
}

void PortalGlobalKey::responded(uint code, const QVariantMap &results)
{
    if (code != PortalRequest::succeeded) {
        fail(code == PortalRequest::cancelled ? Texts::portalKeyCancelled(keyText(asked))
                                              : Texts::portalKeyRefused(keyText(asked)));
        return;
    }
    if (step == Step::Binding) {
        bindDone(results);
        return;
    }
    // Portals send the handle as a string, though the interface names an
    // object path.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    session = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
    if (session.isEmpty())
        session = PortalRequest::pathFor(bus, QStringLiteral("session"), sessionToken);
    if (asked != wanted) {
        // Another key was asked for meanwhile: this session is not to bind.
        step = Step::Idle;
        advance();
        return;
    }
    const QList<PortalShortcut> given = shortcutsIn(results.value(QStringLiteral("shortcuts")));
    const bool bindsAtCreation =
        std::any_of(given.begin(), given.end(), [](const PortalShortcut &s) { return s.id == shortcutId; });
    if (bindsAtCreation)
        bindDone(results);
    else
        bindShortcuts();
}

void PortalGlobalKey::bindDone(const QVariantMap &results)
{
    step = Step::Idle;
    bool described = false;
    const QKeySequence key = describedKey(shortcutsIn(results.value(QStringLiteral("shortcuts"))), &described);
    held = described ? key : asked;
    if (asked != wanted)
        advance();
    else if (!sameKey(held, asked))
        tell(Texts::portalKeyKept(keyText(held), keyText(asked)));
}

void PortalGlobalKey::fail(const QString &why)
{
    // A session binds once: a session whose bind failed is of no more use.
    if (!session.isEmpty()) {
        bus.call(
            QDBusMessage::createMethodCall(PortalRequest::service, session, sessionInterface, QStringLiteral("Close")),
            QDBus::NoBlock);
        session.clear();
    }
    step = Step::Idle;
    failed = true;
    held = {};
    if (asked != wanted) {
        advance();
        return;
    }
    tell(why);
}

void PortalGlobalKey::tell(const QString &why)
{
    if (told)
        return;
    told = true;
    emit unavailable(why);
}

void PortalGlobalKey::onActivated(const QDBusMessage &message)
{
    const QList<QVariant> a = message.arguments();
    if (a.size() < 2 || session.isEmpty())
        return;
    if (a[0].value<QDBusObjectPath>().path() == session && a[1].toString() == shortcutId)
        emit pressed();
}

void PortalGlobalKey::onShortcutsChanged(const QDBusMessage &message)
{
    // The player set another key in the desktop's settings.
    const QList<QVariant> a = message.arguments();
    if (a.size() < 2 || session.isEmpty() || a[0].value<QDBusObjectPath>().path() != session)
        return;
    bool described = false;
    const QKeySequence key = describedKey(shortcutsIn(a[1]), &described);
    if (described)
        held = key;
}

QString portalTrigger(const QKeySequence &key)
{
    return joinedKeyName(key, {"CTRL", "ALT", "SHIFT", "LOGO"});
}

QKeySequence keyOfTriggerDescription(const QString &description)
{
    // Plasma lists every key the shortcut has, ", " between them, in the
    // desktop's own words for the modifiers where it has a language of its
    // own; a description that reads as no single key tells nothing.
    for (const QString &piece : description.split(QStringLiteral(", "))) {
        for (const auto format : {QKeySequence::NativeText, QKeySequence::PortableText}) {
            const QKeySequence key = QKeySequence::fromString(piece.trimmed(), format);
            if (key.count() == 1 && key[0].key() != Qt::Key_unknown)
                return key;
        }
    }
    return {};
}
