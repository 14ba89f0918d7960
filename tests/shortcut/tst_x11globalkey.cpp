// SPDX-License-Identifier: GPL-3.0-or-later
// The key grabbed on the X server, pressed through the server with xdotool
// while another client's window has the keyboard, and watched from a client
// of the test's own: the server refuses it a grab that someone holds.
#include "shortcut/x11globalkey.h"

#include "texts.h"
#include "xwindow.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Has an answer only once the application object exists, which QTEST_MAIN makes before it runs any
// test.
bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Trimmed, so that a window id printed with a newline compares equal to one stored earlier.
QString xdotool(const QStringList &arguments)
{
    return xwindow::run(QStringLiteral("xdotool"), arguments).trimmed();
}

// The keycodes that give a keysym in any column, as xmodmap reads the server.
QList<int> keycodesOf(const QString &keysym)
{
    // MultilineOption lets ^ and $ match at each line of the table: "keycode  41 = f F f F" gives
    // "41" and " f F f F".
    static const QRegularExpression line(QStringLiteral("^keycode\\s+(\\d+) =(.*)$"),
                                         QRegularExpression::MultilineOption);
    QList<int> codes;
    auto it = line.globalMatch(xwindow::run(QStringLiteral("xmodmap"), {"-pke"}));
    while (it.hasNext()) {
        const auto m = it.next();
        // Compares whole words and their case, so "f" finds neither "F" alone nor "F5".
        if (m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(keysym))
            codes.append(m.captured(1).toInt());
    }
    // Empty when no key gives the keysym; callers that take value(0) get 0 then.
    return codes;
}

// The modifier bit xmodmap shows the keysym's key on; 0 on none.
uint16_t modifierBitOf(const QString &keysym)
{
    // In the order of the bits in X's modifier mask, so a row's index is its shift: "control" is 2
    // and gives 4, "mod1" is 3 and gives 8.
    const QStringList rows = {"shift", "lock", "control", "mod1", "mod2", "mod3", "mod4", "mod5"};
    const QString table = xwindow::run(QStringLiteral("xmodmap"), {"-pm"});
    for (const QString &line : table.split(QLatin1Char('\n'))) {
        // The row's name is its first word; the table's heading and blank lines give -1 and are
        // passed over.
        const int row = rows.indexOf(line.section(QLatin1Char(' '), 0, 0));
        // xmodmap puts the keycode in parentheses after each keysym. Asking for " (" as well keeps
        // Shift_L from matching a row that has only Shift_Lock.
        if (row >= 0 && line.contains(keysym + QStringLiteral(" (")))
            return uint16_t(1u << row);
    }
    return 0;
}

// Looks in xset's text for the lock's name, a colon, spaces and "on", as in "Num Lock:    on".
// Text that lacks the name counts as off.
bool lockIsOn(const QString &lock)
{
    const QString state = xwindow::run(QStringLiteral("xset"), {"q"});
    return QRegularExpression(QRegularExpression::escape(lock) + QStringLiteral(":\\s+on")).match(state).hasMatch();
}

// The messages compared in these tests name the key in its native text, so the expected ones are
// built from the same form.
QString keyName(const QKeySequence &key)
{
    return key.toString(QKeySequence::NativeText);
}

// Counts the server's presses of a keycode on a root window, repeats too.
class RawPresses : public QAbstractNativeEventFilter
{
public:
    // The base class's destructor takes the filter out again, so a RawPresses counts for just as
    // long as it is in scope.
    explicit RawPresses(int keycode) : keycode(keycode) { qApp->installNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        // The cast alone reads nothing; the fields are looked at only after eventType has shown
        // that the message is an xcb event.
        const auto *event = static_cast<const xcb_key_press_event_t *>(message);
        // The top bit of response_type marks events sent by a client and is masked off before
        // comparing. A press reported to the root has the root as its event window, while one for
        // an ordinary window names that window.
        if (eventType == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_KEY_PRESS
            && event->event == event->root && event->detail == keycode)
            ++count;
        // False lets the event go on to the rest of the program; the filter only counts.
        return false;
    }
    const int keycode;
    int count = 0;
};

}  // namespace

