// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QString>

#include <cstdint>

// The keys a shortcut may end with, as each way of binding it names them: the
// X keysym that a grab takes, xkb's name, which desktops that bind keys by
// name take, and the virtual key Windows registers.

// The keysym that the key of combination stands for (of its modifiers only
// the keypad flag counts); 0 when it has none that a grab could take.
uint32_t keysymOf(QKeyCombination combination);

// The key of combination (its modifiers left out) as xkb names its keysym:
// "f", "F5", "Prior", "KP_7", "comma", "U00E4"; empty for a key xkb has no
// name for here.
QString xkbKeyName(QKeyCombination combination);

// Whether key is one key combination whose modifiers are among Ctrl, Alt,
// Shift, Meta and the keypad flag: what a way of taking a key can take.
bool isOneKeyWithModifiers(const QKeySequence &key);

// The Windows virtual-key code of the key of combination (of its modifiers
// only the keypad flag counts): the letters, digits, F1 to F24, the keypad's
// and the named keys. 0 for the rest, whose codes depend on the keyboard's
// layout (the punctuation, the letters beyond ASCII) or that have none.
uint8_t windowsKeyOf(QKeyCombination combination);

// A desktop's words for Ctrl, Alt, Shift and Meta.
struct ModifierWords {
    const char *control;
    const char *alt;
    const char *shift;
    const char *meta;
};

// The first key of key as the words of its modifiers, in the order above,
// and xkb's name of the key, joined by "+" ("CTRL+ALT+f"); empty where xkb
// has no name for the key.
QString joinedKeyName(const QKeySequence &key, const ModifierWords &words);
