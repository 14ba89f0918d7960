// SPDX-License-Identifier: GPL-3.0-or-later
// The key through a stand-in for the desktop's GlobalShortcuts portal on a
// private session bus that starts no services (dbus-run-session with
// tests/support/bare-session-bus.conf): the calls come in order with the
// session, the shortcut and its trigger; a session that binds at creation, as
// Plasma 5.27's does, is not bound again, and bound() is the key the desktop
// describes; another key closes the session and makes a new one; only the
// portal's answers count, also before its reply, and not those of a portal
// started again; only the portal's Activated for our session and shortcut is
// a press; each refusal, and a portal that is not there, is said once.
#include "shortcut/portalglobalkey.h"

#include "texts.h"

#include "fakeportal.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Must stay the same as the name in ShortcutsPortal's Q_CLASSINFO below: calls go by that one, the
// signals from emitSignal() by this one.
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

}  // namespace

// One entry of the portal's shortcut lists, on the bus a structure of a string and a
// string-to-variant map, (sa{sv}). The two operators below fix that layout, so they must change
// together.
struct TestShortcut {
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(TestShortcut)

QDBusArgument &operator<<(QDBusArgument &argument, const TestShortcut &s)
{
    // Without the begin and end pair the id and the map would be written as two loose values, and
    // the signature would no longer be that of a shortcut.
    argument.beginStructure();
    argument << s.id << s.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, TestShortcut &s)
{
    // Reading moves a position inside the argument, so the fields have to come out in the order
    // they were written.
    argument.beginStructure();
    argument >> s.id >> s.properties;
    argument.endStructure();
    return argument;
}

// One call the portal took, with what the checks look at.
struct PortalCall {
    QString method;
    QString session;  // BindShortcuts' argument, Close's object
    // From CreateSession's session_handle_token; empty for the other two methods.
    QString sessionToken;
    // Names the Request that answers the call. Close has no Request, so it stays empty there.
    QString handleToken;
    // For CreateSession, what its options bring, empty if they bring none; for BindShortcuts, its
    // own argument.
    QList<TestShortcut> shortcuts;
    QString parentWindow;
};

// Declared ahead because FakeSession refers to the portal while the portal owns the sessions;
// Close() can be defined once both classes are complete.
class ShortcutsPortal;

// The session object the portal makes; its Close ends it.
class FakeSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")

public:
    FakeSession(ShortcutsPortal &portal, const QString &path) : portal(portal), path(path) {}

public slots:
    // The slot's name is the D-Bus method's name, capital included, as the object is registered
    // with ExportAllSlots.
    void Close();

private:
    ShortcutsPortal &portal;
    QString path;
};

// The GlobalShortcuts interface, whose Requests the fake portal answers.
class ShortcutsPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")

public:
    explicit ShortcutsPortal(FakePortal &fake) : fake(fake), bus(fake.bus) {}

    QList<PortalCall> calls;
    // The response code of CreateSession's Request. With 0 a session is made and named in the
    // results; with any other value no object is registered and the results stay empty.
    uint createAnswer = 0;
    uint bindAnswer = 0;
    bool answersCreation = true;  // false: CreateSession's Request is never answered
    // Plasma 5.27 binds the shortcuts CreateSession brings and says so in
    // its answer.
    bool bindsAtCreation = false;
    // Goes into each shortcut answered, so one value serves both the answer at creation and that
    // of BindShortcuts.
    QString description;  // the trigger_description answered

    // Removes a session from the test's side without recording a Close. It deletes the object at
    // once, so it must not run from within that session's own Close(). A path that is not there is
    // simply left alone by erase().
    void dropSession(const QString &path)
    {
        bus.unregisterObject(path);
        sessions.erase(path);
    }