// Each test binds an X11GlobalKey of its own, types with press() and asks the server about grabs
// with heldElsewhere(). The second X connection, the marker key and the window in front are made
// once in initTestCase() and shared. Off X11 they are not made, and init() skips every test but
// outsideX11(), so a new test that uses them has to be one that init() skips there. Ctrl+Alt+M
// belongs to the marker and is not free for a test to bind.
class TestX11GlobalKey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pressedOnceWhileAnotherWindowHasTheKeyboard_data();
    void pressedOnceWhileAnotherWindowHasTheKeyboard();
    void rebindMovesTheKey();
    void heldHasNoRepeats();
    void worksWithLocks_data();
    void worksWithLocks();
    void grabsEveryKeycodeWithTheKeyboardsModifiers_data();
    void grabsEveryKeycodeWithTheKeyboardsModifiers();
    void keyHeldByAnotherClient_data();
    void keyHeldByAnotherClient();
    void letsGo_data();
    void letsGo();
    void keysItCannotTake_data();
    void keysItCannotTake();
    void followsTheKeyToItsNewKeycode();
    void outsideX11();

private:
    // Whether some client holds keycode with exactly mods on the root: the
    // server refuses the test's client a second grab of it.
    bool heldElsewhere(int keycode, uint16_t mods);
    // Presses keys through the server, then the marker key, and waits until
    // the program has seen the marker: by then it has had every event before.
    [[nodiscard]] bool press(const QStringList &keys);

    QProcess front;
    // The id as xdotool prints it, kept as text because it is only compared with xdotool's output
    // and handed back to it.
    QString frontWindow;
    xcb_connection_t *other = nullptr;  // a client of the test's own, beside the program's
    xcb_window_t root = 0;
    // Read from the server's modifier table, as Alt has no fixed bit: with Alt_L on mod1 it is 4 |
    // 8 = 12.
    uint16_t ctrlAlt = 0;
    std::unique_ptr<X11GlobalKey> marker;
    std::unique_ptr<QSignalSpy> markerPresses;
};

