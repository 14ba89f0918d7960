// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut/xkbkeyname.h"

#include <QChar>
#include <QHash>

QString xkbKeyName(QKeyCombination combination)
{
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    const int k = combination.key();
    // xkb's names of the keys whose Qt name differs; the keypad's own keys
    // where the key comes with Qt's keypad flag.
    static const QHash<int, QString> named{
        {Qt::Key_Escape, QStringLiteral("Escape")},
        {Qt::Key_Tab, QStringLiteral("Tab")},
        {Qt::Key_Backspace, QStringLiteral("BackSpace")},
        {Qt::Key_Return, QStringLiteral("Return")},
        {Qt::Key_Enter, QStringLiteral("KP_Enter")},
        {Qt::Key_Insert, QStringLiteral("Insert")},
        {Qt::Key_Delete, QStringLiteral("Delete")},
        {Qt::Key_Pause, QStringLiteral("Pause")},
        {Qt::Key_Print, QStringLiteral("Print")},
        {Qt::Key_SysReq, QStringLiteral("Sys_Req")},
        {Qt::Key_Home, QStringLiteral("Home")},
        {Qt::Key_End, QStringLiteral("End")},
        {Qt::Key_Left, QStringLiteral("Left")},
        {Qt::Key_Up, QStringLiteral("Up")},
        {Qt::Key_Right, QStringLiteral("Right")},
        {Qt::Key_Down, QStringLiteral("Down")},
        {Qt::Key_PageUp, QStringLiteral("Prior")},
        {Qt::Key_PageDown, QStringLiteral("Next")},
        {Qt::Key_Menu, QStringLiteral("Menu")},
        {Qt::Key_Help, QStringLiteral("Help")},
        {Qt::Key_CapsLock, QStringLiteral("Caps_Lock")},
        {Qt::Key_NumLock, QStringLiteral("Num_Lock")},
        {Qt::Key_ScrollLock, QStringLiteral("Scroll_Lock")},
    };
    static const QHash<int, QString> keypad{
        {Qt::Key_Asterisk, QStringLiteral("KP_Multiply")}, {Qt::Key_Plus, QStringLiteral("KP_Add")},
        {Qt::Key_Minus, QStringLiteral("KP_Subtract")},    {Qt::Key_Period, QStringLiteral("KP_Decimal")},
        {Qt::Key_Slash, QStringLiteral("KP_Divide")},      {Qt::Key_Comma, QStringLiteral("KP_Separator")},
    };
    static const QHash<QChar, QString> punctuation{
        {u' ', QStringLiteral("space")},       {u'!', QStringLiteral("exclam")},
        {u'"', QStringLiteral("quotedbl")},    {u'#', QStringLiteral("numbersign")},
        {u'$', QStringLiteral("dollar")},      {u'%', QStringLiteral("percent")},
        {u'&', QStringLiteral("ampersand")},   {u'\'', QStringLiteral("apostrophe")},
        {u'(', QStringLiteral("parenleft")},   {u')', QStringLiteral("parenright")},
        {u'*', QStringLiteral("asterisk")},    {u'+', QStringLiteral("plus")},
        {u',', QStringLiteral("comma")},       {u'-', QStringLiteral("minus")},
        {u'.', QStringLiteral("period")},      {u'/', QStringLiteral("slash")},
        {u':', QStringLiteral("colon")},       {u';', QStringLiteral("semicolon")},
        {u'<', QStringLiteral("less")},        {u'=', QStringLiteral("equal")},
        {u'>', QStringLiteral("greater")},     {u'?', QStringLiteral("question")},
        {u'@', QStringLiteral("at")},          {u'[', QStringLiteral("bracketleft")},
        {u'\\', QStringLiteral("backslash")},  {u']', QStringLiteral("bracketright")},
        {u'^', QStringLiteral("asciicircum")}, {u'_', QStringLiteral("underscore")},
        {u'`', QStringLiteral("grave")},       {u'{', QStringLiteral("braceleft")},
        {u'|', QStringLiteral("bar")},         {u'}', QStringLiteral("braceright")},
        {u'~', QStringLiteral("asciitilde")},
    };

    QString name;
    const bool onKeypad = mods & Qt::KeypadModifier;
    if (onKeypad && k >= Qt::Key_0 && k <= Qt::Key_9)
        name = QStringLiteral("KP_%1").arg(k - Qt::Key_0);
    else if (onKeypad && keypad.contains(k))
        name = keypad.value(k);
    else if (named.contains(k))
        name = named.value(k);
    else if (k >= Qt::Key_F1 && k <= Qt::Key_F35)
        name = QStringLiteral("F%1").arg(k - Qt::Key_F1 + 1);
    else if (k > 0x20 && k < 0x7f && QChar(k).isLetterOrNumber())
        name = QChar(k).toLower();
    else if (k >= 0x20 && k < 0x7f)
        name = punctuation.value(QChar(k));
    else if (k >= 0xa0 && k <= 0xffff && QChar(k).isPrint())
        // xkb names every other character by its code point; Qt names a
        // letter by its capital, the keyboard by the small one.
        name = QStringLiteral("U%1").arg(QChar(k).toLower().unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return name;
}