public slots:
    // The trailing QDBusMessage is filled in by Qt and is no part of the D-Bus signature. It tells
    // who called, which the session's path and the Request need.
    QDBusObjectPath CreateSession(const QVariantMap &options, const QDBusMessage &message)
    {
        PortalCall call;
        call.method = QStringLiteral("CreateSession");
        call.sessionToken = options.value("session_handle_token").toString();
        call.handleToken = options.value("handle_token").toString();
        if (options.contains("shortcuts"))
            call.shortcuts = qdbus_cast<QList<TestShortcut>>(options.value("shortcuts"));
        calls << call;
        // The path is put together from the caller and its token, as the portal does. ourSession()
        // builds the same path from the key's side, and the tests compare the two.
        const QString session =
            QStringLiteral("%1/session/%2/%3")
                .arg(FakePortal::path, FakePortal::callerInPath(message.service()), call.sessionToken);
        QVariantMap results;
        // A session exists only when the answer is a success and no D-Bus error is set, so a
        // refused key has no object to close.
        if (createAnswer == 0 && fake.errorName.isEmpty()) {
            auto object = std::make_unique<FakeSession>(*this, session);
            if (!bus.registerObject(session, object.get(), QDBusConnection::ExportAllSlots))
                qWarning("session %s exists already", qPrintable(session));
            // The map owns the object; the bus merely refers to it. Without this line it would be
            // deleted at the end of the block and its Close could not be called.
            sessions[session] = std::move(object);
            // As the portals send it: a string.
            results.insert("session_handle", session);
            // The entry "shortcuts" in the results is what marks the session as bound already;
            // without it the key is expected to call BindShortcuts next.
            if (bindsAtCreation)
                results.insert("shortcuts", QVariant::fromValue(described(call.shortcuts)));
        }
        // The call itself still gets its reply with a Request's path; it is the answer to that
        // Request that is left out, for the test to give later.
        if (!answersCreation)
            return fake.request(message, call.handleToken, std::nullopt);
        return fake.request(message, call.handleToken, PortalAnswer{createAnswer, results});
    }

    // Records the call whatever the session, and leaves it to the tests to compare the path. The
    // results hold shortcuts only for answer 0.
    QDBusObjectPath BindShortcuts(const QDBusObjectPath &session, const QList<TestShortcut> &shortcuts,
                                  const QString &parentWindow, const QVariantMap &options, const QDBusMessage &message)
    {
        PortalCall call;
        call.method = QStringLiteral("BindShortcuts");
        call.session = session.path();
        call.handleToken = options.value("handle_token").toString();
        call.shortcuts = shortcuts;
        call.parentWindow = parentWindow;
        calls << call;
        QVariantMap results;
        if (bindAnswer == 0)
            results.insert("shortcuts", QVariant::fromValue(described(shortcuts)));
        return fake.request(message, call.handleToken, PortalAnswer{bindAnswer, results});
    }

    // Reached through FakeSession::Close(). The path is unregistered at once, not when the object
    // is deleted, because the next CreateSession of the same caller and token needs it again.
    void closed(const QString &path)
    {
        PortalCall call;
        call.method = QStringLiteral("Close");
        call.session = path;
        calls << call;
        bus.unregisterObject(path);
        // Deleted later: its call is still being answered.
        if (auto it = sessions.find(path); it != sessions.end()) {
            // release() takes the object out of the map's ownership, so erasing the entry does not
            // delete it a second time.
            it->second.release()->deleteLater();
            sessions.erase(it);
        }
    }

    // The connection given decides the sender. Path, interface and name are the same for fake.bus
    // and fake.forger, so a receiver can tell a forged signal by its sender alone.
    void emitSignal(QDBusConnection &from, const QString &name, const QList<QVariant> &arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(FakePortal::path, shortcutsInterface, name);
        signal.setArguments(arguments);
        from.send(signal);
    }