// Finds out by trying the grab. This must go through a connection other than the program's: the
// server lets a client grab again what it holds itself, and refuses only the others.
bool TestX11GlobalKey::heldElsewhere(int keycode, uint16_t mods)
{
    // Waits for the server's answer to the checked request; null means that the grab was granted.
    xcb_generic_error_t *error = xcb_request_check(
        other,
        xcb_grab_key_checked(other, 0, root, mods, xcb_keycode_t(keycode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (!error) {
        // Let go before the program asks for it: a round trip, not just a flush.
        std::free(xcb_request_check(other, xcb_ungrab_key_checked(other, xcb_keycode_t(keycode), root, mods)));
        return false;
    }
    // BadAccess is the server's answer when another client has the combination. Any other error
    // returns false as well.
    const bool refused = error->error_code == XCB_ACCESS;
    // xcb hands over the error as malloc'ed memory, which the caller frees.
    std::free(error);
    return refused;
}

bool TestX11GlobalKey::press(const QStringList &keys)
{
    // The spy counts over the whole run, so the marker's arrival shows as growth from here, not as
    // a fixed number.
    const int before = int(markerPresses->count());
    // One xdotool call types all of it in order, the marker last. With no keys it sends the marker
    // alone, which still waits for earlier events.
    xdotool(QStringList{"key"} + keys + QStringList{"ctrl+alt+m"});
    // Runs the event loop while waiting, which the key events need to be delivered; false when the
    // marker has not come after 10 seconds.
    return QTest::qWaitFor([&] { return markerPresses->count() > before; }, 10000);
}

void TestX11GlobalKey::initTestCase()
{
    // Leaves other, marker and markerPresses null; init() then skips the tests that use them.
    if (!onX11())
        return;
    // A null display name means the one in DISPLAY. xcb_connect does not return null on failure,
    // so the connection is asked for its error instead.
    other = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(other));
    root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    ctrlAlt = XCB_MOD_MASK_CONTROL | modifierBitOf("Alt_L");

    // Not Ctrl+Alt with a function key: XKB makes those switch virtual
    // terminals, and the server keeps them from every program.
    marker = std::make_unique<X11GlobalKey>();
    markerPresses = std::make_unique<QSignalSpy>(marker.get(), &GlobalKey::pressed);
    marker->bind(QKeySequence("Ctrl+Alt+M"));
    // Without the marker's grab each press() would wait out its 10 seconds and fail, so this stops
    // the run at the start.
    QCOMPARE(marker->bound(), QKeySequence("Ctrl+Alt+M"));

    // Another program in front, as the game's browser is; xev does nothing
    // with the keys it gets.
    front.setStandardOutputFile(QProcess::nullDevice());
    front.start("xev", {"-name", "vekfront", "-geometry", "320x240+40+40", "-event", "keyboard"});
    QVERIFY(front.waitForStarted());
    // --sync waits for the window to appear, and section() keeps the first id if the search prints
    // several.
    frontWindow = xdotool({"search", "--sync", "--onlyvisible", "--name", "^vekfront$"}).section('\n', 0, 0);
    QVERIFY(!frontWindow.isEmpty());
}

void TestX11GlobalKey::init()
{
    const bool wantsX11 = QTest::currentTestFunction() != QByteArray("outsideX11");
    // Both sides agree when an X11 test runs on X11 or outsideX11 runs elsewhere. On another
    // platform an X11 test has true against false and is skipped.
    if (wantsX11 != onX11())
        QSKIP(wantsX11 ? "needs the X11 platform" : "runs on a platform other than X11");
    if (!wantsX11)
        return;
    // Done before every test and every data row, since an earlier one may have put its own window
    // in front.
    xdotool({"windowactivate", "--sync", frontWindow});
    QTRY_COMPARE(xdotool({"getactivewindow"}), frontWindow);
}

// Runs after an early return or a failure in initTestCase() too, so it copes with whichever parts
// were not made.
void TestX11GlobalKey::cleanupTestCase()
{
    marker.reset();
    if (front.state() != QProcess::NotRunning) {
        front.kill();
        front.waitForFinished();
    }
    if (other)
        xcb_disconnect(other);
}

void TestX11GlobalKey::pressedOnceWhileAnotherWindowHasTheKeyboard_data()
{
    QTest::addColumn<bool>("ownWindowInFront");
    QTest::newRow("another program") << false;
    // The press must not end up in the program's own window instead.
    QTest::newRow("own window") << true;
}

void TestX11GlobalKey::pressedOnceWhileAnotherWindowHasTheKeyboard()
{
    QFETCH(bool, ownWindowInFront);
    QWidget own;
    if (ownWindowInFront) {
        own.resize(200, 100);
        own.show();
        own.activateWindow();
        // The program's own window must really have the keyboard before the key is typed, or this
        // row would repeat the other one.
        QVERIFY(QTest::qWaitForWindowActive(&own));
    }
    X11GlobalKey key;
    QSignalSpy pressed(&key, &GlobalKey::pressed);
    QSignalSpy unavailable(&key, &GlobalKey::unavailable);
    key.bind(QKeySequence("Ctrl+Alt+F"));
    QCOMPARE(key.bound(), QKeySequence("Ctrl+Alt+F"));

    QVERIFY(press({"ctrl+alt+f"}));
    QCOMPARE(pressed.count(), 1);
    QVERIFY(press({"ctrl+alt+f"}));
    QCOMPARE(pressed.count(), 2);
    // The key alone and other modifiers are not it.
    QVERIFY(press({"f", "ctrl+f", "ctrl+alt+shift+f"}));
    // press() has waited for the marker, so a signal from these three combinations would already
    // be counted.
    QCOMPARE(pressed.count(), 2);
    QCOMPARE(unavailable.count(), 0);
}

void TestX11GlobalKey::rebindMovesTheKey()
{
    X11GlobalKey key;
    QSignalSpy pressed(&key, &GlobalKey::pressed);
    key.bind(QKeySequence("Ctrl+Alt+F"));
    key.bind(QKeySequence("Ctrl+Alt+J"));
    QCOMPARE(key.bound(), QKeySequence("Ctrl+Alt+J"));

    QVERIFY(press({"ctrl+alt+f"}));
    QCOMPARE(pressed.count(), 0);
    // Silence alone could mean that the program ignores a key it still holds; only the server can
    // tell that the old grab is gone.
    QVERIFY(!heldElsewhere(keycodesOf("f").value(0), ctrlAlt));
    QVERIFY(press({"ctrl+alt+j"}));
    QCOMPARE(pressed.count(), 1);
}

void TestX11GlobalKey::heldHasNoRepeats()
{
    const int keycode = keycodesOf("f").value(0);
    // Shows that the server did repeat the key. Without it, a single pressed signal could simply
    // mean that no repeats were sent.
    RawPresses presses(keycode);
    X11GlobalKey key;
    QSignalSpy pressed(&key, &GlobalKey::pressed);
    key.bind(QKeySequence("Ctrl+Alt+F"));
    // Repeats start after 150 ms and come 40 a second, so the fifth press is due about 225 ms
    // after the first.
    xwindow::run("xset", {"r", "rate", "150", "40"});
    // Runs when a check below fails and returns early as well; otherwise the keys would stay down
    // and the fast rate would stay set for the tests that follow.
    const auto restore = qScopeGuard([] {
        xdotool({"keyup", "ctrl+alt+f"});
        xwindow::run("xset", {"r", "rate", "660", "25"});
    });

    xdotool({"keydown", "ctrl+alt+f"});
    QTRY_VERIFY_WITH_TIMEOUT(presses.count >= 5, 10000);
    xdotool({"keyup", "ctrl+alt+f"});
    // Sends only the marker, so that all the repeats have been handled before the signals are
    // counted.
    QVERIFY(press({}));
    QCOMPARE(pressed.count(), 1);
    // Let go, the next press is a new one.
    QVERIFY(press({"ctrl+alt+f"}));
    QCOMPARE(pressed.count(), 2);
}

void TestX11GlobalKey::worksWithLocks_data()
{
    QTest::addColumn<QStringList>("locks");  // xset's name, then the key's keysym
    QTest::newRow("NumLock") << QStringList{"Num Lock", "Num_Lock"};
    QTest::newRow("CapsLock") << QStringList{"Caps Lock", "Caps_Lock"};
    QTest::newRow("both") << QStringList{"Num Lock", "Num_Lock", "Caps Lock", "Caps_Lock"};
}

void TestX11GlobalKey::worksWithLocks()
{
    QFETCH(QStringList, locks);
    X11GlobalKey key;
    QSignalSpy pressed(&key, &GlobalKey::pressed);
    key.bind(QKeySequence("Ctrl+Alt+F"));

    // The list holds pairs, hence the step of 2: the name for xset at i, the keysym to press at i
    // + 1.
    const auto toggle = [&] {
        for (int i = 0; i < locks.size(); i += 2)
            xdotool({"key", locks[i + 1]});
    };
    const auto allAre = [&](bool on) {
        for (int i = 0; i < locks.size(); i += 2) {
            if (lockIsOn(locks[i]) != on)
                return false;
        }
        return true;
    };
    // Pressing a lock key flips it, so this counts on the locks being off beforehand; the check
    // for all on fails if one was not.
    toggle();
    // Waits until the server shows the locks off again, so the next row starts from the state that
    // toggle() counts on.
    const auto off = qScopeGuard([&] {
        toggle();
        QTRY_VERIFY(allAre(false));
    });
    QTRY_VERIFY(allAre(true));

    // The marker has to get through with the locks on too, or press() itself fails.
    QVERIFY(press({"ctrl+alt+f"}));
    QCOMPARE(pressed.count(), 1);
}

void TestX11GlobalKey::grabsEveryKeycodeWithTheKeyboardsModifiers_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("typed");        // as xdotool names it
    QTest::addColumn<QString>("keysym");       // that the key gives
    QTest::addColumn<QStringList>("holding");  // keys whose modifiers go with it

    QTest::newRow("letter") << QKeySequence("Ctrl+Alt+F") << "ctrl+alt+f"
                            << "f" << QStringList{"Control_L", "Alt_L"};
    QTest::newRow("letter with Shift") << QKeySequence("Ctrl+Shift+Z") << "ctrl+shift+z"
                                       << "z" << QStringList{"Control_L", "Shift_L"};
    QTest::newRow("digit") << QKeySequence("Ctrl+Alt+7") << "ctrl+alt+7"
                           << "7" << QStringList{"Control_L", "Alt_L"};
    QTest::newRow("function key") << QKeySequence("Shift+F5") << "shift+F5"
                                  << "F5" << QStringList{"Shift_L"};
    QTest::newRow("high function key") << QKeySequence("Alt+F12") << "alt+F12"
                                       << "F12" << QStringList{"Alt_L"};
    QTest::newRow("Meta") << QKeySequence("Meta+Home") << "super+Home"
                          << "Home" << QStringList{"Super_L"};
    QTest::newRow("alone") << QKeySequence("Pause") << "Pause"
                           << "Pause" << QStringList{};
    QTest::newRow("on two keycodes") << QKeySequence("Ctrl+Print") << "ctrl+Print"
                                     << "Print" << QStringList{"Control_L"};
    QTest::newRow("Insert") << QKeySequence("Alt+Insert") << "alt+Insert"
                            << "Insert" << QStringList{"Alt_L"};
    QTest::newRow("arrow") << QKeySequence("Ctrl+Shift+Left") << "ctrl+shift+Left"
                           << "Left" << QStringList{"Control_L", "Shift_L"};
    // The keypad's 7 and its Home share their keycode.
    QTest::newRow("keypad") << QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_7) << "ctrl+KP_Home"
                            << "KP_7" << QStringList{"Control_L"};
}

