// SPDX-License-Identifier: GPL-3.0-or-later
// Every key as the ways of binding it name it: the X keysym the grab takes,
// xkb's name, and the portal's trigger and sway's bindsym line, which put the
// desktop's words for the modifiers before xkb's name, and Windows' virtual
// key. A key a way does not know gets 0 or nothing from it, and the joined
// names then are empty too.
#include "shortcut/keytable.h"
#ifdef VEKFINDER_DBUS
#include "shortcut/portalglobalkey.h"
#endif
#include "shortcut/shortcutcontrol.h"

#include <QtTest>

// Each test takes its rows from the _data function of the same name. The first two look up single
// keys, the last one whole sequences with their modifiers.
class TestKeyTable : public QObject
{
    Q_OBJECT

private slots:
    // The keypad column becomes Qt::KeypadModifier in the test, and it is all that tells some rows
    // apart: Qt::Key_0 is expected as 0x30 without it and as 0xffb0 with it.
    void eachKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<QString>("name");
        const auto row = [](const char *what, int key, bool keypad, uint keysym, const QString &name) {
            QTest::newRow(what) << key << keypad << keysym << name;
        };
        // Does the same as row for a title put together at run time. The temporary behind
        // qPrintable lives only until the end of the statement, which is enough because newRow
        // copies the title.
        const auto numbered = [](const QString &what, int key, bool keypad, uint keysym, const QString &name) {
            QTest::newRow(qPrintable(what)) << key << keypad << keysym << name;
        };

        // The keys named in words.
        row("Escape", Qt::Key_Escape, false, 0xff1b, "Escape");
        row("Tab", Qt::Key_Tab, false, 0xff09, "Tab");
        row("Backspace", Qt::Key_Backspace, false, 0xff08, "BackSpace");
        row("Return", Qt::Key_Return, false, 0xff0d, "Return");
        // Qt::Key_Enter is the keypad's key even without the keypad flag, unlike Qt::Key_Return,
        // so this row and "keypad Enter" below expect the same values.
        row("Enter", Qt::Key_Enter, false, 0xff8d, "KP_Enter");
        row("Insert", Qt::Key_Insert, false, 0xff63, "Insert");
        row("Delete", Qt::Key_Delete, false, 0xffff, "Delete");
        row("Pause", Qt::Key_Pause, false, 0xff13, "Pause");
        row("Print", Qt::Key_Print, false, 0xff61, "Print");
        row("SysReq", Qt::Key_SysReq, false, 0xff15, "Sys_Req");
        row("Clear: grabbed, not named", Qt::Key_Clear, false, 0xff0b, "");
        row("Home", Qt::Key_Home, false, 0xff50, "Home");
        row("End", Qt::Key_End, false, 0xff57, "End");
        row("Left", Qt::Key_Left, false, 0xff51, "Left");
        row("Up", Qt::Key_Up, false, 0xff52, "Up");
        row("Right", Qt::Key_Right, false, 0xff53, "Right");
        row("Down", Qt::Key_Down, false, 0xff54, "Down");
        // xkb calls the page keys Prior and Next, so Qt's names for them cannot be passed on.
        row("PageUp", Qt::Key_PageUp, false, 0xff55, "Prior");
        row("PageDown", Qt::Key_PageDown, false, 0xff56, "Next");
        row("ScrollLock", Qt::Key_ScrollLock, false, 0xff14, "Scroll_Lock");
        row("Menu", Qt::Key_Menu, false, 0xff67, "Menu");
        row("Help", Qt::Key_Help, false, 0xff6a, "Help");
        // Keysym and name are looked up independently: Clear has the first without the second, the
        // two lock keys the second without the first.
        row("CapsLock: named, not grabbed", Qt::Key_CapsLock, false, 0, "Caps_Lock");
        row("NumLock: named, not grabbed", Qt::Key_NumLock, false, 0, "Num_Lock");

