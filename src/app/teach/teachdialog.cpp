// SPDX-License-Identifier: GPL-3.0-or-later
#include "teach/teachdialog.h"

#include "texts.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TeachDialog::TeachDialog(const QString &summary, const QStringList &takenNames, QWidget *parent)
    : QDialog(parent), taken(takenNames)
{
    setWindowTitle(QStringLiteral("New item"));
    auto *layout = new QVBoxLayout(this);
    auto *about = new QLabel(summary, this);
    about->setWordWrap(true);
    layout->addWidget(about);

    auto *form = new QFormLayout;
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("itemname"));
    nameEdit->setAccessibleName(QStringLiteral("Name"));
    form->addRow(QStringLiteral("&Name:"), nameEdit);
    problem = new QLabel(this);
    problem->setObjectName(QStringLiteral("nameproblem"));
    form->addRow(QString(), problem);
    colorButton = new QPushButton(this);
    colorButton->setObjectName(QStringLiteral("markcolor"));
    form->addRow(QStringLiteral("Mark &colour:"), colorButton);
    styleBox = new QComboBox(this);
    styleBox->setObjectName(QStringLiteral("markstyle"));
    styleBox->setAccessibleName(QStringLiteral("Mark line"));
    for (const auto &[text, style] :
         {std::pair{"solid", Qt::SolidLine}, std::pair{"dashed", Qt::DashLine}, std::pair{"dotted", Qt::DotLine},
          std::pair{"dash-dot", Qt::DashDotLine}, std::pair{"dash-dot-dot", Qt::DashDotDotLine}})
        styleBox->addItem(QString::fromLatin1(text), int(style));
    form->addRow(QStringLiteral("Mark &line:"), styleBox);
    layout->addLayout(form);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Add Item"));
    layout->addWidget(buttons);

    connect(nameEdit, &QLineEdit::textChanged, this, &TeachDialog::check);
    connect(colorButton, &QPushButton::clicked, this, &TeachDialog::pickColor);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showColor();
    check();
}

QString TeachDialog::name() const
{
    return nameEdit->text().simplified();
}

Qt::PenStyle TeachDialog::penStyle() const
{
    return Qt::PenStyle(styleBox->currentData().toInt());
}

void TeachDialog::check()
{
    const QString n = name();
    QString why;
    if (n.isEmpty())
        why = Texts::nameMissing;
    else if (taken.contains(n))
        why = Texts::nameTaken(n);
    problem->setText(why);
    problem->setVisible(!why.isEmpty());
    buttons->button(QDialogButtonBox::Ok)->setEnabled(why.isEmpty());
}

void TeachDialog::pickColor()
{
    const QColor picked = QColorDialog::getColor(color, this, QStringLiteral("Mark colour"));
    if (picked.isValid()) {
        color = picked;
        showColor();
    }
}

void TeachDialog::showColor()
{
    QPixmap swatch(16, 16);
    swatch.fill(color);
    colorButton->setIcon(QIcon(swatch));
    colorButton->setText(color.name());
    colorButton->setAccessibleName(QStringLiteral("Mark colour %1").arg(color.name()));
}