void TestX11GlobalKey::grabsEveryKeycodeWithTheKeyboardsModifiers()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, typed);
    QFETCH(QString, keysym);
    QFETCH(QStringList, holding);
    const QList<int> codes = keycodesOf(keysym);
    // With no keycodes the loops below would run zero times and pass without checking anything.
    QVERIFY(!codes.isEmpty());
    uint16_t mods = 0;
    for (const QString &modifierKey : holding)
        mods |= modifierBitOf(modifierKey);
    const uint16_t numLock = modifierBitOf("Num_Lock");
    // A grab matches the modifier state exactly, locks included, so each lock state needs a grab
    // of its own. With NumLock on mod2 these are 0, 2, 16 and 18.
    const QList<uint16_t> locks = {0, XCB_MOD_MASK_LOCK, numLock, uint16_t(XCB_MOD_MASK_LOCK | numLock)};
    // Nobody may hold the combinations beforehand, or finding them held after bind() would not
    // show who took them.
    for (int code : codes)
        QVERIFY(!heldElsewhere(code, mods));

    X11GlobalKey grabbed;
    QSignalSpy pressed(&grabbed, &GlobalKey::pressed);
    QSignalSpy unavailable(&grabbed, &GlobalKey::unavailable);
    grabbed.bind(key);
    QCOMPARE(unavailable.count(), 0);
    QCOMPARE(grabbed.bound(), key);
    // Every keycode is checked with all four lock states: a keysym on two keycodes takes eight
    // grabs.
    for (int code : codes) {
        for (uint16_t lock : locks)
            QVERIFY2(heldElsewhere(code, mods | lock), qPrintable(QString("keycode %1, lock %2").arg(code).arg(lock)));
        // Only with its own modifiers.
        QVERIFY(!heldElsewhere(code, mods ^ XCB_MOD_MASK_SHIFT));
    }
    QVERIFY(press({typed}));
    QCOMPARE(pressed.count(), 1);
}

