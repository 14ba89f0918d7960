// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut/keytable.h"

#include <QChar>
#include <QLatin1String>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

// A Qt key, its keysym (those of <X11/keysymdef.h>, which needs Xlib's
// headers), xkb's name of it and its Windows virtual-key code. A keysym of 0
// is a key the grab does not take, an empty name one that is not named, a
// virtual key of 0 one whose code depends on the keyboard's layout (the
// punctuation) or that Windows has no key for.
struct KeyRow {
    int key;
    uint32_t keysym;
    const char *xkbName;
    uint8_t windowsKey;
};

// The keys named in words, and ASCII's punctuation, whose keysyms are the
// characters' codes.
constexpr KeyRow namedKeys[] = {
    {Qt::Key_Escape, 0xff1b, "Escape", 0x1b},
    {Qt::Key_Tab, 0xff09, "Tab", 0x09},
    {Qt::Key_Backspace, 0xff08, "BackSpace", 0x08},
    {Qt::Key_Return, 0xff0d, "Return", 0x0d},
    {Qt::Key_Enter, 0xff8d, "KP_Enter", 0x0d},
    {Qt::Key_Insert, 0xff63, "Insert", 0x2d},
    {Qt::Key_Delete, 0xffff, "Delete", 0x2e},
    {Qt::Key_Pause, 0xff13, "Pause", 0x13},
    {Qt::Key_Print, 0xff61, "Print", 0x2c},
    {Qt::Key_SysReq, 0xff15, "Sys_Req", 0},
    {Qt::Key_Clear, 0xff0b, "", 0x0c},
    {Qt::Key_Home, 0xff50, "Home", 0x24},
    {Qt::Key_End, 0xff57, "End", 0x23},
    {Qt::Key_Left, 0xff51, "Left", 0x25},
    {Qt::Key_Up, 0xff52, "Up", 0x26},
    {Qt::Key_Right, 0xff53, "Right", 0x27},
    {Qt::Key_Down, 0xff54, "Down", 0x28},
    {Qt::Key_PageUp, 0xff55, "Prior", 0x21},
    {Qt::Key_PageDown, 0xff56, "Next", 0x22},
    {Qt::Key_Menu, 0xff67, "Menu", 0x5d},
    {Qt::Key_Help, 0xff6a, "Help", 0x2f},
    {Qt::Key_CapsLock, 0, "Caps_Lock", 0},
    {Qt::Key_NumLock, 0, "Num_Lock", 0},
    {Qt::Key_ScrollLock, 0xff14, "Scroll_Lock", 0x91},
    {Qt::Key_Space, ' ', "space", 0x20},
    {Qt::Key_Exclam, '!', "exclam", 0},
    {Qt::Key_QuoteDbl, '"', "quotedbl", 0},
    {Qt::Key_NumberSign, '#', "numbersign", 0},
    {Qt::Key_Dollar, '$', "dollar", 0},
    {Qt::Key_Percent, '%', "percent", 0},
    {Qt::Key_Ampersand, '&', "ampersand", 0},
    {Qt::Key_Apostrophe, '\'', "apostrophe", 0},
    {Qt::Key_ParenLeft, '(', "parenleft", 0},
    {Qt::Key_ParenRight, ')', "parenright", 0},
    {Qt::Key_Asterisk, '*', "asterisk", 0},
    {Qt::Key_Plus, '+', "plus", 0},
    {Qt::Key_Comma, ',', "comma", 0},
    {Qt::Key_Minus, '-', "minus", 0},
    {Qt::Key_Period, '.', "period", 0},
    {Qt::Key_Slash, '/', "slash", 0},
    {Qt::Key_Colon, ':', "colon", 0},
    {Qt::Key_Semicolon, ';', "semicolon", 0},
    {Qt::Key_Less, '<', "less", 0},
    {Qt::Key_Equal, '=', "equal", 0},
    {Qt::Key_Greater, '>', "greater", 0},
    {Qt::Key_Question, '?', "question", 0},
    {Qt::Key_At, '@', "at", 0},
    {Qt::Key_BracketLeft, '[', "bracketleft", 0},
    {Qt::Key_Backslash, '\\', "backslash", 0},
    {Qt::Key_BracketRight, ']', "bracketright", 0},
    {Qt::Key_AsciiCircum, '^', "asciicircum", 0},
    {Qt::Key_Underscore, '_', "underscore", 0},
    {Qt::Key_QuoteLeft, '`', "grave", 0},
    {Qt::Key_BraceLeft, '{', "braceleft", 0},
    {Qt::Key_Bar, '|', "bar", 0},
    {Qt::Key_BraceRight, '}', "braceright", 0},
    {Qt::Key_AsciiTilde, '~', "asciitilde", 0},
};

