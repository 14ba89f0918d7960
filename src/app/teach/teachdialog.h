// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a newly learned item's name and mark. OK stays off while the name
// is empty or already taken, and a line under the name says why.
class TeachDialog : public QDialog
{
    Q_OBJECT

public:
    TeachDialog(const QString &summary, const QStringList &takenNames, QWidget *parent = nullptr);

    QString name() const;
    QColor markColor() const { return color; }
    Qt::PenStyle penStyle() const;

    // The mark a new item gets unless the player picks another, as vekfind does.
    static constexpr QRgb defaultColor = 0xffff0000;

private:
    void check();
    void pickColor();
    void showColor();

    QStringList taken;
    QColor color = QColor::fromRgb(defaultColor);
    QLineEdit *nameEdit = nullptr;
    QLabel *problem = nullptr;
    QPushButton *colorButton = nullptr;
    QComboBox *styleBox = nullptr;
    QDialogButtonBox *buttons = nullptr;
};
