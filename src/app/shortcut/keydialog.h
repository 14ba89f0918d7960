// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class ShortcutControl;

// Where the player picks the key that takes the screen and finds, from any
// window. Where the desktop binds keys itself, it shows the command (or the
// configuration line) to bind, with a button that copies it. Not modal: the
// player can try the key in the game while it is open.
class KeyDialog : public QDialog
{
    Q_OBJECT

public:
    KeyDialog(ShortcutControl &control, QWidget *parent);
    ~KeyDialog() override;
    // The key could not be had: why.
    void showTrouble(const QString &why);

private:
    void keyPicked();
    void showKey();

    ShortcutControl &control;
    QKeySequenceEdit *keyEdit;
    QLineEdit *commandLine = nullptr;
    QLabel *troubleLabel;
};