// The keypad's own keys, where the key comes with Qt's keypad flag; its
// Home, arrows, Enter and so on are the named keys above. The grab takes the
// keypad's comma as the comma.
constexpr KeyRow keypadKeys[] = {
    {Qt::Key_Asterisk, 0xffaa, "KP_Multiply", 0x6a}, {Qt::Key_Plus, 0xffab, "KP_Add", 0x6b},
    {Qt::Key_Minus, 0xffad, "KP_Subtract", 0x6d},    {Qt::Key_Period, 0xffae, "KP_Decimal", 0x6e},
    {Qt::Key_Slash, 0xffaf, "KP_Divide", 0x6f},      {Qt::Key_Comma, ',', "KP_Separator", 0x6c},
};

constexpr uint32_t xkF1 = 0xffbe;
constexpr uint32_t xkKp0 = 0xffb0;
// Windows' VK_F1, VK_NUMPAD0 and its last F-key, F24; its letters' and
// digits' codes are their capitals' ASCII codes.
constexpr uint8_t vkF1 = 0x70;
constexpr uint8_t vkNumpad0 = 0x60;
constexpr int windowsLastF = 24;

struct KeyNames {
    uint32_t keysym = 0;
    QString xkbName;
    uint8_t windowsKey = 0;
};

template<std::size_t N>
const KeyRow *rowOf(const KeyRow (&rows)[N], int key)
{
    const KeyRow *row = std::find_if(std::begin(rows), std::end(rows), [key](const KeyRow &r) { return r.key == key; });
    return row == std::end(rows) ? nullptr : row;
}

KeyNames namesOf(const KeyRow &row)
{
    return {row.keysym, QLatin1String(row.xkbName), row.windowsKey};
}

// Both names of the key of combination: from a table, or by the rules for
// the keypad's digits, the F-keys and the characters.
KeyNames namesOf(QKeyCombination combination)
{
    const int k = combination.key();
    if (combination.keyboardModifiers().testFlag(Qt::KeypadModifier)) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return {xkKp0 + uint32_t(k - Qt::Key_0), QStringLiteral("KP_%1").arg(k - Qt::Key_0),
                    uint8_t(vkNumpad0 + (k - Qt::Key_0))};
        if (const KeyRow *row = rowOf(keypadKeys, k))
            return namesOf(*row);
    }
    if (const KeyRow *row = rowOf(namedKeys, k))
        return namesOf(*row);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35) {
        const int n = k - Qt::Key_F1 + 1;
        return {xkF1 + uint32_t(n - 1), QStringLiteral("F%1").arg(n), uint8_t(n <= windowsLastF ? vkF1 + n - 1 : 0)};
    }
    if (k < 0x20 || k > 0xffff)
        return {};
    // Qt names a letter by its capital; its keysym and xkb's name are the
    // small one's. ASCII's punctuation is in the table.
    const QChar small = QChar(k).toLower();
    if (k < 0x7f) {
        const bool letterOrDigit = (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
        return {small.unicode(), QString(small), uint8_t(letterOrDigit ? k : 0)};
    }
    if (k < 0xa0)
        return {};
    // The Latin-1 keysyms are the characters' codes; xkb names every
    // character beyond ASCII by its code point.
    KeyNames names;
    if (k <= 0xff)
        names.keysym = small.unicode();
    if (QChar(k).isPrint())
        names.xkbName = QStringLiteral("U%1").arg(small.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return names;
}

}  // namespace

uint32_t keysymOf(QKeyCombination combination)
{
    return namesOf(combination).keysym;
}

QString xkbKeyName(QKeyCombination combination)
{
    return namesOf(combination).xkbName;
}

bool isOneKeyWithModifiers(const QKeySequence &key)
{
    constexpr Qt::KeyboardModifiers allowed =
        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier | Qt::KeypadModifier;
    return key.count() == 1 && !(key[0].keyboardModifiers() & ~allowed);
}

uint8_t windowsKeyOf(QKeyCombination combination)
{
    return namesOf(combination).windowsKey;
}

QString joinedKeyName(const QKeySequence &key, const ModifierWords &words)
{
    if (key.isEmpty())
        return {};
    const QKeyCombination combination = key[0];
    const QString name = xkbKeyName(combination);
    if (name.isEmpty())
        return {};
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    QStringList parts;
    if (mods & Qt::ControlModifier)
        parts << QLatin1String(words.control);
    if (mods & Qt::AltModifier)
        parts << QLatin1String(words.alt);
    if (mods & Qt::ShiftModifier)
        parts << QLatin1String(words.shift);
    if (mods & Qt::MetaModifier)
        parts << QLatin1String(words.meta);
    parts << name;
    return parts.join(QLatin1Char('+'));
}
