// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut/keytable.h"

#include <QChar>
#include <QLatin1String>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

// A Qt key, its keysym (those of <X11/keysymdef.h>, which needs Xlib's
// headers) and xkb's name of it. A keysym of 0 is a key the grab does not
// take, an empty name one that is not named.
struct KeyRow {
    int key;
    uint32_t keysym;
    const char *xkbName;
};

// The keys named in words, and ASCII's punctuation, whose keysyms are the
// characters' codes.
constexpr KeyRow namedKeys[] = {
    {Qt::Key_Escape, 0xff1b, "Escape"},
    {Qt::Key_Tab, 0xff09, "Tab"},
    {Qt::Key_Backspace, 0xff08, "BackSpace"},
    {Qt::Key_Return, 0xff0d, "Return"},
    {Qt::Key_Enter, 0xff8d, "KP_Enter"},
    {Qt::Key_Insert, 0xff63, "Insert"},
    {Qt::Key_Delete, 0xffff, "Delete"},
    {Qt::Key_Pause, 0xff13, "Pause"},
    {Qt::Key_Print, 0xff61, "Print"},
    {Qt::Key_SysReq, 0xff15, "Sys_Req"},
    {Qt::Key_Clear, 0xff0b, ""},
    {Qt::Key_Home, 0xff50, "Home"},
    {Qt::Key_End, 0xff57, "End"},
    {Qt::Key_Left, 0xff51, "Left"},
    {Qt::Key_Up, 0xff52, "Up"},
    {Qt::Key_Right, 0xff53, "Right"},
    {Qt::Key_Down, 0xff54, "Down"},
    {Qt::Key_PageUp, 0xff55, "Prior"},
    {Qt::Key_PageDown, 0xff56, "Next"},
    {Qt::Key_Menu, 0xff67, "Menu"},
    {Qt::Key_Help, 0xff6a, "Help"},
    {Qt::Key_CapsLock, 0, "Caps_Lock"},
    {Qt::Key_NumLock, 0, "Num_Lock"},
    {Qt::Key_ScrollLock, 0xff14, "Scroll_Lock"},
    {Qt::Key_Space, ' ', "space"},
    {Qt::Key_Exclam, '!', "exclam"},
    {Qt::Key_QuoteDbl, '"', "quotedbl"},
    {Qt::Key_NumberSign, '#', "numbersign"},
    {Qt::Key_Dollar, '$', "dollar"},
    {Qt::Key_Percent, '%', "percent"},
    {Qt::Key_Ampersand, '&', "ampersand"},
    {Qt::Key_Apostrophe, '\'', "apostrophe"},
    {Qt::Key_ParenLeft, '(', "parenleft"},
    {Qt::Key_ParenRight, ')', "parenright"},
    {Qt::Key_Asterisk, '*', "asterisk"},
    {Qt::Key_Plus, '+', "plus"},
    {Qt::Key_Comma, ',', "comma"},
    {Qt::Key_Minus, '-', "minus"},
    {Qt::Key_Period, '.', "period"},
    {Qt::Key_Slash, '/', "slash"},
    {Qt::Key_Colon, ':', "colon"},
    {Qt::Key_Semicolon, ';', "semicolon"},
    {Qt::Key_Less, '<', "less"},
    {Qt::Key_Equal, '=', "equal"},
    {Qt::Key_Greater, '>', "greater"},
    {Qt::Key_Question, '?', "question"},
    {Qt::Key_At, '@', "at"},
    {Qt::Key_BracketLeft, '[', "bracketleft"},
    {Qt::Key_Backslash, '\\', "backslash"},
    {Qt::Key_BracketRight, ']', "bracketright"},
    {Qt::Key_AsciiCircum, '^', "asciicircum"},
    {Qt::Key_Underscore, '_', "underscore"},
    {Qt::Key_QuoteLeft, '`', "grave"},
    {Qt::Key_BraceLeft, '{', "braceleft"},
    {Qt::Key_Bar, '|', "bar"},
    {Qt::Key_BraceRight, '}', "braceright"},
    {Qt::Key_AsciiTilde, '~', "asciitilde"},
};

// The keypad's own keys, where the key comes with Qt's keypad flag; its
// Home, arrows, Enter and so on are the named keys above. The grab takes the
// keypad's comma as the comma.
constexpr KeyRow keypadKeys[] = {
    {Qt::Key_Asterisk, 0xffaa, "KP_Multiply"}, {Qt::Key_Plus, 0xffab, "KP_Add"},
    {Qt::Key_Minus, 0xffad, "KP_Subtract"},    {Qt::Key_Period, 0xffae, "KP_Decimal"},
    {Qt::Key_Slash, 0xffaf, "KP_Divide"},      {Qt::Key_Comma, ',', "KP_Separator"},
};

constexpr uint32_t xkF1 = 0xffbe;
constexpr uint32_t xkKp0 = 0xffb0;

struct KeyNames {
    uint32_t keysym = 0;
    QString xkbName;
};

template<std::size_t N>
const KeyRow *rowOf(const KeyRow (&rows)[N], int key)
{
    const KeyRow *row = std::find_if(std::begin(rows), std::end(rows), [key](const KeyRow &r) { return r.key == key; });
    return row == std::end(rows) ? nullptr : row;
}

KeyNames namesOf(const KeyRow &row)
{
    return {row.keysym, QLatin1String(row.xkbName)};
}

// Both names of the key of combination: from a table, or by the rules for
// the keypad's digits, the F-keys and the characters.
KeyNames namesOf(QKeyCombination combination)
{
    const int k = combination.key();
    if (combination.keyboardModifiers().testFlag(Qt::KeypadModifier)) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return {xkKp0 + uint32_t(k - Qt::Key_0), QStringLiteral("KP_%1").arg(k - Qt::Key_0)};
        if (const KeyRow *row = rowOf(keypadKeys, k))
            return namesOf(*row);
    }
    if (const KeyRow *row = rowOf(namedKeys, k))
        return namesOf(*row);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35)
        return {xkF1 + uint32_t(k - Qt::Key_F1), QStringLiteral("F%1").arg(k - Qt::Key_F1 + 1)};
    if (k < 0x20 || k > 0xffff)
        return {};
    // Qt names a letter by its capital; its keysym and xkb's name are the
    // small one's. ASCII's punctuation is in the table.
    const QChar small = QChar(k).toLower();
    if (k < 0x7f)
        return {small.unicode(), QString(small)};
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