void TestX11GlobalKey::keyHeldByAnotherClient_data()
{
    QTest::addColumn<bool>("withNumLock");  // which of the grabs the other client holds
    QTest::newRow("the key") << false;
    QTest::newRow("the key with NumLock") << true;
}

void TestX11GlobalKey::keyHeldByAnotherClient()
{
    QFETCH(bool, withNumLock);
    const int keycode = keycodesOf("g").value(0);
    const uint16_t numLock = modifierBitOf("Num_Lock");
    // With NumLock the other client holds just one of the four combinations, and that one must be
    // enough to refuse the whole key.
    const uint16_t othersGrab = ctrlAlt | (withNumLock ? numLock : 0);
    QVERIFY(!xcb_request_check(other, xcb_grab_key_checked(other, 0, root, othersGrab, xcb_keycode_t(keycode),
                                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
    // Declared before key, so it runs after key is destroyed, and on a failed check too.
    const auto letGo = qScopeGuard([&] {
        std::free(xcb_request_check(other, xcb_ungrab_key_checked(other, xcb_keycode_t(keycode), root, othersGrab)));
    });

    X11GlobalKey key;
    QSignalSpy pressed(&key, &GlobalKey::pressed);
    QSignalSpy unavailable(&key, &GlobalKey::unavailable);
    const QKeySequence taken("Ctrl+Alt+G");
    key.bind(taken);
    // One signal for the key as a whole, however many of its grabs were refused.
    QCOMPARE(unavailable.count(), 1);
    QCOMPARE(unavailable.at(0).at(0).toString(), Texts::keyTaken(keyName(taken)));
    QVERIFY(key.bound().isEmpty());
    // None of its other grabs stays behind.
    for (uint16_t lock : QList<uint16_t>{0, XCB_MOD_MASK_LOCK, numLock, uint16_t(XCB_MOD_MASK_LOCK | numLock)}) {
        // The other client's own grab is left out: heldElsewhere() asks as that same client, so
        // the server would grant it and the ungrab after it would drop the grab. With ctrlAlt 12
        // and the plain key held, 14, 28 and 30 are checked.
        if ((ctrlAlt | lock) != othersGrab)
            QVERIFY(!heldElsewhere(keycode, uint16_t(ctrlAlt | lock)));
    }

    // A refused key must leave the object able to take the next one.
    key.bind(QKeySequence("Ctrl+Alt+H"));
    QCOMPARE(key.bound(), QKeySequence("Ctrl+Alt+H"));
    QVERIFY(press({"ctrl+alt+g", "ctrl+alt+h"}));
    // Only the H press counts; the G press goes to the client that holds it.
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(unavailable.count(), 1);
}

void TestX11GlobalKey::letsGo_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::newRow("bound to no key") << false;
    QTest::newRow("destroyed") << true;
}

void TestX11GlobalKey::letsGo()
{
    QFETCH(bool, destroy);
    const int keycode = keycodesOf("f").value(0);
    auto key = std::make_unique<X11GlobalKey>();
    key->bind(QKeySequence("Ctrl+Alt+F"));
    // Shows that the grab was there, so that not finding it later means it was let go.
    QVERIFY(heldElsewhere(keycode, ctrlAlt));
    if (destroy) {
        key.reset();
    } else {
        key->bind(QKeySequence());
        QVERIFY(key->bound().isEmpty());
    }
    // Asked at once over a different connection, so the release must have reached the server by
    // the time bind() or the destructor returns.
    QVERIFY(!heldElsewhere(keycode, ctrlAlt));
    QVERIFY(!heldElsewhere(keycode, ctrlAlt | modifierBitOf("Num_Lock")));
}

void TestX11GlobalKey::keysItCannotTake_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("onKeyboard");
    QTest::newRow("two combinations") << QKeySequence("Ctrl+A, B") << true;
    QTest::newRow("a modifier alone") << QKeySequence(Qt::Key_Control) << true;
    QTest::newRow("no such key on the keyboard") << QKeySequence("Ctrl+F35") << false;
}

void TestX11GlobalKey::keysItCannotTake()
{
    QFETCH(QKeySequence, key);
    QFETCH(bool, onKeyboard);
    // The row makes sense only while the server's keyboard has no F35.
    if (!onKeyboard)
        QVERIFY(keycodesOf("F35").isEmpty());
    X11GlobalKey grabbed;
    QSignalSpy unavailable(&grabbed, &GlobalKey::unavailable);
    grabbed.bind(key);
    QCOMPARE(unavailable.count(), 1);
    // A key the keyboard lacks gets a different message from one that cannot be grabbed in
    // principle.
    QCOMPARE(unavailable.at(0).at(0).toString(),
             onKeyboard ? Texts::keyNotSupported(keyName(key)) : Texts::keyNotOnKeyboard(keyName(key)));
    QVERIFY(grabbed.bound().isEmpty());
}

void TestX11GlobalKey::followsTheKeyToItsNewKeycode()
{
    const int f = keycodesOf("f").value(0);
    const int g = keycodesOf("g").value(0);
    // value(0) gives 0 for a keysym that is on no key, and there would be nothing to swap.
    QVERIFY(f != 0 && g != 0);
    X11GlobalKey key;
    QSignalSpy pressed(&key, &GlobalKey::pressed);
    QSignalSpy unavailable(&key, &GlobalKey::unavailable);
    key.bind(QKeySequence("Ctrl+Alt+F"));

    // Makes one xmodmap expression, such as -e "keycode 41 = g G g G"; two lists joined change
    // both keys in one run.
    const auto keycode = [](int code, const QString &syms) {
        return QStringList{"-e", QString("keycode %1 = %2").arg(code).arg(syms)};
    };
    // Set up before the swap, so the letters go back to their keys however the test ends; later
    // tests type them.
    const auto restore = qScopeGuard([&] { xwindow::run("xmodmap", keycode(f, "f F f F") + keycode(g, "g G g G")); });
    xwindow::run("xmodmap", keycode(f, "g G g G") + keycode(g, "f F f F"));
    // Confirms that the server took the swap: f is now on g's old keycode and on no other.
    QCOMPARE(keycodesOf("f"), QList<int>{g});

    // The program hears of the change a little later; presses before go past it.
    QVERIFY(QTest::qWaitFor([&] { return press({"ctrl+alt+f"}) && pressed.count() > 0; }, 10000));
    // The loop above stops at the first try that counts a press, so a total of 1 means that this
    // try gave one signal and not two.
    QCOMPARE(pressed.count(), 1);
    // The keycode that now gives g must be free again, not held beside the new one.
    QVERIFY(!heldElsewhere(f, ctrlAlt));
    QCOMPARE(unavailable.count(), 0);
}

void TestX11GlobalKey::outsideX11()
{
    X11GlobalKey key;
    QSignalSpy unavailable(&key, &GlobalKey::unavailable);
    key.bind(QKeySequence("Ctrl+Alt+F"));
    // Counted straight after bind() with no event loop between, so the refusal has to come before
    // bind() returns.
    QCOMPARE(unavailable.count(), 1);
    QCOMPARE(unavailable.at(0).at(0).toString(), Texts::keyNeedsX11(keyName(QKeySequence("Ctrl+Alt+F"))));
    QVERIFY(key.bound().isEmpty());
}

// Makes the application object before the test object, so onX11() and qApp work in every test.
QTEST_MAIN(TestX11GlobalKey)
#include "tst_x11globalkey.moc"
