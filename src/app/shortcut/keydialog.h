// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shortcut/globalkey.h"

#include <QDialog>
#include <QKeySequence>

class QKeySequenceEdit;
class QLabel;
class QLineEdit;

// Where the player picks the key that takes the screen and finds, from any
// window. Where the desktop binds keys itself, it shows the command (or the
// configuration line) to bind, with a button that copies it. Not modal: the
// player can try the key in the game while it is open. It shows what it is
// given and says which key the player picked; whoever opened it decides.
class KeyDialog : public QDialog
{
    Q_OBJECT

public:
    // What it shows when it opens.
    struct Shown {
        GlobalKeyWay way = GlobalKeyWay::None;  // how this session lets a key reach the program
        QKeySequence key;                       // the key now
        QString bindLine;                       // what to bind, where the desktop binds keys
        QString trouble;                        // why the key does not work now; empty when it does
    };

    KeyDialog(const Shown &shown, QWidget *parent);
    ~KeyDialog() override;
    // The key could not be had: why (empty: it can).
    void showTrouble(const QString &why);
    // The command or configuration line to bind, where the desktop binds keys.
    void showBindLine(const QString &line);

signals:
    // One key combination, or none: the player cleared the key.
    void keyChosen(const QKeySequence &key);

private:
    void keyPicked();

    QKeySequenceEdit *keyEdit;
    QLineEdit *commandLine = nullptr;
    QLabel *troubleLabel;
};
