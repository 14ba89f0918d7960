// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut/portalglobalkey.h"

#include "shortcut/keytable.h"
#include "texts.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHash>

#include <algorithm>
#include <utility>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

constexpr uint cancelledResponse = 1;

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

// The portal's paths name the caller by its unique name: ":1.42" -> "1_42".
QString callerInPath(const QDBusConnection &bus)
{
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return sender;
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
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return Texts::portalKeyNoPortal(keyText(key));
    default:
        return Texts::portalKeyFailed(keyText(key), error.message());
    }
}

}  // namespace

PortalGlobalKey::PortalGlobalKey(const QDBusConnection &bus) : bus(bus)
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // By the portal's well-known name: the bus hands over only the signals of
    // the program that owns it, never another program's made-up ones.
    this->bus.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                      SLOT(onActivated(QDBusMessage)));
    this->bus.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("ShortcutsChanged"), this,
                      SLOT(onShortcutsChanged(QDBusMessage)));
}

PortalGlobalKey::~PortalGlobalKey()
{
    // The desktop would end the session with our connection anyway; sooner
    // is better where the connection outlives this object.
    if (!session.isEmpty())
        bus.call(QDBusMessage::createMethodCall(portalService, session, sessionInterface, QStringLiteral("Close")),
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
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(QDBusMessage::createMethodCall(
                                                    portalService, session, sessionInterface, QStringLiteral("Close"))),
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

void PortalGlobalKey::request(const QString &method, QList<QVariant> arguments)
{
    const QString token = QStringLiteral("vekfinder%1_%2").arg(QCoreApplication::applicationPid()).arg(++requests);
    QVariantMap options = arguments.last().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.last() = options;
    // The Request's path is known before the call, so the answer cannot come
    // before the subscription. Any sender for now: the portal may be started
    // by this very call, and its unique name shows only in the reply.
    requestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(callerInPath(bus), token);
    portal.clear();
    early.clear();
    bus.connect(QString(), requestPath, requestInterface, QStringLiteral("Response"), this,
                SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    call.setArguments(arguments);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &PortalGlobalKey::requestReplied);
}

void PortalGlobalKey::requestReplied(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    if (watcher->isError()) {
        bus.disconnect(QString(), requestPath, requestInterface, QStringLiteral("Response"), this,
                       SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
        requestPath.clear();
        fail(callFailure(watcher->error(), asked));
        return;
    }
    portal = watcher->reply().service();
    for (const QDBusMessage &answer : std::exchange(early, {})) {
        if (requestPath.isEmpty())
            break;
        const QList<QVariant> a = answer.arguments();
        onResponse(a.value(0).toUInt(), qdbus_cast<QVariantMap>(a.value(1)), answer);
    }
}

void PortalGlobalKey::onResponse(uint code, const QVariantMap &results, const QDBusMessage &message)
{
    if (message.path() != requestPath)
        return;
    if (portal.isEmpty()) {
        early.append(message);
        return;
    }
    // Anyone on the bus may send a signal on the Request's path.
    if (message.service() != portal)
        return;
    bus.disconnect(QString(), requestPath, requestInterface, QStringLiteral("Response"), this,
                   SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    requestPath.clear();
    responded(code, results);
}

void PortalGlobalKey::responded(uint code, const QVariantMap &results)
{
    if (code != 0) {
        fail(code == cancelledResponse ? Texts::portalKeyCancelled(keyText(asked))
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
        session = QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2").arg(callerInPath(bus), sessionToken);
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
        bus.call(QDBusMessage::createMethodCall(portalService, session, sessionInterface, QStringLiteral("Close")),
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