private:
    FakePortal &fake;
    QDBusConnection bus;
    std::map<QString, std::unique_ptr<FakeSession>> sessions;

    // Works on its own copy, so the recorded calls keep their preferred_trigger. A shortcut asked
    // with CTRL+ALT+f while description is "Meta+F" comes back without the former and with
    // trigger_description "Meta+F", as from a desktop that kept its own key.
    QList<TestShortcut> described(QList<TestShortcut> shortcuts) const
    {
        for (TestShortcut &s : shortcuts) {
            s.properties.remove("preferred_trigger");
            s.properties.insert("trigger_description", description);
        }
        return shortcuts;
    }
};

void FakeSession::Close()
{
    portal.closed(path);
}

// Plays both ends in one process: the portal answers on the fake's connection and the key asks on
// its own, so the calls really cross the bus. The portal object serves the whole run; init() puts
// back its settings and makes a new key for each test row, and cleanup() frees the session path
// that the next row uses again.
class TestPortalGlobalKey : public QObject
{
    Q_OBJECT

private:
    FakePortal fake;
    // A connection with a name of its own gets its own unique bus name, which becomes part of the
    // session's path and sets the key apart from portal and forger.
    QDBusConnection keyBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "key");
    std::unique_ptr<ShortcutsPortal> portal;
    // Declared after keyBus and portal, so it is destroyed before them.
    std::unique_ptr<PortalGlobalKey> key;

    const QKeySequence ctrlAltF = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F);
    const QKeySequence ctrlAltG = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G);

    // A bus name such as ":1.42" loses its colon and has its dots replaced, since an object path
    // allows neither: it becomes "1_42" in the path.
    QString ourSession() const
    {
        QString sender = keyBus.baseService().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        return QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
            .arg(sender, PortalGlobalKey::sessionToken);
    }

    QStringList methods() const
    {
        QStringList m;
        for (const PortalCall &c : portal->calls)
            m << c.method;
        return m;
    }

    // Goes before the checks that something did not happen. Without it they could pass merely
    // because a message was still under way.
    void settle() { QVERIFY(fake.settle(keyBus)); }

    // The argument types make up the signal's signature (osta{sv}). A plain string for the session
    // or an int for the time would be another signature, and the signal might not be delivered.
    void activate(QDBusConnection &from, const QString &session, const QString &id)
    {
        portal->emitSignal(from, "Activated",
                           {QVariant::fromValue(QDBusObjectPath(session)), id, qulonglong(1234), QVariantMap()});
    }

    // Binds k, the stand-in answering as the interface describes.
    bool boundOnce(const QKeySequence &k)
    {
        // bind() only starts the asking; the wait runs the event loop, where the answers arrive.
        // It gives false after ten seconds, so callers wrap it in QVERIFY.
        key->bind(k);
        return QTest::qWaitFor([&] { return key->bound() == k; }, 10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(fake.isConnected(), "no session bus: run under dbus-run-session");
        QVERIFY(keyBus.isConnected());
        // Both types have to be known to QtDBus before the portal is served, or the slot that
        // takes the list cannot be matched to a call. The list needs its own registration, after
        // that of its element.
        qDBusRegisterMetaType<TestShortcut>();
        qDBusRegisterMetaType<QList<TestShortcut>>();
        portal = std::make_unique<ShortcutsPortal>(fake);
        QVERIFY(fake.serve(portal.get()));
    }

    void init()
    {
        fake.reset();
        // Set after reset(), so that nothing it restores can undo the delay.
        fake.answerDelayMillis = 20;
        portal->calls.clear();
        portal->createAnswer = 0;
        portal->bindAnswer = 0;
        portal->answersCreation = true;
        portal->bindsAtCreation = false;
        portal->description.clear();
        // Made last, when the portal is back at its defaults. It is not bound yet, so a test can
        // still change the portal's answers before it calls bind().
        key = std::make_unique<PortalGlobalKey>(keyBus);
    }

    // The order matters: the key goes first, settle() lets its last messages arrive, and then a
    // session still open is dropped. Bus name and token are the same for the whole run, so a
    // session left here would hold the path the next test needs.
    void cleanup()
    {
        key.reset();
        settle();
        portal->dropSession(ourSession());
    }

    void bindsTheKey_data()
    {
        QTest::addColumn<QKeySequence>("asked");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("forged");
        QTest::addColumn<bool>("holdsReplies");
        QTest::newRow("a letter") << ctrlAltF << "CTRL+ALT+f" << false << false;
        QTest::newRow("a forged refusal first") << ctrlAltF << "CTRL+ALT+f" << true << false;
        // The reply tells nothing of who answers (Qt 6.8's names no sender).
        QTest::newRow("answered before the reply") << ctrlAltF << "CTRL+ALT+f" << false << true;
        QTest::newRow("a forged refusal before the reply") << ctrlAltF << "CTRL+ALT+f" << true << true;
        // The modifiers are written in one fixed order, and Qt's Meta is LOGO in a trigger.
        QTest::newRow("every modifier") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::META | Qt::Key_F35)
                                        << "CTRL+ALT+SHIFT+LOGO+F35" << false << false;
        // xkb's names, which differ from Qt's.
        QTest::newRow("page up") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_PageUp) << "CTRL+ALT+Prior" << false
                                 << false;
        QTest::newRow("punctuation") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Comma) << "CTRL+ALT+comma" << false
                                     << false;
        // The keypad modifier is not written as a modifier; it turns the key 1 into KP_1.
        QTest::newRow("on the keypad") << QKeySequence(QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_1))
                                       << "ALT+KP_1" << false << false;
        // A letter outside ASCII is written as U and its code point in hex: Ä is asked for, and
        // the trigger names the small letter, U+00E4, just as F becomes f.
        QTest::newRow("beyond ASCII") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Adiaeresis) << "CTRL+ALT+U00E4"
                                      << false << false;
    }

    void bindsTheKey()
    {
        QFETCH(QKeySequence, asked);
        QFETCH(QString, trigger);
        QFETCH(bool, forged);
        QFETCH(bool, holdsReplies);
        if (forged)
            fake.forged = PortalAnswer{2, {}};
        fake.holdsReplies = holdsReplies;
        // The desktop describes the very key asked for, so there is nothing to report and the spy
        // has to stay empty.
        portal->description = asked.toString(QKeySequence::NativeText);
        QSignalSpy unavailable(key.get(), &GlobalKey::unavailable);

        key->bind(asked);

        QTRY_COMPARE_WITH_TIMEOUT(key->bound(), asked, 10000);
        QCOMPARE(methods(), QStringList({"CreateSession", "BindShortcuts"}));
        const PortalCall &create = portal->calls[0];
        const PortalCall &bind = portal->calls[1];
        QCOMPARE(create.sessionToken, PortalGlobalKey::sessionToken);
        QCOMPARE(bind.session, ourSession());
        QCOMPARE(bind.parentWindow, QString());
        QVERIFY(!create.handleToken.isEmpty());
        QVERIFY(!bind.handleToken.isEmpty());
        // The token ends the path of the Request. With the same one twice, an answer to the first
        // call could be taken for one to the second.
        QVERIFY(create.handleToken != bind.handleToken);
        // Both calls must bring the full shortcut: a desktop that binds at creation sees only the
        // first, the others bind from the second.
        for (const PortalCall &call : portal->calls) {
            QCOMPARE(call.shortcuts.size(), 1);
            QCOMPARE(call.shortcuts[0].id, QStringLiteral("find"));
            QCOMPARE(call.shortcuts[0].properties.value("description").toString(), Texts::portalKeyDescription());
            QCOMPARE(call.shortcuts[0].properties.value("preferred_trigger").toString(), trigger);
        }
        // A forged refusal may arrive after the key is bound, so the count is taken once the
        // messages are through.
        settle();
        QCOMPARE(unavailable.count(), 0);
    }

    // What the desktop says it bound is bound(); another key than the one
    // asked for is said, once.
    void theDesktopSaysWhichKey_data()
    {
        QTest::addColumn<bool>("atCreation");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QKeySequence>("held");
        QTest::addColumn<QString>("said");
        const QString asked = ctrlAltF.toString(QKeySequence::NativeText);
        QTest::newRow("bound at creation") << true << "Ctrl+Alt+F" << ctrlAltF << QString();
        QTest::newRow("bound at creation, the key kept from before")
            << true << "Meta+F" << QKeySequence(Qt::META | Qt::Key_F) << Texts::portalKeyKept("Meta+F", asked);
        // Of "Meta+G, Ctrl+Alt+H" the first is held, and the text names that one alone, not the
        // whole description.
        QTest::newRow("several keys: the first") << true << "Meta+G, Ctrl+Alt+H" << QKeySequence(Qt::META | Qt::Key_G)
                                                 << Texts::portalKeyKept("Meta+G", asked);
        // The plus is separator and key at once here: "Alt++" has to be read as Alt with the plus
        // key, not as Alt with nothing.
        QTest::newRow("the plus key") << false << "Alt++" << QKeySequence(Qt::ALT | Qt::Key_Plus)
                                      << Texts::portalKeyKept("Alt++", asked);
        // A description without a readable key is no sign of another key: the one asked for counts
        // as held and nothing is said. The row below is the same case with words.
        QTest::newRow("bound, no key described") << false << " " << ctrlAltF << QString();
        QTest::newRow("bound, described in words") << false << "Press Ctrl and Alt and F" << ctrlAltF << QString();
    }

    void theDesktopSaysWhichKey()
    {
        QFETCH(bool, atCreation);
        QFETCH(QString, description);
        QFETCH(QKeySequence, held);
        QFETCH(QString, said);
        portal->bindsAtCreation = atCreation;
        portal->description = description;
        // An answer that comes again must neither bind a second time nor repeat the text; the
        // exact lists compared below would show either.
        fake.repeatsAnswers = true;
        QSignalSpy unavailable(key.get(), &GlobalKey::unavailable);

        key->bind(ctrlAltF);

        QTRY_COMPARE_WITH_TIMEOUT(key->bound(), held, 10000);
        settle();
        const QStringList expected =
            atCreation ? QStringList({"CreateSession"}) : QStringList({"CreateSession", "BindShortcuts"});
        QCOMPARE(methods(), expected);
        QStringList texts;
        for (const QList<QVariant> &s : unavailable)
            texts << s[0].toString();
        QCOMPARE(texts, said.isEmpty() ? QStringList() : QStringList{said});
    }

    // The player sets another key in the desktop's settings.
    void followsTheDesktopsSettings()
    {
        QVERIFY(boundOnce(ctrlAltF));
        const QVariant changed = QVariant::fromValue(
            QList<TestShortcut>{{"find", {{"description", "x"}, {"trigger_description", "Meta+G"}}}});
        // Two signals that must change nothing: the first comes from the portal for another
        // session, the second from another sender for ours. The last one below carries the same
        // shortcuts and does change the key, so it is the session and the sender that made the
        // difference.
        portal->emitSignal(fake.bus, "ShortcutsChanged",
                           {QVariant::fromValue(QDBusObjectPath(ourSession() + "x")), changed});
        portal->emitSignal(fake.forger, "ShortcutsChanged",
                           {QVariant::fromValue(QDBusObjectPath(ourSession())), changed});
        settle();
        QCOMPARE(key->bound(), ctrlAltF);
        portal->emitSignal(fake.bus, "ShortcutsChanged", {QVariant::fromValue(QDBusObjectPath(ourSession())), changed});
        QTRY_COMPARE_WITH_TIMEOUT(key->bound(), QKeySequence(Qt::META | Qt::Key_G), 10000);
    }

    // A session binds once: another key closes it and makes a new one; no
    // key closes it and makes none.
    void anotherKeyAnotherSession()
    {
        QVERIFY(boundOnce(ctrlAltF));
        QVERIFY(boundOnce(ctrlAltG));
        QCOMPARE(methods(), QStringList({"CreateSession", "BindShortcuts", "Close", "CreateSession", "BindShortcuts"}));
        QCOMPARE(portal->calls[2].session, ourSession());
        QCOMPARE(portal->calls[4].shortcuts.value(0).properties.value("preferred_trigger").toString(), "CTRL+ALT+g");
        // The second session has the path of the first, as caller and token are unchanged. This
        // works because Close freed the path before the second CreateSession.
        QCOMPARE(portal->calls[4].session, ourSession());

        QSignalSpy pressed(key.get(), &GlobalKey::pressed);
        key->bind(QKeySequence());
        QTRY_COMPARE_WITH_TIMEOUT(methods().size(), 6, 10000);
        QCOMPARE(methods().last(), "Close");
        QCOMPARE(key->bound(), QKeySequence());
        // The portal still sends a press for the closed session; with no key bound it must not
        // come through.
        activate(fake.bus, ourSession(), "find");
        settle();
        QCOMPARE(pressed.count(), 0);
    }

    // A key asked for while the last one is still being asked for: the
    // session made meanwhile is closed before it binds.
    void aNewKeyWhileAsking()
    {
        key->bind(ctrlAltF);
        // No event loop runs between the two calls, so the first Request cannot have been answered
        // when the second key is asked for.
        key->bind(ctrlAltG);
        QTRY_COMPARE_WITH_TIMEOUT(key->bound(), ctrlAltG, 10000);
        QCOMPARE(methods(), QStringList({"CreateSession", "Close", "CreateSession", "BindShortcuts"}));
        QCOMPARE(portal->calls[0].shortcuts.value(0).properties.value("preferred_trigger").toString(), "CTRL+ALT+f");
        QCOMPARE(portal->calls[3].shortcuts.value(0).properties.value("preferred_trigger").toString(), "CTRL+ALT+g");
    }

    // The portal is started again while the key waits for its session: the
    // new one never took the call, and its answer makes no session. The
    // refusal of the one that took it counts.
    void noAnswerFromARestartedPortal()
    {
        portal->answersCreation = false;
        QSignalSpy unavailable(key.get(), &GlobalKey::unavailable);
        key->bind(ctrlAltF);
        // The call has to reach the portal before the restart, or there would be no waiting
        // Request to tell old and new apart by.
        QTRY_COMPARE_WITH_TIMEOUT(methods(), QStringList({"CreateSession"}), 10000);

        // This answer is a success with the right session path, so only its origin speaks against
        // it. Had it counted, a BindShortcuts would follow and the list of methods below would
        // differ.
        fake.restart({0, {{"session_handle", ourSession()}}});
        fake.answerEach({2, {}});

        QTRY_COMPARE_WITH_TIMEOUT(unavailable.count(), 1, 10000);
        QCOMPARE(unavailable[0][0].toString(), Texts::portalKeyRefused(ctrlAltF.toString(QKeySequence::NativeText)));
        settle();
        QCOMPARE(methods(), QStringList({"CreateSession"}));
        QCOMPARE(key->bound(), QKeySequence());
    }

    void onlyOurShortcutPresses_data()
    {
        QTest::addColumn<bool>("fromPortal");
        QTest::addColumn<QString>("sessionSuffix");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("presses");
        QTest::newRow("ours") << true << ""
                              << "find" << 1;
        // The suffix makes a path that begins with ours, so comparing just the beginning would let
        // it through.
        QTest::newRow("another session") << true << "2"
                                         << "find" << 0;
        QTest::newRow("another shortcut") << true << ""
                                          << "take" << 0;
        QTest::newRow("from another program") << false << ""
                                              << "find" << 0;
    }

    void onlyOurShortcutPresses()
    {
        QFETCH(bool, fromPortal);
        QFETCH(QString, sessionSuffix);
        QFETCH(QString, id);
        QFETCH(int, presses);
        QVERIFY(boundOnce(ctrlAltF));
        QSignalSpy pressed(key.get(), &GlobalKey::pressed);

        activate(fromPortal ? fake.bus : fake.forger, ourSession() + sessionSuffix, id);

        settle();
        QCOMPARE(pressed.count(), presses);
    }

    void unavailableOnce_data()
    {
        QTest::addColumn<bool>("portalRuns");
        QTest::addColumn<uint>("createAnswer");
        QTest::addColumn<uint>("bindAnswer");
        QTest::addColumn<QString>("errorName");
        QTest::addColumn<QString>("said");
        const QString k = ctrlAltF.toString(QKeySequence::NativeText);
        // The numbers are written as 0u and 2u because the columns are uint, and QtTest insists on
        // the exact type. Answer 1 means the player cancelled, 2 that the request ended in some
        // other way, and each has its own text.
        QTest::newRow("bind refused") << true << 0u << 2u << QString() << Texts::portalKeyRefused(k);
        QTest::newRow("bind cancelled") << true << 0u << 1u << QString() << Texts::portalKeyCancelled(k);
        QTest::newRow("session refused") << true << 2u << 0u << QString() << Texts::portalKeyRefused(k);
        // As xdg-desktop-portal answers without a backend that has the portal.
        QTest::newRow("no GlobalShortcuts")
            << true << 0u << 0u << "org.freedesktop.DBus.Error.UnknownMethod" << Texts::portalKeyNoPortal(k);
        QTest::newRow("a D-Bus error") << true << 0u << 0u << "org.freedesktop.DBus.Error.AccessDenied"
                                       << Texts::portalKeyFailed(k, "The portal said no");
        QTest::newRow("no portal") << false << 0u << 0u << QString() << Texts::portalKeyNoPortal(k);
    }

    void unavailableOnce()
    {
        QFETCH(bool, portalRuns);
        QFETCH(uint, createAnswer);
        QFETCH(uint, bindAnswer);
        QFETCH(QString, errorName);
        QFETCH(QString, said);
        portal->createAnswer = createAnswer;
        portal->bindAnswer = bindAnswer;
        fake.errorName = errorName;
        fake.repeatsAnswers = true;
        if (!portalRuns)
            QVERIFY(fake.bus.unregisterService(FakePortal::service));
        // A failed check returns from the function at once; the guard still gives the service its
        // name back. Otherwise one failure here would leave the tests after it without a portal.
        const auto restore = qScopeGuard([&] {
            if (!portalRuns)
                fake.bus.registerService(FakePortal::service);
        });
        QSignalSpy unavailable(key.get(), &GlobalKey::unavailable);
        QSignalSpy pressed(key.get(), &GlobalKey::pressed);

        key->bind(ctrlAltF);

        QTRY_COMPARE_WITH_TIMEOUT(unavailable.count(), 1, 10000);
        QCOMPARE(unavailable[0][0].toString(), said);
        // A press sent after the refusal must not count, though session path and id are the right
        // ones.
        activate(fake.bus, ourSession(), "find");
        settle();
        QCOMPARE(unavailable.count(), 1);
        QCOMPARE(key->bound(), QKeySequence());
        QCOMPARE(pressed.count(), 0);
        // Asked again, said again.
        key->bind(ctrlAltF);
        // Said once means once for each bind(): the repeated answers above left the count at 1,
        // and a second request brings it to 2.
        QTRY_COMPARE_WITH_TIMEOUT(unavailable.count(), 2, 10000);
    }
};

// The moc file is included after it because the classes with Q_OBJECT are defined in this source
// and not in a header.
QTEST_MAIN(TestPortalGlobalKey)
#include "tst_portalglobalkey.moc"