        // ASCII's punctuation: the keysym is the character's code.
        static const struct {
            // Serves as Qt's key and as the expected keysym, which are the same number here: '!'
            // is 0x21 in both.
            char character;
            const char *name;
        } punctuation[] = {
            {' ', "space"},      {'!', "exclam"},       {'"', "quotedbl"},    {'#', "numbersign"},
            {'$', "dollar"},     {'%', "percent"},      {'&', "ampersand"},   {'\'', "apostrophe"},
            {'(', "parenleft"},  {')', "parenright"},   {'*', "asterisk"},    {'+', "plus"},
            {',', "comma"},      {'-', "minus"},        {'.', "period"},      {'/', "slash"},
            {':', "colon"},      {';', "semicolon"},    {'<', "less"},        {'=', "equal"},
            {'>', "greater"},    {'?', "question"},     {'@', "at"},          {'[', "bracketleft"},
            {'\\', "backslash"}, {']', "bracketright"}, {'^', "asciicircum"}, {'_', "underscore"},
            {'`', "grave"},      {'{', "braceleft"},    {'|', "bar"},         {'}', "braceright"},
            {'~', "asciitilde"},
        };
        // The quotes in the title keep the row of the space readable.
        for (const auto &p : punctuation)
            numbered(QStringLiteral("'%1'").arg(QLatin1Char(p.character)), p.character, false, uint(p.character),
                     QLatin1String(p.name));

        // Qt names a letter by its capital; the keysym and xkb's name are the small one.
        for (char c = 'A'; c <= 'Z'; ++c)
            numbered(QString(QLatin1Char(c)), c, false, uint(c - 'A' + 'a'), QString(QLatin1Char(c - 'A' + 'a')));
        // Key, keysym and name all come from the character: '7' is key 0x37, keysym 0x37 and name
        // "7".
        for (char c = '0'; c <= '9'; ++c)
            numbered(QString(QLatin1Char(c)), c, false, uint(c), QString(QLatin1Char(c)));
        // Both numberings run without a gap: F5 is 0xffbe + 4 = 0xffc2 and F35 is 0xffbe + 34 =
        // 0xffe0.
        for (int n = 1; n <= 35; ++n)
            numbered(QStringLiteral("F%1").arg(n), Qt::Key_F1 + n - 1, false, 0xffbeu + uint(n - 1),
                     QStringLiteral("F%1").arg(n));

        // The keypad's own keys; the others on it are the keys above.
        for (int n = 0; n <= 9; ++n)
            numbered(QStringLiteral("keypad %1").arg(n), Qt::Key_0 + n, true, 0xffb0u + uint(n),
                     QStringLiteral("KP_%1").arg(n));
        // These keysyms are 0xff80 plus the character's code: '*' is 0x2a and gives 0xffaa, '/' is
        // 0x2f and gives 0xffaf.
        row("keypad *", Qt::Key_Asterisk, true, 0xffaa, "KP_Multiply");
        row("keypad +", Qt::Key_Plus, true, 0xffab, "KP_Add");
        row("keypad -", Qt::Key_Minus, true, 0xffad, "KP_Subtract");
        row("keypad .", Qt::Key_Period, true, 0xffae, "KP_Decimal");
        row("keypad /", Qt::Key_Slash, true, 0xffaf, "KP_Divide");
        // The exception to that sum, which would give 0xffac: the keysym stays the plain comma's,
        // and only the name is the keypad's.
        row("keypad , grabbed as the comma", Qt::Key_Comma, true, 0x2c, "KP_Separator");
        row("keypad Enter", Qt::Key_Enter, true, 0xff8d, "KP_Enter");
        // From here on the keypad flag changes nothing: the values are those of the same key
        // without it.
        row("keypad Home", Qt::Key_Home, true, 0xff50, "Home");
        row("keypad Clear", Qt::Key_Clear, true, 0xff0b, "");
        row("keypad =", Qt::Key_Equal, true, 0x3d, "equal");

