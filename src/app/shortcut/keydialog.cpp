// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcut/keydialog.h"

#include "texts.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString aboutText(GlobalKeyWay way)
{
    switch (way) {
    case GlobalKeyWay::X11:
    case GlobalKeyWay::Windows:
    case GlobalKeyWay::Portal:
        return Texts::keyAboutGrab();
    case GlobalKeyWay::GnomeCommand:
        return Texts::keyAboutGnome();
    case GlobalKeyWay::SwayCommand:
        return Texts::keyAboutSway();
    case GlobalKeyWay::OtherCommand:
    case GlobalKeyWay::None:
        break;
    }
    return Texts::keyAboutOther();
}

}  // namespace

// The edit gets its key before its signals are connected, so opening the dialog reports no choice.
// commandLine and troubleLabel must exist before showBindLine and showTrouble fill them.
KeyDialog::KeyDialog(const Shown &shown, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Texts::keyDialogTitle());
    auto *layout = new QVBoxLayout(this);
    auto *about = new QLabel(aboutText(shown.way), this);
    about->setObjectName(QStringLiteral("aboutLabel"));
    about->setWordWrap(true);
    about->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(about);

    auto *keyRow = new QHBoxLayout;
    auto *keyLabel = new QLabel(Texts::keyLabel(), this);
    keyEdit = new QKeySequenceEdit(shown.key, this);
    keyEdit->setObjectName(QStringLiteral("keyEdit"));
    keyEdit->setClearButtonEnabled(true);
    keyLabel->setBuddy(keyEdit);
    keyRow->addWidget(keyLabel);
    keyRow->addWidget(keyEdit, 1);
    layout->addLayout(keyRow);

    // None counts here too and gets the command row. For the three other ways commandLine stays
    // null.
    const bool desktopBinds =
        shown.way != GlobalKeyWay::X11 && shown.way != GlobalKeyWay::Windows && shown.way != GlobalKeyWay::Portal;
    if (desktopBinds) {
        auto *commandRow = new QHBoxLayout;
        commandLine = new QLineEdit(this);
        commandLine->setObjectName(QStringLiteral("commandLine"));
        commandLine->setReadOnly(true);
        commandLine->setAccessibleName(Texts::commandToBind());
        auto *copy = new QPushButton(Texts::copyCommand(), this);
        copy->setObjectName(QStringLiteral("copyButton"));
        // Push buttons in a dialog are auto-default, so Enter pressed elsewhere in it could
        // otherwise overwrite the clipboard.
        copy->setAutoDefault(false);
        connect(copy, &QPushButton::clicked, this,
                [this] { QGuiApplication::clipboard()->setText(commandLine->text()); });
        commandRow->addWidget(commandLine, 1);
        commandRow->addWidget(copy);
        layout->addLayout(commandRow);
        showBindLine(shown.bindLine);
    }

    troubleLabel = new QLabel(this);
    troubleLabel->setObjectName(QStringLiteral("troubleLabel"));
    troubleLabel->setWordWrap(true);
    layout->addWidget(troubleLabel);
    showTrouble(shown.trouble);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // A key that is still being typed is not reported; the edit signals this once the recording
    // has ended.
    connect(keyEdit, &QKeySequenceEdit::editingFinished, this, &KeyDialog::keyPicked);
    connect(keyEdit, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence &key) {
        if (key.isEmpty())  // the clear button
            keyPicked();
    });
    // At least 60 average characters wide, so the wrapped texts do not end up in a narrow column;
    // the 0 leaves the height to the size hint.
    resize(sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 60, 0)));
}

// The edit loses the focus as the dialog goes, and would hand its key on
// through a dialog that is no longer there.
KeyDialog::~KeyDialog()
{
    // The edit is a child, deleted only in the QWidget base destructor, when the KeyDialog part is
    // already gone; this cuts both of its connections while they are still valid.
    keyEdit->disconnect(this);
}

void KeyDialog::keyPicked()
{
    // One key combination: the edit would take up to four in a row.
    const QKeySequence picked = keyEdit->keySequence();
    // Ctrl+F, Ctrl+G becomes Ctrl+F alone. An empty sequence has no first element to read, so it
    // is handled apart.
    const QKeySequence key = picked.isEmpty() ? QKeySequence() : QKeySequence(picked[0]);
    // Writing the shortened key back fires keySequenceChanged, but its handler ignores a key that
    // is not empty, so keyChosen still goes out once.
    if (key != picked)
        keyEdit->setKeySequence(key);
    emit keyChosen(key);
}

void KeyDialog::showBindLine(const QString &line)
{
    if (commandLine) {
        commandLine->setText(line);
        // A line longer than the field then shows its beginning, not its end.
        commandLine->setCursorPosition(0);
    }
}

void KeyDialog::showTrouble(const QString &why)
{
    troubleLabel->setText(why);
    // Hidden while there is nothing to tell, so the empty label takes no room in the layout.
    troubleLabel->setVisible(!why.isEmpty());
}