        // Latin-1's keysyms are the characters' codes; xkb names every
        // character beyond ASCII by its code point.
        row("no-break space", Qt::Key_nobreakspace, false, 0xa0, "U00A0");
        row("soft hyphen: grabbed, not named", Qt::Key_hyphen, false, 0xad, "");
        // Qt's key is the capital, 0xc4; keysym and name are those of the small letter, 0xe4,
        // which is 0x20 higher.
        row("Ä", Qt::Key_Adiaeresis, false, 0xe4, "U00E4");
        // The multiplication sign lies among the capitals but has no small form: adding 0x20 to it
        // as well would give 0xf7, the division sign.
        row("×", Qt::Key_multiply, false, 0xd7, "U00D7");
        // Already a small letter, so it stays: 0x20 more would make it 0xff, which is the next
        // row's key.
        row("ß", Qt::Key_ssharp, false, 0xdf, "U00DF");
        row("ÿ", Qt::Key_ydiaeresis, false, 0xff, "U00FF");
        row("€: named, not grabbed", 0x20ac, false, 0, "U20AC");
        // Small letters are used beyond Latin-1 too: the capital 0x416 is named by its small form,
        // 0x436.
        row("Cyrillic Zhe", 0x416, false, 0, "U0436");

        // Keys no way takes.
        row("unknown", Qt::Key_unknown, false, 0, "");
        row("Shift alone", Qt::Key_Shift, false, 0, "");
        // Qt numbers Super_L directly after F35. Counted on as an F36 it would get 0xffbe + 35 =
        // 0xffe1, the keysym of the left Shift key.
        row("Super_L, after F35", Qt::Key_Super_L, false, 0, "");
        row("VolumeUp", Qt::Key_VolumeUp, false, 0, "");
        // This row and the next lie just outside printable ASCII, which runs from the space, 0x20,
        // to '~', 0x7e.
        row("ASCII DEL", 0x7f, false, 0, "");
        row("a control character", 0x1f, false, 0, "");
        // Cut to 16 bits this would be 0xf600, another character; the key has to be refused, not
        // shortened.
        row("beyond the 16-bit plane", 0x1f600, false, 0, "");
    }

    void eachKey()
    {
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(uint, keysym);
        QFETCH(QString, name);
        const QKeyCombination combination(keypad ? Qt::KeypadModifier : Qt::NoModifier, Qt::Key(key));
        QCOMPARE(uint(keysymOf(combination)), keysym);
        QCOMPARE(xkbKeyName(combination), name);
        // With no modifier words, the joined names are xkb's name alone.
#ifdef VEKFINDER_DBUS
        QCOMPARE(portalTrigger(QKeySequence(combination)), name);
#endif
        QCOMPARE(swayKeyName(QKeySequence(combination)), name);
    }

    // Windows' virtual keys: the codes its headers define, and 0 where the
    // code depends on the layout or Windows has none.
    void windowsKeys_data()
    {
        // The expected codes are written as numbers because this test is built on every platform,
        // also where windows.h does not exist.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("virtualKey");
        QTest::newRow("F (A to Z are their capitals)") << int(Qt::Key_F) << false << 0x46;
        QTest::newRow("A") << int(Qt::Key_A) << false << 0x41;
        QTest::newRow("Z") << int(Qt::Key_Z) << false << 0x5a;
        QTest::newRow("0") << int(Qt::Key_0) << false << 0x30;
        QTest::newRow("9") << int(Qt::Key_9) << false << 0x39;
        // The keypad's digits have codes of their own, 0x60 to 0x69, apart from the 0x30 to 0x39
        // of the digit row.
        QTest::newRow("keypad 0") << int(Qt::Key_0) << true << 0x60;
        QTest::newRow("keypad 9") << int(Qt::Key_9) << true << 0x69;
        QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << true << 0x6a;
        QTest::newRow("keypad /") << int(Qt::Key_Slash) << true << 0x6f;
        QTest::newRow("F1") << int(Qt::Key_F1) << false << 0x70;
        QTest::newRow("F9") << int(Qt::Key_F9) << false << 0x78;
        // F1 to F24 run without a gap, 0x70 + 23 = 0x87. The next row checks that F25 does not
        // simply get 0x88.
        QTest::newRow("F24") << int(Qt::Key_F24) << false << 0x87;
        QTest::newRow("F25: none") << int(Qt::Key_F25) << false << 0;
        QTest::newRow("Pause") << int(Qt::Key_Pause) << false << 0x13;
        QTest::newRow("Print") << int(Qt::Key_Print) << false << 0x2c;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << false << 0x21;
        QTest::newRow("Space") << int(Qt::Key_Space) << false << 0x20;
        QTest::newRow("keypad Enter: Return's") << int(Qt::Key_Enter) << false << 0x0d;
        // The character's code must not pass for a virtual key: the comma is 0x2c, which is
        // Print's code above.
        QTest::newRow("comma: by layout") << int(Qt::Key_Comma) << false << 0;
        // Here the character's code would even hit another key: 'a' is 0x61, the virtual key of
        // the keypad's 1.
        QTest::newRow("a: the letter key is A's") << int('a') << false << 0;
        QTest::newRow("ä: by layout") << 0xe4 << false << 0;
        QTest::newRow("Caps Lock: none") << int(Qt::Key_CapsLock) << false << 0;
    }

    void windowsKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(int, virtualKey);
        const QKeyCombination combination(keypad ? Qt::KeypadModifier : Qt::NoModifier, Qt::Key(key));
        QCOMPARE(int(windowsKeyOf(combination)), virtualKey);
    }

    // Trigger and sway differ only in the words for the modifiers, such as LOGO and Super for
    // Meta; the keysym column holds the key alone, without modifiers.
    void modifiersJoined_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("sway");
        const auto with = [](Qt::KeyboardModifiers mods, int key) {
            return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
        };

        QTest::newRow("Ctrl") << with(Qt::ControlModifier, Qt::Key_F) << 0x66u << "CTRL+f"
                              << "Ctrl+f";
        QTest::newRow("Alt") << with(Qt::AltModifier, Qt::Key_F5) << 0xffc2u << "ALT+F5"
                             << "Alt+F5";
        // Shift does not bring the capital back: the name stays that of the small letter, and
        // Shift is given by its word.
        QTest::newRow("Shift") << with(Qt::ShiftModifier, Qt::Key_Adiaeresis) << 0xe4u << "SHIFT+U00E4"
                               << "Shift+U00E4";
        QTest::newRow("Meta") << with(Qt::MetaModifier, Qt::Key_PageUp) << 0xff55u << "LOGO+Prior"
                              << "Super+Prior";
        // The modifiers are flags in one value and carry no order; the order of the words is fixed
        // by the functions under test.
        QTest::newRow("all four, in order")
            << with(Qt::MetaModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, Qt::Key_1) << 0x31u
            << "CTRL+ALT+SHIFT+LOGO+1"
            << "Ctrl+Alt+Shift+Super+1";
        QTest::newRow("keypad flag is no word")
            << with(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_7) << 0xffb7u << "CTRL+KP_7"
            << "Ctrl+KP_7";
        // The key has a keysym but no name, and both strings have to be empty, not a dangling
        // "CTRL+ALT+".
        QTest::newRow("unnamed key: no words alone")
            << with(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Clear) << 0xff0bu << ""
            << "";
        QTest::newRow("unknown key") << with(Qt::ControlModifier, Qt::Key_VolumeUp) << 0u << ""
                                     << "";
        // Only the first combination of a sequence counts; the B is dropped without a trace.
        QTest::newRow("first key of two") << QKeySequence(QStringLiteral("Ctrl+A, B")) << 0x61u << "CTRL+a"
                                          << "Ctrl+a";
        QTest::newRow("no key") << QKeySequence() << 0u << ""
                                << "";
    }

    void modifiersJoined()
    {
        QFETCH(QKeySequence, key);
        QFETCH(uint, keysym);
        QFETCH(QString, trigger);
        QFETCH(QString, sway);
        // An empty sequence has no first key to look up, so the keysym given in the "no key" row
        // is not compared.
        if (!key.isEmpty())
            QCOMPARE(uint(keysymOf(key[0])), keysym);
#ifdef VEKFINDER_DBUS
        QCOMPARE(portalTrigger(key), trigger);
#else
        // QFETCH declares the variable in every build, and without D-Bus nothing else uses it.
        Q_UNUSED(trigger)
#endif
        QCOMPARE(swayKeyName(key), sway);
    }
};

// The lookups need no window, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestKeyTable)
#include "tst_keytable.moc"
